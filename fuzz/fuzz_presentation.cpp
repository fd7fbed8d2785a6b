// Fuzz target for the presentation-wide readers: a fixed deck with comments,
// tags, sections, custom shows, view and show properties, document
// properties, a notes master and a custom XML part. The first input byte
// chooses the part that the rest of the input replaces; the deck is read whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

using vantrel::testsupport::DeckBuilder;
using vantrel::testsupport::DeckRelationship;
using vantrel::testsupport::relationships_xml;

// Namespace declarations for the DrawingML, relationship and PresentationML prefixes. They are
// placed on every root element built by with_ns.
constexpr std::string_view kNs =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// Opens the root element named by head with kNs, then appends rest, which must close that element.
// Example: with_ns("p:tagLst", "<p:tag name=\"K\" val=\"V\"/></p:tagLst>") gives a complete tag
// list root.
std::string with_ns(std::string_view head, std::string_view rest) {
  return "<" + std::string(head) + " " + std::string(kNs) + ">" + std::string(rest);
}

// The parts the first byte chooses from, in choice order.
constexpr std::array<std::string_view, 12> kChoices = {
    "ppt/slides/slide1.xml",     "ppt/comments/comment1.xml", "ppt/commentAuthors.xml",
    "ppt/tags/tag1.xml",         "ppt/presentation.xml",      "ppt/presProps.xml",
    "ppt/viewProps.xml",         "docProps/core.xml",         "docProps/app.xml",
    "ppt/notesMasters/notesMaster1.xml", "customXml/item1.xml", "customXml/_rels/item1.xml.rels"};

