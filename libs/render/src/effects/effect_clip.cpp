/*
 * Device-pixel bounds for blurred effect layers are worked out and charged here. A DeviceBox
 * gathers a layer's transformed path control points, each path grown by its own reach.
 * `blurred_layer_clip` turns the box into a whole-pixel rectangle cut to the canvas. `clip_area`
 * sizes that rectangle, and `pay_for_blurred_layer` charges it to the slide's shared blur budget.
 */
#include "effects/effect_clip.hpp"

#include <algorithm>

#include "raster/device_path.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

constexpr const char* LOG_TARGET = "vantrel_render::renderer";
// Device pixels added around a layer's clip for antialiased edges.
constexpr double CLIP_EDGE_PIXELS = 1.0;

}  // namespace

void DeviceBox::add(core::Point p) {
  // Non-finite points are dropped, so the box stays empty until a finite point arrives.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  x0 = std::fmin(x0, p.x);
  y0 = std::fmin(y0, p.y);
  x1 = std::fmax(x1, p.x);
  y1 = std::fmax(y1, p.y);
}

void DeviceBox::add_path(const core::Path& path, const core::Affine& transform, double reach) {
  // A separate box ensures `reach` grows only this path's extent; a path with no finite points
  // leaves this box unchanged.
  DeviceBox own;
  for (const core::PathElement& e : path.elements())
    for (std::size_t i = 0; i < raster::point_count(e.verb); ++i) own.add(transform.apply(e.pts[i]));
  if (own.empty()) return;
  // A negative or non-finite reach counts as 0, so the box is never shrunk.
  const double r = std::isfinite(reach) ? std::fmax(reach, 0.0) : 0.0;
  add({own.x0 - r, own.y0 - r});
  add({own.x1 + r, own.y1 + r});
}

DeviceBox DeviceBox::intersected(const DeviceBox& other) const {
  // Boxes that do not overlap give an empty result (x1 < x0).
  return {std::fmax(x0, other.x0), std::fmax(y0, other.y0), std::fmin(x1, other.x1), std::fmin(y1, other.y1)};
}

double transform_stretch(const core::Affine& t) {
  // The largest singular value of the linear part.
  const double sum = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d;
  const double det = t.determinant();
  // Example: a uniform scale by 2 gives sum 8 and det 4, so sqrt((8 + 0) / 2) = 2. The fmax keeps
  // rounding from taking a negative root.
  return std::sqrt((sum + std::sqrt(std::fmax(sum * sum - 4 * det * det, 0.0))) / 2);
}

std::optional<core::Rect> blurred_layer_clip(const DeviceBox& box, double deviation, const RasterContext& context) {
  if (box.empty()) return std::nullopt;
  const double sigma = std::isfinite(deviation) ? std::clamp(deviation, 0.0, MAX_BLUR_DEVIATION) : 0.0;
  // Example: deviation 2 gives ceil(6) + 1 = 7 pixels of margin.
  const double margin = std::ceil(3 * sigma) + CLIP_EDGE_PIXELS;
  const core::Rect rect{std::fmax(std::floor(box.x0 - margin), 0.0), std::fmax(std::floor(box.y0 - margin), 0.0),
                        std::fmin(std::ceil(box.x1 + margin), double(context.width())),
                        std::fmin(std::ceil(box.y1 + margin), double(context.height()))};
  if (rect.is_empty()) return std::nullopt;
  return rect;
}

std::uint64_t clip_area(const core::Rect& clip) {
  // The saturating cast keeps an oversized area from wrapping.
  return core::saturating_cast<std::uint64_t>(clip.width() * clip.height());
}

bool pay_for_blurred_layer(SlideRenderState& state, std::uint32_t shape_id, const core::Rect& clip) {
  if (state.blur_budget.try_charge(clip_area(clip))) return true;
  // The flag keeps later refusals on the same slide silent.
  if (!state.blur_budget_warned) {
    state.blur_budget_warned = true;
    core::warn(LOG_TARGET, "render: blurred effects of shape {} skipped: the slide's blur budget is spent", shape_id);
  }
  return false;
}

}  // namespace vantrel::render
