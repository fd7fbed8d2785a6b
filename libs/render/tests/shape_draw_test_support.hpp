// Slides built in code for the shape-drawing tests: plain rectangles with a
// solid fill, a render at scale 1, a bare canvas to draw single shapes on and
// the straight pixel at a point.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// A 160 x 90 point slide on a light grey page holding one stretched picture
// of the given bytes at (10, 10, 140, 70), drawn at scale 4: the slide of
// the picture goldens.
inline SlidePixels picture_slide_png(std::vector<std::uint8_t> bytes, std::string name,
                                 std::string content_type) {
  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(model::pack_rgba(245, 245, 240, 255));
  model::Shape picture = box_shape(2, 10, 10, 140, 70, std::nullopt);
  model::BlipFill blip;
  blip.image = 7;
  blip.mode = model::StretchMode{};
  picture.kind = model::shape_kind::Picture{blip};
  setup.slide_shapes.push_back(std::move(picture));
  model::Presentation presentation = deck(std::move(setup), 160, 90);
  presentation.media.push_back(model::MediaItem{7, std::move(name), std::move(content_type),
                                                std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)),
                                                {}});
  RenderOptions options;
  options.scale = 4;
  return render(presentation, options);
}

}  // namespace vantrel::render::shape_test
