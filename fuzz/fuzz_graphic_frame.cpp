// Fuzz target for graphic frames: the input is split at "\n--\n" into a
// slide's shape-tree XML, a diagram data part, a diagram drawing part and a
// legacy VML part, placed in a deck with fixed relationships and read whole.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

// Splits at the first three separators only, so the fourth piece keeps the rest of the input,
// further separators included. With fewer separators the vector is padded with empty views, so the
// caller can always index 0 to 3. Example: "a\n--\nb" gives {"a", "b", "", ""}.
std::vector<std::string_view> split_pieces(std::string_view input) {
  constexpr std::string_view kSeparator = "\n--\n";
  std::vector<std::string_view> pieces;
  // Stopping at three pieces keeps the total at four once the remainder is added.
  while (pieces.size() < 3) {
    const std::size_t at = input.find(kSeparator);
    if (at == std::string_view::npos) break;
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + kSeparator.size());
  }
  // The unsplit remainder becomes the last piece, or the whole input when no separator is found.
  pieces.push_back(input);
  pieces.resize(4);
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> pieces = split_pieces(input);
  vantrel::testsupport::DeckBuilder deck;
  // The slide's relationship ids rId2 to rId9 are fixed, so shape-tree XML in the first piece can
  // reach the diagram, VML, image and OLE parts by these ids.
  deck.add_slide(std::string(pieces[0]), {{"rId2", "diagramData", "../diagrams/data1.xml"},
                                          {"rId3", "diagramLayout", "../diagrams/layout1.xml"},
                                          {"rId4", "diagramQuickStyle", "../diagrams/quickStyle1.xml"},
                                          {"rId5", "diagramColors", "../diagrams/colors1.xml"},
                                          {"rId6", "diagramDrawing", "../diagrams/drawing1.xml"},
                                          {"rId7", "vmlDrawing", "../drawings/vmlDrawing1.vml"},
                                          {"rId8", "image", "../media/image1.png"},
                                          {"rId9", "oleObject", "../embeddings/oleObject1.bin"}});
  // The diagram data and drawing take the second and third pieces, and the fourth piece goes to
  // the VML part below.
  deck.set_part("ppt/diagrams/data1.xml", pieces[1]);
  deck.set_part("ppt/diagrams/drawing1.xml", pieces[2]);
  // The drawing part gets relationships of its own, back to the data part and to itself, so the
  // reader can follow references from inside the diagram drawing.
  deck.set_part("ppt/diagrams/_rels/drawing1.xml.rels",
                vantrel::testsupport::relationships_xml(std::vector<vantrel::testsupport::DeckRelationship>{
                    {"rId2", "diagramData", "data1.xml"}, {"rId6", "diagramDrawing", "drawing1.xml"}}));
  deck.set_part("ppt/drawings/vmlDrawing1.vml", pieces[3]);
  deck.set_part("ppt/drawings/_rels/vmlDrawing1.vml.rels",
                vantrel::testsupport::relationships_xml(std::vector<vantrel::testsupport::DeckRelationship>{
                    {"rId1", "image", "../media/image1.png"}}));
  // Layout, quick style, colours, image and OLE parts get small fixed contents, so every
  // relationship target of the slide exists as a part.
  deck.set_part("ppt/diagrams/layout1.xml", "<dgm:layoutDef uniqueId=\"x/cycle2\"/>");
  deck.set_part("ppt/diagrams/quickStyle1.xml", "<qs/>");
  deck.set_part("ppt/diagrams/colors1.xml", "<cs/>");
  deck.set_part("ppt/media/image1.png", "png");
  deck.set_part("ppt/embeddings/oleObject1.bin", "ole");
  // The result of reading is discarded. Only reaching the end of the read for each input matters
  // here.
  const std::vector<std::uint8_t> bytes = deck.build();
  (void)vantrel::pptx::read_presentation(std::span<const std::uint8_t>(bytes));
  return 0;
}
