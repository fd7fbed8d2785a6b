// Cutting one recorded drawing down to a clip polygon: paths are kept whole,
// dropped or cut into a fill outline and stroke runs; pattern fills are cut;
// bitmaps are cropped to the clip's box and masked outside a non-rectangular
// clip; text keeps its glyphs and takes the clip's box.
#include <cmath>
#include <utility>

#include "cliprect/clip_region.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Points this close to the outer side of an edge still count as inside.
constexpr double INSIDE_TOLERANCE = 1e-9;
// Bytes per pixel; pixel offsets are computed as pixel index times this.
constexpr std::size_t RGBA = 4;

double cross(core::Point u, core::Point v) { return u.x * v.y - u.y * v.x; }

// Callers pass at least one point; clip_draw_to_region checks for three.
ClipBox box_of(std::span<const core::Point> clip) {
  ClipBox b{clip[0].x, clip[0].y, clip[0].x, clip[0].y};
  for (const core::Point& p : clip) {
    b.min_x = std::fmin(b.min_x, p.x);
    b.min_y = std::fmin(b.min_y, p.y);
    b.max_x = std::fmax(b.max_x, p.x);
    b.max_y = std::fmax(b.max_y, p.y);
  }
  return b;
}

// Negated comparisons make a NaN or zero-width or zero-height box degenerate.
bool degenerate(const ClipBox& c) { return !(c.min_x < c.max_x) || !(c.min_y < c.max_y); }

// Boxes that only touch along an edge are not disjoint.
bool disjoint(const ClipBox& c, const ClipBox& p) {
  return c.min_x > p.max_x || p.min_x > c.max_x || c.min_y > p.max_y || p.min_y > c.max_y;
}

// True only for four points each lying on the box's min or max in both coordinates; then cropping
// to the box is enough and no per-pixel mask is needed.
bool axis_aligned_rectangle(std::span<const core::Point> clip, const ClipBox& c) {
  if (clip.size() != 4) return false;
  for (const core::Point& p : clip) {
    if (p.x != c.min_x && p.x != c.max_x) return false;
    if (p.y != c.min_y && p.y != c.max_y) return false;
  }
  return true;
}

// A point is inside when it lies on the non-negative cross side of every edge, so the test suits
// convex polygons wound that way.
bool inside_all_edges(core::Point q, std::span<const core::Point> clip) {
  for (std::size_t i = 0; i < clip.size(); ++i) {
    const core::Point start = clip[i];
    if (cross(clip[(i + 1) % clip.size()] - start, q - start) < -INSIDE_TOLERANCE) return false;
  }
  return true;
}

// What a path needs before it is cut: kept whole, dropped, or cut.
enum class PathFate : std::uint8_t { Keep, Drop, Cut };

// An empty path is dropped; bounds inside the polygon keep it whole; otherwise a disjoint or
// degenerate clip box drops it, and anything else is cut.
PathFate path_fate(const std::vector<PathSegment>& segments, std::span<const core::Point> clip, const ClipBox& c) {
  const auto p = path_segment_bounds(segments);
  if (!p) return PathFate::Drop;
  if (rect_inside_clip_polygon(*p, clip)) return PathFate::Keep;
  if (disjoint(c, *p) || degenerate(c)) return PathFate::Drop;
  return PathFate::Cut;
}

std::vector<DrawRecord> one(DrawRecord record) {
  std::vector<DrawRecord> out;
  out.push_back(std::move(record));
  return out;
}

