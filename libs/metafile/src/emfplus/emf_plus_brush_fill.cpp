// The brush of an EMF+ record, its single colour, and filling and stroking a
// path inside the drawing frame: solid and hatch fills stay vector paths,
// gradient and texture fills are sampled through the brush's colour function.
#include <algorithm>
#include <cmath>
#include <utility>

#include "emfplus/emf_plus_drawing.hpp"
#include "objects/gdi_objects.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// When this bit of the record flags is set, the brush field is an ARGB colour rather than a slot
// index.
constexpr std::uint16_t COLOR_BRUSH_FLAG = 0x8000;
// A matrix whose determinant is smaller than this in magnitude is treated as not invertible.
constexpr double MIN_DETERMINANT = 1e-12;
// Path-gradient radii are floored at this value, so the distance division never divides by zero.
constexpr double MIN_GRADIENT_RADIUS = 1e-9;
constexpr std::uint32_t HATCH_SIDE = 8;
// FLIP_X and FLIP_XY mirror every other period, and CLAMP holds the ends. Any other wrap mode
// tiles.
constexpr std::uint32_t WRAP_FLIP_X = 1;
constexpr std::uint32_t WRAP_FLIP_XY = 3;
constexpr std::uint32_t WRAP_CLAMP = 4;

// The rest of v / period, made non-negative.
double positive_mod(double v, double period) {
  // For example, v = -0.25 with period 1 gives fmod -0.25, which becomes 0.75.
  const double m = std::fmod(v, period);
  return m < 0 ? m + period : m;
}

