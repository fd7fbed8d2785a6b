// PNG encoding of a rendered slide.
#pragma once
#include <cstdint>
#include <vector>

#include "vantrel/render/rendered_slide.hpp"

namespace vantrel::render {

// The complete PNG file (RGBA, 8 bits per channel, straight alpha, not
// interlaced) of the slide's premultiplied pixels; empty on failure. Pixels
// missing from a short buffer encode as transparent black.
std::vector<std::uint8_t> encode_slide_png(const RenderedSlide& slide);

}  // namespace vantrel::render
