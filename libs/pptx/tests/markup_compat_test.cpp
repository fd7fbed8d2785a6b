/*
 * Runs the pass that replaces each mc:AlternateContent with one of its branches and checks the
 * serialized result. `resolved` parses text, runs `resolve_alternate_content` from depth 0 with an
 * optional relationship list and its index, and writes the tree back out. The cases cover how a
 * branch is chosen from its Requires prefixes and content, where namespace declarations go, how
 * nesting and the depth limit behave, and when a 3D model content part keeps the AlternateContent
 * in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "vantrel/pptx/markup_compat.hpp"

namespace vantrel::pptx {
namespace {

// The XML of a tree after the pass, with or without the part's relationships.
std::string resolved(std::string_view xml, std::span<const Relationship> relationships = {}) {
  // The parse result holds either a tree or an error; an error becomes text, so a failed parse
  // shows up in the string comparison rather than aborting the test.
  auto tree = build_element_tree(xml);
  if (!tree) return "parse error: " + tree.error().display();
  // The index is built from the same span that is passed in, so the two always describe the same
  // relationships; with no argument both are empty.
  resolve_alternate_content(tree.value(), 0, relationships, index_relationships(relationships));
  std::string out;
  write_element(tree.value(), out);
  return out;
}

// Wraps branch markup in a bare mc:AlternateContent with no namespace declarations.
std::string ac(std::string_view branches) { return "<mc:AlternateContent>" + std::string(branches) + "</mc:AlternateContent>"; }

// Expected choices: every Requires prefix must be known and matching is case-sensitive ("P14"
// fails). A missing or empty Requires accepts the Choice. Tabs and no-break spaces split tokens
// like plain spaces. Branches are tried in document order, so a leading Fallback wins. A
// contentPart rejects its Choice. For cx1 the graphicData uri decides. With no acceptable branch
// the whole element goes away. Text nodes of the chosen branch are dropped and its elements kept.
TEST(MarkupCompatTest, ChoosingABranch) {
  const std::pair<std::string, std::string> cases[] = {
      {ac(R"(<mc:Choice Requires="p14"><c/></mc:Choice><mc:Fallback><f/></mc:Fallback>)"), "<c/>"},
      {ac(R"(<mc:Choice Requires="p14 v9"><c/></mc:Choice><mc:Fallback><f/></mc:Fallback>)"), "<f/>"},
      {ac(R"(<mc:Choice Requires="x9"><c1/></mc:Choice><mc:Choice Requires="a14"><c2/></mc:Choice>)"), "<c2/>"},
      {ac(R"(<mc:Choice><c/></mc:Choice><mc:Fallback><f/></mc:Fallback>)"), "<c/>"},
      {ac(R"(<mc:Choice Requires=""><c/></mc:Choice>)"), "<c/>"},
      {ac(R"(<mc:Choice Requires=" p14 &#9; a16&#xA0;p1510 "><c/></mc:Choice>)"), "<c/>"},
      {ac(R"(<mc:Choice Requires="P14"><c/></mc:Choice><mc:Fallback><f/></mc:Fallback>)"), "<f/>"},
      {ac(R"(<mc:Fallback><f/></mc:Fallback><mc:Choice Requires="zz"><c/></mc:Choice>)"), "<f/>"},
      {ac(R"(<mc:Choice Requires="p14"><p:contentPart r:id="rId1"/></mc:Choice><mc:Fallback><f/></mc:Fallback>)"),
       "<f/>"},
      {ac(R"(<mc:Choice Requires="cx1"><g><a:graphicData uri="http://x/chartex"/></g></mc:Choice>)"
          R"(<mc:Fallback><f/></mc:Fallback>)"),
       R"(<g><a:graphicData uri="http://x/chartex"/></g>)"},
      {ac(R"(<mc:Choice Requires="cx1"><g><a:graphicData uri="http://x/chart"/></g></mc:Choice>)"
          R"(<mc:Fallback><f/></mc:Fallback>)"),
       "<f/>"},
      {ac(R"(<mc:Choice Requires="v1"><c/></mc:Choice>)"), ""},
      {ac(R"(<mc:Choice Requires="p14">text<c/>more<d/></mc:Choice>)"), "<c/><d/>"},
  };
  // The before and after siblings show that the branch's children take the AlternateContent's
  // place among its siblings and that nothing else moves.
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(resolved("<r><before/>" + input + "<after/></r>"), "<r><before/>" + expected + "<after/></r>") << input;
}

// The mc and p14 declarations of the AlternateContent are copied onto the inserted element after
// its own attributes. Ignorable is not copied.
TEST(MarkupCompatTest, NamespaceDeclarationsFollowTheInsertedElements) {
  EXPECT_EQ(resolved(R"(<r><mc:AlternateContent xmlns:mc="urn:mc" xmlns:p14="urn:p14" Ignorable="x">)"
                     R"(<mc:Choice Requires="p14"><p14:e xmlns:a="urn:a" k="v"/></mc:Choice>)"
                     R"(</mc:AlternateContent></r>)"),
            R"(<r><p14:e xmlns:a="urn:a" k="v" xmlns:mc="urn:mc" xmlns:p14="urn:p14"/></r>)");
  // The branch's declaration of a name wins over the AlternateContent's; the
  // element's own wins over both.
  EXPECT_EQ(resolved(R"(<r><mc:AlternateContent xmlns:mc="urn:mc" xmlns:x="urn:outer" xmlns="urn:default">)"
                     R"(<mc:Choice xmlns:x="urn:branch" Requires="p14"><e xmlns="urn:own"/></mc:Choice>)"
                     R"(</mc:AlternateContent></r>)"),
            R"(<r><e xmlns="urn:own" xmlns:x="urn:branch" xmlns:mc="urn:mc"/></r>)");
}

// Resolution descends into the children of an inserted element, but an AlternateContent that is
// itself a direct child of the chosen branch stays unresolved.
TEST(MarkupCompatTest, NestedAlternateContent) {
  // One level below the chosen branch's child: resolved by the recursion.
  EXPECT_EQ(resolved("<r>" + ac(R"(<mc:Choice Requires="p14"><g>)" +
                                ac(R"(<mc:Choice Requires="a14"><inner/></mc:Choice>)") + "</g></mc:Choice>") +
                     "</r>"),
            "<r><g><inner/></g></r>");
  // A direct child of the chosen branch is inserted unresolved.
  const std::string direct = ac(R"(<mc:Choice Requires="a14"><inner/></mc:Choice>)");
  EXPECT_EQ(resolved("<r>" + ac(R"(<mc:Choice Requires="p14">)" + direct + "</mc:Choice>") + "</r>"),
            "<r>" + direct + "</r>");
}

// Only the last child vector that was appended to is ever touched again, so `holder` stays valid
// while each new level is added. The expected results put the limit at 256 levels: at 256 the
// element is replaced by c, at 257 it is left as it is.
TEST(MarkupCompatTest, DepthLimit) {
  // Built in code: the tree builder itself refuses documents this deep. The
  // AlternateContent is a child of the element at depth `levels`.
  const auto resolved_at = [](int levels) {
    XmlElement root{"r", {}, {}};
    XmlElement* holder = &root;
    for (int i = 0; i < levels; ++i) {
      holder->children.emplace_back(XmlElement{"e", {}, {}});
      holder = &std::get<XmlElement>(holder->children.back());
    }
    holder->children.emplace_back(build_element_tree(ac(R"(<mc:Choice Requires="p14"><c/></mc:Choice>)")).value());
    // The call uses the default relationship arguments, so no relationship is known at any depth.
    resolve_alternate_content(root, 0);
    // Index 0 is the only child of the deepest holder: either the AlternateContent itself or the
    // single element that replaced it.
    return std::get<XmlElement>(holder->children.at(0)).name.str();
  };
  EXPECT_EQ(resolved_at(256), "c");
  EXPECT_EQ(resolved_at(257), "mc:AlternateContent");
}

// The AlternateContent is kept only when the contentPart's rId1 resolves to a model3d
// relationship. The contentPart sits two levels inside x and y and is still found. The
// am3d:model3d embed of rId2 is an image relationship and does not count. With no relationships,
// or with rId1 typed as an image, the Fallback is chosen.
TEST(MarkupCompatTest, Model3dContentPartKeepsTheAlternateContent) {
  const std::vector<Relationship> rels = {
      {"rId1", "model3d", "", "", "ppt/media/model3d1.glb", false},
      {"rId2", "image", "", "", "ppt/media/image1.png", false},
  };
  const std::string input = "<r>" +
                            ac(R"(<mc:Choice Requires="am3d"><p:graphicFrame><a:graphic><a:graphicData>)"
                               R"(<am3d:model3d r:embed="rId2"/></a:graphicData></a:graphic></p:graphicFrame>)"
                               R"(<x><y><p:contentPart r:id="rId1"/></y></x></mc:Choice>)"
                               R"(<mc:Fallback><f/></mc:Fallback>)") +
                            "</r>";
  EXPECT_NE(resolved(input, rels).find("AlternateContent"), std::string::npos);
  EXPECT_EQ(resolved(input), "<r><f/></r>");
  const std::vector<Relationship> image_only = {{"rId1", "image", "", "", "ppt/media/image1.png", false}};
  EXPECT_EQ(resolved(input, image_only), "<r><f/></r>");
}

// `choice_with_part_at(d)` puts d-1 nested e elements between the Choice and the contentPart. A
// part at nesting level 16 is found and one at level 17 is not.
TEST(MarkupCompatTest, Model3dSearchDepth) {
  const std::vector<Relationship> rels = {{"rId1", "model3d", "", "", "m.glb", false}};
  const auto choice_with_part_at = [](int depth) {
    std::string xml = "<mc:Choice>";
    for (int i = 1; i < depth; ++i) xml += "<e>";
    xml += "<contentPart r:id=\"rId1\"/>";
    for (int i = 1; i < depth; ++i) xml += "</e>";
    return build_element_tree(xml + "</mc:Choice>").value();
  };
  EXPECT_TRUE(find_model3d_rel_id(choice_with_part_at(16), rels, index_relationships(rels), 0));
  EXPECT_FALSE(find_model3d_rel_id(choice_with_part_at(17), rels, index_relationships(rels), 0));
}

}  // namespace
}  // namespace vantrel::pptx
