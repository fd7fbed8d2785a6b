// Pixel buffers of slide canvases, kept between slides. A drawn slide's
// pixels leave the renderer in the canvas buffer itself; once the caller has
// encoded them it hands the buffer back, and the next canvas of that size
// draws into memory already mapped instead of faulting in fresh pages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel::render::raster {

// A buffer of exactly `size` bytes: a kept one, whose bytes are stale, or a
// fresh one, zeroed.
std::vector<std::uint8_t> take_slide_buffer(std::size_t size);

// Keeps the buffer for a later canvas; past MAX_KEPT_SLIDE_BUFFERS the
// oldest kept buffer is freed.
void keep_slide_buffer(std::vector<std::uint8_t> buffer);

}  // namespace vantrel::render::raster
