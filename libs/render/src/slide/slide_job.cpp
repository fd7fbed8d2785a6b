// The guarded slide job and the per-thread slide renderer state.
#include <algorithm>
#include <cmath>
#include <malloc.h>

#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "slide/slide_guard.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/core/log.hpp"

namespace vantrel::render {

std::atomic<std::uint64_t> PANICKED_SLIDE_COUNT{0};

namespace {

constexpr std::string_view LOG_TARGET = "vantrel_render::slide";

thread_local std::unique_ptr<SlideRenderState> thread_state;
thread_local bool thread_state_borrowed = false;
thread_local std::uint64_t thread_faulted_slides = 0;

// The largest mmap threshold glibc accepts on 64-bit systems (above a
// square 1920-pixel canvas of 14.7 MB), and how much freed memory the heap keeps.
constexpr std::size_t SLIDE_MMAP_THRESHOLD_BYTES = std::size_t{32} << 20;
constexpr std::size_t SLIDE_TRIM_THRESHOLD_BYTES = std::size_t{512} << 20;

// Blocks up to the largest mmap threshold glibc accepts come from the heap,
// and freed memory is not trimmed below this much, so a slide's large
// buffers reuse the pages of the previous slide's.
void keep_slide_memory() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(SLIDE_MMAP_THRESHOLD_BYTES));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(SLIDE_TRIM_THRESHOLD_BYTES));
  });
}

// Lends the thread's state to one slide; a second borrow while it is lent is
// an internal fault. The borrow ends when the guard leaves scope, also when
// drawing faults.
class StateBorrow {
 public:
  StateBorrow() : state_(init_slide_render_state()) {
    if (thread_state_borrowed) core::internal_fault("slide render state is already borrowed");
    thread_state_borrowed = true;
  }
  ~StateBorrow() { thread_state_borrowed = false; }
  StateBorrow(const StateBorrow&) = delete;
  StateBorrow& operator=(const StateBorrow&) = delete;
  SlideRenderState& state() { return state_; }

 private:
  SlideRenderState& state_;
};

// The slide rectangle united with the content bounds (device pixels) taken
// back to slide points; the slide rectangle alone when the bounds are missing
// or do not map to finite points.
void set_content_extent(RenderedSlide& result, const std::optional<core::Rect>& bounds,
                        const RenderOptions& options, double slide_width, double slide_height) {
  result.content_min = {0, 0};
  result.content_max = {slide_width, slide_height};
  const double s = options.scale;
  if (!bounds || !std::isfinite(s) || !(s > 0)) return;
  const double x0 = (bounds->x0 - options.origin.x) / s;
  const double y0 = (bounds->y0 - options.origin.y) / s;
  const double x1 = (bounds->x1 - options.origin.x) / s;
  const double y1 = (bounds->y1 - options.origin.y) / s;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  result.content_min = {std::fmin(x0, 0.0), std::fmin(y0, 0.0)};
  result.content_max = {std::fmax(x1, slide_width), std::fmax(y1, slide_height)};
}

RenderedSlide blank_white_slide(const model::Presentation& presentation, const RenderOptions& options) {
  const PixelSize size = slide_canvas_size(presentation.slide_width, presentation.slide_height, options);
  RenderedSlide result;
  result.width = size.width;
  result.height = size.height;
  result.pixels.assign(std::size_t{size.width} * size.height * 4, 0xFF);
  result.content_min = {0, 0};
  result.content_max = {presentation.slide_width, presentation.slide_height};
  return result;
}

}  // namespace

void count_faulted_slide() {
  PANICKED_SLIDE_COUNT.fetch_add(1);
  ++thread_faulted_slides;
}

std::uint64_t thread_faulted_slide_count() { return thread_faulted_slides; }

SlideRenderState& init_slide_render_state() {
  keep_slide_memory();
  if (!thread_state) thread_state = std::make_unique<SlideRenderState>();
  return *thread_state;
}

void reset_slide_render_state() {
  // A state still lent to a slide further up the stack must outlive that
  // slide; replacing it is a fault that no slide guard contains.
  if (thread_state_borrowed) core::internal_fault("slide render state is already borrowed");
  thread_state = std::make_unique<SlideRenderState>();
}

RenderedSlide render_slide_with_guard(const model::Presentation& presentation, std::size_t index,
                                      const RenderOptions& options, const SlideDrawStep& step) {
  const double slide_width = presentation.slide_width;
  const double slide_height = presentation.slide_height;
  if (index >= presentation.slides.size() || !presentation.slides[index]) {
    RenderedSlide empty;
    empty.content_max = {slide_width, slide_height};
    return empty;
  }
  const model::Slide& slide = *presentation.slides[index];
  try {
    RenderedSlide result;
    std::optional<core::Rect> bounds;
    {
      StateBorrow borrow;
      borrow.state().content_bounds.reset();
      SlidePixels pixels = step(borrow.state(), presentation, slide, index, options);
      bounds = std::exchange(borrow.state().content_bounds, std::nullopt);
      result.pixels = std::move(pixels.pixels);
      result.width = pixels.width;
      result.height = pixels.height;
    }
    set_content_extent(result, bounds, options, slide_width, slide_height);
    return result;
  } catch (const std::bad_alloc&) {
    // Running out of memory ends the whole conversion, not one slide.
    throw;
  } catch (const std::exception&) {
    core::log(core::LogLevel::Error, LOG_TARGET, "rendering slide {} panicked; showing a blank slide", index);
    count_faulted_slide();
    reset_slide_render_state();
    return blank_white_slide(presentation, options);
  }
}

RenderedSlide render_slide_guarded(const model::Presentation& presentation, std::size_t index,
                                   const RenderOptions& options) {
  return render_slide_with_guard(presentation, index, options, render_slide_to_pixmap);
}

}  // namespace vantrel::render
