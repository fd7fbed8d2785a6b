// The device context's mapping, world transform, current position, saved states and brush.
#include "device_context/device_context.hpp"

#include <cmath>
#include <utility>

#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

constexpr double TWIPS_PER_MM = 0.017638888888888888;

// A zero window extent gives scale 1 on that axis instead of dividing by zero.
double anisotropic_axis(double viewport, double window) { return window == 0 ? 1.0 : viewport / window; }

// The state a restore puts back. The path, objects, drawings, clip polygon and current position
// are not part of it.
SavedDcState saved_state_of(const DeviceContext& dc) {
  return SavedDcState{dc.clip_rects, dc.font,    dc.text_color, dc.background_color, dc.text_align,
                      dc.background_opaque, dc.mapping, dc.pen, dc.brush, dc.rop2, dc.even_odd};
}

}  // namespace

// The five fixed modes multiply a length in millimetres per logical unit by pixels_per_mm and
// negate y. For example, case 2 at the default density gives 0.1 · 96/25.4 ≈ 0.378 device units
// per logical unit.
core::Point map_mode_scale(const MappingState& m) {
  const double px = m.pixels_per_mm.x, py = m.pixels_per_mm.y;
  switch (m.map_mode) {
    case MM_TEXT: return {1, 1};
    case 2: return {0.1 * px, -0.1 * py};
    case 3: return {0.01 * px, -0.01 * py};
    case 4: return {0.254 * px, -0.254 * py};
    case 5: return {0.0254 * px, -0.0254 * py};
    case 6: return {TWIPS_PER_MM * px, -TWIPS_PER_MM * py};
    default: break;
  }
  // Every other mode, unknown values included, uses viewport extent over window extent on each
  // axis.
  core::Point s{anisotropic_axis(m.viewport_extent.x, m.window_extent.x),
                anisotropic_axis(m.viewport_extent.y, m.window_extent.y)};
  // Isotropic mode takes the smaller magnitude for both axes, and each axis keeps its own sign:
  // (2, -0.5) becomes (0.5, -0.5).
  if (m.map_mode == MM_ISOTROPIC) {
    const double ax = std::abs(s.x), ay = std::abs(s.y);
    const double k = std::isnan(ay) ? ax : std::fmin(ax, ay);
    s = {std::copysign(k, s.x), std::copysign(k, s.y)};
  }
  return s;
}

// World transform first, then window to viewport: device = viewport_origin + (world point -
// window_origin) · scale.
core::Point logical_to_device(const MappingState& m, double x, double y) {
  const XForm& w = m.world;
  const double wx = x * w.m11 + y * w.m21 + w.dx;
  const double wy = x * w.m12 + y * w.m22 + w.dy;
  const core::Point s = map_mode_scale(m);
  return {m.viewport_origin.x + (wx - m.window_origin.x) * s.x, m.viewport_origin.y + (wy - m.window_origin.y) * s.y};
}

// Because logical_to_device is affine, the images of the origin and the two unit vectors give its
// matrix exactly.
XForm device_mapping_matrix(const DeviceContext& dc) {
  const core::Point o = logical_to_device(dc.mapping, 0, 0);
  const core::Point ux = logical_to_device(dc.mapping, 1, 0);
  const core::Point uy = logical_to_device(dc.mapping, 0, 1);
  return {ux.x - o.x, ux.y - o.y, uy.x - o.x, uy.y - o.y, o.x, o.y};
}

// Mode 1 resets to identity, mode 2 applies x before the current world transform (x·w), mode 3
// applies it after (w·x), and mode 4 replaces it. Other modes change nothing.
void modify_world_transform(DeviceContext& dc, const XForm& x, std::uint32_t mode) {
  const XForm w = dc.mapping.world;
  switch (mode) {
    case 1: dc.mapping.world = XForm{}; break;
    case 2:
      dc.mapping.world = {x.m11 * w.m11 + x.m12 * w.m21, x.m11 * w.m12 + x.m12 * w.m22,
                          x.m21 * w.m11 + x.m22 * w.m21, x.m21 * w.m12 + x.m22 * w.m22,
                          x.dx * w.m11 + x.dy * w.m21 + w.dx, x.dx * w.m12 + x.dy * w.m22 + w.dy};
      break;
    case 3:
      dc.mapping.world = {w.m11 * x.m11 + w.m12 * x.m21, w.m11 * x.m12 + w.m12 * x.m22,
                          w.m21 * x.m11 + w.m22 * x.m21, w.m21 * x.m12 + w.m22 * x.m22,
                          w.dx * x.m11 + w.dy * x.m21 + x.dx, w.dx * x.m12 + w.dy * x.m22 + x.dy};
      break;
    case 4: dc.mapping.world = x; break;
    default: break;
  }
}

// The path stores device coordinates mapped with the current mapping, while current_position stays
// logical. Past MAX_PATH_SEGMENTS the move still updates the position.
void move_to(DeviceContext& dc, double x, double y) {
  if (dc.path_open && dc.path.size() < MAX_PATH_SEGMENTS)
    dc.path.push_back(PathSegment{SegmentKind::Move, {logical_to_device(dc.mapping, x, y)}});
  dc.current_position = {x, y};
}

// At the limit the state is not pushed and playback is flagged to abort.
void save_dc(DeviceContext& dc) {
  if (dc.saved_states.size() >= MAX_SAVED_DC_STATES) {
    dc.abort = true;
    return;
  }
  dc.saved_states.push_back(saved_state_of(dc));
}

// A negative n counts back from the newest state, and a positive n is a 1-based index from the
// oldest. The chosen state and all newer ones are removed, and zero or out-of-range n does
// nothing. With 3 states, n = -1 restores index 2 and leaves 2.
void restore_dc(DeviceContext& dc, std::int32_t n) {
  const std::int64_t d = static_cast<std::int64_t>(dc.saved_states.size());
  std::int64_t index = 0;
  if (n < 0) {
    if (d < -static_cast<std::int64_t>(n)) return;
    index = d + n;
  } else if (n > 0) {
    if (n - 1 >= d) return;
    index = n - 1;
  } else {
    return;
  }
  SavedDcState s = std::move(dc.saved_states[static_cast<std::size_t>(index)]);
  dc.saved_states.resize(static_cast<std::size_t>(index));
  dc.clip_rects = std::move(s.clip_rects);
  dc.font = std::move(s.font);
  dc.text_color = s.text_color;
  dc.background_color = s.background_color;
  dc.text_align = s.text_align;
  dc.background_opaque = s.background_opaque;
  dc.mapping = s.mapping;
  dc.pen = s.pen;
  dc.brush = std::move(s.brush);
  dc.rop2 = s.rop2;
  dc.even_odd = s.even_odd;
}

void set_clip_polygon(DeviceContext& dc, std::optional<std::vector<core::Point>> polygon) {
  dc.clip_polygon = std::move(polygon);
}

void set_current_brush(DeviceContext& dc, BrushObject brush) { dc.brush = std::move(brush); }

// A COLORREF holds red in its low byte, then green, then blue.
PackedColor colorref_color(std::uint32_t colorref) {
  return model::pack_rgba(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF, 255);
}

}  // namespace vantrel::metafile