// Fill and stroke are cut separately, giving up to two records: a closed outline filled without
// stroke, and open runs stroked without fill, so no stroke is drawn along the clip's own edges.
std::vector<DrawRecord> clip_path(PathDraw d, std::span<const core::Point> clip, const ClipBox& c) {
  switch (path_fate(d.segments, clip, c)) {
    case PathFate::Keep:
      return one(std::move(d));
    case PathFate::Drop:
      return {};
    case PathFate::Cut:
      break;
  }
  const std::vector<ClipSubpath> subpaths = flatten_path_for_clip(d.segments);
  std::vector<DrawRecord> out;
  if (d.fill) {
    std::vector<PathSegment> outline = clip_fill_subpaths(subpaths, clip);
    if (!outline.empty()) out.push_back(PathDraw{std::nullopt, std::move(outline), d.clip, d.fill, d.even_odd});
  }
  if (d.stroke) {
    std::vector<PathSegment> runs = clip_stroke_subpaths(subpaths, clip);
    if (!runs.empty()) out.push_back(PathDraw{d.stroke, std::move(runs), d.clip, std::nullopt, d.even_odd});
  }
  return out;
}

// Only a fill outline is cut; an empty outline drops the drawing.
std::vector<DrawRecord> clip_pattern_path(PatternPathDraw d, std::span<const core::Point> clip, const ClipBox& c) {
  switch (path_fate(d.segments, clip, c)) {
    case PathFate::Keep:
      return one(std::move(d));
    case PathFate::Drop:
      return {};
    case PathFate::Cut:
      break;
  }
  std::vector<PathSegment> outline = clip_fill_subpaths(flatten_path_for_clip(d.segments), clip);
  if (outline.empty()) return {};
  d.segments = std::move(outline);
  return one(std::move(d));
}

// A pixel index from a window coordinate: clamped to 0, saturated, at most `limit`.
std::uint64_t pixel_index(double v, std::uint64_t limit) {
  // fmax with 0 turns negative and NaN values into 0 before the cast.
  return std::min(core::saturating_cast<std::uint64_t>(std::fmax(v, 0.0)), limit);
}

// Crops the bitmap to the pixels under the clip box. Destination x 0 width 100 with 50 pixels
// gives sx 0.5; clip x 30..61 gives col0 floor(15) = 15 and col1 ceil(30.5) = 31, so 16 columns at
// x 30 with width 32, rounding outward.
std::vector<DrawRecord> clip_bitmap(BitmapDraw d, std::span<const core::Point> clip, const ClipBox& c) {
  const DibDestRect r = d.destination;
  if (rect_inside_clip_polygon({r.x, r.y, r.x + r.width, r.y + r.height}, clip)) return one(std::move(d));
  const std::uint64_t w_px = d.bitmap.width, h_px = d.bitmap.height;
  if (c.min_x > r.x + r.width || r.x > c.max_x || c.min_y > r.y + r.height || r.y > c.max_y || degenerate(c) ||
      !(r.width > 0) || !(r.height > 0) || w_px == 0 || h_px == 0)
    return {};
  const double xlo = std::fmax(r.x, c.min_x), ylo = std::fmax(r.y, c.min_y);
  double xhi = std::fmin(r.x + r.width, c.max_x), yhi = std::fmin(r.y + r.height, c.max_y);
  // Inverted ranges collapse to a point, which the col0 >= col1 or row0 >= row1 test then rejects.
  if (xhi < xlo || yhi < ylo) {
    xhi = xlo;
    yhi = ylo;
  }
  const double sx = static_cast<double>(w_px) / r.width, sy = static_cast<double>(h_px) / r.height;
  const std::uint64_t col0 = pixel_index(std::floor((xlo - r.x) * sx), w_px);
  const std::uint64_t col1 = pixel_index(std::ceil((xhi - r.x) * sx), w_px);
  const std::uint64_t row0 = pixel_index(std::floor((ylo - r.y) * sy), h_px);
  const std::uint64_t row1 = pixel_index(std::ceil((yhi - r.y) * sy), h_px);
  if (col0 >= col1 || row0 >= row1) return {};
  const std::uint64_t cols = col1 - col0, rows = row1 - row0;
  // The window's last byte must lie inside the pixels; then cols x rows fits too.
  const std::vector<std::uint8_t>& source = d.bitmap.pixels;
  const std::uint64_t source_pixels = source.size() / RGBA;
  // The first test bounds row1 - 1 so that (row1 - 1) * w_px cannot overflow before the second
  // test uses it.
  if (row1 - 1 > source_pixels / w_px || (row1 - 1) * w_px + col1 > source_pixels) return {};
  const bool rectangle = axis_aligned_rectangle(clip, c);
  // Per-pixel edge tests cost cols x rows x clip edges; a mask over MAX_CLIP_BITMAP_WORK drops the
  // bitmap.
  if (!rectangle && cols * rows > MAX_CLIP_BITMAP_WORK / clip.size()) return {};
  std::vector<std::uint8_t> window;
  window.reserve(cols * rows * RGBA);
  for (std::uint64_t row = row0; row < row1; ++row) {
    const auto from = source.begin() + static_cast<std::ptrdiff_t>((row * w_px + col0) * RGBA);
    window.insert(window.end(), from, from + static_cast<std::ptrdiff_t>(cols * RGBA));
  }
  if (!rectangle) {
    std::size_t at = 0;
    for (std::uint64_t row = row0; row < row1; ++row) {
      // Each pixel's centre is mapped back into destination coordinates for the inside test.
      const double y = (static_cast<double>(row) + 0.5) / sy + r.y;
      for (std::uint64_t k = 0; k < cols; ++k, at += RGBA) {
        const double x = (static_cast<double>(col0 + k) + 0.5) / sx + r.x;
        // Byte 3 of each pixel is zeroed for pixels outside the polygon; their colour bytes stay.
        if (!inside_all_edges({x, y}, clip)) window[at + 3] = 0;
      }
    }
  }
  d.bitmap.pixels = std::move(window);
  d.bitmap.width = cols;
  d.bitmap.height = rows;
  // The new destination is snapped to the cropped pixel edges, so each pixel keeps its original
  // size on the page.
  d.destination = {r.x + static_cast<double>(col0) / sx, r.y + static_cast<double>(row0) / sy,
                   static_cast<double>(cols) / sx, static_cast<double>(rows) / sy};
  return one(std::move(d));
}

