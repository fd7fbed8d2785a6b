#include "vantrel/render/png.hpp"

#include <algorithm>
#include <limits>
#include <span>

#include "png_writer.hpp"
#include "vantrel/core/log.hpp"

namespace vantrel::render {
namespace {

// The Paeth filter on every row with libdeflate's level 4. Over rendered
// slides the files come out a median 10 % (at worst about 40 %) larger than
// the smallest this writer makes, in a median 17 ms of compression per full
// HD slide; higher levels cost several times the time for a few percent,
// and the fixed "up" filter, slightly faster, leaves one in six
// more than 20 % above the smallest (measured in bench_raster and
// over rendered sample decks). The writer un-premultiplies row by row.
constexpr raster::PngSettings SLIDE_PNG_SETTINGS{raster::PngFilter::Paeth, 4, true};

// The pixels of a short buffer completed with transparent black, kept per
// thread so that such slides do not map fresh memory each time.
thread_local std::vector<std::uint8_t> padded;

}  // namespace

std::vector<std::uint8_t> encode_slide_png(const RenderedSlide& slide, std::size_t threads) {
  const std::uint64_t w = slide.width;
  const std::uint64_t h = slide.height;
  const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  if (w != 0 && h > max / (w * 4)) return {};
  const std::uint64_t n = w * 4 * h;
  if (n > std::numeric_limits<std::size_t>::max() / 2) return {};
  std::span<const std::uint8_t> px(slide.pixels);
  if (slide.pixels.size() < n) {
    padded.assign(slide.pixels.begin(), slide.pixels.end());
    padded.resize(static_cast<std::size_t>(n), 0);
    px = padded;
  }
  raster::PngSettings settings = SLIDE_PNG_SETTINGS;
  settings.threads = threads;
  auto encoded = raster::write_png_rgba(px.first(static_cast<std::size_t>(n)), slide.width, slide.height, settings);
  if (!encoded) {
    core::log(core::LogLevel::Error, "vantrel_render::raster", "PNG encode: {}", encoded.error());
    return {};
  }
  return std::move(encoded).value();
}

}  // namespace vantrel::render
