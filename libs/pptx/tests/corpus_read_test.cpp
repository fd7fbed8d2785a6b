/*
 * Reads every deck listed in the shared corpus index with read_presentation and fails on any
 * exception. Decks marked valid must also load and yield at least one slide master. The test is
 * skipped when no index file exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "vantrel/core/fault.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/testsupport/corpus_index.hpp"

namespace vantrel::pptx {
namespace {

namespace fs = std::filesystem;

struct CorpusDeck {
  std::string path;  // relative to the corpus folder
  bool valid = false;  // a readable package with at least one slide, not encrypted
};

std::vector<CorpusDeck> corpus_decks(const fs::path& folder) {
  std::vector<CorpusDeck> decks;
  for (const testsupport::CorpusEntry& entry : testsupport::read_corpus_index(folder)) {
    // Encrypted, broken-zip and slideless decks are still read, but they only have to avoid
    // throwing.
    const bool excluded = entry.has_feature("cfb-encrypted") || entry.has_feature("broken-zip");
    decks.push_back({entry.path, !excluded && entry.slides >= 1});
  }
  return decks;
}

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // If the file cannot be opened this yields an empty vector, which is then read like any other
  // input.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CorpusRead, EveryDeckLoads) {
  const fs::path folder = fs::path(VANTREL_SHARED_DIR) / "corpus";
  if (!fs::exists(folder / "INDEX.tsv")) GTEST_SKIP() << "no corpus at " << folder;
  const auto decks = corpus_decks(folder);
  ASSERT_FALSE(decks.empty());
  for (const CorpusDeck& deck : decks) {
    SCOPED_TRACE(deck.path);
    const auto bytes = file_bytes(folder / deck.path);
    try {
      const auto result = read_presentation(bytes);
      if (deck.valid) {
        // gtest evaluates the streamed message only when the expectation fails, so error() is
        // reached only for a failed result.
        EXPECT_TRUE(result.ok()) << result.error().display();
        if (result.ok()) {
          EXPECT_FALSE(result.value().presentation.masters.empty());
        }
      }
    } catch (const core::InternalFault& fault) {
      ADD_FAILURE() << "internal fault: " << fault.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception: " << e.what();
    }
  }
}

}  // namespace
}  // namespace vantrel::pptx
