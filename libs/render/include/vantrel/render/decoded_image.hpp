// DecodedImage: the form in which picture decoders and the metafile player
// hand pixels to the renderer before they become a pixmap.
#pragma once
#include <cstdint>
#include <vector>

namespace vantrel::render {

// RGBA8 with straight (not premultiplied) alpha, rows top first, each row
// right after the previous one: pixels.size() == width x height x 4.
struct DecodedImage {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace vantrel::render
