// Fuzz target for metafile rendering: arbitrary bytes through render_metafile
// at a longer side of 64 pixels, checking the image's sides (1..8192) and that
// it holds exactly width x height x 4 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "vantrel/render/metafile.hpp"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = vantrel::render::render_metafile({data, size}, 64);
  if (!image) return 0;
  require(image->width >= 1 && image->height >= 1 && image->width <= 8192 && image->height <= 8192);
  require(image->width <= 64 && image->height <= 64);
  require(image->pixels.size() == std::size_t{image->width} * image->height * 4);
  return 0;
}
