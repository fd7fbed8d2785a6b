// Slides drawn as jobs: on the calling thread one at a time, or ahead of the
// main thread on a pool of worker threads while the main thread encodes and
// writes the slides already drawn.
//
// The pool only changes where the drawing runs, never what the run shows:
// the main thread takes the slides' outcomes in slide order and does all the
// encoding, writing and reporting itself. Workers draw at most as far ahead
// as there are workers, so at most one finished, unwritten slide waits per
// worker.
// What escapes a worker's job (running out of memory, a fault of the slide
// job's own fault path) is kept with the slide and acted on only when the
// main thread reaches it. Font-database changes are made in slide order: a
// slide that needs one waits until every earlier slide is accepted. A slide
// that looked at the database before an earlier slide changed it is drawn
// again: by its worker when it reaches a change of its own, else by the
// main thread when it takes the slide.
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "conversion_steps.hpp"
#include "vantrel/fonts/font_db.hpp"

namespace ordune {

// What a slide's job gave: a render failure (check 13), the drawn slide, or
// what escaped the job.
struct SlideOutcome {
  bool render_failed = false;
  vantrel::render::RenderedSlide slide;
  std::exception_ptr escaped;
  // The job gave its slide up at a font-database change because the pool
  // was stopped.
  bool gave_up = false;
  vantrel::fonts::ChangeRecord fonts;
};

// Draws slide `index` on the calling thread. A slide counts as
// faulted when the calling thread's count of faulted slides rose during its
// render, so faults of slides drawn meanwhile on other threads do not count.
SlideOutcome draw_slide_job(const vantrel::model::Presentation& presentation, std::size_t index,
                           const vantrel::render::RenderOptions& options, const ConversionSteps& steps);

class SlidePool {
 public:
  // Starts `workers` threads (at least 1) over slides 0..total-1.
  SlidePool(const vantrel::model::Presentation& presentation, const vantrel::render::RenderOptions& options,
            const ConversionSteps& steps, std::size_t workers);
  // Stops handing out slides and joins the workers.
  ~SlidePool();
  SlidePool(const SlidePool&) = delete;
  SlidePool& operator=(const SlidePool&) = delete;

  // Waits for slide `index`'s outcome; slides are taken in order, each once.
  SlideOutcome take(std::size_t index);
  // Marks slide `index` (the last taken) final: later slides may now change
  // the font database.
  void accept(std::size_t index);
  // Hands out no further slide; workers waiting for a font-database change
  // give their slides up.
  void stop();
  // True when the outcome's slide must be drawn again: its job gave up, or
  // earlier slides changed the font database after its first lookup.
  bool needs_redraw(const SlideOutcome& outcome) const;
  void count_redraw();
  PoolStats stats() const;

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

// Worker threads that draw ahead of the main thread: DRAWING_WORKERS, at
// most one fewer than the cores the process may use, none on one core.
// Drawing is most of a slide's time once the main thread compresses on
// every core; each worker adds a whole drawing state (canvas, layers,
// per-thread caches), so a few workers keep memory near that of one thread.
std::size_t drawing_workers();

// Threads that compress one slide's PNG at once: one per core the process
// may use.
std::size_t encoding_threads();

}  // namespace ordune
