// Shapes drawn as a stage of a morph: the plan cache of the thread's state,
// the outline at progress 0 and 1, the separate fill and line opacities,
// and sizes of zero.
#include <gtest/gtest.h>

#include <cmath>

#include "morph/morph_plan.hpp"
#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"
#include "slide/shape_draw.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

MorphEntry entry_for(std::uint32_t id, model::Geometry source, double progress, double size = 10) {
  MorphEntry entry;
  entry.source_geometry = std::move(source);
  entry.source_width = size;
  entry.source_height = size;
  entry.target_width = 60;
  entry.target_height = 60;
  entry.progress = progress;
  entry.target_shape_id = id;
  return entry;
}

model::Geometry preset(std::string name, std::vector<double> adjust = {}) {
  return model::PresetGeometry{std::move(name), std::move(adjust)};
}

// A square of one custom path, stroked or not.
model::Geometry custom_square(bool stroke) {
  model::GeometryPath path;
  path.path_data = "M 0 0 L 21600 0 L 21600 21600 L 0 21600 Z";
  path.stroke = stroke;
  return model::CustomGeometry{{path}};
}

struct MorphFixture : CanvasFixture {
  // Draws the shape at 60 x 60 points with its box at (20, 20).
  void draw(const model::Shape& shape) {
    draw_slide_shape(state, canvas.context, context, style, shape, core::Affine::translate(20, 20), 60, 60, {}, 0);
  }
};

TEST(MorphDrawing, EmptyListDrawsTheShapesOwnOutline) {
  MorphFixture f;
  f.state.morph_list.push_back(entry_for(7, preset("ellipse"), 0));  // for another shape
  f.draw(box_shape(1, 0, 0, 60, 60, solid(RED)));
  EXPECT_TRUE(f.state.morph_cache.empty());
  EXPECT_EQ(pixel(f.finish(), 21, 21), rgba(RED));
}

TEST(MorphDrawing, ProgressZeroIsTheSourceAndOneTheTarget) {
  struct Case {
    double progress;
    bool corner_drawn;
  };
  for (const Case c : {Case{0, false}, Case{-0.5, false}, Case{1, true}, Case{1.5, true}}) {
    SCOPED_TRACE(c.progress);
    MorphFixture f;
    // An ellipse built at 10 x 10, scaled to the drawn 60 x 60, into the shape's rectangle.
    f.state.morph_list.push_back(entry_for(1, preset("ellipse"), c.progress));
    f.draw(box_shape(1, 0, 0, 60, 60, solid(RED)));
    const SlidePixels out = f.finish();
    EXPECT_EQ(pixel(out, 50, 50), rgba(RED));
    EXPECT_EQ(pixel(out, 22, 22)[3], c.corner_drawn ? 255 : 0);
    EXPECT_EQ(pixel(out, 77, 50), rgba(RED));  // inside the ellipse's right edge
    EXPECT_EQ(pixel(out, 81, 50)[3], 0);
  }
}

TEST(MorphDrawing, StrokedOnlyInTheSourceKeepsItsFillAndHalvesItsLine) {
  MorphFixture f;
  model::Shape shape = box_shape(1, 0, 0, 60, 60, solid(RED));
  shape.geometry = custom_square(false);
  model::Line line;
  line.fill = solid(BLUE);
  line.width = 6;
  shape.line = line;
  f.state.morph_list.push_back(entry_for(1, custom_square(true), 0.5));
  f.draw(shape);
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 50, 50), rgba(RED));  // fill at full opacity
  const std::array<int, 4> outer_line = pixel(out, 18, 50);
  EXPECT_NEAR(outer_line[3], 128, 2);  // line at half
  EXPECT_NEAR(outer_line[2], 128, 2);
  EXPECT_EQ(outer_line[0], 0);
}

