// TIFF through libtiff: the first image of the file, read band by band
// (strips or rows of tiles) through libtiff's RGBA interface.
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "images/image_decoders.hpp"
#include "images/limits.hpp"
#include "images/resize.hpp"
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

// Rows read at a time: one strip, or one row of tiles, so that each is
// decoded once. A picture stored in another orientation than top row first
// is read whole, libtiff turning it as it reads.
std::uint32_t band_rows(TIFF* tif, ImageSize size) {
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  std::uint32_t rows = size.height;
  if (orientation == ORIENTATION_TOPLEFT) {
    if (TIFFIsTiled(tif)) TIFFGetField(tif, TIFFTAG_TILELENGTH, &rows);
    else TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
  }
  return std::clamp<std::uint32_t>(rows, 1, size.height);
}

struct RgbaImageEnd {
  void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

// Reads the picture band by band through libtiff's RGBA interface, which
// reads every photometric layout it supports, paying for each band first;
// each band's rows go to `take` as straight RGBA (first row, bytes). False
// on an error or a refused payment.
template <typename Take>
bool read_bands(TIFF* tif, ImageSize size, PixelCharge* charge, Take take) {
  char message[1024] = {};
  TIFFRGBAImage image{};
  if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&image, tif, 0, message)) return false;
  const std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> end(&image);
  image.req_orientation = ORIENTATION_TOPLEFT;
  const std::uint32_t band = band_rows(tif, size);
  std::vector<std::uint8_t> pixels;
  for (std::uint32_t row = 0; row < size.height; row += band) {
    const std::uint32_t rows = std::min(band, size.height - row);
    if (!pay_pixels(charge, std::uint64_t{size.width} * rows)) return false;
    // What a damaged strip leaves unread stays transparent.
    pixels.assign(std::size_t{size.width} * rows * 4, 0);
    image.row_offset = static_cast<int>(row);
    image.col_offset = 0;
    // Each pixel arrives as one native 32-bit word with red in the low
    // byte, which on a little-endian machine is the byte order R, G, B, A.
    static_assert(std::endian::native == std::endian::little);
    if (!TIFFRGBAImageGet(&image, reinterpret_cast<std::uint32_t*>(pixels.data()), size.width, rows)) return false;
    // libtiff delivers premultiplied colour; pictures are kept straight.
    raster::unpremultiply_rgba(pixels);
    take(row, std::span<const std::uint8_t>(pixels));
  }
  return true;
}

// Whether libtiff's RGBA interface gives the picture an alpha channel (its
// own choice from the samples); without one every pixel comes out opaque.
bool has_alpha(TIFF* tif) {
  char message[1024] = {};
  TIFFRGBAImage image{};
  if (!TIFFRGBAImageOK(tif, message) || !TIFFRGBAImageBegin(&image, tif, 0, message)) return false;
  const std::unique_ptr<TIFFRGBAImage, RgbaImageEnd> end(&image);
  return image.alpha != 0;
}

// An opaque RGBA row as the RGB bytes the row resizer takes.
void drop_alpha(std::span<const std::uint8_t> rgba, std::uint8_t* rgb) {
  for (std::size_t i = 0; i + 4 <= rgba.size(); i += 4, rgb += ROW_CHANNELS) std::memcpy(rgb, &rgba[i], ROW_CHANNELS);
}

}  // namespace

std::optional<ImageSize> read_tiff_size(std::span<const std::uint8_t> bytes) {
  Input input{bytes, 0};
  const Tiff tif = open_tiff(input);
  if (!tif) return std::nullopt;
  return size_of(tif.get());
}

std::optional<DecodedImage> decode_tiff(std::span<const std::uint8_t> bytes, std::uint64_t allocation_limit,
                                        PixelCharge* charge) {
  Input input{bytes, 0};
  const Tiff tif = open_tiff(input, allocation_limit);
  if (!tif) return std::nullopt;
  const auto size = size_of(tif.get());
  char message[1024] = {};
  if (!size || !TIFFRGBAImageOK(tif.get(), message)) return std::nullopt;
  auto image = allocate_image(size->width, size->height);
  if (!image || !read_bands(tif.get(), *size, charge, [&](std::uint32_t first_row, std::span<const std::uint8_t> rows) {
        std::memcpy(image->pixels.data() + std::size_t{first_row} * size->width * 4, rows.data(), rows.size());
      }))
    return std::nullopt;
  return image;
}

std::optional<DecodedImage> decode_tiff_resized(std::span<const std::uint8_t> bytes, ImageSize target,
                                                PixelCharge* charge) {
  Input input{bytes, 0};
  const Tiff tif = open_tiff(input);
  if (!tif) return std::nullopt;
  const auto size = size_of(tif.get());
  if (!size || !within_decode_limit(size->width, size->height)) return std::nullopt;
  // A picture that may be transparent is resized whole, by the filter that
  // weighs colour by alpha.
  if (has_alpha(tif.get())) {
    auto image = decode_tiff(bytes, DECODER_ALLOCATION_LIMIT, charge);
    if (!image) return std::nullopt;
    return resize_triangle(*image, target.width, target.height);
  }
  RowResizer resizer = start_row_resize(size->width, size->height, target.width, target.height);
  std::vector<std::uint8_t> rgb(std::size_t{size->width} * ROW_CHANNELS);
  const std::size_t row_bytes = std::size_t{size->width} * 4;
  if (!read_bands(tif.get(), *size, charge, [&](std::uint32_t, std::span<const std::uint8_t> rows) {
        for (std::size_t at = 0; at < rows.size(); at += row_bytes) {
          drop_alpha(rows.subspan(at, row_bytes), rgb.data());
          add_row(resizer, rgb.data());
        }
      }))
    return std::nullopt;
  if (!row_resize_done(resizer)) return std::nullopt;
  return std::move(resizer.out);
}

}  // namespace vantrel::render
