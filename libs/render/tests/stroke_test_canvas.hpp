// Pixel probes for the stroking tests: a canvas and the alpha at a pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "vantrel/model/style_context.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::stroke_test {

struct Canvas {
  RasterContext context;
  std::vector<std::uint8_t> pixels;

  Canvas(std::uint16_t w, std::uint16_t h) : context(w, h) {}
  void finish() { pixels = context.finish(); }
  // One channel of the premultiplied pixel at column x, row y (3 = alpha).
  int at(int x, int y, int channel = 3) const {
    return pixels.at((static_cast<std::size_t>(y) * context.width() + static_cast<std::size_t>(x)) * 4 +
                     static_cast<std::size_t>(channel));
  }
  int column_alpha_sum(int x) const {
    int sum = 0;
    for (int y = 0; y < context.height(); ++y) sum += at(x, y);
    return sum;
  }
  int row_alpha_sum(int y) const {
    int sum = 0;
    for (int x = 0; x < context.width(); ++x) sum += at(x, y);
    return sum;
  }
};

// Colours in these tests are literal, so an empty context resolves them.
inline const model::StyleContext& plain_style() {
  static const model::StyleContext style;
  return style;
}

inline model::Line solid_line(model::PackedColor color) {
  model::Line line;
  line.fill = model::SolidFill{model::rgb_color(color)};
  return line;
}

}  // namespace vantrel::render::stroke_test
