// preset_sheet: draws every preset name on one contact-sheet PNG, one cell
// each, and prints which name each cell holds. Given the published preset
// definitions, it draws each one over its cell as a thin red outline, read as
// a custom geometry from a generated deck.
//
// usage: preset_sheet <out.png> [presetShapeDefinitions.xml] [scale]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/preset_sheet.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/pptx/xml.hpp"
#include "vantrel/render/png.hpp"
#include "vantrel/render/slide_pipeline.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

using namespace vantrel;

// English Metric Units per point, used to turn the sheet's point boxes into deck coordinates.
constexpr double EMU_PER_POINT = 12700;
// Outline ids are this plus the cell index, so a name without a published definition leaves a gap
// in the ids.
constexpr std::uint32_t FIRST_OUTLINE_ID = 1000;

// Rounds to the nearest unit: 1.5 points gives 19050.
std::string emu(double points) { return std::to_string(std::llround(points * EMU_PER_POINT)); }

// The children of the definition named `name`, written back as XML.
std::string definition_xml(const pptx::XmlElement& root, const std::string& name) {
  // Only a direct child of the root with this name is searched. A missing one gives an empty
  // string, which the caller treats as "no published definition".
  const pptx::XmlElement* def = pptx::child(root, name);
  if (def == nullptr) return {};
  std::string out;
  // Only element children are written back; text nodes between them are dropped.
  for (const pptx::XmlNode& node : def->children) {
    if (const auto* e = std::get_if<pptx::XmlElement>(&node)) pptx::write_element(*e, out);
  }
  return out;
}

// The published definitions as red unfilled custom-geometry shapes over the
// sheet's cells, read back from a deck built around them.
std::vector<model::Shape> published_outlines(const std::string& xml_path) {
  std::ifstream in(xml_path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto root = pptx::build_element_tree(std::string_view(bytes));
  if (!root) {
    std::fprintf(stderr, "preset_sheet: cannot read %s\n", xml_path.c_str());
    std::exit(1);
  }
  // Names are indexed like the cells, so preset_sheet_box(i) is the cell that name i is drawn in.
  const std::vector<std::string> names = testsupport::preset_sheet_names();
  std::string tree;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string geometry = definition_xml(root.value(), names[i]);
    if (geometry.empty()) {
      std::printf("no published definition: %s\n", names[i].c_str());
      continue;
    }
    const core::Rect box = testsupport::preset_sheet_box(i);
    tree += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(FIRST_OUTLINE_ID + i) + "\" name=\"" +
            names[i] + "\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"" + emu(box.x0) +
            "\" y=\"" + emu(box.y0) + "\"/><a:ext cx=\"" + emu(box.width()) + "\" cy=\"" + emu(box.height()) +
            "\"/></a:xfrm><a:custGeom>" + geometry +
            "</a:custGeom><a:noFill/><a:ln w=\"6350\"><a:solidFill><a:srgbClr val=\"E00000\"/></a:solidFill>"
            "</a:ln></p:spPr></p:sp>";
  }
  testsupport::DeckBuilder deck;
  // The deck's slide size is the sheet's size, so the outlines' EMU positions land on the same
  // cells once read back.
  deck.slide_size(std::llround(testsupport::preset_sheet_width() * EMU_PER_POINT),
                  std::llround(testsupport::preset_sheet_height() * EMU_PER_POINT));
  deck.add_slide(tree);
  const std::vector<std::uint8_t> pptx_bytes = deck.build();
  auto loaded = pptx::read_presentation(pptx_bytes);
  if (!loaded || loaded.value().presentation.slides.empty()) {
    std::fprintf(stderr, "preset_sheet: the generated deck did not load\n");
    std::exit(1);
  }
  // Only the first slide's shapes are returned; they carry the read geometry into the sheet's own
  // presentation.
  return loaded.value().presentation.slides[0]->shapes;
}

}  // namespace

int main(int argc, char** argv) {
  // Without an output path, the usage line is printed and the exit code is 2.
  if (argc < 2) {
    std::fprintf(stderr, "usage: preset_sheet <out.png> [presetShapeDefinitions.xml] [scale]\n");
    return 2;
  }
  const std::vector<std::string> names = testsupport::preset_sheet_names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Row is the index divided by the column count and column is the remainder. With 10 columns,
    // cell 23 is row 2, column 3.
    std::printf("cell %3zu (row %2zu, column %2zu): %s\n", i, i / testsupport::PRESET_SHEET_COLUMNS,
                i % testsupport::PRESET_SHEET_COLUMNS, names[i].c_str());
  }
  std::vector<model::Shape> shapes = testsupport::preset_sheet_shapes();
  if (argc >= 3) {
    // Outlines are appended after the preset shapes, so they follow them in the slide's shape
    // list.
    for (model::Shape& outline : published_outlines(argv[2])) shapes.push_back(std::move(outline));
  }
  const model::Presentation presentation = testsupport::preset_sheet_presentation(std::move(shapes));
  render::RenderOptions options;
  // Without a fourth argument, the scale stays at RenderOptions' default.
  if (argc >= 4) options.scale = std::atof(argv[3]);
  render::SlideRenderState state;
  const render::SlidePixels pixels =
      render::render_slide_to_pixmap(state, presentation, *presentation.slides.at(0), 0, options);
  // The pixels are copied into a RenderedSlide because that is what encode_slide_png takes.
  render::RenderedSlide slide;
  slide.pixels = pixels.pixels;
  slide.width = pixels.width;
  slide.height = pixels.height;
  const std::vector<std::uint8_t> png = render::encode_slide_png(slide);
  std::ofstream(argv[1], std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return 0;
}
