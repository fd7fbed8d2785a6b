// The logging facade. A message has a level, a target naming the module that
// wrote it (such as "vantrel_pptx::opc") and a text. No sink is installed by
// default, so nothing shows and nothing is formatted; tests may install a
// capturing sink to see the warnings.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "vantrel/core/format.hpp"

namespace vantrel::core {

enum class LogLevel { Error, Warn, Info, Debug, Trace };

using LogSink = std::function<void(LogLevel, std::string_view target, std::string_view message)>;

// Installs the process-wide sink (an empty function removes it) and returns the previous one.
LogSink set_log_sink(LogSink sink);

// True when a sink is installed, so callers can skip building a message.
bool log_enabled();

// Hands one message to the sink, if any.
void log_message(LogLevel level, std::string_view target, std::string_view message);

// Formats and logs at the given level; formatting happens only when a sink is installed.
template <class... Args>
void log(LogLevel level, std::string_view target, std::string_view pattern, const Args&... args) {
  if (log_enabled()) log_message(level, target, format(pattern, args...));
}

template <class... Args>
void warn(std::string_view target, std::string_view pattern, const Args&... args) {
  log(LogLevel::Warn, target, pattern, args...);
}

template <class... Args>
void debug(std::string_view target, std::string_view pattern, const Args&... args) {
  log(LogLevel::Debug, target, pattern, args...);
}

}  // namespace vantrel::core
