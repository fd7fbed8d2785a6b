// Finding a glyph's colour definition and playing it on a painter sink:
// version 1 paint graphs first, then version 0 layer records.
#include "vantrel/fonts/color_glyph.hpp"

#include "color/colr_table.hpp"
#include "color/item_variations.hpp"
#include "color/paint_walk.hpp"
#include "fontdb/opentype.hpp"

namespace vantrel::fonts {
namespace {

// Each version 0 layer record is a u16 layer glyph id followed by a u16 palette index, so record i
// starts at layer_records + i * 4 (record 3 at +12).
constexpr std::size_t LAYER_RECORD_BYTES = 4;

// Opens the face through the shaper and parses its COLR bytes; none when the face does not open or
// the table is shorter than a header, and then both public functions report no colour definition.
std::optional<colr::ColrTable> face_colr(const FontFace& face) {
  hb_face_t* opened = shaper_face(face);
  if (!opened) return std::nullopt;
  return colr::read_colr_table(table_bytes(opened, "COLR"));
}

// Version 1: the clip box, then the paint graph, at the face's coordinates.
ColorGlyphResult paint_version1(const colr::ColrTable& table, const FontFace& face, std::uint32_t glyph,
                                std::size_t root, const ColorPaintSink& sink) {
  auto vars = colr::item_variations(table, face.normalized_coords);
  // When item_variations yields nothing, the clip box and the walk get null deltas.
  const colr::ItemVariations* deltas = vars ? &*vars : nullptr;
  std::optional<std::array<float, 4>> box;
  if (auto clip = colr::find_clip_box(table, glyph)) box = colr::read_clip_box(table, deltas, *clip);
  // The pop after the walk runs under the same box condition, so when the sink supplies both
  // callbacks the clip wraps exactly the painted graph.
  if (box && sink.push_clip_box) sink.push_clip_box((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
  auto walk = colr::walk_paint_graph(table, deltas, sink, root);
  if (box && sink.pop_layer) sink.pop_layer();
  // The leading true marks that a definition was found; completion and the visit count come from
  // the walk, which may have stopped early.
  return ColorGlyphResult{true, walk.completed, walk.visited};
}

// Version 0: each layer record filled with its palette colour at alpha 1, in order.
ColorGlyphResult paint_version0(const colr::ColrTable& table, colr::LayerRange layers, const ColorPaintSink& sink) {
  ColorGlyphResult result{true, false, 0};
  for (std::uint32_t i = 0; i < layers.count; ++i) {
    std::uint32_t index = std::uint32_t{layers.first} + i;
    // A range running past layer_record_count stops with completed still false and keeps the
    // layers already filled: first 10, count 5 and 12 records fill layers 10 and 11, then return.
    if (index >= table.layer_record_count) return result;
    std::size_t at = table.layer_records + std::size_t{index} * LAYER_RECORD_BYTES;
    auto layer_glyph = table.bytes.u16be_at(at);
    auto palette_index = table.bytes.u16be_at(at + 2);
    if (!layer_glyph || !palette_index) return result;
    ++result.records_visited;
    if (sink.fill_glyph) {
      sink.fill_glyph(*layer_glyph, std::nullopt, SolidBrush{PaletteRef{*palette_index, 1.0F}});
    }
  }
  result.completed = true;
  return result;
}

}  // namespace

bool has_color_definition(const FontFace& face, std::uint32_t glyph) {
  auto table = face_colr(face);
  if (!table) return false;
  return colr::find_base_glyph_paint(*table, glyph) || colr::find_base_glyph_record(*table, glyph);
}

ColorGlyphResult paint_color_glyph(const FontFace& face, std::uint32_t glyph, const ColorPaintSink& sink) {
  auto table = face_colr(face);
  if (!table) return {};
  // A glyph with both a version 1 paint and a version 0 record is painted from the paint graph
  // only.
  if (auto root = colr::find_base_glyph_paint(*table, glyph)) return paint_version1(*table, face, glyph, *root, sink);
  if (auto layers = colr::find_base_glyph_record(*table, glyph)) return paint_version0(*table, *layers, sink);
  return {};
}

}  // namespace vantrel::fonts
