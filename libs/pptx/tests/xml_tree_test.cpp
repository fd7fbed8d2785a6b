#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/xml.hpp"
#include "xml_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::parse_ok;
using testing::written;

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

std::string error_of(std::string_view xml) {
  auto tree = build_element_tree(xml);
  if (tree.ok()) return "(no error)";
  EXPECT_EQ(tree.error().kind, ConvertErrorKind::MalformedXml);
  return tree.error().message;
}

// The tree written back stands for its shape: names, attributes, texts, nesting.
TEST(XmlTree, BuildsTheTreeTheTokensDescribe) {
  struct Case {
    std::string_view xml;
    std::string_view tree;
  };
  const Case cases[] = {
      // crossed end tags: the first closes b, the second a
      {"<a>1<b>2</a>3</b>", "<a>1<b>2</b>3</a>"},
      // still open at the end: closed innermost first
      {"<a><b>t", "<a><b>t</b></a>"},
      // the first top-level element is the document; text before it is ignored
      {"x<a/><b>y</b>", "<a/>"},
      {"</x><a/>", "<a/>"},
      // white-space-only texts between indented children are kept
      {"<a>\n  <b/>\n</a>", "<a>\n  <b/>\n</a>"},
      // duplicate attribute names are kept in order
      {"<a x=\"1\" x='2'/>", "<a x=\"1\" x=\"2\"/>"},
      // an attribute without "=" or with an unquoted value is skipped
      {"<a x=1 y=\"2\" z w='3'/>", "<a y=\"2\" w=\"3\"/>"},
      // ">" inside a quoted value does not end the tag
      {"<a x=\"p>q\"/>", "<a x=\"p&gt;q\"/>"},
      // declaration, processing instruction, comment and document type leave no trace
      {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"<x>\">]><a><?pi x?><!-- c --></a>", "<a/>"},
      // names keep their prefixes; namespace declarations are attributes
      {"<p:sp xmlns:p=\"urn:p\"><p:nvSpPr/></p:sp>", "<p:sp xmlns:p=\"urn:p\"><p:nvSpPr/></p:sp>"},
      // the UTF-8 mark is skipped
      {"\xEF\xBB\xBF<a/>", "<a/>"},
  };
  for (const Case& c : cases) EXPECT_EQ(written(parse_ok(c.xml)), c.tree) << c.xml;
}

TEST(XmlTree, JoinsTextCommentsReferencesAndCDataIntoOneTextNode) {
  const XmlElement a = parse_ok("<a>one<!-- c -->two&amp;three<?pi?>four<![CDATA[<x>&amp;]]></a>");
  ASSERT_EQ(a.children.size(), 1u);
  EXPECT_EQ(std::get<std::string>(a.children[0]), "onetwo&threefour<x>&amp;");
}

