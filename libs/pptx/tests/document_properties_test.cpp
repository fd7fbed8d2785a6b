/*
 * Checks how load_deck reads document properties and carried parts from a package built in memory
 * with DeckBuilder. Each test starts from deck_with, which writes a one-slide deck and appends
 * extra relationships to the package root and the presentation part. The test then adds or
 * overwrites parts before loading. The first test pins which core and extended properties are read
 * and how revision text is parsed. The others pin which related parts are carried through, in what
 * order, and the limits on their names and count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "read_presentation_test_util.hpp"

namespace vantrel::pptx {
namespace {

using testing::load_deck;
using testsupport::DeckBuilder;
using testsupport::DeckRelationship;
using testsupport::relationships_xml;

// Full relationship type for core properties, passed as is rather than as a short name like most
// relationships here.
constexpr std::string_view kCoreType = "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
constexpr std::string_view kRelTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kLabelsType = "http://schemas.microsoft.com/office/2020/02/relationships/classificationlabels";

// Appends a short name to the officeDocument relationships prefix, e.g. "custom-properties";
// expected CarriedPart values compare against this full form.
std::string type_of(std::string_view short_name) { return std::string(kRelTypes) + std::string(short_name); }

// A one-slide deck whose package root and presentation part add the given relationships.
DeckBuilder deck_with(std::vector<DeckRelationship> root_extra, std::vector<DeckRelationship> presentation_extra = {}) {
  DeckBuilder deck;
  deck.add_slide("");
  std::vector<DeckRelationship> root = {{"rId1", "officeDocument", "ppt/presentation.xml"}};
  // Extra relationships follow the base ones, so a test's list order is the order they take in the
  // rels part.
  root.insert(root.end(), root_extra.begin(), root_extra.end());
  deck.set_part("_rels/.rels", relationships_xml(root));
  std::vector<DeckRelationship> pres = {{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                        {"rId3", "slide", "slides/slide1.xml"}};
  pres.insert(pres.end(), presentation_extra.begin(), presentation_extra.end());
  deck.set_part("ppt/_rels/presentation.xml.rels", relationships_xml(pres));
  return deck;
}

TEST(DocumentProperties, CoreAndExtended) {
  // Two relationships carry the core type, and only the first target is read, so nothing from
  // other.xml appears in the result.
  DeckBuilder deck = deck_with({{"rId2", std::string(kCoreType), "docProps/core.xml"},
                                {"rId3", std::string(kCoreType), "docProps/other.xml"},
                                {"rId4", "extended-properties", "docProps/app.xml"}});
  // The unprefixed <title> after dc:title replaces it, and its text joins the text of the nested
  // <b>, giving "Second". Revision " 7 " is trimmed to 7, and <unknown> is ignored.
  deck.set_part("docProps/core.xml",
                "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\"><dc:title>First</dc:title>"
                "<title>Se<b>co</b>nd</title><dc:creator>Ann</dc:creator><cp:lastModifiedBy>Bo</cp:lastModifiedBy>"
                "<dcterms:created>2020-01-01T00:00:00Z</dcterms:created><cp:revision> 7 </cp:revision>"
                "<cp:keywords>k</cp:keywords><unknown>u</unknown></cp:coreProperties>");
  deck.set_part("docProps/other.xml", "<c><subject>never</subject></c>");
  deck.set_part("docProps/app.xml", "<Properties><Company>Acme</Company></Properties>");
  model::DocumentProperties expected;
  expected.title = "Second";
  expected.creator = "Ann";
  expected.last_modified_by = "Bo";
  expected.created = "2020-01-01T00:00:00Z";
  expected.revision = 7;
  expected.keywords = "k";
  expected.company = "Acme";
  EXPECT_EQ(load_deck(deck).presentation.document_properties, expected);

  // The loop reuses the deck and replaces the core part with a bare <c> root, so the root
  // element's name does not decide whether revision is read. Only "+12" yields a number: a minus
  // sign, a value past the 32-bit range (4294967296 is 2^32), non-digits and empty text all give
  // 0.
  for (const std::string revision : {"-1", "4294967296", "x", "", "+12"}) {
    deck.set_part("docProps/core.xml", "<c><revision>" + revision + "</revision></c>");
    // Element names are matched case-sensitively, so <company> is not taken as Company.
    deck.set_part("docProps/app.xml", "<Properties><company>lower case</company></Properties>");
    const model::DocumentProperties read = load_deck(deck).presentation.document_properties;
    EXPECT_EQ(read.revision, revision == "+12" ? 12u : 0u) << revision;
    EXPECT_EQ(read.company, "") << "no Company gives the empty text";
  }
}

// Carried parts come from the package root first, then from the presentation part in relationship
// order. Each is followed by the parts its own rels name and then by that rels part itself.
TEST(CarriedParts, SourcesTypesAndOrder) {
  // At the root, customXml and the strict-namespace custom-properties type are not carried, while
  // custom-properties and classification labels are. From the presentation part only customXml
  // targets are carried.
  DeckBuilder deck = deck_with(
      {{"rId5", "customXml", "customXml/root.xml"},
       {"rId6", type_of("custom-properties"), "docProps/custom.xml"},
       {"rId7", std::string(kLabelsType), "docMetadata/LabelInfo.xml", false},
       {"rId8", "http://purl.oclc.org/ooxml/officeDocument/relationships/custom-properties", "docProps/strict.xml"}},
      {{"rId5", "customXml", "../customXml/item1.xml"},
       {"rId6", "custom-properties", "../docProps/custom2.xml"},
       {"rId7", "customXml", "../customXml/utf16.xml"},
       {"rId8", "customXml", "https://example.com/x.xml", true},
       {"rId9", "customXml", "../customXml/odd.xml"},
       {"rIdA", "customXml", "../CUSTOMXML/ITEM1.XML"}});
  // These parts exist, so their absence from the result comes from their relationship, not from a
  // missing target.
  for (const char* name : {"customXml/root.xml", "docProps/custom2.xml", "docProps/strict.xml", "customXml/odd.xml"})
    deck.set_part(name, "<x/>");
  deck.set_part("docProps/custom.xml", "<Properties/>");
  deck.set_part("docMetadata/LabelInfo.xml", "<labels/>");
  deck.set_part("customXml/item1.xml", "<root>data</root>");
  // Of item1's own relationships only the customXmlProps target is carried; the image and the
  // external target are not.
  deck.set_part("customXml/_rels/item1.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rId1", "customXmlProps", "itemProps1.xml"},
                                                                {"rId2", "image", "../ppt/media/x.png"},
                                                                {"rId3", "x", "http://e/", true}}));
  deck.set_part("customXml/itemProps1.xml", "<props/>");
  // UTF-16LE bytes behind a byte-order mark; this part is not carried although its relationship is
  // customXml.
  const std::vector<std::uint8_t> utf16 = {0xFF, 0xFE, '<', 0, 'x', 0, '/', 0, '>', 0};
  deck.set_part("customXml/utf16.xml", utf16);
  // A relationship whose TargetMode is some other text is taken.
  deck.set_part("customXml/_rels/odd.xml.rels", "<Relationships/>");
  // The generated rels text is edited directly to set TargetMode values the builder's flag does
  // not give: Internal on odd.xml and an upper-case EXTERNAL on the https target.
  std::string rels(reinterpret_cast<const char*>(deck.parts().at("ppt/_rels/presentation.xml.rels").data()),
                   deck.parts().at("ppt/_rels/presentation.xml.rels").size());
  // 22 is the length of "../customXml/odd.xml" with its quotes, so only that attribute value is
  // replaced.
  rels.replace(rels.find("\"../customXml/odd.xml\""), 22, "\"../customXml/odd.xml\" TargetMode=\"Internal\"");
  // 21 is the length of TargetMode="External"; with the upper-case form the https target is still
  // not carried.
  rels.replace(rels.find("TargetMode=\"External\""), 21, "TargetMode=\"EXTERNAL\"");
  deck.set_part("ppt/_rels/presentation.xml.rels", rels);

  const std::vector<model::CarriedPart> carried = load_deck(deck).presentation.carried_parts;
  std::vector<std::string> names;
  for (const model::CarriedPart& part : carried) names.push_back(part.part_name);
  // odd.xml is carried with its empty rels part. custom2.xml, utf16.xml, the https target and the
  // upper-case duplicate of item1 add nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"docProps/custom.xml", "docMetadata/LabelInfo.xml", "customXml/item1.xml",
                                             "customXml/itemProps1.xml", "customXml/_rels/item1.xml.rels",
                                             "customXml/odd.xml", "customXml/_rels/odd.xml.rels"}));
  ASSERT_EQ(carried.size(), 7u);
  // Parts reached through the root carry from_package_root true; those reached through the
  // presentation part carry false.
  EXPECT_EQ(carried[0], (model::CarriedPart{"docProps/custom.xml", "application/xml", "<Properties/>",
                                            type_of("custom-properties"), true}));
  EXPECT_EQ(carried[2], (model::CarriedPart{"customXml/item1.xml", "application/xml", "<root>data</root>",
                                            type_of("customXml"), false}));
  // A part reached through another carried part's rels has no relationship type of its own, and a
  // rels part has no content type.
  EXPECT_EQ(carried[3].relationship_type, "");
  EXPECT_EQ(carried[4].content_type, "");
  EXPECT_FALSE(carried[4].from_package_root);
}

TEST(CarriedParts, NameFilterAndTheCap) {
  std::vector<DeckRelationship> root;
  // None of these five targets is carried, although docs/a..b.xml, docProps/core.xml and
  // docProps/app.xml exist as parts.
  const std::vector<std::string> refused = {"../docs/a..b.xml", "ppt/slides/slide1.xml", "DOCPROPS/core.xml",
                                            "docProps/App.xml", "[content_TYPES].xml"};
  for (std::size_t i = 0; i < refused.size(); ++i)
    root.push_back({"rR" + std::to_string(i), type_of("custom-properties"), refused[i]});
  std::vector<DeckRelationship> presentation;
  for (int i = 0; i < 401; ++i)
    presentation.push_back({"rC" + std::to_string(i), "customXml", "../customXml/item" + std::to_string(i) + ".xml"});
  DeckBuilder deck = deck_with(root, presentation);
  deck.set_part("docs/a..b.xml", "<x/>");
  deck.set_part("docProps/core.xml", "<x/>");
  deck.set_part("docProps/app.xml", "<x/>");
  // item400 exists too, so only the limit of 400 first-level parts keeps it out.
  for (int i = 0; i < 401; ++i) deck.set_part("customXml/item" + std::to_string(i) + ".xml", "<x/>");
  // The 400th first-level part's related part is still carried.
  deck.set_part("customXml/_rels/item399.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rId1", "customXmlProps", "itemProps399.xml"}}));
  deck.set_part("customXml/itemProps399.xml", "<props/>");

  const std::vector<model::CarriedPart> carried = load_deck(deck).presentation.carried_parts;
  // 400 first-level items plus itemProps399 and item399's rels part make 402; the limit does not
  // stop parts related to the last item taken.
  ASSERT_EQ(carried.size(), 402u) << "nothing refused by name; 400 first-level parts and what item399 relates to";
  // item0 comes first, so none of the refused root targets took a slot.
  EXPECT_EQ(carried[0].part_name, "customXml/item0.xml");
  EXPECT_EQ(carried[399].part_name, "customXml/item399.xml");
  EXPECT_EQ(carried[400].part_name, "customXml/itemProps399.xml");
  EXPECT_EQ(carried[401].part_name, "customXml/_rels/item399.xml.rels");
}

}  // namespace
}  // namespace vantrel::pptx
