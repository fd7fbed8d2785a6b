/*
 * Tests the fixed catalogue of built-in table styles, the synthetic GUIDs made from their ids, and
 * the lookups from GUID text back to an id. It then tests read_table_style, which turns a tblStyle
 * element into a model table style, and collect_table_styles, which keeps a capped list. The
 * built-in cases call free functions only. The reader cases parse XML with xml_of and pass a
 * BareReader's part and context to every read call.
 */
#include <gtest/gtest.h>

#include "read_presentation_test_util.hpp"
#include "vantrel/pptx/table_styles.hpp"

namespace vantrel::pptx {
namespace {

using testing::BareReader;
using testing::xml_of;

// The catalogue has 37 entries in a fixed order. Only sampled indices are checked, each pairing an
// id with its display name.
TEST(BuiltinTableStyles, CatalogueOrderAndNames) {
  const auto styles = builtin_table_styles();
  ASSERT_EQ(styles.size(), 37u);
  const std::vector<std::pair<std::size_t, BuiltinTableStyle>> expected = {
      {0, {"none", "No Style, No Grid"}},
      {1, {"grid", "No Style, Table Grid"}},
      {2, {"light1-tx1", "Light Style 1"}},
      {3, {"light1-accent1", "Light Style 1 - Accent 1"}},
      {16, {"medium2-tx1", "Medium Style 2"}},
      {36, {"dark1-accent6", "Dark Style 1 - Accent 6"}},
  };
  for (const auto& [index, style] : expected) {
    EXPECT_EQ(styles[index].id, style.id) << index;
    EXPECT_EQ(styles[index].display_name, style.display_name) << index;
  }
}

// Every built-in id gives a 38-character braced GUID that the synthetic lookup accepts again. A
// GUID outside the synthetic set is refused, even one that builtin_table_style_by_guid maps to
// medium2-accent1.
TEST(BuiltinTableStyles, SyntheticGuid) {
  EXPECT_EQ(table_style_synthetic_guid("none"), "{5ECC1686-B5A9-4AF0-8C71-C44243A0CB97}");
  for (const BuiltinTableStyle& style : builtin_table_styles()) {
    const std::string guid = table_style_synthetic_guid(style.id);
    EXPECT_EQ(guid.size(), 38u);
    EXPECT_TRUE(builtin_table_style_by_synthetic_guid(guid)) << style.id;
  }
  EXPECT_FALSE(builtin_table_style_by_synthetic_guid("{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}"));
}

TEST(BuiltinTableStyles, LookupByGuid) {
  // The lower-cased copy checks that lookup by GUID ignores letter case.
  std::string light2_accent4 = table_style_synthetic_guid("light2-accent4");
  std::string lower = light2_accent4;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Known GUIDs, synthetic ones included, give their built-in id in either case. Text that is no
  // known GUID comes back unchanged, such as a display name or an unknown GUID, and empty text
  // gives "none".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{5c22544a-7ee6-4342-b048-85bdc9fd1c3a}", "medium2-accent1"},
      {"{2D5ABB26-0587-4C30-8999-92F81FD0307C}", "none"},
      {"{93296810-A885-4BE3-A3E7-6D5BEEA58F35}", "medium2-accent6"},
      {light2_accent4, "light2-accent4"},
      {lower, "light2-accent4"},
      {"Medium Style 2", "Medium Style 2"},
      {"{abcdef00-0000-0000-0000-000000000000}", "{abcdef00-0000-0000-0000-000000000000}"},
      {"", "none"},
  };
  for (const auto& [text, id] : cases) EXPECT_EQ(builtin_table_style_by_guid(text), id) << text;
}

// The styleId is upper-cased, and the kept XML carries the a namespace declaration. tblBg finds
// its fill past a leading effect, unknown elements are skipped, and each firstRow element becomes
// a part of its own.
TEST(TableStyleReader, ReadsIdsPartsTextAndCellStyles) {
  BareReader reader("<a:tblStyleLst xmlns:a=\"urn:a\"/>");
  const XmlElement element = xml_of(
      "<a:tblStyle xmlns:a=\"urn:a\" styleId=\"{abc-def}\" styleName=\"Mine\">"
      "<a:tblBg><a:effect/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:tblBg>"
      "<a:firstRow><a:tcTxStyle b=\"on\" i=\"off\"><a:fontRef idx=\"minor\"><a:schemeClr val=\"dk1\"/></a:fontRef>"
      "</a:tcTxStyle></a:firstRow>"
      "<a:unknown/>"
      "<a:firstRow><a:tcTxStyle b=\"true\"><a:schemeClr val=\"lt1\"/></a:tcTxStyle>"
      "<a:tcStyle><a:tcBdr><a:left><a:lnRef idx=\"-3\"/></a:left>"
      "<a:top><a:lnRef idx=\"5000000000\"><a:schemeClr val=\"accent2\"/></a:lnRef></a:top>"
      "<a:insideV><a:ln w=\"12700\"/></a:insideV></a:tcBdr>"
      "<a:fill><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></a:fill>"
      "<a:fillRef idx=\"2\"/></a:tcStyle></a:firstRow>"
      "</a:tblStyle>");
  const auto style = read_table_style(element, reader.part(), reader.ctx());
  ASSERT_TRUE(style.has_value());
  EXPECT_EQ(style->style_id, "{ABC-DEF}");
  EXPECT_EQ(style->name, "Mine");
  EXPECT_NE(style->style_xml.find("xmlns:a=\"urn:a\""), std::string::npos);
  ASSERT_TRUE(style->background && style->background->fill);
  const model::Fill red{model::SolidFill{model::rgb_color(model::pack_rgba(255, 0, 0, 255))}};
  EXPECT_EQ(*style->background->fill, red);

  ASSERT_EQ(style->parts.size(), 2u);
  const model::TableStylePart& first = style->parts[0];
  EXPECT_EQ(first.kind, model::TablePartKind::firstRow);
  EXPECT_EQ(first.text_style.bold, true);
  EXPECT_EQ(first.text_style.italic, false);
  EXPECT_FALSE(first.text_style.color.has_value()) << "a colour inside fontRef is not the text colour";

  const model::TableStylePart& second = style->parts[1];
  EXPECT_EQ(second.kind, model::TablePartKind::firstRow);
  // b="true" reads as false, while b="on" in the first part reads as true.
  EXPECT_EQ(second.text_style.bold, false);
  EXPECT_FALSE(second.text_style.italic.has_value());
  EXPECT_EQ(second.text_style.color, model::scheme_color(model::SchemeColor::lt1));
  const model::TableCellStyle& cell = second.cell_style;
  // An lnRef idx of -3 clamps to 0 and, with no colour child, takes accent1. 5000000000 clamps to
  // the 32-bit maximum and keeps its accent2.
  const model::TableBorder left_ref{model::StyleRef{0, model::scheme_color(model::SchemeColor::accent1)}};
  EXPECT_EQ(cell.border_left, left_ref);
  const model::TableBorder top_ref{model::StyleRef{0xFFFFFFFF, model::scheme_color(model::SchemeColor::accent2)}};
  EXPECT_EQ(cell.border_top, top_ref);
  ASSERT_TRUE(cell.border_inside_v.has_value());
  EXPECT_TRUE(std::holds_alternative<model::Line>(*cell.border_inside_v));
  EXPECT_FALSE(cell.border_right.has_value());
  const model::Fill green{model::SolidFill{model::rgb_color(model::pack_rgba(0, 255, 0, 255))}};
  EXPECT_EQ(cell.fill, green);
  ASSERT_TRUE(cell.fill_ref.has_value());
  EXPECT_EQ(cell.fill_ref->idx, 2u);
}

// The fill comes from tblBg's first child named like a fill. fakeFill is no fill kind, so the
// background exists with no fill, even though a solidFill follows.
TEST(TableStyleReader, BackgroundWhoseFirstFillNamedChildIsNoFill) {
  BareReader reader;
  const auto style = read_table_style(
      xml_of("<a:tblStyle styleId=\"x\"><a:tblBg><a:fakeFill/><a:solidFill/></a:tblBg></a:tblStyle>"),
      reader.part(), reader.ctx());
  ASSERT_TRUE(style && style->background);
  EXPECT_FALSE(style->background->fill.has_value());
}

// A style without styleId is not kept but still counts toward the cap of 256. With it first, 255
// of the 299 named styles remain with upper-cased ids, so the last is S254. The ids are listed in
// reading order.
TEST(TableStyleReader, CapsAt256CountingStylesWithoutId) {
  BareReader reader;
  std::string xml = "<a:tblStyleLst><a:tblStyle/>";
  for (int i = 0; i < 299; ++i) xml += "<a:other/><a:tblStyle styleId=\"s" + std::to_string(i) + "\"/>";
  xml += "</a:tblStyleLst>";
  const XmlElement root = xml_of(xml);
  const auto styles = collect_table_styles(root.children, reader.part(), reader.ctx());
  ASSERT_EQ(styles.size(), 255u);
  EXPECT_EQ(styles.back().style_id, "S254");
  EXPECT_EQ(collect_table_style_ids(styles).front(), "S0");
}

}  // namespace
}  // namespace vantrel::pptx
