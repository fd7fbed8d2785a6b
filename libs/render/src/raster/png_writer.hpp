// A PNG writer over libdeflate: one IHDR, the image data deflated as one
// zlib stream split into IDAT chunks, and IEND. Runs of rows equal to the
// row above, which the up and Paeth filters turn into zeros, are written as
// blocks of their own in a few bits a row instead of going through the
// compressor; the decoded pixels are the same either way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vantrel/core/result.hpp"

namespace vantrel::render::raster {

// How each row is filtered before deflating: one fixed filter for every
// row, or per row the filter whose output has the smallest sum of absolute
// values (the usual heuristic).
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

struct PngSettings {
  PngFilter filter = PngFilter::Up;
  int level = 4;  // libdeflate's compression level, 0..12
  // The pixels are premultiplied; each row is un-premultiplied as it is
  // filtered, so the file holds straight alpha.
  bool premultiplied = false;
  // Threads that filter and compress the image's bands at once, the calling
  // thread among them; the file is the same for any count.
  std::size_t threads = 1;
};

// Encodes exactly width * height * 4 bytes of RGBA8 (straight unless the
// settings say premultiplied).
core::Result<std::vector<std::uint8_t>, std::string> write_png_rgba(std::span<const std::uint8_t> rgba,
                                                                    std::uint32_t width, std::uint32_t height,
                                                                    const PngSettings& settings);

}  // namespace vantrel::render::raster