TEST(XmlTree, ResolvesReferencesInText) {
  struct Case {
    std::string_view xml;
    std::string_view text;
  };
  const Case cases[] = {
      {"<a>&lt;&gt;&amp;&quot;&apos;</a>", "<>&\"'"},
      {"<a>x&#65;&#x42;&#x4a;y</a>", "xABJy"},
      // upper-case X, undeclared entity, character 0, surrogate, too large, empty: nothing
      {"<a>1&#X41;2&foo;3&#0;4&#xD800;5&#x110000;6&;7&#;8&#x;9&Amp;0</a>", "1234567890"},
      {"<a>&#1;</a>", "\x01"},
      {"<a>&#x1F600;</a>", "\xF0\x9F\x98\x80"},
      {"<a>&#99999999999999999999;</a>", ""},
      // line ends in text: CR LF and lone CR become LF; a CR by reference stays
      {"<a>1\r\n2\r3&#13;4</a>", "1\n2\n3\r4"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_content(parse_ok(c.xml)), c.text) << c.xml;
}

TEST(XmlTree, NormalisesAttributeValuesOrFallsBackToTheRawText) {
  struct Case {
    std::string_view xml;
    std::string_view value;
  };
  const Case cases[] = {
      {"<a v=\"1&#10;2\"/>", "1\n2"},
      {"<a v=\"1\n2\"/>", "1 2"},
      {"<a v=\"1\r\n2\"/>", "1 2"},
      {"<a v=\"1\t2\r3\"/>", "1 2 3"},
      {"<a v=\"&lt;&#x41;&apos;\"/>", "<A'"},
      // the replacement is not scanned again
      {"<a v=\"&amp;lt;\"/>", "&lt;"},
      // any failure keeps the raw text, line breaks and all
      {"<a v=\"x & y\"/>", "x & y"},
      {"<a v=\"a\nb &unknown;\"/>", "a\nb &unknown;"},
      {"<a v=\"&#xD800;&amp;\"/>", "&#xD800;&amp;"},
      {"<a v=\"&#X41;\"/>", "&#X41;"},
      {"<a v=\"\xFF&amp;\"/>", "\xEF\xBF\xBD&amp;"},
  };
  for (const Case& c : cases) EXPECT_EQ(attr(parse_ok(c.xml), "v"), c.value) << c.xml;
}

TEST(XmlTree, ReplacesOrDropsInvalidUtf8) {
  // a text piece that is not UTF-8 is dropped whole; CDATA and names are mended
  const XmlElement a = parse_ok("<a\xFF b\xFE=\"1\">ok<b/>\xFF\xFEx<![CDATA[c\xFF]]></a>");
  EXPECT_EQ(a.name, "a\xEF\xBF\xBD");
  ASSERT_EQ(a.attributes.size(), 1u);
  EXPECT_EQ(a.attributes[0].name, "b\xEF\xBF\xBD");
  EXPECT_EQ(written(a), "<a\xEF\xBF\xBD b\xEF\xBF\xBD=\"1\">ok<b/>c\xEF\xBF\xBD</a\xEF\xBF\xBD>");
}

TEST(XmlTree, FailsOnMarkupTheTokenizerRefusesAndOnlyThere) {
  struct Case {
    std::string xml;
    std::string_view message_start;
  };
  const Case cases[] = {
      {"", "no root element"},
      {repeat("<a>", limits::kMaxXmlDepth + 1), "document too large or too deeply nested"},
      {"<?xml version=\"1.0\"?><!-- only a comment -->", "no root element"},
      {"text only", "no root element"},
      {"<a>&amp</a>", "\"&\" not closed by \";\""},
      {"<a>&amp &lt;</a>", "\"&\" not closed by \";\""},
      {"<a><!-- x</a>", "unclosed comment"},
      {"<a><![CDATA[x</a>", "unclosed CDATA section"},
      {"<a><?pi x</a>", "unclosed processing instruction"},
      {"<a><!DOCTYPE x [ <!ELEMENT a ANY> </a>", "unclosed document type declaration"},
      {"<a><!x></a>", "unknown markup"},
      {"<a b=\"x/>", "attribute value not closed"},
      {"<a", "unclosed start tag"},
      {"<a></a", "unclosed end tag"},
      // an error after the finished root still fails the document
      {"<a/><b", "unclosed start tag"},
      {"<a/>&x", "\"&\" not closed by \";\""},
      // "<" followed by no name, "/", "!" or "?" is malformed markup, wherever it stands
      {"<a:t>costs < revenue</a:t>", "malformed markup after \"<\""},
      {"<a>1<2</a>", "malformed markup after \"<\""},
      {"<a><>x</a>", "malformed markup after \"<\""},
      {"<a>-<=</a>", "malformed markup after \"<\""},
      {"<a/><", "malformed markup after \"<\""},
      {"< a/>", "malformed markup after \"<\""},
      // the leniencies stay: unchecked and unmatched end tags, white space after an
      // end tag's name, "--" in a comment, names starting with "_", ":" or a non-ASCII byte
      {"<a>x</b></c></a >", "(no error)"},
      {"<a><!-- a -- b --></a>", "(no error)"},
      {"<_a><:b/><\xC3\xA9/></_a>", "(no error)"},
  };
  for (const Case& c : cases) EXPECT_TRUE(error_of(c.xml).starts_with(c.message_start)) << c.xml << ": " << error_of(c.xml);
}

TEST(XmlTree, EnforcesTheDepthLimitOnStartTagsOnly) {
  const std::size_t limit = limits::kMaxXmlDepth;
  EXPECT_TRUE(build_element_tree(repeat("<a>", limit)).ok());
  EXPECT_TRUE(build_element_tree(repeat("<a>", limit) + "<b/>").ok());
  EXPECT_EQ(error_of(repeat("<a>", limit + 1)), "document too large or too deeply nested");
  // closed elements free their level again
  EXPECT_TRUE(build_element_tree("<r>" + repeat("<a></a>", 1000) + "</r>").ok());
}

TEST(XmlTree, EnforcesTheElementLimit) {
  // A root, 1000 groups and empty elements up to the limit; what follows the
  // root is not counted.
  const std::size_t groups = 1000, per_group = limits::kMaxXmlElements / groups - 2;
  const std::size_t rest = limits::kMaxXmlElements - 1 - groups * (per_group + 1);
  const std::string body = repeat("<g>" + repeat("<a/>", per_group) + "</g>", groups) + repeat("<a/>", rest);
  EXPECT_TRUE(build_element_tree("<r>" + body + "</r><b/><b></b>").ok());
  EXPECT_EQ(error_of("<r>" + body + "<a/></r>"), "document too large");
  EXPECT_EQ(error_of("<r>" + body + "<b></b></r>"), "document too large or too deeply nested");
}

std::string utf16(std::u16string_view text, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t u : text) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += little_endian ? lo : hi;
    out += little_endian ? hi : lo;
  }
  return out;
}

