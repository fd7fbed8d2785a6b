// LogCapture: while alive, collects every logged message (installs a sink on
// construction, restores the previous sink on destruction).
//
//   LogCapture log;
//   read_package(bytes);
//   EXPECT_TRUE(log.contains("pptx: skipping oversized part a.bin (536870913 bytes)"));
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/core/log.hpp"

namespace vantrel::testsupport {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Messages in the order logged (the text only; targets in targets()).
  const std::vector<std::string>& messages() const { return messages_; }
  const std::vector<std::string>& targets() const { return targets_; }
  // Whether some message equals the text exactly.
  bool contains(std::string_view text) const;
  void clear();

 private:
  std::vector<std::string> messages_;
  std::vector<std::string> targets_;
  core::LogSink previous_;
};

}  // namespace vantrel::testsupport
