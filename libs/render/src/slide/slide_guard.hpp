// The fault guard of the slide job, with the drawing step it guards passed
// in, so that the containment of a fault can be exercised on its own.
#pragma once
#include <cstddef>
#include <functional>

#include "vantrel/model/presentation.hpp"
#include "vantrel/render/rendered_slide.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render {

using SlideDrawStep = std::function<SlidePixels(SlideRenderState& state, const model::Presentation& presentation,
                                                const model::Slide& slide, std::size_t index,
                                                const RenderOptions& options)>;

// `render_slide_guarded` with `step` in place of the slide pipeline.
RenderedSlide render_slide_with_guard(const model::Presentation& presentation, std::size_t index,
                                      const RenderOptions& options, const SlideDrawStep& step);

}  // namespace vantrel::render
