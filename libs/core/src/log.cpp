/*
 * Keeps one process-wide log sink behind a mutex. log_message copies the shared pointer under the
 * lock and calls the sink after releasing it, so a sink replaced meanwhile stays alive until its
 * call ends. The atomic flag lets log_enabled answer without locking.
 */
#include "vantrel/core/log.hpp"

#include <atomic>
#include <memory>
#include <mutex>

namespace vantrel::core {
namespace {

std::mutex& sink_mutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<LogSink>& sink_slot() {
  static std::shared_ptr<LogSink> slot;
  return slot;
}

std::atomic<bool> g_enabled{false};

}  // namespace

LogSink set_log_sink(LogSink sink) {
  std::lock_guard lock(sink_mutex());
  std::shared_ptr<LogSink> previous = sink_slot();
  // An empty function is stored as null, so log_enabled reports false.
  sink_slot() = sink ? std::make_shared<LogSink>(std::move(sink)) : nullptr;
  g_enabled.store(sink_slot() != nullptr, std::memory_order_release);
  return previous ? *previous : LogSink{};
}

bool log_enabled() { return g_enabled.load(std::memory_order_acquire); }

void log_message(LogLevel level, std::string_view target, std::string_view message) {
  std::shared_ptr<LogSink> sink;
  {
    std::lock_guard lock(sink_mutex());
    sink = sink_slot();
  }
  if (sink) (*sink)(level, target, message);
}

}  // namespace vantrel::core