std::vector<DrawRecord> clip_text(TextDraw d, const ClipBox& c) {
  if (!d.run) return one(std::move(d));
  // A run shared with other drawings is copied first so their clip boxes stay unchanged.
  if (d.run.use_count() > 1) d.run = std::make_shared<MetafileTextRun>(*d.run);
  ClipBox box = c;
  if (const auto& b = d.run->clip_box) {
    box.min_x = std::fmax(c.min_x, b->left);
    box.min_y = std::fmax(c.min_y, b->top);
    box.max_x = std::fmin(c.max_x, b->right);
    box.max_y = std::fmin(c.max_y, b->bottom);
    // An empty intersection collapses to a zero-size box at the min corner.
    if (box.max_x < box.min_x || box.max_y < box.min_y) {
      box.max_x = box.min_x;
      box.max_y = box.min_y;
    }
  }
  d.run->clip_box = TextRunRect{static_cast<float>(box.min_x), static_cast<float>(box.min_y),
                                static_cast<float>(box.max_x), static_cast<float>(box.max_y)};
  return one(std::move(d));
}

}  // namespace

std::vector<DrawRecord> clip_draw_to_region(DrawRecord record, std::span<const core::Point> clip) {
  // A clip of fewer than three points drops every drawing.
  if (clip.size() < 3) return {};
  const ClipBox c = box_of(clip);
  // Routes each drawing kind to its cutter; the box reference stays valid because std::visit
  // finishes before c goes out of scope.
  struct Cut {
    std::span<const core::Point> clip;
    const ClipBox& c;
    std::vector<DrawRecord> operator()(PathDraw& d) const { return clip_path(std::move(d), clip, c); }
    std::vector<DrawRecord> operator()(PatternPathDraw& d) const { return clip_pattern_path(std::move(d), clip, c); }
    std::vector<DrawRecord> operator()(BitmapDraw& d) const { return clip_bitmap(std::move(d), clip, c); }
    std::vector<DrawRecord> operator()(TextDraw& d) const { return clip_text(std::move(d), c); }
  };
  return std::visit(Cut{clip, c}, record);
}

}  // namespace vantrel::metafile
