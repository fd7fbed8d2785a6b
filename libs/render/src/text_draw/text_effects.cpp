#include "text_draw/text_effects.hpp"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "text_draw/glyph_draw.hpp"
#include "text_draw/outline_cache.hpp"
#include "text_draw/paragraph_override.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

constexpr const char* LOG_TARGET = "vantrel_render::renderer";

// Shadow blur and glow radius (points) to the blur's deviation (points).
constexpr double SHADOW_DEVIATION_PER_BLUR = 0.5;
constexpr double GLOW_DEVIATION_PER_RADIUS = 0.15;
// Width of a glow's stroke around the glyphs per point of its radius.
constexpr double GLOW_STROKE_PER_RADIUS = 0.68;
// Device pixels added around an effect layer's clip for antialiased edges.
constexpr double CLIP_EDGE_PIXELS = 2.0;

enum class EffectPass { Shadow, Glow };

struct RunEffect {
  model::PackedColor color = 0;
  double deviation = 0;  // points
  core::Point offset;    // points, on the canvas
  double stroke = 0;     // points on the text
};

std::optional<RunEffect> run_effect(const text::GlyphRun& run, EffectPass pass) {
  if (run.shadow.kind == text::ShadowKind::None) return std::nullopt;
  if (pass == EffectPass::Shadow) {
    if (run.shadow.kind != text::ShadowKind::Outer) return std::nullopt;
    return RunEffect{run.shadow.color, SHADOW_DEVIATION_PER_BLUR * run.shadow.blur, {run.shadow.dx, run.shadow.dy}, 0};
  }
  if (!run.glow) return std::nullopt;
  return RunEffect{run.glow->color, GLOW_DEVIATION_PER_RADIUS * run.glow->radius, {},
                   GLOW_STROKE_PER_RADIUS * run.glow->radius};
}

struct PlacedOutline {
  fonts::GlyphOutline outline;
  core::Affine transform;
};

// A box in device pixels; empty until a finite point is added.
struct DeviceBox {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(core::Point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    x0 = std::fmin(x0, p.x);
    y0 = std::fmin(y0, p.y);
    x1 = std::fmax(x1, p.x);
    y1 = std::fmax(y1, p.y);
  }
};

void add_path_points(DeviceBox& box, const core::Path& path, const core::Affine& t) {
  for (const core::PathElement& e : path.elements()) {
    const std::size_t n = e.verb == core::PathVerb::Close   ? 0
                          : e.verb == core::PathVerb::Quad  ? 2
                          : e.verb == core::PathVerb::Cubic ? 3
                                                            : 1;
    for (std::size_t i = 0; i < n; ++i) box.add(t.apply(e.pts[i]));
  }
}

// The pixel rectangle of the layer: the box grown by `margin`, widened to
// whole pixels and cut to the canvas; none when nothing of it is on the
// canvas.
std::optional<core::Rect> layer_clip(const DeviceBox& box, double margin, const RasterContext& context) {
  const core::Rect rect{std::fmax(std::floor(box.x0 - margin), 0.0), std::fmax(std::floor(box.y0 - margin), 0.0),
                        std::fmin(std::ceil(box.x1 + margin), double(context.width())),
                        std::fmin(std::ceil(box.y1 + margin), double(context.height()))};
  if (rect.is_empty()) return std::nullopt;
  return rect;
}

// Charges the layer's area; the slide's first refusal logs the one warning.
bool pay_for_layer(const TextResources& resources, const core::Rect& clip) {
  const auto area = core::saturating_cast<std::uint64_t>(clip.width() * clip.height());
  if (resources.blur_budget.try_charge(area)) return true;
  if (!resources.blur_budget_warned) {
    resources.blur_budget_warned = true;
    core::warn(LOG_TARGET, "render: text shadows and glows skipped: the slide's blur budget is spent");
  }
  return false;
}

void draw_run_effect(RasterContext& context, const TextResources& resources, const text::GlyphRun& run,
                     const RunEffect& effect, const AppliedOverride& o, const core::Affine& frame) {
  const double opacity = o.opacity * model::unpack_rgba(effect.color).a / 255.0;
  if (!(opacity > 0)) return;
  const double s = std::sqrt(std::fabs(frame.determinant()));
  const double deviation = std::fmin(std::fmax(effect.deviation * s, 0.0), MAX_BLUR_DEVIATION);

  // The shadow offset is applied in device pixels so that it does not turn
  // with the text.
  const core::Affine placed = core::Affine::translate(s * effect.offset.x, s * effect.offset.y) * frame *
                              core::Affine::translate(o.dx, o.dy);
  const core::Affine units = glyph_units_transform(run);
  std::vector<PlacedOutline> outlines;
  DeviceBox box;
  for (const text::PositionedGlyph& glyph : run.glyphs) {
    fonts::GlyphOutline outline = fetch_glyph_outline(resources.db, run.face, glyph.glyph_id);
    if (!outline || outline->empty()) continue;
    const core::Affine t = placed * glyph_placement(run, glyph) * units;
    add_path_points(box, *outline, t);
    outlines.push_back({std::move(outline), t});
  }
  if (outlines.empty()) return;

  // The blur reaches 3 deviations beyond the ink, and the glow's stroke half
  // its width beyond the outlines.
  const double frame_stretch = std::sqrt(frame.a * frame.a + frame.b * frame.b + frame.c * frame.c + frame.d * frame.d);
  const double stroke_reach = std::fmax(effect.stroke, 0.0) / 2 * frame_stretch;
  const double margin = std::ceil(3 * deviation) + std::ceil(stroke_reach) + CLIP_EDGE_PIXELS;
  const std::optional<core::Rect> clip = layer_clip(box, margin, context);
  if (!clip || !pay_for_layer(resources, *clip)) return;

  context.set_transform(core::Affine::identity());
  LayerSettings layer;
  layer.clip = core::rect_path(*clip);
  layer.opacity = static_cast<float>(opacity);
  layer.filter = make_blur_filter(deviation);
  context.push_layer(std::move(layer));
  const model::Rgba8 c = model::unpack_rgba(effect.color);
  context.set_paint(SolidPaint{ColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f}});
  const double stroke_width = effect.stroke / std::fmax(run_font_scale(run), 1e-9);
  for (const PlacedOutline& item : outlines) {
    context.set_transform(item.transform);
    context.fill_path(*item.outline);
    if (effect.stroke > 0) {
      context.set_stroke(round_stroke(stroke_width));
      context.stroke_path(*item.outline);
    }
  }
  context.pop_layer();
}

}  // namespace

void draw_text_effect_passes(RasterContext& context, const TextResources& resources, const text::LaidOutText& laid,
                             const core::Affine& frame, std::span<const ParagraphOverride> overrides) {
  for (const EffectPass pass : {EffectPass::Shadow, EffectPass::Glow}) {
    for (const text::GlyphRun& run : laid.runs) {
      const std::optional<RunEffect> effect = run_effect(run, pass);
      if (!effect) continue;
      const AppliedOverride o = paragraph_override_for(overrides, run.paragraph);
      if (o.hidden) continue;
      draw_run_effect(context, resources, run, *effect, o, frame);
    }
  }
}

}  // namespace vantrel::render
