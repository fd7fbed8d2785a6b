// Colour glyphs of a face: the palette (CPAL palette 0) and the colour
// definition of one glyph (COLR version 1 paint graph, else version 0 layers),
// played as painter operations on a sink that the renderer implements.
//
// Values reach the sink as the font stores them (at the face's variation
// coordinates): alphas, stop offsets, radii and extend bytes are not clamped
// or mapped here; deciding how they become pixels is the painter's business.
// Coordinates are font units with y pointing up.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "vantrel/fonts/face.hpp"

namespace vantrel::fonts {

// One palette entry, turned from the stored blue-green-red-alpha order.
struct PaletteColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const PaletteColor&, const PaletteColor&) = default;
};

// Palette index that stands for the foreground (run) colour.
inline constexpr std::uint16_t FOREGROUND_PALETTE_INDEX = 0xFFFF;

// A colour by reference: a palette index and an alpha factor as stored.
struct PaletteRef {
  std::uint16_t palette_index = FOREGROUND_PALETTE_INDEX;
  float alpha = 1;
  friend bool operator==(const PaletteRef&, const PaletteRef&) = default;
};

struct ColorStop {
  float offset = 0;  // as stored, not clamped
  PaletteRef color;
  friend bool operator==(const ColorStop&, const ColorStop&) = default;
};

// The stops of a gradient and its extend byte as stored (0 pad, 1 repeat,
// 2 reflect in the font's terms; other values are passed on as they are).
struct ColorLine {
  std::uint8_t extend = 0;
  std::vector<ColorStop> stops;
  friend bool operator==(const ColorLine&, const ColorLine&) = default;
};

struct SolidBrush {
  PaletteRef color;
  friend bool operator==(const SolidBrush&, const SolidBrush&) = default;
};

// From (x0, y0) to (x1, y1): the font's third point is already folded into
// the end point (the end projected onto the normal of the start-to-third line).
struct LinearGradientBrush {
  ColorLine line;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  friend bool operator==(const LinearGradientBrush&, const LinearGradientBrush&) = default;
};

// Two circles; radii as the font gives them (a variation can make them negative).
struct RadialGradientBrush {
  ColorLine line;
  float x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
  friend bool operator==(const RadialGradientBrush&, const RadialGradientBrush&) = default;
};

// Around (cx, cy), angles in degrees counter-clockwise (y up) from the x axis.
struct SweepGradientBrush {
  ColorLine line;
  float cx = 0, cy = 0, start_angle = 0, end_angle = 0;
  friend bool operator==(const SweepGradientBrush&, const SweepGradientBrush&) = default;
};

using ColorBrush = std::variant<SolidBrush, LinearGradientBrush, RadialGradientBrush, SweepGradientBrush>;

// A 2x3 affine transform in font units: x' = xx*x + xy*y + dx, y' = yx*x + yy*y + dy
// (core::Affine{xx, yx, xy, yy, dx, dy}).
struct ColorTransform {
  float xx = 1, yx = 0, xy = 0, yy = 1, dx = 0, dy = 0;
  friend bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

// The painter operations, called in walk order: a struct of callbacks (as the
// raster context's observer is), so the renderer's painter needs no class of
// ours to derive from. Every push (clip glyph, clip box, layer) is closed by
// one pop_layer; every push_transform by one pop_transform. The walk keeps
// them paired, also when it stops on an error. A member left empty is not called.
struct ColorPaintSink {
  std::function<void(const ColorTransform& transform)> push_transform;
  std::function<void()> pop_transform;
  std::function<void(std::uint32_t glyph)> push_clip_glyph;
  std::function<void(float x_min, float y_min, float x_max, float y_max)> push_clip_box;
  std::function<void(std::uint8_t composite_mode)> push_layer;
  // Closes the most recent clip or layer push.
  std::function<void()> pop_layer;
  std::function<void(const ColorBrush& brush)> fill_brush;
  // Clip to the glyph, fill with the brush (under the transform when given), unclip.
  std::function<void(std::uint32_t glyph, const std::optional<ColorTransform>& transform, const ColorBrush& brush)>
      fill_glyph;
};

// COLR composite mode of the layer opened for PaintComposite's backdrop (src-over).
inline constexpr std::uint8_t COLR_COMPOSITE_SRC_OVER = 3;

struct ColorGlyphResult {
  bool has_color_definition = false;  // a COLR version 1 paint or version 0 record for the glyph
  bool completed = false;             // the walk ended without error (false when there is no definition)
  // Paint records entered and colour stops read (version 0: layer records
  // painted); a paint turned away by a limit or as a cycle is not counted.
  std::uint32_t records_visited = 0;
};

// Palette 0 of the face's CPAL table; empty when CPAL is missing or malformed.
std::vector<PaletteColor> color_palette(const FontFace& face);

// True when the face's COLR table has a version 1 paint or a version 0 record for the glyph.
bool has_color_definition(const FontFace& face, std::uint32_t glyph);

// Plays the glyph's colour definition on the sink: a version 1 paint (its clip
// box first, at the face's variation coordinates, then the paint graph; a
// glyph reached through PaintColrGlyph brings its clip box too) or else the
// version 0 layers as fill_glyph calls with solid brushes of alpha 1. The walk
// fails past MAX_COLR_PAINT_DEPTH levels, on a paint met again on its own
// path, past MAX_COLR_PAINT_RECORDS records and on unreadable data, keeping
// what it played. Nothing is called when the glyph has no colour definition.
ColorGlyphResult paint_color_glyph(const FontFace& face, std::uint32_t glyph, const ColorPaintSink& sink);

}  // namespace vantrel::fonts
