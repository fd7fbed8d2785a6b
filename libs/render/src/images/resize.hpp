// The picture resizer: a separable triangle (linear) filter whose support
// widens with the reduction, so every source pixel contributes when a
// picture is made smaller. Colour is weighted by alpha, so transparent
// pixels do not darken the edges of what they surround.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "images/tiled_image.hpp"
#include "vantrel/render/decoded_image.hpp"

namespace vantrel::render {

// A side of `side` pixels scaled by `factor`: rounded, at least 1.
std::uint32_t scaled_side(std::uint32_t side, double factor);

// The image at width x height (each at least 1).
DecodedImage resize_triangle(const DecodedImage& image, std::uint32_t width, std::uint32_t height);

// The tiled picture at width x height (each at least 1), the same pixels as
// resize_triangle gives for it whole. Rows and columns that no allocated
// tile reaches are left transparent without being computed, so the work
// follows the written tiles, not the picture's size.
DecodedImage resize_tiled(const TiledImage& image, std::uint32_t width, std::uint32_t height);

// The taps of one output sample: source indices [first, first + count), their
// weights from `offset` on.
struct ResizeTaps {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::size_t offset = 0;
};

// The filter along one side: one ResizeTaps per output sample.
struct ResizeKernel {
  std::vector<ResizeTaps> taps;
  std::vector<std::int32_t> weights;  // fixed point, each sample's summing to exactly 1
  std::vector<float> float_weights;   // the same weights as fractions of 1
};

// The triangle filter from `source` samples to `target` (target >= 1).
ResizeKernel resize_kernel(std::uint32_t source, std::uint32_t target);
// resize_tiled with its two kernels made beforehand (columns across, rows
// down), for pictures resized many times to one size, such as the frames of
// an animation.
DecodedImage resize_tiled(const TiledImage& image, const ResizeKernel& columns, const ResizeKernel& rows);

// Bytes a pixel of the rows given to add_row: red, green, blue.
constexpr std::size_t ROW_CHANNELS = 3;

// An opaque picture resized as its rows arrive, top to bottom, so that the
// full-size picture is never held. Each source row is added into the output
// rows whose filter covers it; an output row is filtered across once its last
// source row is in. Same filter and order of passes as resize_triangle.
struct RowResizer {
  std::uint32_t in_width = 0;
  ResizeKernel rows;        // source rows to output rows
  ResizeKernel columns;     // source columns to output columns
  std::size_t row_floats = 0;  // in_width x 3 sums and one float of padding
  std::vector<float> sums;     // a ring of open output rows, row_floats each
  std::size_t ring = 0;        // rows in that ring
  std::vector<float*> open_sums;     // the open rows for the current source row
  std::vector<float> open_weights;  // and that row's weight in each
  std::uint32_t next_source = 0;
  std::uint32_t next_open = 0;
  std::uint32_t next_done = 0;
  DecodedImage out;
};

// A resizer from in_width x in_height to width x height (each at least 1).
RowResizer start_row_resize(std::uint32_t in_width, std::uint32_t in_height, std::uint32_t width,
                            std::uint32_t height);

// Adds the next source row, in_width pixels of RGB bytes; the result is
// opaque.
void add_row(RowResizer& r, const std::uint8_t* rgb);

// True once every source row is in and r.out is whole.
bool row_resize_done(const RowResizer& r);

}  // namespace vantrel::render
