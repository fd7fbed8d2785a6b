// Tests that a thread converting slide after slide works in the memory of
// the slides before: once the first slide is drawn and encoded, a further
// full-HD slide touches (almost) no fresh pages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <thread>

#include "vantrel/render/png.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::render {
namespace {

long thread_minor_faults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Far fewer than the 2,025 pages of one full-HD canvas.
constexpr long MAX_FAULTS_AFTER_THE_FIRST_SLIDE = 100;

TEST(SlideMemory, ASlideAfterTheFirstTouchesNoFreshPages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator holds freed blocks back from reuse";
#endif
  model::Presentation presentation = testsupport::build_presentation({});
  presentation.slide_width = 960;
  presentation.slide_height = 540;
  RenderOptions options;
  options.scale = 2;
  long faults = -1;
  std::size_t png_bytes = 0;
  std::thread([&] {
    // Encoded, then handed back, as the converter does.
    for (int warm = 0; warm < 2; ++warm) {
      RenderedSlide slide = render_slide_guarded(presentation, 0, options);
      encode_slide_png(slide);
      hand_back_slide_pixels(std::move(slide.pixels));
    }
    const long before = thread_minor_faults();
    RenderedSlide slide = render_slide_guarded(presentation, 0, options);
    png_bytes = encode_slide_png(slide).size();
    hand_back_slide_pixels(std::move(slide.pixels));
    faults = thread_minor_faults() - before;
  }).join();
  EXPECT_GT(png_bytes, 0u);
  EXPECT_LT(faults, MAX_FAULTS_AFTER_THE_FIRST_SLIDE);
}

}  // namespace
}  // namespace vantrel::render
