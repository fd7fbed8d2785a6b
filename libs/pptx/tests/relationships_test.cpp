/*
 * Tests the relationship helpers: mapping a part name to its rels part, resolving relationship
 * targets against a folder, reading a part's relationships from a package, indexing them by id,
 * and classifying parts of a chart's closure. Most tests loop over a table of input and expected
 * pairs and stream the input into each failure message, so a failing row names itself. The reading
 * tests build an in-memory package from name and content pairs with package_of. Their expectations
 * rely on the same target resolution rules that ResolveTarget pins down.
 */
#include <gtest/gtest.h>

#include "package_fixture.hpp"
#include "vantrel/pptx/relationships.hpp"

namespace vantrel::pptx {
namespace {

using testing::package_of;

// Root start tag in the package relationships namespace; rels() wraps a body between it and the
// closing tag so each fixture only spells out Relationship elements.
constexpr std::string_view kRelsHead = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";

std::string rels(std::string_view body) { return std::string(kRelsHead) + std::string(body) + "</Relationships>"; }

// A _rels folder goes before the file name and .rels after it. A leading slash is dropped and
// letter case is kept. The empty name, meaning the package itself, maps to the root _rels/.rels.
TEST(RelationshipsTest, RelsPartName) {
  const std::pair<const char*, const char*> cases[] = {
      {"ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels"},
      {"/ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels"},
      {"presentation.xml", "_rels/presentation.xml.rels"},
      {"", "_rels/.rels"},
      {"PPT/Slides/Slide1.XML", "PPT/Slides/_rels/Slide1.XML.rels"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(rels_part_name(name), expected) << name;
}

// Targets resolve against ppt/slides. ".." pops one segment and stops at the root, so four pops
// leave theme.xml. A leading slash restarts at the root. Backslashes and %5C or %2F act as
// separators. Valid %XX escapes decode, while a lone or malformed % stays literal. Anything after
// # is cut. "." and empty segments vanish. The invalid UTF-8 byte %FF becomes the replacement
// character EF BF BD.
TEST(RelationshipsTest, ResolveTarget) {
  const std::pair<const char*, const char*> cases[] = {
      {"../slideLayouts/slideLayout1.xml", "ppt/slideLayouts/slideLayout1.xml"},
      {"/ppt/media/image1.png", "ppt/media/image1.png"},
      {"../../../../theme.xml", "theme.xml"},
      {"image%201.png", "ppt/slides/image 1.png"},
      {"100%.png", "ppt/slides/100%.png"},
      {"a%2.png", "ppt/slides/a%2.png"},
      {"a%zz.png", "ppt/slides/a%zz.png"},
      {"%", "ppt/slides/%"},
      {"slide2.xml#3", "ppt/slides/slide2.xml"},
      {"#frag", "ppt/slides"},
      {"", "ppt/slides"},
      {"..\\media\\image1.png", "ppt/media/image1.png"},
      {"..%5Cmedia%2Fimage1.png", "ppt/media/image1.png"},
      {"./x//y/./Z.xml", "ppt/slides/x/y/Z.xml"},
      {"%C3%A9.png", "ppt/slides/\xC3\xA9.png"},
      {"%FF.png", "ppt/slides/\xEF\xBF\xBD.png"},
  };
  for (const auto& [target, expected] : cases)
    EXPECT_EQ(resolve_relationship_target("ppt/slides", target), expected) << target;
  // With an empty base folder the target is taken from the package root unchanged.
  EXPECT_EQ(resolve_relationship_target("", "ppt/presentation.xml"), "ppt/presentation.xml");
  // Doubled and trailing slashes produce no empty segments.
  EXPECT_EQ(collect_path_segments("a//b/"), (std::vector<std::string_view>{"a", "b"}));
}

// The slide's rels part is stored under a mixed-case name, yet the lowercase slide name finds it
// below, so the lookup ignores case.
TEST(RelationshipsTest, ReadPartRelationships) {
  const Package package = package_of({
      {"_rels/.rels", rels(R"(<Relationship Id="rId1" Type="http://x/officeDocument" Target="ppt/presentation.xml"/>)")},
      {"PPT/Slides/_Rels/Slide1.XML.rels", rels(R"(
          <Relationship Id="rId1" Type="http://schemas/relationships/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>
          <x:Relationship xmlns:x="urn:x" Id="rId2" Type="image" Target="..\media\image1.png"/>
          <Relationship Id="rId3" Type="http://x/hyperlink" Target="https://example.com/a b" TargetMode="EXTERNAL"/>
          <Relationship Id="rId4" Type="http://x/hyperlink" Target="file.pdf" TargetMode="external"/>
          <Relationship Id="rId5" Type="http://x/image" Target="a.png" TargetMode="Internal"/>
          <Relationship Id="rId1" Type="http://x/duplicate" Target="dup.xml"/>
          <Relationship Id="rId6" Type="http://x/image"/>
          <Relationship Type="http://x/image" Target="a.png"/>
          <Other Id="rId7" Type="t" Target="t"/>
          <Wrapper><Relationship Id="rId8" Type="t" Target="t"/></Wrapper>)")},
  });

  // The empty part name reads the package-level rels, and type_name is the last path segment of
  // the Type URI.
  const auto package_rels = read_part_relationships(package, "");
  ASSERT_EQ(package_rels.size(), 1u);
  EXPECT_EQ(package_rels[0].target_part, "ppt/presentation.xml");
  EXPECT_EQ(package_rels[0].type_name, "officeDocument");

  const auto list = read_part_relationships(package, "ppt/slides/slide1.xml");
  // Only the first five entries are checked by position; the count of six fixes how many of the
  // later duplicate, target-less, id-less, foreign or nested elements survive.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0].type_name, "slideLayout");
  EXPECT_EQ(list[0].rel_type, "http://schemas/relationships/slideLayout");
  EXPECT_EQ(list[0].target_part, "ppt/slideLayouts/slideLayout1.xml");
  // An element in another namespace still counts by its local name, and its backslash target
  // resolves as in ResolveTarget.
  EXPECT_EQ(list[1].type_name, "image");
  EXPECT_EQ(list[1].target_part, "ppt/media/image1.png");
  // TargetMode matches External in any letter case, and external targets are stored verbatim,
  // spaces included, without resolution against the folder.
  EXPECT_TRUE(list[2].external);
  EXPECT_EQ(list[2].target_part, "https://example.com/a b");
  EXPECT_TRUE(list[3].external);
  EXPECT_EQ(list[3].target_part, "file.pdf");
  // An explicit Internal mode resolves the target like an absent one.
  EXPECT_FALSE(list[4].external);
  EXPECT_EQ(list[4].target_part, "ppt/slides/a.png");

  // rId1 occurs twice in the file, yet the lookup returns the slideLayout entry; ids compare
  // case-sensitively, so RID1 finds nothing.
  const RelationshipIndex index = index_relationships(list);
  EXPECT_EQ(find_relationship(list, index, "rId1")->type_name, "slideLayout");
  EXPECT_EQ(find_relationship(list, index, "RID1"), nullptr);
  EXPECT_EQ(find_relationship(list, index, "rId9"), nullptr);
}

// Unparsable rels content and a rels part that does not exist both give an empty list rather than
// an error.
TEST(RelationshipsTest, MissingOrMalformedRelationshipsGiveNothing) {
  const Package package = package_of({{"ppt/_rels/presentation.xml.rels", "not xml"}});
  EXPECT_TRUE(read_part_relationships(package, "ppt/presentation.xml").empty());
  EXPECT_TRUE(read_part_relationships(package, "ppt/slides/slide9.xml").empty());
}

// In these cases the closure is ppt/charts, ppt/embeddings, ppt/drawings and ppt/media, with a
// leading slash ignored. Numbered chart parts like chart12.xml, in any case, are excluded.
// chart.xml, chartEx1.xml and an extensionless chart3 still count. Rels parts, paths through "..",
// slides, the bare ppt folder and other top folders do not.
TEST(RelationshipsTest, ChartClosurePart) {
  const std::pair<const char*, bool> cases[] = {
      {"ppt/charts/chart.xml", true},        {"ppt/charts/chart12.xml", false},
      {"PPT/Charts/Chart12.XML", false},     {"ppt/charts/chartstyle.xml", true},
      {"ppt/slides/chart1.xml", false},      {"ppt/media/../charts/x.xml", false},
      {"ppt/charts/_rels/chart3.xml.rels", false}, {"ppt/charts/colors3.xml", true},
      {"ppt/embeddings/Workbook1.xlsx", true},     {"ppt/charts/chartEx1.xml", true},
      {"ppt/drawings/drawing1.xml", true},   {"/ppt/media/image1.png", true},
      {"ppt", false},                        {"word/media/a.png", false},
      {"ppt/charts/chart3", true},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(is_chart_closure_part(name), expected) << name;
}

}  // namespace
}  // namespace vantrel::pptx
