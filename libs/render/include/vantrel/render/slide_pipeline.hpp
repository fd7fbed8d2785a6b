// The slide pipeline: one slide's canvas, its per-slide drawing values, and
// the drawing order from the canvas to finished pixels.
//
// A canvas is each slide side times the scale, rounded half away from zero,
// at least 1 and at most MAX_CANVAS_SIDE pixels (limits.hpp); the root
// transform maps slide points to canvas pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/slide_job.hpp"

namespace vantrel::render {

// One slide's drawing surface.
struct SlideCanvas {
  RasterContext context;
  std::uint16_t width = 1;
  std::uint16_t height = 1;
  // Slide points to pixels: (scale, 0, 0, scale, origin x, origin y).
  core::Affine root_transform;
  // Worker threads asked of the rasterizer: 0 for a slide with effects, else
  // the options' thread count. This rasterizer always draws on the calling
  // thread, so the value is advisory.
  std::uint16_t thread_count = 0;
};

// The per-slide values every drawing routine and the slide's text fields read.
struct SlideDrawContext {
  // Footer, date and slide number, read by the slide's field resolver.
  text::SlideFields fields;
  const model::Presentation* presentation = nullptr;
  const RenderOptions* options = nullptr;
};

// Premultiplied RGBA8 pixels, rows top first, width x height x 4 bytes.
struct SlidePixels {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Draws the slide (underlay, then its shapes in document order) and returns
// its pixels. A presentation without a master gives the bare canvas.
SlidePixels render_slide_to_pixmap(SlideRenderState& state, const model::Presentation& presentation,
                                   const model::Slide& slide, std::size_t index,
                                   const RenderOptions& options);

// True when a shape of the slide, its layout or its master has effects that
// the rasterizer draws with layers (shadows, glows, soft edges, reflections,
// bevels, fill overlays), shape or text.
bool slide_uses_effects(const model::Presentation& presentation, const model::Slide& slide);

// The canvas size in pixels for a slide of the given size in points.
PixelSize slide_canvas_size(double slide_width, double slide_height, const RenderOptions& options);

// A canvas of `slide_canvas_size`, painted with the options' background
// colour when one is set; its surface lent by `resources` when given.
SlideCanvas create_slide_canvas(double slide_width, double slide_height, const RenderOptions& options,
                                bool uses_effects, std::shared_ptr<RasterResources> resources = nullptr);

SlideDrawContext make_slide_draw_context(const model::Presentation& presentation, std::size_t index,
                                         const RenderOptions& options);

// Rasterizes what was drawn on the canvas. A layer left open is an internal
// fault.
SlidePixels finish_slide_pixmap(SlideCanvas&& canvas);

}  // namespace vantrel::render
