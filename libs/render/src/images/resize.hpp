// The picture resizer: a separable triangle (linear) filter whose support
// widens with the reduction, so every source pixel contributes when a
// picture is made smaller. Colour is weighted by alpha, so transparent
// pixels do not darken the edges of what they surround.
#pragma once
#include <cstdint>

#include "vantrel/render/decoded_image.hpp"

namespace vantrel::render {

// The image at width x height (each at least 1).
DecodedImage resize_triangle(const DecodedImage& image, std::uint32_t width, std::uint32_t height);

}  // namespace vantrel::render
