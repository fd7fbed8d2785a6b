/*
 * Captures log output for tests: while a LogCapture lives, every target and message goes into its
 * lists, and destruction restores the previously set sink.
 */
#include "vantrel/testsupport/log_capture.hpp"

#include <algorithm>

namespace vantrel::testsupport {

LogCapture::LogCapture() {
  previous_ = core::set_log_sink([this](core::LogLevel, std::string_view target, std::string_view message) {
    targets_.emplace_back(target);
    messages_.emplace_back(message);
  });
}

LogCapture::~LogCapture() { core::set_log_sink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const {
  return std::find(messages_.begin(), messages_.end(), text) != messages_.end();
}

void LogCapture::clear() {
  messages_.clear();
  targets_.clear();
}

}  // namespace vantrel::testsupport
