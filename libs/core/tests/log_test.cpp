/*
 * Tests the process-wide log sink, fault throwing and Result. Each logging call is checked against
 * whatever sink is installed at the time, so the tests install and remove sinks with set_log_sink
 * and look at the value it returns. The fault test relies on internal_fault throwing
 * InternalFault, and the Result test covers value and error access, including when both types are
 * strings.
 */
#include "vantrel/core/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/core/fault.hpp"
#include "vantrel/core/result.hpp"

namespace vantrel::core {
namespace {

// One captured sink call, copied into owned strings so it can be checked after logging has
// finished.
struct Logged {
  LogLevel level;
  std::string target;
  std::string message;
};

// A value whose conversion to text is counted, to see when formatting happens.
struct Counted {
  int* conversions;
  operator std::string_view() const {  // NOLINT: implicit, as format needs it
    ++*conversions;
    return "counted";
  }
};

// With an empty sink, warn must skip formatting entirely; the conversion counter shows that the
// argument was never turned into text.
TEST(Log, NothingIsFormattedWithoutASink) {
  set_log_sink({});
  EXPECT_FALSE(log_enabled());
  int conversions = 0;
  warn("vantrel_pptx::opc", "pptx: {}", Counted{&conversions});
  EXPECT_EQ(conversions, 0);
}

TEST(Log, ASinkSeesLevelTargetAndMessage) {
  std::vector<Logged> seen;
  // set_log_sink returns the sink it replaced, and the test expects none to have been installed
  // before.
  const LogSink before = set_log_sink([&](LogLevel level, std::string_view target, std::string_view message) {
    seen.push_back({level, std::string(target), std::string(message)});
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(log_enabled());
  warn("vantrel_pptx::opc", "pptx: part {} is {} bytes", "/ppt/a.xml", 12);
  debug("vantrel_pptx::read", "pptx: {}", "detail");
  log(LogLevel::Error, "t", "plain");
  // Removing the sink hands back the lambda installed above. The warn after it must not reach
  // seen, so exactly three records remain.
  const LogSink mine = set_log_sink({});
  EXPECT_TRUE(mine);
  warn("t", "after removal");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].level, LogLevel::Warn);
  EXPECT_EQ(seen[0].target, "vantrel_pptx::opc");
  EXPECT_EQ(seen[0].message, "pptx: part /ppt/a.xml is 12 bytes");
  EXPECT_EQ(seen[1].level, LogLevel::Debug);
  EXPECT_EQ(seen[2].level, LogLevel::Error);
  EXPECT_FALSE(log_enabled());
}

TEST(Fault, InternalFaultCarriesItsMessage) {
  try {
    internal_fault("bad state");
    FAIL() << "no throw";
  } catch (const InternalFault& fault) {
    EXPECT_STREQ(fault.what(), "bad state");
  }
}

TEST(Result, HoldsAValueOrAnError) {
  const Result<int, std::string> good = 5;
  ASSERT_TRUE(good.ok());
  EXPECT_TRUE(static_cast<bool>(good));
  EXPECT_EQ(good.value(), 5);

  const Result<int, std::string> bad = make_err(std::string("broken"));
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(), "broken");

  // a value type that is itself text stays unambiguous
  Result<std::string, std::string> text = std::string("v");
  // value() is taken from an rvalue here, so moving the string out must still give "v".
  EXPECT_EQ(std::move(text).value(), "v");
  const Result<std::string, std::string> text_err = make_err(std::string("e"));
  EXPECT_EQ(text_err.error(), "e");
}

}  // namespace
}  // namespace vantrel::core
