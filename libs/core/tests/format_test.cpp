#include "vantrel/core/format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vantrel::core {
namespace {

enum class Kind : std::uint8_t { A = 3 };

TEST(Format, FillsPlaceholdersInOrder) {
  const std::string s = "text";
  const std::string_view sv = "view";
  struct Case {
    std::string got;
    std::string_view expected;
  };
  const Case cases[] = {
      {format("slide_{:04}.png", 7), "slide_0007.png"},
      {format("{:04}", 12345), "12345"},
      {format("{:04}", -7), "-007"},
      {format("{:03}", std::uint64_t{5}), "005"},
      {format("{} {} {} {}", s, sv, "lit", 'c'), "text view lit c"},
      {format("{} {}", true, false), "true false"},
      {format("{} {}", -3, std::uint8_t{200}), "-3 200"},
      {format("{} {} {}", 0.5, 2.0, 1e21), "0.5 2 1000000000000000000000"},
      {format("{:.2} {:.0}", 3.14159, 2.5), "3.14 2"},
      {format("{}", Kind::A), "3"},
      {format("{{}} {{{}}}", 1), "{} {1}"},
      // missing arguments leave the place empty, extra ones are ignored
      {format("a{}b{}c", 1), "a1bc"},
      {format("x", 1, 2), "x"},
      // an unclosed brace is written as it stands
      {format("a{b", 1), "a{b"},
      {format("a}b"), "a}b"},
      // an unknown option is ignored
      {format("{:x}", 10), "10"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
}  // namespace vantrel::core
