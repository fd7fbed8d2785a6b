// Slide jobs and the pool of worker threads that runs them ahead.
#include "slide_jobs.hpp"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>

#include "limits.hpp"
#include "vantrel/render/slide_job.hpp"

namespace ordune {

namespace {

// Thrown through the slide's drawing when its job gives the slide up at a
// font-database change: the pool stopped, or an earlier slide changed the
// database after this slide's first lookup. It is no std::exception, so the
// slide job's fault guard lets it pass and it is not counted as a faulted
// slide.
struct GiveUp {
  bool stopping = false;
};

// Stack size of a worker: the main thread's limit, 8 MiB when unlimited.
std::size_t worker_stack_bytes() {
  rlimit limit{};
  std::size_t bytes = WORKER_STACK_WHEN_UNLIMITED;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    bytes = static_cast<std::size_t>(limit.rlim_cur);
  return std::max<std::size_t>(bytes, PTHREAD_STACK_MIN);
}

// Makes every thread allocate from the one heap glibc keeps for the main
// thread. A worker's own heap gives large freed blocks (a drawn slide's
// pixels, freed by the main thread once encoded) back to the system and
// faults them in again for the next slide; the main heap keeps them under
// the slide renderer's thresholds.
void share_one_heap() {
  static std::once_flag once;
  std::call_once(once, [] { mallopt(M_ARENA_MAX, HEAP_ARENAS_WITH_WORKERS); });
}

}  // namespace

SlideOutcome draw_slide_job(const vantrel::model::Presentation& presentation, std::size_t index,
                            const vantrel::render::RenderOptions& options, const ConversionSteps& steps) {
  SlideOutcome outcome;
  vantrel::fonts::begin_change_record();
  const std::uint64_t faults_before = vantrel::render::thread_faulted_slide_count();
  outcome.slide = steps.render_slide(presentation, index, options);
  outcome.fonts = vantrel::fonts::change_record();
  if (vantrel::render::thread_faulted_slide_count() != faults_before || outcome.slide.width == 0 ||
      outcome.slide.height == 0) {
    outcome.render_failed = true;
    outcome.slide = {};
  }
  return outcome;
}

namespace {

// Cores the process may run on; 1 when that cannot be told.
std::size_t usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
  return static_cast<std::size_t>(std::max(CPU_COUNT(&set), 1));
}

}  // namespace

std::size_t drawing_workers() { return std::min(DRAWING_WORKERS, usable_cores() - 1); }

std::size_t encoding_threads() { return usable_cores(); }

struct SlidePool::Shared {
  const vantrel::model::Presentation& presentation;
  const vantrel::render::RenderOptions& options;
  const ConversionSteps& steps;
  const std::size_t total;
  const std::size_t workers;
  std::fenv_t floating_point{};

  mutable std::mutex lock;
  std::condition_variable changed;
  std::size_t next = 0;      // the next slide to hand out
  std::size_t taken = 0;     // slides the main thread has taken
  std::size_t accepted = 0;  // slides 0..accepted-1 are final
  bool stopping = false;
  std::vector<std::optional<SlideOutcome>> outcomes;
  PoolStats stats;
  std::vector<pthread_t> threads;

  Shared(const vantrel::model::Presentation& p, const vantrel::render::RenderOptions& o, const ConversionSteps& s,
         std::size_t w)
      : presentation(p), options(o), steps(s), total(p.slides.size()), workers(w), outcomes(p.slides.size()) {
    stats.workers = w;
  }

  // Waits until slide `index` may change the font database: every earlier
  // slide accepted. Gives the slide up when the pool stops, or when an
  // earlier slide changed the database after this slide first looked.
  void wait_for_turn(std::size_t index) {
    std::unique_lock guard(lock);
    if (!(accepted >= index || stopping)) {
      const auto start = std::chrono::steady_clock::now();
      changed.wait(guard, [&] { return accepted >= index || stopping; });
      ++stats.turn_waits;
      stats.turn_wait_micros += static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    }
    if (stopping) throw GiveUp{true};
    guard.unlock();
    if (stale(vantrel::fonts::change_record())) throw GiveUp{false};
  }

