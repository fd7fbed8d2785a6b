/*
 * Tests the steps that load parts before reading them. These are relationships read from a
 * DeckBuilder deck, parsed roots gathered in ParsedParts, the id counter seeded from the largest
 * shape id, and markup-compatibility handling in load_part_tree. The last step collects namespaces
 * and relationships into a PartContext. The seed from id_counter_seed goes into a ReadContext, and
 * take_next_id then hands out ids above it and stops at the largest 32-bit value.
 */
#include <gtest/gtest.h>

#include "package_fixture.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::pptx {
namespace {

using testing::package_of;
using testsupport::DeckBuilder;

// The id is text, so tests can pass values that are not numbers.
std::string shape(std::string_view id) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::string(id) + "\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>";
}

TEST(PartLoadingTest, DeckBuilderDeckReadsThroughThePackage) {
  const Package package = testing::read_package_ok(
      DeckBuilder().add_slide(shape("5") + shape("12") + shape("3000000000")).add_slide(shape("7")).build());
  EXPECT_EQ(part_content_type(package, "ppt/slides/slide2.xml"),
            "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
  // An empty source name reads the package-level relationships. Their one target is the
  // presentation part, whose fourth relationship is slide 2.
  const auto package_rels = read_part_relationships(package, "");
  ASSERT_EQ(package_rels.size(), 1u);
  const auto presentation_rels = read_part_relationships(package, package_rels[0].target_part);
  ASSERT_EQ(presentation_rels.size(), 4u);
  EXPECT_EQ(presentation_rels[3].target_part, "ppt/slides/slide2.xml");

  ParsedParts parsed;
  // The list holds a second spelling of slide 1 and an absent slide 9. Neither adds a root, so
  // four remain.
  for (const char* name : {"ppt/slideMasters/slideMaster1.xml", "ppt/slideLayouts/slideLayout1.xml",
                           "ppt/slides/slide1.xml", "PPT/Slides/Slide1.xml", "ppt/slides/slide2.xml",
                           "ppt/slides/slide9.xml"})
    load_into_parsed_parts(parsed, package, name);
  EXPECT_EQ(parsed.roots.size(), 4u);
  EXPECT_TRUE(parsed.roots.contains("ppt/slides/slide1.xml"));
  // Shape ids above 2^30 are not counted toward the seed. The largest id that counts is 12, so the
  // next id taken is 13.
  EXPECT_EQ(id_counter_seed(parsed), 12u) << "3000000000 is above 2^30";
  ReadContext ctx{package, id_counter_seed(parsed)};
  EXPECT_EQ(take_next_id(ctx), 13u);
}

TEST(PartLoadingTest, SeedWithoutShapeIds) {
  // Ids 0, -4, "x" and an empty string all leave the maximum at 0. The first id taken is then 2.
  const Package package = package_of({
      {"ppt/slides/slide1.xml", "<p:sld><p:cSld/></p:sld>"},
      {"ppt/slides/slide2.xml", "<p:sld>" + shape("0") + shape("-4") + shape("x") + shape("") + "</p:sld>"},
  });
  ParsedParts parsed;
  load_into_parsed_parts(parsed, package, "ppt/slides/slide1.xml");
  load_into_parsed_parts(parsed, package, "ppt/slides/slide2.xml");
  EXPECT_EQ(parsed.roots.size(), 2u);
  EXPECT_EQ(parsed.max_shape_id, 0u);
  ReadContext ctx{package, id_counter_seed(parsed)};
  EXPECT_EQ(take_next_id(ctx), 2u);
}

TEST(PartLoadingTest, IdCounterSaturates) {
  const Package package;
  // Starting one below the top: the first id taken is 0xFFFFFFFF, and later ones stay there.
  ReadContext ctx{package, 0xFFFFFFFE};
  EXPECT_EQ(take_next_id(ctx), 0xFFFFFFFFu);
  EXPECT_EQ(take_next_id(ctx), 0xFFFFFFFFu);
  EXPECT_EQ(ctx.last_id, 0xFFFFFFFFu);
}

TEST(PartLoadingTest, LoadPartTreeResolvesMarkupCompatibility) {
  // The AlternateContent that requires p14 is replaced by its Choice content <a/>. The one that
  // requires am3d is kept whole.
  const Package package = package_of({
      {"ppt/slides/slide1.xml",
       R"(<p:sld xmlns:p="urn:p" xmlns:mc="urn:mc"><mc:AlternateContent><mc:Choice Requires="p14"><a/></mc:Choice>)"
       R"(</mc:AlternateContent><mc:AlternateContent><mc:Choice Requires="am3d"><p:contentPart r:id="rId3"/>)"
       R"(</mc:Choice><mc:Fallback><b/></mc:Fallback></mc:AlternateContent></p:sld>)"},
      {"ppt/slides/_rels/slide1.xml.rels",
       R"(<Relationships><Relationship Id="rId3" Type="http://x/model3d" Target="../media/m.glb"/></Relationships>)"},
      {"ppt/slides/slide2.xml", "no markup"},
  });
  const auto root = load_part_tree(package, "ppt/slides/slide1.xml");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(std::get<XmlElement>(root->children[0]).name, "a");
  EXPECT_EQ(std::get<XmlElement>(root->children[1]).name, "mc:AlternateContent") << "a 3-D model stays for the shape reader";

  testsupport::LogCapture log;
  // Malformed XML logs once, while an absent part logs nothing.
  EXPECT_FALSE(load_part_tree(package, "ppt/slides/slide2.xml"));
  EXPECT_FALSE(load_part_tree(package, "ppt/slides/slide3.xml"));
  EXPECT_EQ(log.messages().size(), 1u);
}

TEST(PartLoadingTest, PartContextNamespaces) {
  const Package package = package_of({
      {"ppt/slides/slide1.xml",
       R"(<p:sld xmlns="urn:default" xmlns:p="urn:p" xmlns:a="urn:a" other="1">)"
       R"(<x xmlns:a="urn:a-other" xmlns:b="urn:b" xmlns="urn:nested-default"><y xmlns:b="urn:b" xmlns:c="urn:c1"/></x>)"
       R"(<z xmlns:c="urn:c2" xmlns:d="urn:d"/></p:sld>)"},
      {"ppt/slides/_rels/slide1.xml.rels",
       R"(<Relationships><Relationship Id="rId1" Type="http://x/slideLayout" Target="../slideLayouts/l1.xml"/>)"
       R"(<Relationship Id="rId1" Type="http://x/image" Target="../media/i.png"/></Relationships>)"},
  });
  const auto root = load_part_tree(package, "/PPT/slides/slide1.xml");
  ASSERT_TRUE(root);
  const PartContext ctx = build_part_context(package, "/PPT/slides/slide1.xml", *root);
  // part_name keeps the spelling it was given, without normalizing it.
  EXPECT_EQ(ctx.part_name, "/PPT/slides/slide1.xml");
  // Only the root's xmlns declarations are kept, in order. The plain attribute "other" is left
  // out.
  const std::vector<XmlAttribute> root_ns = {{"xmlns", "urn:default"}, {"xmlns:p", "urn:p"}, {"xmlns:a", "urn:a"}};
  EXPECT_EQ(ctx.root_namespaces, root_ns);
  // a is declared on the root, c twice with two values, b twice with one.
  const std::vector<XmlAttribute> nested = {{"xmlns:b", "urn:b"}, {"xmlns:d", "urn:d"}};
  EXPECT_EQ(ctx.nested_namespaces, nested);
  // Both relationships with the duplicate id rId1 are kept, and find_relationship returns the
  // first.
  ASSERT_EQ(ctx.relationships.size(), 2u);
  EXPECT_EQ(find_relationship(ctx, "rId1")->type_name, "slideLayout");
}

TEST(PartLoadingTest, NestedNamespacesAreBounded) {
  std::string body;
  // 1,100 distinct prefixes, each declared once below the root. Only the first 1,000 are kept,
  // ending at n999.
  for (int i = 0; i < 1'100; ++i) body += "<e xmlns:n" + std::to_string(i) + "=\"urn:" + std::to_string(i) + "\"/>";
  const Package package = package_of({{"p.xml", "<r>" + body + "</r>"}});
  const auto root = load_part_tree(package, "p.xml");
  ASSERT_TRUE(root);
  const PartContext ctx = build_part_context(package, "p.xml", *root);
  EXPECT_EQ(ctx.nested_namespaces.size(), 1'000u);
  EXPECT_EQ(ctx.nested_namespaces.back().name, "xmlns:n999");
  // With no relationships part, the list is empty.
  EXPECT_TRUE(ctx.relationships.empty());
}

}  // namespace
}  // namespace vantrel::pptx
