/*
 * Tests ConvertError::display, which puts each error's message into its kind's template, such as
 * "malformed XML: " followed by the message. The cases cover both the named constructors and
 * construction directly from a kind and a message.
 */
#include <gtest/gtest.h>

#include "vantrel/core/format.hpp"
#include "vantrel/pptx/error.hpp"

namespace vantrel::pptx {
namespace {

TEST(ConvertError, DisplayPutsTheMessageIntoTheKindsTemplate) {
  struct Case {
    ConvertError error;
    std::string_view shown;
  };
  const Case cases[] = {
      {ConvertError::not_pptx(core::format("too many entries ({})", 50001)), "not a PPTX file: too many entries (50001)"},
      {ConvertError::malformed_xml("no root element"), "malformed XML: no root element"},
      {{ConvertErrorKind::Unsupported, "x"}, "unsupported: x"},
      {{ConvertErrorKind::WriteFailed, "disk full"}, "write failed: disk full"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.display(), c.shown);
}

}  // namespace
}  // namespace vantrel::pptx