  static bool stale(const vantrel::fonts::ChangeRecord& record) {
    if (!record.first_lookup) return false;
    return vantrel::fonts::font_db_change_count() - *record.first_lookup > record.own_changes;
  }

  // One slide's job on a worker, with whatever escapes it kept. A slide
  // given up because the database changed under it is drawn again at once:
  // it holds its turn by then, so every earlier slide is final and no later
  // one can change the database before it is done.
  SlideOutcome run_on_worker(std::size_t index) {
    const vantrel::fonts::ChangeTurn turn{[this, index] { wait_for_turn(index); }};
    vantrel::fonts::set_thread_change_turn(&turn);
    SlideOutcome outcome;
    for (bool done = false; !done;) {
      done = true;
      try {
        outcome = draw_slide_job(presentation, index, options, steps);
      } catch (const GiveUp& give_up) {
        vantrel::render::reset_slide_render_state();
        outcome = SlideOutcome{};
        if (give_up.stopping) {
          outcome.gave_up = true;
        } else {
          done = false;
          std::lock_guard guard(lock);
          ++stats.redrawn;
        }
      } catch (...) {
        outcome = SlideOutcome{};
        outcome.escaped = std::current_exception();
      }
    }
    vantrel::fonts::set_thread_change_turn(nullptr);
    return outcome;
  }

  // Whether the next slide may be handed out: within the window of one
  // slide per worker past the one the main thread writes, and not before the
  // first slide is final, because the first slide loads most of the faces a
  // deck uses and slides drawn beside it would be given up and drawn again.
  bool may_hand_out() const { return next < total && next <= taken + workers && (next == 0 || accepted > 0); }

  void work() {
    fesetenv(&floating_point);
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return stopping || may_hand_out(); });
        if (stopping) return;
        index = next++;
      }
      SlideOutcome outcome = run_on_worker(index);
      std::lock_guard guard(lock);
      if (!stopping) outcomes[index] = std::move(outcome);
      changed.notify_all();
    }
  }

  static void* thread_main(void* self) {
    static_cast<Shared*>(self)->work();
    return nullptr;
  }
};

SlidePool::SlidePool(const vantrel::model::Presentation& presentation, const vantrel::render::RenderOptions& options,
                     const ConversionSteps& steps, std::size_t workers)
    : shared_(std::make_unique<Shared>(presentation, options, steps, workers)) {
  fegetenv(&shared_->floating_point);
  share_one_heap();
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, worker_stack_bytes());
  for (std::size_t i = 0; i < workers; ++i) {
    pthread_t thread{};
    // A worker that cannot be started leaves its slides to the others.
    if (pthread_create(&thread, &attributes, &Shared::thread_main, shared_.get()) == 0)
      shared_->threads.push_back(thread);
  }
  pthread_attr_destroy(&attributes);
  if (shared_->threads.empty()) throw std::bad_alloc();
}

SlidePool::~SlidePool() {
  stop();
  for (pthread_t thread : shared_->threads) pthread_join(thread, nullptr);
}

SlideOutcome SlidePool::take(std::size_t index) {
  std::unique_lock guard(shared_->lock);
  shared_->taken = index;
  shared_->changed.notify_all();
  shared_->changed.wait(guard, [&] { return shared_->outcomes[index].has_value(); });
  SlideOutcome outcome = std::move(*shared_->outcomes[index]);
  shared_->outcomes[index].reset();
  return outcome;
}

void SlidePool::accept(std::size_t index) {
  std::lock_guard guard(shared_->lock);
  shared_->accepted = index + 1;
  shared_->changed.notify_all();
}

void SlidePool::stop() {
  std::lock_guard guard(shared_->lock);
  shared_->stopping = true;
  shared_->changed.notify_all();
}

bool SlidePool::needs_redraw(const SlideOutcome& outcome) const {
  return outcome.gave_up || Shared::stale(outcome.fonts);
}

void SlidePool::count_redraw() {
  std::lock_guard guard(shared_->lock);
  ++shared_->stats.redrawn;
}

PoolStats SlidePool::stats() const {
  std::lock_guard guard(shared_->lock);
  return shared_->stats;
}

}  // namespace ordune
