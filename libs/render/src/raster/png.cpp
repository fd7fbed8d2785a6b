#include "vantrel/render/png.hpp"

#include <algorithm>
#include <limits>
#include <span>

#include "png_writer.hpp"
#include "raster/unpremultiply.hpp"
#include "vantrel/core/log.hpp"

namespace vantrel::render {
namespace {

// The Paeth filter on every row with libdeflate's level 4. Over rendered
// slides the files come out a median 10 % (at worst about 40 %) larger than
// the smallest this writer makes, in a median 17 ms of compression per full
// HD slide; higher levels cost several times the time for a few percent,
// and the fixed "up" filter, slightly faster, leaves one in six
// more than 20 % above the smallest (measured in bench_raster and
// over rendered sample decks).
constexpr raster::PngSettings SLIDE_PNG_SETTINGS{raster::PngFilter::Paeth, 4};

// The straight pixels of the last slide encoded, kept per thread so that
// encoding slide after slide does not map fresh memory each time.
thread_local std::vector<std::uint8_t> straight;

}  // namespace

std::vector<std::uint8_t> encode_slide_png(const RenderedSlide& slide) {
  const std::uint64_t w = slide.width;
  const std::uint64_t h = slide.height;
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  if (w != 0 && h > max / (w * 4)) return {};
  const std::uint64_t n = w * 4 * h;
  if (n > std::numeric_limits<std::size_t>::max() / 2) return {};
  std::vector<std::uint8_t>& px = straight;
  px.resize(static_cast<std::size_t>(n));
  const std::size_t whole = std::min(px.size(), slide.pixels.size() / 4 * 4);
  raster::unpremultiply_rgba(std::span(slide.pixels.data(), whole), px.data());
  const std::size_t given = std::min(px.size(), slide.pixels.size());
  std::copy(slide.pixels.begin() + static_cast<std::ptrdiff_t>(whole),
            slide.pixels.begin() + static_cast<std::ptrdiff_t>(given), px.begin() + static_cast<std::ptrdiff_t>(whole));
  std::fill(px.begin() + static_cast<std::ptrdiff_t>(given), px.end(), 0);
  auto encoded = raster::write_png_rgba(px, slide.width, slide.height, SLIDE_PNG_SETTINGS);
  if (!encoded) {
    core::log(core::LogLevel::Error, "vantrel_render::raster", "PNG encode: {}", encoded.error());
    return {};
  }
  return std::move(encoded).value();
}

}  // namespace vantrel::render