PackedColor average_color(PackedColor a, PackedColor b) {
  PackedColor out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Each of the four channels is averaged and rounded. For example, 0x10 and 0x21 give
    // round(24.5) = 25.
    const double v = std::round((static_cast<double>((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2);
    out |= static_cast<PackedColor>(std::fmin(std::fmax(v, 0.0), 255.0)) << shift;
  }
  return out;
}

void fill_solid(DeviceContext& dc, std::vector<PathSegment> path, PackedColor color) {
  set_current_brush(dc, BrushObject{nullptr, BS_SOLID, color, 0});
  draw_shape(dc, std::move(path), true, false);
}

// gradient_color_at, with the two stops around t found by binary search: a
// fill samples up to 129 x 129 cells, and a gradient may hold 256 stops.
PackedColor gradient_color(std::span<const EmfPlusGradientStop> stops, double t) {
  // For the stops 0, 0.5 and 1 and t = 0.7, the search finds the stop at 1, so only the pair 0.5
  // and 1 is interpolated. When t lies past every stop, the full list is used.
  if (stops.size() <= 2 || std::isnan(t)) return gradient_color_at(stops, t);
  const auto k = std::lower_bound(stops.begin() + 1, stops.end(), t,
                                  [](const EmfPlusGradientStop& s, double v) { return s.position < v; });
  if (k == stops.end()) return gradient_color_at(stops, t);
  return gradient_color_at(std::span(k - 1, 2), t);
}

double linear_position(const EmfPlusLinearGradientBrush& b, double bx) {
  // Only brush-space x matters. A zero width or a non-finite result gives position 0.
  double t = b.width != 0 ? (bx - b.x) / b.width : 0;
  if (!std::isfinite(t)) t = 0;
  switch (b.wrap_mode) {
    case WRAP_FLIP_X:
    case WRAP_FLIP_XY: {
      // For example, t = 1.25 gives 0.75 and t = -0.25 gives 0.25, so the gradient runs back and
      // forth.
      const double u = positive_mod(t, 2);
      return u > 1 ? 2 - u : u;
    }
    case WRAP_CLAMP: return std::fmin(std::fmax(t, 0.0), 1.0);
    // For example, t = 1.25 gives 0.25.
    default: return positive_mod(t, 1);
  }
}

PackedColor texture_color(const EmfPlusTextureBrush& b, core::Point p) {
  const auto* bitmap = b.image ? std::get_if<DibBitmap>(b.image.get()) : nullptr;
  if (!bitmap || bitmap->width == 0 || bitmap->height == 0) return 0;
  const auto w = static_cast<double>(bitmap->width), h = static_cast<double>(bitmap->height);
  const bool inside = p.x >= 0 && p.x < w && p.y >= 0 && p.y < h;
  // Clamp mode returns 0 outside the image. Other modes wrap p into the image.
  if (b.wrap_mode == WRAP_CLAMP && !inside) return 0;
  // The min keeps a value that rounds up to w inside the image. For example, x = -1 with w = 10
  // gives column 9.
  const std::uint64_t x = std::min(core::saturating_cast<std::uint64_t>(positive_mod(p.x, w)), bitmap->width - 1);
  const std::uint64_t y = std::min(core::saturating_cast<std::uint64_t>(positive_mod(p.y, h)), bitmap->height - 1);
  const std::uint64_t at = (y * bitmap->width + x) * 4;
  // A pixel buffer shorter than width × height × 4 gives 0 for the missing pixels.
  if (at + 4 > bitmap->pixels.size()) return 0;
  const auto& px = bitmap->pixels;
  return model::pack_rgba(px[at], px[at + 1], px[at + 2], px[at + 3]);
}

// The brush's own transform; solid and hatch brushes have none.
XForm brush_matrix(const EmfPlusBrush& brush) {
  struct Matrix {
    XForm operator()(const EmfPlusLinearGradientBrush& b) const { return b.matrix; }
    XForm operator()(const EmfPlusPathGradientBrush& b) const { return b.matrix; }
    XForm operator()(const EmfPlusTextureBrush& b) const { return b.matrix; }
    XForm operator()(const EmfPlusSolidBrush&) const { return XForm{}; }
    XForm operator()(const EmfPlusHatchBrush&) const { return XForm{}; }
  };
  return std::visit(Matrix{}, brush);
}

// True when the drawing of the path is certain to be dropped by the clip
// installed in the device context: an empty clip list, an empty clip
// polygon, or one whose box misses the path's box (as clip_draw_to_region
// decides). Such a fill need not sample its colours: its tile is dropped.
bool fill_is_hidden(const DeviceContext& dc, const std::vector<PathSegment>& path) {
  // A clip-rectangle list that is present but empty hides everything.
  if (dc.clip_rects && dc.clip_rects->empty()) return true;
  if (!dc.clip_polygon) return false;
  const std::vector<core::Point>& clip = *dc.clip_polygon;
  if (clip.size() < 3) return true;
  std::vector<PathSegment> device;
  device.reserve(path.size());
  // The path is mapped to device space so that its box can be compared with the clip polygon.
  for (const PathSegment& s : path) device.push_back(map_segment_to_device(dc, s));
  const auto p = path_segment_bounds(device);
  const auto c = path_segment_bounds(points_to_path(clip, false));
  if (!p || !c) return true;
  // A clip box with no area hides the fill, and so does one that lies wholly beside the path's box
  // on either axis.
  return !(c->min_x < c->max_x) || !(c->min_y < c->max_y) || c->min_x > p->max_x || p->min_x > c->max_x ||
         c->min_y > p->max_y || p->min_y > c->max_y;
}

}  // namespace

std::optional<EmfPlusBrush> resolve_emf_plus_brush(const EmfPlusState& state, std::uint16_t flags,
                                                   std::uint32_t brush_field) {
  if (flags & COLOR_BRUSH_FLAG) return EmfPlusBrush{EmfPlusSolidBrush{argb_color(brush_field)}};
  // Slot lookups that are out of range or hold something other than a brush give nullopt. A found
  // brush is returned as a copy.
  if (brush_field >= EMF_PLUS_OBJECT_SLOTS) return std::nullopt;
  const auto* brush = std::get_if<EmfPlusBrush>(&state.objects[brush_field]);
  if (!brush) return std::nullopt;
  return *brush;
}

std::optional<XForm> invert_emf_plus_matrix(const XForm& m) {
  // The matrix is applied to row vectors, as in sample_brush_color. For example, scale 2 with dx
  // 10 inverts to scale 0.5 with dx -5.
  const double det = m.m11 * m.m22 - m.m12 * m.m21;
  if (!std::isfinite(det) || std::abs(det) < MIN_DETERMINANT) return std::nullopt;
  const double a = m.m22 / det, b = -m.m12 / det, c = -m.m21 / det, d = m.m11 / det;
  return XForm{a, b, c, d, -(m.dx * a + m.dy * c), -(m.dx * b + m.dy * d)};
}

PackedColor sample_brush_color(const EmfPlusBrush& brush, const XForm& m, core::Point device) {
  const core::Point p{device.x * m.m11 + device.y * m.m21 + m.dx, device.x * m.m12 + device.y * m.m22 + m.dy};
  struct Sample {
    core::Point p;
    PackedColor operator()(const EmfPlusSolidBrush& b) const { return b.color; }
    // Only the foreground colour is used. fill_path_with_brush draws hatch brushes from tiles
    // rather than through this function.
    PackedColor operator()(const EmfPlusHatchBrush& b) const { return b.fore_color; }
    PackedColor operator()(const EmfPlusLinearGradientBrush& b) const {
      return gradient_color(b.stops, linear_position(b, p.x));
    }
    PackedColor operator()(const EmfPlusPathGradientBrush& b) const {
      const auto radius = [](double r) { return r > MIN_GRADIENT_RADIUS ? r : MIN_GRADIENT_RADIUS; };
      // The distance from the centre is normalised by the radii and capped at 1. For example,
      // centre (0,0), radii (50,20) and p (25,10) give hypot(0.5, 0.5) ≈ 0.707.
      const double dx = (p.x - b.center.x) / radius(b.radii.x), dy = (p.y - b.center.y) / radius(b.radii.y);
      return gradient_color(b.stops, std::fmin(std::hypot(dx, dy), 1.0));
    }
    PackedColor operator()(const EmfPlusTextureBrush& b) const { return texture_color(b, p); }
  };
  return std::visit(Sample{p}, brush);
}

void end_emf_plus_drawing(DeviceContext& dc) {
  // Each fill and stroke here calls this after begin_emf_plus_drawing. It restores the last saved
  // state and removes the clip polygon.
  restore_dc(dc, -1);
  set_clip_polygon(dc, std::nullopt);
}

void fill_path_with_brush(const EmfPlusDrawFrame& frame, DeviceContext& dc, std::vector<PathSegment> path,
                          const EmfPlusBrush& brush) {
  begin_emf_plus_drawing(frame, dc, XForm{});
  // The null pen keeps the fill from also drawing an outline.
  dc.pen = PenObject{0, PS_NULL, model::OPAQUE_BLACK};
  if (const auto* solid = std::get_if<EmfPlusSolidBrush>(&brush)) {
    fill_solid(dc, std::move(path), solid->color);
  } else if (const auto* hatch = std::get_if<EmfPlusHatchBrush>(&brush)) {
    if (auto pixels = hatch_tile(hatch->style, hatch->fore_color, hatch->back_color)) {
      auto tile = std::make_shared<PatternTile>();
      tile->pixels = std::move(*pixels);
      tile->width = HATCH_SIDE;
      tile->height = HATCH_SIDE;
      tile->cell_size = dc.pattern_scale;
      fill_path_with_tile(dc, std::move(path), std::move(tile));
    } else {
      // When hatch_tile produces no tile, the fill uses the average of the two hatch colours.
      fill_solid(dc, std::move(path), average_color(hatch->fore_color, hatch->back_color));
    }
  } else if (const auto inverse =
                 invert_emf_plus_matrix(compose_xforms(brush_matrix(brush), device_mapping_matrix(dc)))) {
    if (fill_is_hidden(dc, path)) {
      // The same tile size, so the dropped drawing is charged the same.
      fill_path_with_color_function(dc, std::move(path), [](double, double) { return PackedColor{0}; });
    } else {
      // The inverse matrix is captured by value. Each device pixel (x, y) is then sampled in brush
      // space.
      fill_path_with_color_function(dc, std::move(path), [&brush, m = *inverse](double x, double y) {
        return sample_brush_color(brush, m, {x, y});
      });
    }
  }
  end_emf_plus_drawing(dc);
}

void stroke_path_with_pen(const EmfPlusDrawFrame& frame, DeviceContext& dc, std::vector<PathSegment> path,
                          PackedColor color, double width) {
  begin_emf_plus_drawing(frame, dc, XForm{});
  // The null brush makes draw_shape stroke the outline only.
  dc.pen = PenObject{width, 0, color};
  set_current_brush(dc, BrushObject{nullptr, BS_NULL, model::OPAQUE_WHITE, 0});
  draw_shape(dc, std::move(path), false, true);
  end_emf_plus_drawing(dc);
}

}  // namespace vantrel::metafile
