// The WMF pictures embedded in the shared corpus decks: 42 parts, 14 behind a
// placeable header and 28 with a standard header only; every one gives a
// picture, and all but one draw something: a thumbnail whose only drawing is
// an 8-bit DIB stored without its colour table (its colours live in a
// palette record), which the player skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/player.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/testsupport/corpus_index.hpp"

namespace vantrel::metafile {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t PLACEABLE_KEY = 0x9AC6CDD7;

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MetafileCorpus, EmbeddedWmfPlay) {
  const fs::path folder = fs::path(VANTREL_SHARED_DIR) / "corpus";
  if (!fs::exists(folder / "INDEX.tsv")) GTEST_SKIP() << "no corpus at " << folder;
  std::size_t wmfs = 0, placeable = 0, pictures = 0, drawn = 0, items = 0;
  for (const testsupport::CorpusEntry& entry : testsupport::read_corpus_index(folder)) {
    const auto bytes = file_bytes(folder / entry.path);
    auto package = pptx::read_package(bytes);
    if (!package.ok()) continue;
    for (const auto& [key, part] : package.value().parts) {
      if (metafile_format(part.bytes) != MetafileFormat::Wmf) continue;
      SCOPED_TRACE(entry.path + " " + part.stored_name);
      ++wmfs;
      if (core::ByteReader(part.bytes).u32le_at(0) == PLACEABLE_KEY) ++placeable;
      const auto picture = play_metafile(part.bytes);
      ASSERT_TRUE(picture);
      EXPECT_GT(picture->width, 0);
      EXPECT_GT(picture->height, 0);
      ++pictures;
      if (!picture->items.empty()) ++drawn;
      items += picture->items.size();
    }
  }
  std::cout << "corpus WMF: " << wmfs << " embedded, " << placeable << " placeable, " << pictures
            << " pictures (" << drawn << " with items, " << items << " items)\n";
  EXPECT_EQ(wmfs, 42u);
  EXPECT_EQ(placeable, 14u);
  EXPECT_EQ(pictures, 42u);
  EXPECT_EQ(drawn, 41u);
}

}  // namespace
}  // namespace vantrel::metafile