TEST(XmlTree, ReadsUtf16WithItsByteOrderMark) {
  const std::u16string doc = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<a v=\"\u00E9\">x\U0001F600</a>";
  const std::string utf8 = "<a v=\"\xC3\xA9\">x\xF0\x9F\x98\x80</a>";
  for (const bool le : {true, false}) {
    EXPECT_EQ(written(parse_ok(utf16(doc, le))), utf8);
    // a trailing odd byte is ignored
    EXPECT_EQ(written(parse_ok(utf16(doc, le) + "\x01")), utf8);
  }
  // the mark alone, or with one odd byte, is an empty document
  EXPECT_EQ(error_of("\xFF\xFE"), "no root element");
  EXPECT_EQ(error_of("\xFE\xFF\x00"), "no root element");
  // a lone high surrogate becomes U+FFFD and the unit after it is read again
  EXPECT_EQ(text_content(parse_ok(utf16(u"<a>\xD800x\xDC00</a>", true))), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  // "<?xml" without "?>" is kept whole and fails in the tokenizer
  EXPECT_TRUE(error_of(utf16(u"<?xml <a/>", true)).starts_with("unclosed processing instruction"));
}

TEST(XmlTree, AppendTextNodeAndLineEnds) {
  XmlElement e{"e"};
  append_text_node(e, "");
  EXPECT_TRUE(e.children.empty());
  append_text_node(e, "a");
  append_text_node(e, "b");
  e.children.emplace_back(XmlElement{"c"});
  append_text_node(e, "d");
  EXPECT_EQ(written(e), "<e>ab<c/>d</e>");
  EXPECT_EQ(normalize_line_ends("a\r\nb\rc\n\r\r\n"), "a\nb\nc\n\n\n");
  EXPECT_EQ(normalize_line_ends("plain"), "plain");
}

TEST(XmlTree, TruncateAndSanitizeCountCharacters) {
  EXPECT_EQ(truncate_chars("a\xC3\xA9z", 2), "a\xC3\xA9");
  EXPECT_EQ(truncate_chars("ab", 5), "ab");
  EXPECT_EQ(truncate_chars("ab", 0), "");
  EXPECT_EQ(sanitize_xml_chars("a\x01" "b", 2), "ab");
  EXPECT_EQ(sanitize_xml_chars("\t\n\r\x1F x\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", 10), "\t\n\r x\xEF\xBF\xBD");
  EXPECT_EQ(sanitize_xml_chars("abc", 0), "");
}

TEST(XmlString, StoresShortTextInlineAndLongTextOnTheHeap) {
  const std::string long_text(100, 'x');
  XmlString a("short"), b(long_text), c;
  EXPECT_EQ(a, "short");
  EXPECT_EQ(b.view(), long_text);
  EXPECT_TRUE(c.empty());
  c = b;
  EXPECT_EQ(c, b);
  XmlString d(std::move(b));
  EXPECT_EQ(d.view(), long_text);
  EXPECT_TRUE(b.empty());  // NOLINT: a moved-from string is empty by design
  d = a;
  EXPECT_EQ(d, "short");
  d = XmlString(std::string(15, 'y'));
  EXPECT_EQ(d.size(), 15u);
  EXPECT_EQ(sizeof(XmlString), 16u);
}

}  // namespace
}  // namespace vantrel::pptx
