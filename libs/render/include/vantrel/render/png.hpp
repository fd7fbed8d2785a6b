// PNG encoding of a rendered slide.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vantrel/render/rendered_slide.hpp"

namespace vantrel::render {

// The complete PNG file (RGBA, 8 bits per channel, straight alpha, not
// interlaced) of the slide's premultiplied pixels; empty on failure. Pixels
// missing from a short buffer encode as transparent black. Up to `threads`
// threads (the calling one among them) compress parts of the image at once;
// the file is the same for any count.
std::vector<std::uint8_t> encode_slide_png(const RenderedSlide& slide, std::size_t threads = 1);

}  // namespace vantrel::render
