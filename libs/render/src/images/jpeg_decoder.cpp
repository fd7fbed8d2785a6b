// JPEG through libjpeg-turbo. Fatal decoder errors return through longjmp to
// the function that set it; nothing with a destructor lives in the frames it
// skips (they are libjpeg's own and the two callbacks below). Warnings, such
// as the end of a truncated file, are silent: the decoder fills what it
// cannot read and the picture shows what was recovered.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <memory>

#include "images/image_decoders.hpp"
#include "images/limits.hpp"
#include "images/resize.hpp"

namespace vantrel::render {
namespace {

// Rows asked of the decoder at a time when resizing as it decodes: fewer
// calls into it, and the rows stay in the second-level cache.
constexpr JDIMENSION RESIZED_ROWS_PER_READ = 8;
// A Huffman-coded block takes at least two bits (the codes of a zero DC
// difference and of the end of block), and the component of the largest
// sampling factors has a block for every 8 x 8 pixels; a scan of the whole
// picture thus takes at least a byte for every four such blocks.
constexpr std::uint64_t MAX_HUFFMAN_BLOCKS_PER_BYTE = 4;

struct ErrorManager {
  jpeg_error_mgr base{};
  std::jmp_buf jump{};
};

[[noreturn]] void on_error(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void on_message(j_common_ptr) {}

void on_progress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > MAX_JPEG_SCANS) on_error(cinfo);
}

// All decoder state lives here, on the heap, so that it stays valid and
// unchanged across a longjmp.
struct Decoder {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  std::optional<DecodedImage> image;
  std::optional<RowResizer> resizer;
  std::unique_ptr<JSAMPLE[]> row;

