// Tests of the guarded slide job: past-the-end indexes, fault containment,
// the fresh state after a fault, and the content extent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "slide/slide_guard.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::render {
namespace {

// Only slide index 0 exists, so index 1 is past the end.
model::Presentation one_slide_presentation(double width = 960, double height = 540) {
  model::Presentation presentation = testsupport::build_presentation({});
  presentation.slide_width = width;
  presentation.slide_height = height;
  return presentation;
}

RenderOptions scaled(double scale, core::Point origin = {}) {
  RenderOptions options;
  options.scale = scale;
  options.origin = origin;
  return options;
}

// A drawing step that reports the given content bounds and a 2 x 2 image.
SlideDrawStep covering(std::optional<core::Rect> bounds) {
  // The step ignores the slide, records the given bounds and returns a 2 x 2 image of 16 zero
  // bytes (2 * 2 * 4).
  return [bounds](SlideRenderState& state, const model::Presentation&, const model::Slide&, std::size_t,
                  const RenderOptions&) {
    state.content_bounds = bounds;
    return SlidePixels{std::vector<std::uint8_t>(16, 0), 2, 2};
  };
}

SlidePixels faulting_step(SlideRenderState& state, const model::Presentation&, const model::Slide&, std::size_t,
                          const RenderOptions&) {
  // The state is dirtied before the fault, so the test can check afterwards that the next state is
  // fresh.
  state.shape_counts = {7, 7};
  state.morph_list.emplace_back();
  core::internal_fault("drawing failed");
}

// A past-the-end index gives a zero-sized image and the slide's own extent, and it is not counted
// as a fault.
TEST(SlideJob, IndexPastTheLastSlideGivesAnEmptyImage) {
  const model::Presentation presentation = one_slide_presentation(960, 540);
  const std::uint64_t faults = PANICKED_SLIDE_COUNT.load();
  const RenderedSlide slide = render_slide_guarded(presentation, 1, scaled(2));
  EXPECT_EQ(slide.width, 0u);
  EXPECT_EQ(slide.height, 0u);
  EXPECT_TRUE(slide.pixels.empty());
  EXPECT_EQ(slide.content_min, (std::pair<double, double>{0, 0}));
  EXPECT_EQ(slide.content_max, (std::pair<double, double>{960, 540}));
  EXPECT_EQ(PANICKED_SLIDE_COUNT.load(), faults);
}

TEST(SlideJob, RendersTheSlideAtItsCanvasSize) {
  const model::Presentation presentation = one_slide_presentation(960, 540);
  const RenderedSlide slide = render_slide_guarded(presentation, 0, scaled(0.5));
  // 960 * 0.5 = 480 and 540 * 0.5 = 270, at four bytes per pixel.
  EXPECT_EQ(slide.width, 480u);
  EXPECT_EQ(slide.height, 270u);
  EXPECT_EQ(slide.pixels.size(), std::size_t{480} * 270 * 4);
}

TEST(SlideJob, FaultGivesAWhiteImageCountsItAndResetsTheState) {
  const model::Presentation presentation = one_slide_presentation(780, 540);
  // The scale maps 780 points to 1920 pixels; the height is 540 * 2.4615… = 1329.23, which becomes
  // 1329.
  const RenderOptions options = scaled(1920.0 / 780.0);
  testsupport::LogCapture log;
  const std::uint64_t faults = PANICKED_SLIDE_COUNT.load();

  // The fault is contained: the result is an all-0xFF image at the full canvas size, one more
  // counted fault and a log line.
  const RenderedSlide slide = render_slide_with_guard(presentation, 0, options, faulting_step);
  EXPECT_EQ(PANICKED_SLIDE_COUNT.load(), faults + 1);
  EXPECT_EQ(slide.width, 1920u);
  EXPECT_EQ(slide.height, 1329u);
  ASSERT_EQ(slide.pixels.size(), std::size_t{1920} * 1329 * 4);
  EXPECT_TRUE(std::all_of(slide.pixels.begin(), slide.pixels.end(), [](std::uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(slide.content_max, (std::pair<double, double>{780, 540}));
  EXPECT_TRUE(log.contains("rendering slide 0 panicked; showing a blank slide"));

  // After the fault the shared state no longer holds the morph entry or the counts of 7 that
  // faulting_step left in it.
  const SlideRenderState& fresh = init_slide_render_state();
  EXPECT_TRUE(fresh.morph_list.empty());
  EXPECT_EQ(fresh.shape_counts, (std::array<std::uint64_t, 2>{0, 0}));

  // Without the white page the next slide is left transparent, unlike the fault's white image.
  RenderOptions no_page = options;
  no_page.no_background = true;
  // The same slide now renders without a fault, and with no_background every byte is 0.
  const RenderedSlide next = render_slide_guarded(presentation, 0, no_page);
  EXPECT_EQ(PANICKED_SLIDE_COUNT.load(), faults + 1);
  EXPECT_EQ(next.width, 1920u);
  EXPECT_TRUE(std::all_of(next.pixels.begin(), next.pixels.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(SlideJob, AStateLentTwiceIsAFaultOfTheOuterSlide) {
  const model::Presentation presentation = one_slide_presentation();
  const std::uint64_t faults = PANICKED_SLIDE_COUNT.load();
  const SlideDrawStep nested = [](SlideRenderState&, const model::Presentation& p, const model::Slide&,
                                  std::size_t, const RenderOptions& o) {
    // Rendering again from inside a guarded step asks for the state while it is still lent. The
    // count rises by two, and the outer slide comes back as the white fault image, 960 * 0.1 = 96
    // wide.
    render_slide_guarded(p, 0, o);
    return SlidePixels{};
  };
  const RenderedSlide slide = render_slide_with_guard(presentation, 0, scaled(0.1), nested);
  EXPECT_EQ(slide.width, 96u);
  EXPECT_EQ(slide.pixels.front(), 0xFF);
  EXPECT_EQ(PANICKED_SLIDE_COUNT.load(), faults + 2);
}

TEST(SlideJob, OutOfMemoryIsNotContained) {
  const model::Presentation presentation = one_slide_presentation();
  const SlideDrawStep exhausted = [](SlideRenderState&, const model::Presentation&, const model::Slide&,
                                     std::size_t, const RenderOptions&) -> SlidePixels { throw std::bad_alloc(); };
  // bad_alloc passes through the guard instead of becoming a white slide.
  EXPECT_THROW(render_slide_with_guard(presentation, 0, scaled(1), exhausted), std::bad_alloc);
}

// The bounds are in canvas pixels. The origin is subtracted, the result is divided by the scale
// and then joined with the slide's 0..100 x 0..50. For example, 260 / 2 = 130 widens the max, and
// -20 / 2 and -40 / 2 give a min of (-10, -20).
TEST(SlideJob, ContentExtentInSlidePoints) {
  const model::Presentation presentation = one_slide_presentation(100, 50);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::optional<core::Rect> bounds;
    RenderOptions options;
    std::pair<double, double> min;
    std::pair<double, double> max;
  };
  const std::vector<Case> cases{
      {"nothing drawn", std::nullopt, scaled(2), {0, 0}, {100, 50}},
      {"inside the slide", core::Rect{10, 10, 20, 20}, scaled(2), {0, 0}, {100, 50}},
      {"beyond the right edge", core::Rect{10, 10, 260, 20}, scaled(2), {0, 0}, {130, 50}},
      {"beyond the top left", core::Rect{-20, -40, 20, 20}, scaled(2), {-10, -20}, {100, 50}},
      {"origin subtracted first", core::Rect{0, 0, 250, 20}, scaled(2, {50, 10}), {-25, -5}, {100, 50}},
      {"bounds not finite", core::Rect{nan, 0, 500, 500}, scaled(2), {0, 0}, {100, 50}},
      {"scale zero", core::Rect{0, 0, 500, 500}, scaled(0), {0, 0}, {100, 50}},
  };
  for (const Case& c : cases) {
    const RenderedSlide slide = render_slide_with_guard(presentation, 0, c.options, covering(c.bounds));
    EXPECT_EQ(slide.content_min, c.min) << c.name;
    EXPECT_EQ(slide.content_max, c.max) << c.name;
    // After each render the lent state's content bounds are cleared again.
    EXPECT_FALSE(init_slide_render_state().content_bounds.has_value()) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::render
