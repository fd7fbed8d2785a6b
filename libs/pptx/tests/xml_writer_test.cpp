/*
 * Checks how element trees are written back as text: one-line output, escaping that differs
 * between attribute values and text, round trips through the parser, the depth cut-off, and the
 * prefix, namespace-declaration and relationship-reference scans. Trees are built either directly
 * or through parse_ok, and written through written.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "vantrel/pptx/xml.hpp"
#include "xml_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::parse_ok;
using testing::written;

TEST(XmlWriter, WritesElementsOnOneLine) {
  EXPECT_EQ(written(XmlElement{"a:off", {{"x", "1"}, {"y", "2"}}, {}}), "<a:off x=\"1\" y=\"2\"/>");
  EXPECT_EQ(written(parse_ok("<a><b c=\"d\">t</b><e/></a>")), "<a><b c=\"d\">t</b><e/></a>");
}

TEST(XmlWriter, EscapesValuesAndTextsDifferently) {
  const std::string nasty = "\t\n\r\"&<>'";
  // Tab, LF and CR in a value become character references because the parser turns literal line
  // breaks and tabs in attribute values into spaces; the apostrophe stays, since values are quoted
  // with double quotes.
  EXPECT_EQ(written(XmlElement{"e", {{"v", nasty}}, {}}), "<e v=\"&#9;&#10;&#13;&quot;&amp;&lt;&gt;'\"/>");
  // In text only CR needs a reference, since the parser turns a literal CR into LF.
  EXPECT_EQ(written(XmlElement{"e", {}, {nasty}}), "<e>\t\n&#13;\"&amp;&lt;&gt;'</e>");
  // characters XML does not allow are left out
  const std::string banned = "a\x01" "b\x0B" "c\xEF\xBF\xBE" "d\xEF\xBF\xBF" "e\xEF\xBF\xBD";
  EXPECT_EQ(written(XmlElement{"e", {{"v", banned}}, {banned}}),
            "<e v=\"abcde\xEF\xBF\xBD\">abcde\xEF\xBF\xBD</e>");
}

TEST(XmlWriter, WrittenTreesParseBackToThemselves) {
  const XmlElement tree = parse_ok(
      "<p:txBody xmlns:a=\"urn:a\"><a:p><a:r><a:rPr lang=\"en-US\" altLang=\"a&#10;&#9;b &quot;q&quot;\"/>"
      "<a:t>x &lt;&amp;&gt; y\n\"z\"&#13;</a:t></a:r></a:p></p:txBody>");
  // Equality of the reparsed tree shows that escaped CR, tab, quotes and markup characters survive
  // one write and parse.
  EXPECT_EQ(parse_ok(written(tree)), tree);
}

TEST(XmlWriter, LeavesOutElementsBeyondTheDepthLimit) {
  XmlElement e{"m", {}, {std::string("t")}};
  // The m element ends up 257 levels below the root, beyond the limit; the deepest a that is
  // written keeps its text x but loses its element child.
  for (int i = 0; i < 257; ++i) e = XmlElement{"a", {}, {std::string("x"), std::move(e)}};
  const std::string out = written(e);
  EXPECT_EQ(out.find("<m"), std::string::npos);
  EXPECT_NE(out.find("x<a>x</a></a>"), std::string::npos);
}

TEST(XmlWriter, CollectsUsedPrefixes) {
  std::set<std::string, std::less<>> used;
  // The xmlns:q declaration does not count as a use and unprefixed b adds nothing; xml is found on
  // both an attribute and an element.
  collect_used_prefixes(parse_ok("<a:x xml:space=\"p\" xmlns:q=\"u\" r:id=\"1\"><xml:foo/><b/></a:x>"), used, 0);
  EXPECT_EQ(used, (std::set<std::string, std::less<>>{"a", "r", "xml"}));
}

TEST(XmlWriter, SerializeFragmentDeclaresOnlyUsedPrefixes) {
  const std::vector<XmlAttribute> declarations = {
      {"xmlns:a", "urn:a"}, {"xmlns", "urn:default"}, {"xmlns:r", "urn:r"}, {"xmlns:p", "urn:p"}, {"xmlns:", "x"}};
  const XmlElement subtree = parse_ok("<a:ext><a:b r:embed=\"rId1\"/></a:ext>");
  // Only a and r are used, so xmlns:p, the default xmlns and the empty-prefix entry are not
  // copied.
  EXPECT_EQ(serialize_fragment(subtree, declarations),
            "<a:ext xmlns:a=\"urn:a\" xmlns:r=\"urn:r\"><a:b r:embed=\"rId1\"/></a:ext>");
  // a declaration the top element already carries is not added again
  const XmlElement declared = parse_ok("<a:ext xmlns:a=\"mine\"/>");
  EXPECT_EQ(serialize_fragment(declared, declarations), "<a:ext xmlns:a=\"mine\"/>");
  // no prefix used, nothing added; the caller's tree is unchanged
  EXPECT_EQ(serialize_fragment(parse_ok("<plain/>"), declarations), "<plain/>");
  EXPECT_EQ(subtree.attributes.size(), 0u);
}

TEST(XmlWriter, FindsRelationshipReferences) {
  const XmlElement e = parse_ok(
      "<p:pic xmlns:r=\"urn:r\" r:id=\"rId3\" r:embed=\"\" o:href=\"rId4\" id=\"7\" r:idx=\"9\">"
      "<a:blip r:link=\"rId5\"/><a:blip r:id=\"rId3\"/></p:pic>");
  std::vector<std::string> refs;
  collect_relationship_refs(e, refs, 0);
  // Results follow document order and keep duplicates; an empty r:embed is skipped, any prefix
  // counts (o:href), and unprefixed id or r:idx does not.
  EXPECT_EQ(refs, (std::vector<std::string>{"rId3", "rId4", "rId5", "rId3"}));
  EXPECT_TRUE(has_relationship_refs(e));
  EXPECT_FALSE(has_relationship_refs(parse_ok("<a id=\"1\" xmlns:id=\"x\"/>")));
  EXPECT_TRUE(is_relationship_ref_attr("anything:dm", "x"));
  EXPECT_FALSE(is_relationship_ref_attr("xmlns:id", "x"));
  EXPECT_FALSE(is_relationship_ref_attr("r:ID", "x"));

  XmlElement deep{"x", {{"r:id", "rId9"}}, {}};
  for (int i = 0; i < 257; ++i) deep = XmlElement{"a", {}, {std::move(deep)}};
  // A reference buried deeper than the depth limit is not found.
  EXPECT_FALSE(has_relationship_refs(deep));
}

}  // namespace
}  // namespace vantrel::pptx
