/*
 * Runs a numbered batch of jobs on the calling thread and a process-wide pool of helper threads. A
 * caller takes batch_lock_ without waiting, so only one caller at a time publishes a Batch, and
 * the others run their jobs inline. Under lock_, the caller publishes the batch, wakes the helpers
 * and then takes jobs itself through work(), which claims an index by incrementing `next` and
 * drops the lock while the job runs. The caller then waits on done_ until no job is left to start
 * or running, and rethrows from the collected errors.
 */
#include "encoder_jobs.hpp"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "vantrel/render/limits.hpp"

namespace vantrel::render::raster {
namespace {

// One caller's jobs.
struct Batch {
  // Null while no batch is published; helpers sleep until it is set.
  const std::function<void(std::size_t)>* job = nullptr;
  std::size_t count = 0;
  std::size_t next = 0;     // the next job to start
  std::size_t running = 0;  // jobs started and not yet ended
  // One slot per job index, so the first error in index order is the one rethrown.
  std::vector<std::exception_ptr> errors;
};

class HelperPool {
 public:
  ~HelperPool() {
    {
      std::lock_guard guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
  }

  void run(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& job) {
    std::unique_lock busy(batch_lock_, std::try_to_lock);
    if (!busy.owns_lock() || threads <= 1 || count <= 1) {
      run_here(count, job);
      return;
    }
    std::unique_lock guard(lock_);
    // The caller is one of the workers, so at most count - 1 helpers can find a job; e.g. 8 jobs
    // and 4 threads want 3 helpers. Helpers already started stay, since the vector only grows.
    start_helpers(std::min({threads - 1, count - 1, MAX_ENCODER_HELPER_THREADS}));
    batch_ = Batch{&job, count, 0, 0, std::vector<std::exception_ptr>(count)};
    wake_.notify_all();
    work(guard);
    // Waiting for `running` as well keeps `job` and the error slots alive until the last helper
    // has stored its result.
    done_.wait(guard, [&] { return batch_.next == batch_.count && batch_.running == 0; });
    const std::vector<std::exception_ptr> errors = std::move(batch_.errors);
    // Reset before unlocking, so woken helpers see a null job and go back to sleep.
    batch_ = Batch{};
    guard.unlock();
    for (const std::exception_ptr& error : errors)
      if (error) std::rethrow_exception(error);
  }

 private:
  static void run_here(std::size_t count, const std::function<void(std::size_t)>& job) {
    for (std::size_t i = 0; i < count; ++i) job(i);
  }

  // Helpers that cannot be started leave their jobs to the others.
  void start_helpers(std::size_t wanted) {
    while (helpers_.size() < wanted) {
      try {
        helpers_.emplace_back([this] { help(); });
      } catch (const std::system_error&) {
        return;
      }
    }
  }

  // Takes jobs of the batch until none is left to start; `guard` holds lock_.
  void work(std::unique_lock<std::mutex>& guard) {
    while (batch_.job != nullptr && batch_.next < batch_.count) {
      const std::size_t index = batch_.next++;
      ++batch_.running;
      const std::function<void(std::size_t)>& job = *batch_.job;
      // Unlocked while the job runs, so other threads can claim further indices at the same time.
      guard.unlock();
      std::exception_ptr error;
      try {
        job(index);
      } catch (...) {
        error = std::current_exception();
      }
      guard.lock();
      batch_.errors[index] = error;
      // Whichever thread ends the last job wakes the caller.
      if (--batch_.running == 0 && batch_.next == batch_.count) done_.notify_all();
    }
  }

  void help() {
    std::unique_lock guard(lock_);
    for (;;) {
      // The predicate makes spurious wakeups, and batches already fully claimed, fall back to
      // waiting.
      wake_.wait(guard, [&] { return stopping_ || (batch_.job != nullptr && batch_.next < batch_.count); });
      if (stopping_) return;
      work(guard);
    }
  }

  std::mutex batch_lock_;  // held by the caller whose jobs run
  std::mutex lock_;        // guards everything below
  std::condition_variable wake_;
  std::condition_variable done_;
  Batch batch_;
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace

void run_encoder_jobs(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& job) {
  // Built on the first call and destroyed at exit, when its destructor stops and joins the
  // helpers.
  static HelperPool pool;
  pool.run(count, threads, job);
}

}  // namespace vantrel::render::raster
