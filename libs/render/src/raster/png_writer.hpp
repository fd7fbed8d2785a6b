// A PNG writer over libdeflate: one IHDR, the image data deflated as one
// zlib stream split into IDAT chunks, and IEND.
#pragma once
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
};

// Encodes exactly width * height * 4 bytes of straight RGBA8.
core::Result<std::vector<std::uint8_t>, std::string> write_png_rgba(std::span<const std::uint8_t> rgba,
                                                                    std::uint32_t width, std::uint32_t height,
                                                                    const PngSettings& settings);

}  // namespace vantrel::render::raster
