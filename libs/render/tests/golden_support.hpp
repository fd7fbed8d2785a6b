// Whole-slide goldens: a rendering compared with a PNG that this renderer
// made and that was checked by eye, within a tolerance. A missing or
// differing golden leaves the rendering beside it as <name>.actual.png for
// inspection; a golden is stored by renaming that file once it looks right.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "images/image_decoders.hpp"
#include "vantrel/render/png.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render::golden {

// Largest channel difference counted as equal, and the share of pixels that
// may differ by more.
inline constexpr int CHANNEL_TOLERANCE = 8;
inline constexpr double DIFFERING_SHARE = 0.002;

inline std::filesystem::path golden_path(const std::string& name) {
  return std::filesystem::path(VANTREL_SOURCE_DIR) / "libs/render/tests/goldens" / (name + ".png");
}

inline std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void expect_matches_golden(const std::string& name, const SlidePixels& pixels) {
  RenderedSlide slide;
  slide.pixels = pixels.pixels;
  slide.width = pixels.width;
  slide.height = pixels.height;
  const std::vector<std::uint8_t> png = encode_slide_png(slide);
  const auto actual = decode_png(png);
  ASSERT_TRUE(actual);
  const auto golden = decode_png(read_file(golden_path(name)));
  std::size_t differing = 0;
  if (golden && golden->width == actual->width && golden->height == actual->height) {
    for (std::size_t i = 0; i < actual->pixels.size(); i += 4)
      for (std::size_t c = 0; c < 4; ++c)
        if (std::abs(int{actual->pixels[i + c]} - int{golden->pixels[i + c]}) > CHANNEL_TOLERANCE) {
          ++differing;
          break;
        }
    if (static_cast<double>(differing) <= DIFFERING_SHARE * actual->width * actual->height) return;
  }
  std::filesystem::path out = golden_path(name);
  out.replace_extension(".actual.png");
  std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                             static_cast<std::streamsize>(png.size()));
  ADD_FAILURE() << name << ": " << (golden ? std::to_string(differing) + " pixels differ" : "no golden")
                << "; rendering written to " << out;
}

}  // namespace vantrel::render::golden
