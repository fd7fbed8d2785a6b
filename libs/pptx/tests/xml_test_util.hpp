// Helpers of the XML tests: parse or fail the test, and write a tree back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::testing {

inline XmlElement parse_ok(std::string_view xml) {
  auto tree = build_element_tree(xml);
  EXPECT_TRUE(tree.ok()) << (tree.ok() ? "" : tree.error().display()) << " for " << xml;
  return tree.ok() ? std::move(tree).value() : XmlElement{};
}

inline std::string written(const XmlElement& element) {
  std::string out;
  write_element(element, out);
  return out;
}

}  // namespace vantrel::pptx::testing