TEST(MorphDrawing, EqualKeysShareOnePlan) {
  MorphFixture f;
  f.state.morph_list = {entry_for(1, preset("roundRect", {20000}), 0.3),
                        entry_for(2, preset("roundRect", {20000}), 0.6)};
  f.draw(box_shape(1, 0, 0, 60, 60, solid(RED)));
  f.draw(box_shape(2, 0, 0, 60, 60, solid(RED)));
  EXPECT_EQ(f.state.morph_cache.size(), 1u);

  // Any other size or adjust value, on either side, makes a plan of its own.
  f.state.morph_list = {entry_for(1, preset("roundRect", {30000}), 0.3)};
  f.draw(box_shape(1, 0, 0, 60, 60, solid(RED)));
  f.state.morph_list = {entry_for(1, preset("roundRect", {20000}), 0.3, 11)};
  f.draw(box_shape(1, 0, 0, 60, 60, solid(RED)));
  f.state.morph_list = {entry_for(1, preset("roundRect", {20000}), 0.3)};
  f.draw(box_shape(1, 0, 0, 60, 60, solid(RED), "ellipse"));
  f.state.morph_list[0].target_height = 61;
  f.draw(box_shape(1, 0, 0, 60, 60, solid(RED)));
  EXPECT_EQ(f.state.morph_cache.size(), 5u);
  // A NaN adjust value never matches, so each draw plans anew.
  f.state.morph_list = {entry_for(1, preset("roundRect", {std::nan("")}), 0.3)};
  f.draw(box_shape(1, 0, 0, 60, 60, solid(RED)));
  f.draw(box_shape(1, 0, 0, 60, 60, solid(RED)));
  EXPECT_EQ(f.state.morph_cache.size(), 7u);
}

TEST(MorphDrawing, PlanServesTheNextSlideOfTheThread) {
  testsupport::SlideSetup setup;
  setup.slide_shapes = {box_shape(1, 20, 20, 60, 60, solid(RED))};
  const model::Presentation presentation = deck(std::move(setup));
  SlideRenderState state;
  state.morph_list.push_back(entry_for(1, preset("ellipse"), 1));
  EXPECT_EQ(pixel(render_slide_to_pixmap(state, presentation, *presentation.slides.at(0), 0, {}), 22, 22), rgba(RED));
  ASSERT_EQ(state.morph_cache.size(), 1u);
  // The kept plan is the one used: emptied, the next slide draws nothing of the shape.
  state.morph_cache[0].plan.pairs.clear();
  EXPECT_NE(pixel(render_slide_to_pixmap(state, presentation, *presentation.slides.at(0), 0, {}), 50, 50), rgba(RED));
  EXPECT_EQ(state.morph_cache.size(), 1u);

  init_slide_render_state().morph_cache.push_back(state.morph_cache[0]);
  reset_slide_render_state();
  EXPECT_TRUE(init_slide_render_state().morph_cache.empty());
}

TEST(MorphDrawing, ZeroSourceSizeKeepsThatFactorAtOne) {
  SlideRenderState state;
  MorphEntry entry = entry_for(1, preset("rect"), 0);
  entry.source_width = 0;
  entry.source_height = 10;
  const std::optional<geom::MorphedOutline> outline =
      morph_shape_outline(state, entry, box_shape(1, 0, 0, 60, 60, std::nullopt), 40, 40);
  ASSERT_TRUE(outline);
  ASSERT_EQ(outline->geometry.paths.size(), 1u);
  EXPECT_EQ(*outline->geometry.paths[0].elements.bounding_box(), (core::Rect{0, 0, 0, 40}));
  EXPECT_EQ(outline->opacities, (std::vector<geom::MorphOpacity>{{1, 1}}));

  const geom::BuiltGeometry bare = outline_of_geometry(preset("rect"), 30, 20);
  EXPECT_EQ(*bare.paths.at(0).elements.bounding_box(), (core::Rect{0, 0, 30, 20}));
}

}  // namespace
}  // namespace vantrel::render
