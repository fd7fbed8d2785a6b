// The painter of one colour glyph: its transform stack (font units, y up,
// over the base transform to the canvas), the palette, the open pushes with
// whether each opened a real layer, and the device box of the clips in
// force. The painter operations are what a colour definition's walk calls.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/fonts/color_glyph.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

struct ColorGlyphPainter {
  RasterContext& context;
  fonts::FontDb& db;
  fonts::FaceHandle face;
  // The base entry (identity) is never removed.
  std::vector<core::Affine> transforms{core::Affine{}};
  std::vector<fonts::PaletteColor> palette;
  // One per open push: 1 when it opened a rasterizer layer, 0 when it was
  // only counted.
  std::vector<std::uint8_t> layer_flags;
  // The device box the clips in force let show, one per open push; the
  // canvas before any.
  std::vector<core::Rect> clip_boxes;
  // Glyph transform ∘ scale(g, -g): font units to the canvas.
  core::Affine base;
  model::PackedColor foreground = 0;
};

ColorGlyphPainter make_color_glyph_painter(RasterContext& context, fonts::FontDb& db, fonts::FaceHandle face,
                                           std::vector<fonts::PaletteColor> palette, const core::Affine& base,
                                           model::PackedColor foreground);

// Pushes top ∘ transform.
void painter_push_transform(ColorGlyphPainter& painter, const fonts::ColorTransform& transform);
// Removes the top entry unless only the base entry is left.
void painter_pop_transform(ColorGlyphPainter& painter);
// A layer clipped by the path (font units) under base ∘ top, while fewer
// than MAX_COLOR_GLYPH_LAYERS pushes are open; counted either way.
void painter_push_clip_path(ColorGlyphPainter& painter, const core::Path& path);
void painter_push_clip_glyph(ColorGlyphPainter& painter, std::uint32_t glyph);
void painter_push_clip_box(ColorGlyphPainter& painter, float x_min, float y_min, float x_max, float y_max);
// A layer with the composite mode's blend, under the same bound.
void painter_push_layer(ColorGlyphPainter& painter, std::uint8_t composite_mode);
// Closes the most recent push (a clip or a layer).
void painter_pop_layer(ColorGlyphPainter& painter);
void painter_fill_brush(ColorGlyphPainter& painter, const fonts::ColorBrush& brush);
void painter_fill_glyph(ColorGlyphPainter& painter, std::uint32_t glyph,
                        const std::optional<fonts::ColorTransform>& transform, const fonts::ColorBrush& brush);
// Fills the box of the clips in force (within the font-unit square every
// brush covers) under the identity, with base ∘ top as the paint transform
// so that gradients stay in font units.
void painter_fill_clip(ColorGlyphPainter& painter, const Paint& paint);

// The colour of a palette reference: the palette entry, or the foreground
// for 0xFFFF and an index past the palette, its alpha scaled by the
// reference's alpha (clamped to 0..1).
ColorF painter_color(const ColorGlyphPainter& painter, const fonts::PaletteRef& ref);

// The sink that plays a walk's operations on the painter.
fonts::ColorPaintSink painter_sink(ColorGlyphPainter& painter);

}  // namespace vantrel::render
