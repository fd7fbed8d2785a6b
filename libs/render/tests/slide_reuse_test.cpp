// Tests that reused canvas memory never shows through: a slide drawn after
// other slides, into a buffer handed back by another thread, or after a
// faulted slide that left its canvas half drawn, gives the same bytes as the
// slide drawn alone on a fresh thread; and that the per-thread count of
// faulted slides counts the calling thread's slides only.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "slide/slide_guard.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::render {
namespace {

model::Shape filled_shape(std::uint32_t id, std::string preset, model::Transform2D box, model::PackedColor color) {
  model::Shape shape = testsupport::shape_with_id(id);
  shape.geometry = model::PresetGeometry{std::move(preset), {}};
  shape.transform = box;
  shape.fill = testsupport::solid_rgb(color);
  return shape;
}

// Slide 0 covers the whole page with opaque red; slide 1 holds a small
// translucent blue ellipse, so anything left of slide 0 would show around it.
model::Presentation two_slides() {
  testsupport::SlideSetup setup;
  setup.slide_shapes = {filled_shape(10, "rect", {0, 0, 960, 540}, model::pack_rgba(255, 0, 0, 255))};
  model::Presentation presentation = testsupport::build_presentation(std::move(setup));
  auto second = std::make_shared<model::Slide>(*presentation.slides.front());
  second->shapes = {filled_shape(11, "ellipse", {300, 200, 200, 100}, model::pack_rgba(0, 0, 255, 128))};
  presentation.slides.push_back(second);
  presentation.slide_width = 960;
  presentation.slide_height = 540;
  return presentation;
}

RenderOptions transparent_page() {
  RenderOptions options;
  options.scale = 0.5;
  options.no_background = true;  // the page stays transparent under the shapes
  return options;
}

// Slide `index` rendered on a thread of its own, whose state is fresh.
std::vector<std::uint8_t> rendered_alone(const model::Presentation& presentation, std::size_t index,
                                         const RenderOptions& options) {
  std::vector<std::uint8_t> pixels;
  std::thread([&] { pixels = render_slide_guarded(presentation, index, options).pixels; }).join();
  return pixels;
}

SlidePixels faulting_step(SlideRenderState&, const model::Presentation&, const model::Slide&, std::size_t,
                          const RenderOptions&) {
  core::internal_fault("drawing failed");
}

// Paints the slide's canvas opaque red, then faults with the canvas open.
SlidePixels faulting_with_canvas_step(SlideRenderState& state, const model::Presentation&, const model::Slide&,
                                      std::size_t, const RenderOptions&) {
  RasterContext canvas(480, 270, state.raster_resources);
  canvas.set_paint(SolidPaint{ColorF{1, 0, 0, 1}});
  canvas.fill_rect(core::Rect{0, 0, 480, 270});
  core::internal_fault("drawing failed");
}

TEST(SlideReuse, ASlideDrawsTheSameBytesWhateverItsThreadDrewBefore) {
  const model::Presentation presentation = two_slides();
  const RenderOptions options = transparent_page();
  const std::vector<std::uint8_t> alone = rendered_alone(presentation, 1, options);
  ASSERT_EQ(alone.size(), std::size_t{480} * 270 * 4);
  ASSERT_EQ(alone[3], 0) << "the corner of the second slide is transparent";

  std::vector<std::uint8_t> after_other, again, after_fault, after_open_canvas, after_hand_back;
  std::vector<std::uint8_t> red;
  std::thread([&] {
    render_slide_guarded(presentation, 0, options);
    after_other = render_slide_guarded(presentation, 1, options).pixels;
    again = render_slide_guarded(presentation, 1, options).pixels;
    render_slide_guarded(presentation, 0, options);
    testsupport::LogCapture log;
    render_slide_with_guard(presentation, 0, options, faulting_step);
    after_fault = render_slide_guarded(presentation, 1, options).pixels;
    render_slide_with_guard(presentation, 0, options, faulting_with_canvas_step);
    after_open_canvas = render_slide_guarded(presentation, 1, options).pixels;
    red = render_slide_guarded(presentation, 0, options).pixels;
  }).join();
  // The red slide's buffer, handed back from this thread, is drawn into by
  // another thread's next canvas of its size.
  ASSERT_EQ(red[0], 255);
  hand_back_slide_pixels(std::move(red));
  std::thread([&] { after_hand_back = render_slide_guarded(presentation, 1, options).pixels; }).join();
  EXPECT_EQ(after_other, alone);
  EXPECT_EQ(again, alone);
  EXPECT_EQ(after_fault, alone);
  EXPECT_EQ(after_open_canvas, alone);
  EXPECT_EQ(after_hand_back, alone);
}

TEST(SlideReuse, TheThreadCountOfFaultedSlidesIsTheCallingThreads) {
  const model::Presentation presentation = two_slides();
  const RenderOptions options = transparent_page();
  testsupport::LogCapture log;
  const std::uint64_t here = thread_faulted_slide_count();
  const std::uint64_t everywhere = PANICKED_SLIDE_COUNT.load();
  std::thread([&] { render_slide_with_guard(presentation, 0, options, faulting_step); }).join();
  EXPECT_EQ(thread_faulted_slide_count(), here);
  EXPECT_EQ(PANICKED_SLIDE_COUNT.load(), everywhere + 1);
  render_slide_with_guard(presentation, 0, options, faulting_step);
  EXPECT_EQ(thread_faulted_slide_count(), here + 1);
  EXPECT_EQ(PANICKED_SLIDE_COUNT.load(), everywhere + 2);
}

}  // namespace
}  // namespace vantrel::render
