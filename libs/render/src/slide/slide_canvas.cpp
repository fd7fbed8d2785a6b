// The slide canvas: its pixel size, its creation and its rasterization.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "vantrel/core/fault.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render {

namespace {

// One side: rounded half away from zero, at least 1 (NaN gives 1), then
// truncated to u32 with saturation.
std::uint32_t computed_side(double points, double scale) {
  // For example, 720 points at scale 1.5 give 1080. 0.3 points round to 0 and are raised to 1.
  const double rounded = std::round(points * scale);
  return core::saturating_cast<std::uint32_t>(std::fmax(rounded, 1.0));
}

// Sides are kept within 1 to MAX_CANVAS_SIDE. This matters because a fixed size can carry 0 or a
// larger value.
std::uint32_t capped_side(std::uint32_t side) {
  if (side > MAX_CANVAS_SIDE) return MAX_CANVAS_SIDE;
  return side == 0 ? 1 : side;
}

float channel(std::uint8_t value) { return static_cast<float>(value) / 255.0f; }

}  // namespace

PixelSize slide_canvas_size(double slide_width, double slide_height, const RenderOptions& options) {
  // A fixed size replaces both computed sides; either way both are capped.
  PixelSize size = options.fixed_size.value_or(
      PixelSize{computed_side(slide_width, options.scale), computed_side(slide_height, options.scale)});
  return {capped_side(size.width), capped_side(size.height)};
}

SlideCanvas create_slide_canvas(double slide_width, double slide_height, const RenderOptions& options,
                                bool uses_effects, std::shared_ptr<RasterResources> resources) {
  const PixelSize size = slide_canvas_size(slide_width, slide_height, options);
  const auto width = static_cast<std::uint16_t>(size.width);
  const auto height = static_cast<std::uint16_t>(size.height);
  SlideCanvas canvas{RasterContext(width, height, std::move(resources)), width, height, core::Affine{},
                     uses_effects ? std::uint16_t{0} : options.thread_count};
  // The budget is set before the background fill and before any shape is drawn.
  canvas.context.set_drawing_budget(SLIDE_DRAWING_BUDGET);
  if (options.background_color) {
    const Rgba8& c = *options.background_color;
    // Channels go from 0 to 255 down to 0 to 1; for example, 128 becomes about 0.502.
    canvas.context.set_paint(SolidPaint{ColorF{channel(c.r), channel(c.g), channel(c.b), channel(c.a)}});
    canvas.context.fill_rect(core::Rect{0, 0, static_cast<double>(width), static_cast<double>(height)});
  }
  const double s = options.scale;
  // Points are scaled by s and then shifted by the origin. At scale 2 with origin (5, 5), the
  // point (10, 20) lands on pixel (25, 45).
  canvas.root_transform = core::Affine{s, 0, 0, s, options.origin.x, options.origin.y};
  return canvas;
}

SlidePixels finish_slide_pixmap(SlideCanvas&& canvas) {
  // Every pushed layer must be popped before the pixels are taken; otherwise this raises an
  // internal fault.
  if (canvas.context.layer_depth() != 0) core::internal_fault("some layers haven't been popped yet");
  SlidePixels result;
  result.pixels = canvas.context.take_pixels();
  result.width = canvas.width;
  result.height = canvas.height;
  return result;
}

}  // namespace vantrel::render