DeckBuilder fixed_deck() {
  DeckBuilder deck;
  // rId2 and rId4 both target the same comment part, so the reader meets one comment part
  // referenced twice. rId3 is the tag list used by the slide and by its shape.
  deck.add_slide("", {{"rId2", "comments", "../comments/comment1.xml"},
                      {"rId3", "tags", "../tags/tag1.xml"},
                      {"rId4", "comments", "../comments/comment1.xml"}});
  deck.set_part("ppt/slides/slide1.xml",
                with_ns("p:sld", "<p:cSld name=\"One\"><p:custDataLst><p:tags r:id=\"rId3\"/></p:custDataLst>"
                                 "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                                 "</p:nvGrpSpPr><p:grpSpPr/><p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\">"
                                 "</p:cNvPr><p:cNvSpPr/><p:nvPr><p:custDataLst><p:tags r:id=\"rId3\"/>"
                                 "</p:custDataLst></p:nvPr></p:nvSpPr><p:spPr/></p:sp></p:spTree></p:cSld></p:sld>"));
  // The comment's authorId 0 matches the author id 0 in commentAuthors.xml.
  deck.set_part("ppt/comments/comment1.xml",
                with_ns("p:cmLst", "<p:cm authorId=\"0\" dt=\"2020-01-01\"><p:pos x=\"80\" y=\"16\"/>"
                                   "<p:text>Hello</p:text></p:cm></p:cmLst>"));
  deck.set_part("ppt/commentAuthors.xml",
                with_ns("p:cmAuthorLst", "<p:cmAuthor id=\"0\" name=\"Ann\" initials=\"A\"/></p:cmAuthorLst>"));
  deck.set_part("ppt/tags/tag1.xml", with_ns("p:tagLst", "<p:tag name=\"K\" val=\"V\"/></p:tagLst>"));
  // The ids here match the presentation relationships: master rId1, notes master rId6, slide rId3
  // and tags rId9. The custom show and the section both name the one slide, the section by its
  // sldId 256. An extension with another uri stands beside the section list.
  deck.set_part(
      "ppt/presentation.xml",
      with_ns("p:presentation",
              "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
              "<p:notesMasterIdLst><p:notesMasterId r:id=\"rId6\"/></p:notesMasterIdLst>"
              "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId3\"/></p:sldIdLst>"
              "<p:sldSz cx=\"12192000\" cy=\"6858000\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>"
              "<p:custShowLst><p:custShow name=\"Short\" id=\"0\"><p:sldLst><p:sld r:id=\"rId3\"/>"
              "</p:sldLst></p:custShow></p:custShowLst>"
              "<p:custDataLst><p:tags r:id=\"rId9\"/></p:custDataLst>"
              "<p:extLst><p:ext uri=\"{521415D9-36F7-43E2-AB2F-B90AF26B5E84}\"><p14:sectionLst "
              "xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\"><p14:section name=\"S\">"
              "<p14:sldIdLst><p14:sldId id=\"256\"/></p14:sldIdLst></p14:section></p14:sectionLst></p:ext>"
              "<p:ext uri=\"{other}\"><x/></p:ext></p:extLst></p:presentation>"));
  // Each id here is one that presentation.xml or its readers refer to, so replacing a chosen part
  // leaves the references between parts in place.
  deck.set_part("ppt/_rels/presentation.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{
                    {"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                    {"rId2", "theme", "theme/theme1.xml"},
                    {"rId3", "slide", "slides/slide1.xml"},
                    {"rId4", "presProps", "presProps.xml"},
                    {"rId5", "viewProps", "viewProps.xml"},
                    {"rId6", "notesMaster", "notesMasters/notesMaster1.xml"},
                    {"rId7", "commentAuthors", "commentAuthors.xml"},
                    {"rId8", "customXml", "../customXml/item1.xml"},
                    {"rId9", "tags", "tags/tag1.xml"}}));
  // The slide range 1 to 2 runs past the single slide, and custShow id 0 matches the custom show
  // defined in presentation.xml.
  deck.set_part("ppt/presProps.xml",
                with_ns("p:presentationPr", "<p:showPr loop=\"1\" showNarration=\"0\"><p:sldRg st=\"1\" end=\"2\"/>"
                                            "<p:custShow id=\"0\"/><p:penClr><a:srgbClr val=\"00FF00\"/></p:penClr>"
                                            "</p:showPr></p:presentationPr>"));
  deck.set_part("ppt/viewProps.xml",
                with_ns("p:viewPr", "<p:slideViewPr><p:cSldViewPr><p:guideLst><p:guide orient=\"horz\" pos=\"1152\"/>"
                                    "<p:guide pos=\"80\"/></p:guideLst></p:cSldViewPr></p:slideViewPr></p:viewPr>"));
  deck.set_part("ppt/notesMasters/notesMaster1.xml",
                with_ns("p:notesMaster", "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/>"
                                         "<p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>"
                                         "<p:clrMap bg1=\"lt1\" tx1=\"dk1\"/><p:notesStyle><a:lvl1pPr algn=\"l\"/>"
                                         "</p:notesStyle></p:notesMaster>"));
  // The core-properties relationship is given as a full type URI, unlike the other short type
  // names.
  deck.set_part("_rels/.rels",
                relationships_xml(std::vector<DeckRelationship>{
                    {"rId1", "officeDocument", "ppt/presentation.xml"},
                    {"rId2", "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                     "docProps/core.xml"},
                    {"rId3", "extended-properties", "docProps/app.xml"},
                    {"rId4", "custom-properties", "docProps/custom.xml"}}));
  deck.set_part("docProps/core.xml",
                "<cp:coreProperties xmlns:cp=\"urn:cp\" xmlns:dc=\"urn:dc\"><dc:title>T</dc:title>"
                "<cp:revision>3</cp:revision></cp:coreProperties>");
  deck.set_part("docProps/app.xml", "<Properties><Company>C</Company></Properties>");
  deck.set_part("docProps/custom.xml", "<Properties/>");
  deck.set_part("customXml/item1.xml", "<root>data</root>");
  // The custom XML item links to its properties part, which is not one of kChoices and so is never
  // replaced.
  deck.set_part("customXml/_rels/item1.xml.rels",
                relationships_xml(std::vector<DeckRelationship>{{"rId1", "customXmlProps", "itemProps1.xml"}}));
  deck.set_part("customXml/itemProps1.xml", "<ds:datastoreItem xmlns:ds=\"urn:ds\"/>");
  return deck;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte is needed to choose the part, so empty input is skipped.
  if (size == 0) return 0;
  // The base deck is built once per process. Each input works on a copy, so a replaced part never
  // carries over into the next input.
  static const DeckBuilder base = fixed_deck();
  DeckBuilder deck = base;
  // The first byte modulo 12 picks the part and the remaining bytes replace it whole. Example:
  // first byte 13 gives 13 % 12 = 1, so ppt/comments/comment1.xml is replaced.
  deck.set_part(std::string(kChoices[data[0] % kChoices.size()]), std::span<const std::uint8_t>(data + 1, size - 1));
  const std::vector<std::uint8_t> bytes = deck.build();
  (void)vantrel::pptx::read_presentation(std::span<const std::uint8_t>(bytes));
  return 0;
}
