#include "vantrel/render/png.hpp"

#include <limits>

#include "png_writer.hpp"
#include "vantrel/core/log.hpp"

namespace vantrel::render {
namespace {

// The fixed "up" filter with libdeflate's level 4 comes within a few percent
// of the smallest files at a fraction of the time of adaptive filtering and
// higher levels (measured in bench_raster).
constexpr raster::PngSettings SLIDE_PNG_SETTINGS{raster::PngFilter::Up, 4};

// Undoes premultiplication of every complete pixel, rounding to nearest.
void unpremultiply(std::vector<std::uint8_t>& px) {
  for (std::size_t i = 0; i + 4 <= px.size(); i += 4) {
    const unsigned a = px[i + 3];
    if (a == 0 || a == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      const unsigned v = (px[i + c] * 255u + a / 2) / a;
      px[i + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> encode_slide_png(const RenderedSlide& slide) {
  std::vector<std::uint8_t> px = slide.pixels;
  unpremultiply(px);
  const std::uint64_t w = slide.width;
  const std::uint64_t h = slide.height;
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  if (w != 0 && h > max / (w * 4)) return {};
  const std::uint64_t n = w * 4 * h;
  if (n > std::numeric_limits<std::size_t>::max() / 2) return {};
  px.resize(static_cast<std::size_t>(n), 0);
  auto encoded = raster::write_png_rgba(px, slide.width, slide.height, SLIDE_PNG_SETTINGS);
  if (!encoded) {
    core::log(core::LogLevel::Error, "vantrel_render::raster", "PNG encode: {}", encoded.error());
    return {};
  }
  return std::move(encoded).value();
}

}  // namespace vantrel::render
