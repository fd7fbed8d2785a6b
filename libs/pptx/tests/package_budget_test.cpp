// Zip bombs against the package budgets: small archives that inflate far
// past them must end quickly with memory bounded by what the budgets keep.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "vantrel/pptx/package.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/zip_writer.hpp"

namespace vantrel::pptx {
namespace {

using testsupport::LogCapture;
using testsupport::ZipWriter;

constexpr std::uint64_t kMiB = 1 << 20;

// Under the address sanitizer freed blocks wait in a quarantine and every
// allocation has shadow memory, so the process peaks higher for the same work.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kSanitizerAllowance = 512 * kMiB;
#else
constexpr std::uint64_t kSanitizerAllowance = 0;
#endif

// Resets the process's peak resident size so that a test can measure its own.
bool reset_peak_rss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

std::optional<std::uint64_t> peak_rss_bytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      std::uint64_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(1 << 12, '\n');
  }
  return std::nullopt;
}

TEST(PackageBudgetTest, DecompressionBudgetEndsABomb) {
  // Ten entries that each declare 1 KiB and inflate to 600 MiB of zeros.
  const testsupport::DeflatedData zeros = testsupport::deflate_zeros(600 * kMiB);
  ZipWriter zip;
  for (int i = 0; i < 10; ++i) zip.add_deflated("bomb" + std::to_string(i) + ".bin", zeros, {.declared_size = 1024});
  zip.add("small.xml", "<a/>");
  const std::vector<std::uint8_t> archive = zip.finish();
  EXPECT_LT(archive.size(), 8 * kMiB);

  const bool measured = reset_peak_rss();
  LogCapture log;
  const auto result = read_package(archive);
  ASSERT_TRUE(result.ok());
  // Each entry reads its limit + 1 bytes and is skipped; after eight of them
  // 4 GiB + 8 bytes are spent and the rest is not opened.
  EXPECT_TRUE(result.value().parts.empty());
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(log.messages().at(i), "pptx: part bomb" + std::to_string(i) + ".bin exceeds size limits; skipped");
  EXPECT_EQ(log.messages().at(8), "pptx: decompression budget spent; skipping the remaining 3 entries");
  EXPECT_EQ(log.messages().size(), 9u);
  if (measured) {
    const auto peak = peak_rss_bytes();
    ASSERT_TRUE(peak);
    std::printf("peak resident memory reading the bomb: %llu MiB\n", static_cast<unsigned long long>(*peak / kMiB));
    EXPECT_LT(*peak, 1024 * kMiB + kSanitizerAllowance) << "one read buffer of at most 512 MiB + 1 byte";
  }
}

TEST(PackageBudgetTest, RetainedBudgetKeepsTwoGiB) {
  // Four parts of exactly 512 MiB fill the retained budget; after them a part
  // of one byte is over its limit of 0, and an empty part is still kept.
  const testsupport::DeflatedData zeros = testsupport::deflate_zeros(512 * kMiB);
  ZipWriter zip;
  for (int i = 0; i < 4; ++i) zip.add_deflated("kept" + std::to_string(i) + ".bin", zeros);
  zip.add("one-byte.bin", "x");
  zip.add("empty.bin", "");
  zip.add("another.bin", "yz");

  const bool measured = reset_peak_rss();
  LogCapture log;
  const auto result = read_package(zip.finish());
  ASSERT_TRUE(result.ok());
  const Package& package = result.value();
  EXPECT_EQ(package.parts.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(part_bytes(package, "kept" + std::to_string(i) + ".bin")->size(), 512 * kMiB);
  EXPECT_EQ(part_bytes(package, "empty.bin")->size(), 0u);
  const std::vector<std::string> expected = {"pptx: part one-byte.bin exceeds size limits; skipped",
                                             "pptx: part another.bin exceeds size limits; skipped"};
  EXPECT_EQ(log.messages(), expected);
  if (measured) {
    const auto peak = peak_rss_bytes();
    ASSERT_TRUE(peak);
    std::printf("peak resident memory keeping 2 GiB: %llu MiB\n", static_cast<unsigned long long>(*peak / kMiB));
    EXPECT_LT(*peak, 2048 * kMiB + 768 * kMiB + kSanitizerAllowance) << "2 GiB of parts plus one read buffer";
  }
}

}  // namespace
}  // namespace vantrel::pptx
