// Slides built in code for the shape-drawing tests: plain rectangles with a
// solid fill, a render at scale 1, a bare canvas to draw single shapes on and
// the straight pixel at a point.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "vantrel/model/presentation.hpp"
#include "vantrel/render/slide_pipeline.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::render::shape_test {

inline constexpr model::PackedColor RED = model::pack_rgba(255, 0, 0, 255);
inline constexpr model::PackedColor GREEN = model::pack_rgba(0, 255, 0, 255);
inline constexpr model::PackedColor BLUE = model::pack_rgba(0, 0, 255, 255);

inline model::Shape box_shape(std::uint32_t id, double x, double y, double cx, double cy,
                              std::optional<model::Fill> fill, std::string preset = "rect") {
  model::Shape shape = testsupport::shape_with_id(id);
  shape.transform = model::Transform2D{x, y, cx, cy};
  shape.geometry = model::PresetGeometry{std::move(preset), {}};
  shape.fill = std::move(fill);
  return shape;
}

inline model::Fill solid(model::PackedColor color) { return testsupport::solid_rgb(color); }

inline model::Background solid_background(model::PackedColor color) {
  return model::background::Properties{solid(color)};
}

// A presentation of the given slide size around the setup.
inline model::Presentation deck(testsupport::SlideSetup setup, double w = 100, double h = 100) {
  model::Presentation presentation = testsupport::build_presentation(std::move(setup));
  presentation.slide_width = w;
  presentation.slide_height = h;
  return presentation;
}

// A 100 x 100 canvas at scale 1 over an empty deck, with the state, draw
// context and style that shapes are drawn on it with.
struct CanvasFixture {
  model::Presentation presentation = deck({});
  RenderOptions options;
  SlideRenderState state;
  SlideCanvas canvas = create_slide_canvas(100, 100, options, false);
  SlideDrawContext context = make_slide_draw_context(presentation, 0, options);
  model::StyleContext style = testsupport::first_slide_context(presentation);
  SlidePixels finish() { return finish_slide_pixmap(std::move(canvas)); }
};

inline SlidePixels render(const model::Presentation& presentation, RenderOptions options = {}) {
  SlideRenderState state;
  return render_slide_to_pixmap(state, presentation, *presentation.slides.at(0), 0, options);
}

// The premultiplied pixel at column x, row y.
inline std::array<int, 4> pixel(const SlidePixels& p, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * p.width + static_cast<std::size_t>(x)) * 4;
  return {p.pixels.at(i), p.pixels.at(i + 1), p.pixels.at(i + 2), p.pixels.at(i + 3)};
}

inline std::array<int, 4> rgba(model::PackedColor c) {
  const model::Rgba8 v = model::unpack_rgba(c);
  return {v.r, v.g, v.b, v.a};
}

}  // namespace vantrel::render::shape_test
