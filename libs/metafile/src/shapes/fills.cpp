// Fills without the selected brush: solid rectangles for text backgrounds and
// blits, and pattern fills with a given tile or a sampled colour function.
#include <cmath>
#include <utility>

#include "shapes/shapes.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Each fill maps its logical segments to device space with map_segment_to_device and hands one
// record to emit_clipped_record. The record is a path draw with a fixed colour, a pattern draw
// with the caller's tile, or a pattern draw whose tile is built here by sampling a colour function
// over the path's device bounds. That sampled tile has GRADIENT_CELLS_PER_SIDE square cells along
// the longer side of the bounds plus one spare cell, capped by MAX_GRADIENT_TILE_CELLS. Both
// pattern draws take the context's even_odd rule.
constexpr double GRADIENT_CELLS_PER_SIDE = 128;

std::vector<PathSegment> mapped(const DeviceContext& dc, std::vector<PathSegment> segments) {
  for (PathSegment& s : segments) s = map_segment_to_device(dc, s);
  return segments;
}

struct Bounds {
  // The NAN start values work because fmin and fmax return the other operand when one is NaN, so
  // the first point sets all four. any stays false when no segment has points, for example a list
  // of Close segments only.
  double min_x = NAN, min_y = NAN, max_x = NAN, max_y = NAN;
  bool any = false;
};

Bounds bounds_of(const std::vector<PathSegment>& segments) {
  Bounds b;
  for (const PathSegment& s : segments) {
    // A cubic gives all three of its points, so control points widen the box too; Close gives none
    // and every other kind gives one.
    const std::size_t points = s.kind == SegmentKind::Cubic ? 3 : s.kind == SegmentKind::Close ? 0 : 1;
    for (std::size_t i = 0; i < points; ++i) {
      b.any = true;
      b.min_x = std::fmin(b.min_x, s.points[i].x);
      b.min_y = std::fmin(b.min_y, s.points[i].y);
      b.max_x = std::fmax(b.max_x, s.points[i].x);
      b.max_y = std::fmax(b.max_y, s.points[i].y);
    }
  }
  return b;
}

// fmod made non-negative by adding the period.
double positive_mod(double v, double period) {
  const double m = std::fmod(v, period);
  return m < 0 ? m + period : m;
}

std::size_t cells_along(double extent, double cell) {
  // This gives ceil(extent / cell) + 1 cells, saturating at MAX_GRADIENT_TILE_CELLS. For example,
  // a width of 256 with cell 2 gives 129 columns, and a height of 64 gives 33 rows.
  const std::size_t n = core::saturating_cast<std::size_t>(std::ceil(extent / cell));
  return n >= MAX_GRADIENT_TILE_CELLS - 1 ? MAX_GRADIENT_TILE_CELLS : n + 1;
}

}  // namespace

void fill_logical_rect(DeviceContext& dc, double x0, double y0, double x1, double y1, PackedColor color) {
  emit_clipped_record(dc, PathDraw{std::nullopt, mapped(dc, rect_path(x0, y0, x1, y1)), std::nullopt, color, true});
}

void fill_path_with_tile(DeviceContext& dc, std::vector<PathSegment> segments,
                         std::shared_ptr<const PatternTile> tile) {
  // An empty list or a lone move has no area, so nothing is recorded.
  if (segments.size() <= 1) return;
  emit_clipped_record(dc, PatternPathDraw{mapped(dc, std::move(segments)), std::nullopt, std::move(tile), dc.even_odd});
}

void fill_path_with_color_function(DeviceContext& dc, std::vector<PathSegment> segments, const ColorFunction& color) {
  if (segments.size() <= 1) return;
  std::vector<PathSegment> device = mapped(dc, std::move(segments));
  const Bounds b = bounds_of(device);
  if (!b.any) return;
  const double width = b.max_x - b.min_x, height = b.max_y - b.min_y;
  const double longer = std::fmax(width, height);
  // isnormal rejects zero, subnormal, infinite and NaN extents, so a path whose points all
  // coincide draws nothing.
  if (!std::isfinite(longer) || !std::isnormal(longer) || longer <= 0) return;
  const double cell = longer / GRADIENT_CELLS_PER_SIDE;
  const std::size_t cols = cells_along(width, cell), rows = cells_along(height, cell);
  auto tile = std::make_shared<PatternTile>();
  tile->width = static_cast<std::uint32_t>(cols);
  tile->height = static_cast<std::uint32_t>(rows);
  tile->cell_size = cell;
  tile->pixels.reserve(rows * cols * 4);
  const double period_x = static_cast<double>(cols) * cell, period_y = static_cast<double>(rows) * cell;
  for (std::size_t i = 0; i < rows; ++i) {
    // The sample falls within one period after min_y and is congruent to row i's centre (i * cell
    // + cell / 2) modulo the period. For example, with min_y 300, cell 1 and 129 rows, row 0 gives
    // fmod(-300, 129) = -42, made 87, so y = 387.5 = 3 * 129 + 0.5.
    const double y = b.min_y + cell / 2 + positive_mod(static_cast<double>(i) * cell - b.min_y, period_y);
    for (std::size_t j = 0; j < cols; ++j) {
      const double x = b.min_x + cell / 2 + positive_mod(static_cast<double>(j) * cell - b.min_x, period_x);
      const model::Rgba8 c = model::unpack_rgba(color(x, y));
      // Pixels are stored row by row as r, g, b, a bytes, matching the rows * cols * 4 reserved
      // above.
      tile->pixels.insert(tile->pixels.end(), {c.r, c.g, c.b, c.a});
    }
  }
  emit_clipped_record(dc, PatternPathDraw{std::move(device), std::nullopt, std::move(tile), dc.even_odd});
}

}  // namespace vantrel::metafile
