// TIFF through libtiff: the first image of the file, through libtiff's RGBA
// interface, which reads every photometric layout it supports.
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>

#include "images/image_decoders.hpp"
#include "images/limits.hpp"
#include "raster/unpremultiply.hpp"

namespace vantrel::render {
namespace {

struct Input {
  std::span<const std::uint8_t> bytes;
  toff_t position = 0;
};

tmsize_t read_proc(thandle_t handle, void* out, tmsize_t size) {
  auto* in = static_cast<Input*>(handle);
  if (size <= 0 || in->position >= in->bytes.size()) return 0;
  const auto n = std::min<toff_t>(static_cast<toff_t>(size), in->bytes.size() - in->position);
  std::memcpy(out, in->bytes.data() + in->position, n);
  in->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t write_proc(thandle_t, void*, tmsize_t) { return 0; }

toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
  auto* in = static_cast<Input*>(handle);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = in->position;
  else if (whence == SEEK_END) base = in->bytes.size();
  // Offsets are unsigned; a "negative" one wraps, and anything beyond the end is refused.
  const toff_t target = base + offset;
  if (target > in->bytes.size()) return static_cast<toff_t>(-1);
  in->position = target;
  return target;
}

int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<Input*>(handle)->bytes.size(); }
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}

// Messages are dropped: a damaged picture is simply not shown.
int silence(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffDeleter {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using Tiff = std::unique_ptr<TIFF, TiffDeleter>;

Tiff open_tiff(Input& input, std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT) {
  static std::once_flag quiet;
  // Some codecs still report through the process-wide handlers.
  std::call_once(quiet, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(allocation_limit));
  TIFFOpenOptionsSetErrorHandlerExtR(options, silence, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, silence, nullptr);
  Tiff tif(TIFFClientOpenExt("picture", "rm", &input, read_proc, write_proc, seek_proc, close_proc,
                             size_proc, map_proc, unmap_proc, options));
  TIFFOpenOptionsFree(options);
  return tif;
}

std::optional<ImageSize> size_of(TIFF* tif) {
  std::uint32_t width = 0, height = 0;
  if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
      TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) != 1)
    return std::nullopt;
  return ImageSize{width, height};
}

}  // namespace

std::optional<ImageSize> read_tiff_size(std::span<const std::uint8_t> bytes) {
  Input input{bytes, 0};
  const Tiff tif = open_tiff(input);
  if (!tif) return std::nullopt;
  return size_of(tif.get());
}

std::optional<DecodedImage> decode_tiff(std::span<const std::uint8_t> bytes, std::uint64_t allocation_limit) {
  Input input{bytes, 0};
  const Tiff tif = open_tiff(input, allocation_limit);
  if (!tif) return std::nullopt;
  const auto size = size_of(tif.get());
  char message[1024] = {};
  if (!size || !TIFFRGBAImageOK(tif.get(), message)) return std::nullopt;
  auto image = allocate_image(size->width, size->height);
  if (!image) return std::nullopt;
  // Each pixel arrives as one native 32-bit word with red in the low byte,
  // which on a little-endian machine is the byte order R, G, B, A.
  // libtiff writes those words straight into the pixel buffer.
  static_assert(std::endian::native == std::endian::little);
  auto* raster = reinterpret_cast<std::uint32_t*>(image->pixels.data());
  if (!TIFFReadRGBAImageOriented(tif.get(), size->width, size->height, raster, ORIENTATION_TOPLEFT, 0))
    return std::nullopt;
  // libtiff delivers premultiplied colour; pictures are kept straight.
  raster::unpremultiply_rgba(image->pixels);
  return image;
}

}  // namespace vantrel::render
