// RenderedSlide: the pixels of one rendered slide, as the slide job hands
// them to the driver.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace vantrel::render {

struct RenderedSlide {
  // Premultiplied RGBA8, 4 bytes per pixel, rows top first.
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The content extent in slide points: the slide rectangle united with the
  // area the drawn content covered.
  std::pair<double, double> content_min{0, 0};
  std::pair<double, double> content_max{0, 0};
};

// Hands a drawn slide's pixel buffer back once the caller is done with it
// (encoded and written): a later slide of the same size draws into it
// instead of mapping fresh memory. Any thread may hand back; the buffer's
// bytes are never shown again, a canvas drawn into it starts clear.
void hand_back_slide_pixels(std::vector<std::uint8_t>&& pixels);

}  // namespace vantrel::render
