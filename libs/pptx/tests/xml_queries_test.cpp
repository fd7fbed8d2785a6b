/*
 * Tests the small XML query helpers: attribute lookup by local name, the bool, integer and
 * floating point grammars, child and path lookup, and depth-first descendant walks with their
 * depth limit. Each grammar test is a table of raw strings fed through with_value, which skips the
 * parser. The structural tests parse small literal documents with parse_ok.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/pptx/xml.hpp"
#include "xml_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::parse_ok;

// An exact qualified match wins, and an unprefixed query prefers an unprefixed attribute. A
// prefixed query matches any prefix but never an unprefixed name. Declarations of the form xmlns:x
// are invisible, while a plain xmlns is an ordinary attribute. Matching is case-sensitive.
TEST(XmlQueries, AttrMatchesByLocalName) {
  struct Case {
    std::string_view xml;
    std::string_view query;
    std::optional<std::string_view> value;
  };
  const Case cases[] = {
      {"<e r:id=\"R\"/>", "id", "R"},
      {"<e r:id=\"R\"/>", "r:id", "R"},
      {"<e r:id=\"R\" id=\"P\"/>", "id", "P"},
      {"<e r:id=\"R\" id=\"P\"/>", "r:id", "R"},
      {"<e id=\"P\"/>", "r:id", std::nullopt},
      {"<e x:id=\"X\"/>", "r:id", "X"},
      {"<e a:b:id=\"X\"/>", "q:id", "X"},
      {"<e v=\"\"/>", "v", ""},
      {"<e xmlns:r=\"urn\"/>", "r", std::nullopt},
      {"<e xmlns:r=\"urn\"/>", "xmlns:r", std::nullopt},
      {"<e xmlns=\"urn\"/>", "xmlns", "urn"},
      {"<e xmlns:id=\"urn\"/>", "id", std::nullopt},
      {"<e ID=\"P\"/>", "id", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(attr(parse_ok(c.xml), c.query), c.value) << c.xml << " " << c.query;
}

// Builds the element directly, so the value reaches the helper exactly as given, with no entity or
// white space handling.
XmlElement with_value(std::string_view value) { return XmlElement{"e", {{"v", value}}, {}}; }

// The value is trimmed, and only lowercase 1, true and on, or 0, false and off, are accepted.
// Anything else, and a missing attribute, give nullopt.
TEST(XmlQueries, AttrBoolGrammar) {
  const std::pair<std::string_view, std::optional<bool>> cases[] = {
      {"1", true},  {" true ", true}, {"on", true},         {"0", false},         {"false", false},
      {"off", false}, {"True", std::nullopt}, {"yes", std::nullopt}, {"2", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(attr_bool(with_value(value), "v"), expected) << value;
  EXPECT_EQ(attr_bool(XmlElement{"e"}, "v"), std::nullopt);
}

// Unicode white space is trimmed and fractions are truncated toward zero, so -12.9 gives -12.
// Exponents are applied, and out-of-range results clamp to ±9e18, while exact int64 limits pass
// through unchanged. Hex, NaN, infinities, commas, inner spaces and incomplete numbers are
// rejected.
TEST(XmlQueries, AttrI64Grammar) {
  const std::pair<std::string_view, std::optional<std::int64_t>> cases[] = {
      {"+7", 7},
      {" 12 ", 12},
      {"\xC2\xA0" "12\xE2\x80\x83", 12},  // Unicode white space is trimmed too
      {"12.9", 12},
      {"-12.9", -12},
      {"1e3", 1000},
      {"1e30", 9'000'000'000'000'000'000},
      {"-1e30", -9'000'000'000'000'000'000},
      {"9223372036854775808", 9'000'000'000'000'000'000},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775807", INT64_MAX},
      {"5.", 5},
      {".5", 0},
      {"1e-400", 0},
      {"", std::nullopt},
      {"0x10", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"-Infinity", std::nullopt},
      {"1,5", std::nullopt},
      {"1 2", std::nullopt},
      {"+", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(attr_i64(with_value(value), "v"), expected) << value;
}

// Overflow such as 1e400 is rejected, but underflow such as 1e-400 becomes 0.0. A lone "." is
// rejected, while ".5" and "5." are accepted.
TEST(XmlQueries, AttrF64Grammar) {
  const std::pair<std::string_view, std::optional<double>> cases[] = {
      {".5", 0.5},           {"5.", 5.0},          {"-2.5e-1", -0.25},   {" 1E2 ", 100.0},
      {"1e400", std::nullopt}, {"1,5", std::nullopt}, {"nan", std::nullopt}, {"INF", std::nullopt},
      {".", std::nullopt},   {"0x1p3", std::nullopt}, {"1e-400", 0.0},     {"+3", 3.0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(attr_f64(with_value(value), "v"), expected) << value;
}

// child matches by local name, whatever the prefix, and returns the first match only.
// children_named yields every match, across prefixes, in document order.
TEST(XmlQueries, ChildQueries) {
  const XmlElement root = parse_ok(
      "<p:r>t<a:x/><a:y/><a:y val=\"2\"/><b:y val=\"3\"/><a:z><a:w val=\"deep\"/></a:z></p:r>");
  ASSERT_NE(child(root, "y"), nullptr);
  EXPECT_EQ(attr(*child(root, "y"), "val"), std::nullopt);
  EXPECT_EQ(child_val(root, "y"), std::nullopt);  // only the first y is asked
  EXPECT_EQ(child(root, "a:y"), nullptr);         // a prefixed query never matches
  EXPECT_EQ(child(root, "t"), nullptr);           // texts are skipped
  EXPECT_EQ(child_val(root, "missing"), std::nullopt);
  // An empty path returns the root itself, and any missing step makes the whole path null.
  EXPECT_EQ(child_path(root, {}), &root);
  ASSERT_NE(child_path(root, {"z", "w"}), nullptr);
  EXPECT_EQ(attr(*child_path(root, {"z", "w"}), "val"), "deep");
  EXPECT_EQ(child_path(root, {"z", "nope", "w"}), nullptr);
  std::vector<std::string_view> vals;
  for (const XmlElement& y : children_named(root, "y")) vals.push_back(attr(y, "val").value_or("-"));
  EXPECT_EQ(vals, (std::vector<std::string_view>{"-", "2", "3"}));
  EXPECT_EQ(children_named(root, "none").begin(), children_named(root, "none").end());
  EXPECT_EQ(name_prefix(root), "p");
  EXPECT_EQ(name_prefix(XmlElement{"plain"}), "");
  EXPECT_EQ(local_name("a:b:c"), "c");
}

// The walk is pre-order: "deep" is found before "second", even though "second" sits nearer the
// root. collect_descendants also descends into a matched m to find "inner".
TEST(XmlQueries, DescendantWalksGoDepthFirstInDocumentOrder) {
  const XmlElement root = parse_ok("<r><a><b><m id=\"deep\"><m id=\"inner\"/></m></b></a><m id=\"second\"/></r>");
  ASSERT_NE(first_descendant(root, "m"), nullptr);
  EXPECT_EQ(attr(*first_descendant(root, "m"), "id"), "deep");
  std::vector<const XmlElement*> found;
  collect_descendants(root, "m", 0, found);
  std::vector<std::string_view> ids;
  for (const XmlElement* e : found) ids.push_back(*attr(*e, "id"));
  EXPECT_EQ(ids, (std::vector<std::string_view>{"deep", "inner", "second"}));
}

// A chain of `levels` elements below a root, the last holding text and an m.
XmlElement chain(std::size_t levels) {
  XmlElement leaf{"m", {}, {std::string("deep")}};
  for (std::size_t i = 0; i < levels; ++i) leaf = XmlElement{"a", {}, {std::move(leaf)}};
  return leaf;
}

// The limit lies between 200 and 300 levels. Past it, the walks return nothing and text_content
// returns an empty string instead of failing.
TEST(XmlQueries, WalksStopAtTheDepthLimit) {
  const XmlElement near = chain(200), far = chain(300);
  EXPECT_NE(first_descendant(near, "m"), nullptr);
  EXPECT_EQ(first_descendant(far, "m"), nullptr);
  std::vector<const XmlElement*> found;
  collect_descendants(far, "m", 0, found);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(text_content(near), "deep");
  EXPECT_EQ(text_content(far), "");
}

TEST(XmlQueries, TextContentJoinsWithoutSeparators) {
  EXPECT_EQ(text_content(parse_ok("<b><p><r>one</r></p><p><r>two</r></p></b>")), "onetwo");
  std::string out = "x";
  // append_text_recursive appends to what out already holds, so the earlier "x" stays in front.
  append_text_recursive(parse_ok("<b>y<c>z</c></b>"), out, 0);
  EXPECT_EQ(out, "xyz");
}

}  // namespace
}  // namespace vantrel::pptx
