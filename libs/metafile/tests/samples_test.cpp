// The sample EMFs written by Inkscape from the SVG drawings beside them (see
// samples/make_samples.sh) play into pictures whose items match the drawings.
// Inkscape writes text as glyph outlines, each glyph a filled path bracket,
// and the clip path of the image as EMR_SELECTCLIPPATH, which is not played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vantrel/metafile/player.hpp"

namespace vantrel::metafile {
namespace {

struct KindCount {
  std::size_t paths = 0, patterns = 0, bitmaps = 0, texts = 0;
};

KindCount count_kinds(const MetafilePicture& picture) {
  KindCount k;
  for (const PictureItem& item : picture.items) {
    switch (item.index()) {
      case 0: ++k.paths; break;
      case 1: ++k.bitmaps; break;
      case 2: ++k.patterns; break;
      default: ++k.texts; break;
    }
  }
  return k;
}

std::optional<MetafilePicture> play_sample(const std::string& name) {
  const auto path = std::filesystem::path(VANTREL_SOURCE_DIR) / "libs/metafile/tests/samples" / name;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return play_metafile(bytes);
}

TEST(InkscapeSamples, PlayToTheirDrawings) {
  struct Expect {
    const char* file;
    float width, height;  // points: the SVG's pixels at 96 per inch
    std::size_t paths, bitmaps;
  };
  const Expect expects[] = {
      // The background, two axes, three bars and the line; 14 glyphs of "North", "South", "East".
      {"chart.emf", 300, 225, 7 + 14, 0},
      // The glyphs of the five lines of text, spaces aside: 16 + 17 + 12 + 11 + 11.
      {"text.emf", 300, 225, 67, 0},
      {"image.emf", 150, 150, 0, 1},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.file);
    const auto picture = play_sample(e.file);
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->width, e.width, 2);
    EXPECT_NEAR(picture->height, e.height, 2);
    const KindCount k = count_kinds(*picture);
    EXPECT_EQ(k.paths, e.paths);
    EXPECT_EQ(k.bitmaps, e.bitmaps);
    EXPECT_EQ(k.patterns, 0u);
    EXPECT_EQ(k.texts, 0u);
  }
}

}  // namespace
}  // namespace vantrel::metafile
