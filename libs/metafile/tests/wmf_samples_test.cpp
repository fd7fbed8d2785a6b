// The sample WMFs written by Inkscape from the SVG drawings beside them (see
// samples/make_samples.sh) play into pictures whose items match the drawings,
// as the sample EMFs do: text as glyph outlines (polygons and poly-polygons),
// the image as one META_STRETCHDIB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vantrel/metafile/player.hpp"

namespace vantrel::metafile {
namespace {

std::optional<MetafilePicture> play_sample(const std::string& name) {
  const auto path = std::filesystem::path(VANTREL_SOURCE_DIR) / "libs/metafile/tests/samples" / name;
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(metafile_format(bytes), MetafileFormat::Wmf) << name;
  return play_metafile(bytes);
}

TEST(InkscapeWmfSamples, PlayToTheirDrawings) {
  struct Expect {
    const char* file;
    float width, height;  // points: the SVG's pixels at 96 per inch
    std::size_t paths, bitmaps;
  };
  const Expect expects[] = {
      // The background, two axes, three bars and the line; 14 glyphs of "North", "South", "East".
      {"chart.wmf", 300, 225, 7 + 14, 0},
      // The glyphs of the five lines of text, spaces aside: 16 + 17 + 12 + 11 + 11.
      {"text.wmf", 300, 225, 67, 0},
      {"image.wmf", 150, 150, 0, 1},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.file);
    const auto picture = play_sample(e.file);
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->width, e.width, 2);
    EXPECT_NEAR(picture->height, e.height, 2);
    std::size_t paths = 0, bitmaps = 0, others = 0;
    for (const PictureItem& item : picture->items) {
      if (std::holds_alternative<PathItem>(item)) ++paths;
      else if (std::holds_alternative<BitmapItem>(item)) ++bitmaps;
      else ++others;
    }
    EXPECT_EQ(paths, e.paths);
    EXPECT_EQ(bitmaps, e.bitmaps);
    EXPECT_EQ(others, 0u);
  }
}

}  // namespace
}  // namespace vantrel::metafile
