// The shared corpus of public decks, as its INDEX.tsv lists them: a path
// below the corpus folder, the slide count and the comma-separated feature
// tags of each deck. Tests that run over the corpus skip themselves when
// the folder is absent.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testsupport {

struct CorpusEntry {
  std::string path;  // relative to the corpus folder
  std::uint64_t slides = 0;
  std::string features;

  // Whether the deck carries the tag among its features.
  bool has_feature(std::string_view tag) const;
};

// The decks of the index in the corpus folder, in index order; empty when
// the folder holds no index.
std::vector<CorpusEntry> read_corpus_index(const std::filesystem::path& folder);

}  // namespace vantrel::testsupport
