// Fuzz target for picture decoding: arbitrary bytes through the public entry
// points (the cached decode at two size classes and with effects, the natural
// size, the animated-GIF frames) and the DIB decoder, with the layouts of
// metafile records or of BMP files, and its blit operations.
// Metafile bytes are left to the metafile rendering target: here they would
// render on canvases of up to 8192 x 8192 pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "vantrel/metafile/dib.hpp"
#include "vantrel/metafile/player.hpp"
#include "vantrel/render/gif_animation.hpp"
#include "vantrel/render/picture.hpp"
#include "vantrel/render/slide_job.hpp"

namespace {

// Picture pixels one input may decode: a 2048 x 2048 picture.
constexpr std::uint64_t FUZZ_PICTURE_PIXELS = 4'194'304;

void require(bool condition) {
  if (!condition) std::abort();
}

void check_pixmap(const std::optional<vantrel::render::PixmapHandle>& pixmap) {
  if (!pixmap) return;
  const auto& p = **pixmap;
  require(p.width >= 1 && p.height >= 1 && p.width <= 65535 && p.height <= 65535);
  require(p.data.size() == std::size_t{p.width} * p.height * 4);
}

void fuzz_dib(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const std::size_t split = data[0] % size;
  const std::span<const std::uint8_t> header(data + 1, split > 0 ? split - 1 : 0);
  const std::span<const std::uint8_t> bits(data + split, size - split);
  const auto layouts =
      (data[0] & 2) != 0 ? vantrel::metafile::DibLayouts::BmpFile : vantrel::metafile::DibLayouts::Metafile;
  auto dib = vantrel::metafile::decode_dib(header, bits, (data[0] & 1) != 0, vantrel::metafile::MAX_DIB_PIXELS,
                                           layouts);
  if (!dib) return;
  require(dib->pixels.size() == dib->width * dib->height * 4);
  vantrel::metafile::mirror_dib_pixels(*dib, true, true);
  vantrel::metafile::apply_blend_alpha(*dib, 1 | (std::uint64_t{data[0]} << 8) | (1u << 16));
  const auto cropped = vantrel::metafile::crop_dib_source(
      *dib, {static_cast<std::int8_t>(data[0]), static_cast<std::int8_t>(data[1]), data[0] % 7, data[1] % 5},
      {0, 0, 10, 10});
  if (cropped) require(cropped->bitmap.pixels.size() == cropped->bitmap.width * cropped->bitmap.height * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (vantrel::metafile::metafile_format({data, size}) != vantrel::metafile::MetafileFormat::None) return 0;
  // A fresh buffer each time: a picture's identity is its buffer, so nothing
  // from an earlier input is found in the cache.
  const auto media = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
  // Each input is decoded as for a slide of its own, with a picture pixel
  // budget that keeps each input within the fuzzer's time limit: decoders
  // are explored, not the size of the conversion's budgets.
  vantrel::render::reset_slide_render_state();
  vantrel::render::init_slide_render_state().picture_pixel_budget = vantrel::core::WorkBudget{FUZZ_PICTURE_PIXELS};
  check_pixmap(vantrel::render::decode_picture_cached(media, 64, {}));
  vantrel::render::ImageEffects effects;
  effects.brightness = 0.2;
  effects.grayscale = true;
  check_pixmap(vantrel::render::decode_picture_cached(media, 20000, effects));
  if (const auto size_96 = vantrel::render::picture_natural_size(*media))
    require(size_96->first > 0 && size_96->second > 0);
  if (const auto animation = vantrel::render::decode_animated_gif(media, {})) {
    require((*animation)->frames.size() >= 2 && (*animation)->frames.size() == (*animation)->end_times.size());
    check_pixmap(vantrel::render::gif_frame_at_time(media, {}, 0.25));
  }
  fuzz_dib(data, size);
  return 0;
}