  Decoder() {
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = on_error;
    err.base.output_message = on_message;
    progress.progress_monitor = on_progress;
  }
  ~Decoder() { jpeg_destroy_decompress(&cinfo); }
};

// Reads the header; false on a fatal error.
bool start(Decoder& d, std::span<const std::uint8_t> bytes,
           std::uint64_t allocation_limit = DECODER_ALLOCATION_LIMIT) {
  if (setjmp(d.err.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  d.cinfo.mem->max_memory_to_use = static_cast<long>(allocation_limit);
  d.cinfo.progress = &d.progress;
  jpeg_mem_src(&d.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  return jpeg_read_header(&d.cinfo, TRUE) == JPEG_HEADER_OK;
}

bool is_cmyk(const jpeg_decompress_struct& cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

// CMYK as Adobe applications write it (inverted) or as plain CMYK, to RGB
// with `channels` bytes a pixel (3, or 4 with an opaque alpha); `in` and
// `out` may be the same row, as each pixel is read before it is written.
void cmyk_to_rgb(const JSAMPLE* in, std::uint8_t* out, JDIMENSION width, bool inverted, std::size_t channels) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4, out += channels) {
    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    out[0] = static_cast<std::uint8_t>((c * k + 127) / 255);
    out[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    out[2] = static_cast<std::uint8_t>((y * k + 127) / 255);
    if (channels == 4) out[3] = 255;
  }
}

// Pays for what jpeg_start_decompress decodes: a JPEG of several scans has
// every scan read (its coefficients for the whole picture) before the first
// row comes out, so it is paid for whole; the rows then use that up.
bool pay_for_start(Decoder& d, PixelCharge* charge) {
  if (!jpeg_has_multiple_scans(&d.cinfo)) return true;
  return prepay_pixels(charge, std::uint64_t{d.cinfo.image_width} * d.cinfo.image_height);
}

// Decodes the scanlines into d.image; false on a fatal error.
bool decode_pixels(Decoder& d, PixelCharge* charge) {
  if (setjmp(d.err.jump)) return false;
  const bool cmyk = is_cmyk(d.cinfo);
  d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (!pay_for_start(d, charge)) return false;
  jpeg_start_decompress(&d.cinfo);
  const JDIMENSION width = d.cinfo.output_width;
  d.image = allocate_image(width, d.cinfo.output_height);
  if (!d.image || d.cinfo.output_components != 4) return false;
  if (cmyk) d.row = std::make_unique<JSAMPLE[]>(std::size_t{width} * 4);
  std::uint8_t* base = d.image->pixels.data();
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    std::uint8_t* out = base + std::size_t{d.cinfo.output_scanline} * width * 4;
    JSAMPROW row = cmyk ? d.row.get() : out;
    if (!pay_pixels(charge, width) || jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) return false;
    if (cmyk) cmyk_to_rgb(d.row.get(), out, width, d.cinfo.saw_Adobe_marker, 4);
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

// Decodes the scanlines as RGB into d.resizer, which brings them to
// `target` row by row; false on a fatal error.
bool decode_resized(Decoder& d, ImageSize target, PixelCharge* charge) {
  if (setjmp(d.err.jump)) return false;
  const bool cmyk = is_cmyk(d.cinfo);
  d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  if (!pay_for_start(d, charge)) return false;
  jpeg_start_decompress(&d.cinfo);
  const JDIMENSION width = d.cinfo.output_width;
  if (width != d.cinfo.image_width || d.cinfo.output_height != d.cinfo.image_height ||
      d.cinfo.output_components != (cmyk ? 4 : static_cast<int>(ROW_CHANNELS)))
    return false;
  d.resizer = start_row_resize(width, d.cinfo.output_height, target.width, target.height);
  const std::size_t row_bytes = std::size_t{width} * 4;
  d.row = std::make_unique<JSAMPLE[]>(row_bytes * RESIZED_ROWS_PER_READ);
  std::array<JSAMPROW, RESIZED_ROWS_PER_READ> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = d.row.get() + i * row_bytes;
  // Rows paid for so far: a read may give fewer rows than asked, and the
  // rest stay paid for the next.
  JDIMENSION paid_rows = 0;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    const JDIMENSION band = std::min(RESIZED_ROWS_PER_READ, d.cinfo.output_height - d.cinfo.output_scanline);
    const JDIMENSION band_end = d.cinfo.output_scanline + band;
    if (band_end > paid_rows && !pay_pixels(charge, std::uint64_t{width} * (band_end - paid_rows))) return false;
    paid_rows = std::max(paid_rows, band_end);
    const JDIMENSION read = jpeg_read_scanlines(&d.cinfo, rows.data(), band);
    if (read == 0) return false;
    for (JDIMENSION i = 0; i < read; ++i) {
      if (cmyk) cmyk_to_rgb(rows[i], rows[i], width, d.cinfo.saw_Adobe_marker, ROW_CHANNELS);
      add_row(*d.resizer, rows[i]);
    }
  }
  jpeg_finish_decompress(&d.cinfo);
  return row_resize_done(*d.resizer);
}

}  // namespace

std::optional<ImageSize> read_jpeg_size(std::span<const std::uint8_t> bytes) {
  auto d = std::make_unique<Decoder>();
  if (!start(*d, bytes)) return std::nullopt;
  return ImageSize{d->cinfo.image_width, d->cinfo.image_height};
}

bool jpeg_size_outruns_data(std::span<const std::uint8_t> bytes) {
  auto d = std::make_unique<Decoder>();
  if (!start(*d, bytes)) return false;
  if (d->cinfo.arith_code) return true;
  const std::uint64_t blocks = (std::uint64_t{d->cinfo.image_width} + 7) / 8 *
                               ((std::uint64_t{d->cinfo.image_height} + 7) / 8);
  return bytes.size() < blocks / MAX_HUFFMAN_BLOCKS_PER_BYTE;
}

std::optional<DecodedImage> decode_jpeg(std::span<const std::uint8_t> bytes, std::uint64_t allocation_limit,
                                        PixelCharge* charge) {
  auto d = std::make_unique<Decoder>();
  if (!start(*d, bytes, allocation_limit) || !within_decode_limit(d->cinfo.image_width, d->cinfo.image_height) ||
      !decode_pixels(*d, charge))
    return std::nullopt;
  return std::move(d->image);
}

std::optional<DecodedImage> decode_jpeg_resized(std::span<const std::uint8_t> bytes, ImageSize target,
                                                PixelCharge* charge) {
  auto d = std::make_unique<Decoder>();
  if (!start(*d, bytes) || !within_decode_limit(d->cinfo.image_width, d->cinfo.image_height) ||
      !decode_resized(*d, target, charge))
    return std::nullopt;
  return std::move(d->resizer->out);
}

}  // namespace vantrel::render
