// The EMF pictures embedded in the shared corpus decks: the empty ones (a
// header and EOF only) give no picture, every other one gives a picture with
// items, including the dual EMF+ files, which draw from their EMF records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/player.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/testsupport/corpus_index.hpp"

namespace vantrel::metafile {
namespace {

namespace fs = std::filesystem;

// EMF+ data is recognised as an EMR_COMMENT record whose first data word, at offset 12, equals
// EMF_PLUS.
constexpr std::uint32_t EMR_COMMENT_TYPE = 70;
constexpr std::uint32_t EMF_PLUS = 0x2B464D45;

// Lists the deck paths, relative to folder, in the order of the corpus index.
std::vector<std::string> corpus_decks(const fs::path& folder) {
  std::vector<std::string> decks;
  for (const testsupport::CorpusEntry& entry : testsupport::read_corpus_index(folder)) decks.push_back(entry.path);
  return decks;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct EmfCensus {
  std::size_t records = 0;  // after the header, EOF included
  bool emf_plus = false;
};

EmfCensus census(std::span<const std::uint8_t> emf) {
  const core::ByteReader r(emf);
  EmfCensus c;
  // Records start where the header's size field says, but never before byte 88.
  std::uint64_t offset = std::max<std::uint64_t>(r.u32le_at(4).value_or(0), 88);
  while (offset + 8 <= emf.size()) {
    const std::uint32_t type = r.u32le_at(offset).value_or(0), size = r.u32le_at(offset + 4).value_or(0);
    // Stops at the first record whose size is under 8, not a multiple of 4 or past the buffer, so
    // a damaged tail is not counted. The subtraction cannot wrap, because the loop condition keeps
    // offset + 8 within the size.
    if (size < 8 || size % 4 != 0 || size > emf.size() - offset) break;
    ++c.records;
    if (type == EMR_COMMENT_TYPE && size >= 16 && r.u32le_at(offset + 12) == EMF_PLUS) c.emf_plus = true;
    offset += size;
  }
  return c;
}

TEST(MetafileCorpus, EmbeddedEmfPlay) {
  const fs::path folder = fs::path(VANTREL_SHARED_DIR) / "corpus";
  if (!fs::exists(folder / "INDEX.tsv")) GTEST_SKIP() << "no corpus at " << folder;
  std::size_t emfs = 0, empty = 0, pictures = 0, dual = 0, dual_drawn = 0, items = 0;
  for (const std::string& deck : corpus_decks(folder)) {
    const auto bytes = file_bytes(folder / deck);
    auto package = pptx::read_package(bytes);
    if (!package.ok()) continue;
    for (const auto& [key, part] : package.value().parts) {
      if (metafile_format(part.bytes) != MetafileFormat::Emf) continue;
      SCOPED_TRACE(deck + " " + part.stored_name);
      ++emfs;
      const EmfCensus c = census(part.bytes);
      const auto picture = play_metafile(part.bytes);
      // Only the EOF record follows the header, so play_metafile must return no picture.
      if (c.records <= 1) {
        ++empty;
        EXPECT_FALSE(picture);
        continue;
      }
      ASSERT_TRUE(picture);
      EXPECT_FALSE(picture->items.empty());
      ++pictures;
      items += picture->items.size();
      if (c.emf_plus) {
        ++dual;
        if (!picture->items.empty()) ++dual_drawn;
      }
    }
  }
  std::cout << "corpus EMF: " << emfs << " embedded, " << empty << " header and EOF only, " << pictures
            << " pictures with " << items << " items, " << dual << " with EMF+ comments (" << dual_drawn
            << " drawn)\n";
  // 54 EMF parts (39 distinct files) in the decks of the corpus.
  EXPECT_EQ(emfs, 54u);
  EXPECT_EQ(empty, 18u);
  EXPECT_EQ(pictures, 36u);
  EXPECT_EQ(dual, 26u);
  // Every file that has EMF+ comments must still draw from its EMF records.
  EXPECT_EQ(dual_drawn, dual);
}

}  // namespace
}  // namespace vantrel::metafile
