// Warped text: the warp of a shape's text body measured in its text
// rectangle, and laid-out text drawn bent through it: each glyph outline and
// decoration band is flattened, cut into short pieces and every point is
// carried through the warp map of its line. The slide's warp budget pays
// for offset paths and cut points; what it cannot pay for is drawn unwarped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text_draw/paragraph_override.hpp"
#include "text_draw/text_draw.hpp"
#include "vantrel/geom/text_warp.hpp"

namespace vantrel::render {

// The warp of the shape's effective body properties measured in `box`; none
// without a warp preset, for an unknown one, or for a box that is not finite.
std::optional<geom::MeasuredGuides> text_warp_for_shape(const model::StyleContext& style, const model::Shape& shape,
                                                        const core::Rect& box);

// Draws the laid-out text (angle 0) bent through the warp: bands behind the
// text, then the glyphs in their solid colours and text outlines, then the
// other bands. Leaves the context's fill rule non-zero.
void draw_warped_text(RasterContext& context, const TextResources& resources, const text::LaidOutText& laid,
                      const core::Rect& box, const core::Affine& transform,
                      std::span<const ParagraphOverride> overrides, const geom::MeasuredGuides& warp);

// How finely outlines are cut before bending, in layout units.
struct WarpPrecision {
  double tolerance = 0.1;
  double segment = 2.0;
};

// About 0.1 and 2 canvas pixels under `frame` at the map's magnification.
WarpPrecision warp_precision(const core::Affine& frame, double magnification);

// The line an item at `y` of paragraph `paragraph` belongs to: the nearest
// line of the paragraph's range (or, past the ranges, of the lines marked
// with the paragraph); none for a paragraph without lines.
std::optional<std::size_t> warped_line_of(const text::LaidOutText& laid, std::uint64_t paragraph, double y);

// How far above the baseline the run's face puts its reference height, in
// points: 0.375 of the way from the descender to the ascender.
double warp_reference_offset(const text::GlyphRun& run);

// What the glyphs gave each line: the union of their outline bounds, and
// the largest reference offset of a glyph with ink.
struct WarpLineInk {
  std::optional<core::Rect> ink;
  std::optional<double> reference_offset;
};

// One WarpTextLine per line: its ink, its extent, and its reference y, which
// lies the reference offset (else 0.18 of the line's height) above the
// baseline.
std::vector<geom::WarpTextLine> warp_line_geometry(std::span<const text::TextLine> lines,
                                                   std::span<const WarpLineInk> ink);

// Cut points bending the path would spend, at most MAX_WARP_BEND_POINTS.
std::uint64_t count_bend_points(const core::Path& path, const WarpPrecision& precision);

// The path flattened, cut into pieces and every point mapped through line
// `line` of the map; adds no line piece past MAX_WARP_BEND_POINTS.
core::Path bend_path(const core::Path& path, const geom::TextWarpMap& map, std::size_t line,
                     const WarpPrecision& precision);

// Takes `points` from the budget; the first refusal while `warned` is clear
// logs the one warning and sets it.
bool spend_warp_points(core::WorkBudget& budget, bool& warned, std::uint64_t points);

// What a warped body's pieces share while they are drawn.
struct WarpedDrawing {
  RasterContext& context;
  core::WorkBudget& budget;
  bool& budget_warned;
  const core::Affine& frame;
  const geom::TextWarpMap& map;
  WarpPrecision precision;
};

// Draws one decoration band bent with its line, or unwarped when the budget
// cannot pay for it.
void draw_warped_decorations(const WarpedDrawing& drawing, const text::LaidOutText& laid,
                             std::span<const ParagraphOverride> overrides, const text::TextDecoration& decoration);

}  // namespace vantrel::render
