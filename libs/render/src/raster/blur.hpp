// Gaussian blur of a rectangle of 32-bit premultiplied pixels, in place.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::render::raster {

// A rectangle of pixels inside a larger buffer: `pixels` points at its first
// pixel, `stride` is the distance between rows in pixels.
struct PixelRegion {
  std::uint32_t* pixels = nullptr;
  std::size_t width = 0;
  std::size_t height = 0;
  std::size_t stride = 0;
};

// Blurs the region with a Gaussian of the given deviation in pixels, each of
// the four 8-bit channels alike; pixels outside the region count as
// transparent. Deviations of 2 and more use three box passes per axis
// (the W3C filter-effects approximation), smaller ones an exact kernel.
// A deviation that is not above 0 leaves the region unchanged.
void gaussian_blur(PixelRegion region, double std_deviation);

}  // namespace vantrel::render::raster
