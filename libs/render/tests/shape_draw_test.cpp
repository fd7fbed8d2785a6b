// Tests of drawing one shape: content margins, outlines that cannot be
// drawn, video frames, edit-view placeholders and the
// group shadow drawn from the members' silhouettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

// Each shape is drawn at translate(20, 20) with a default size of 10 x 10, so the box covers
// 20..30. That is why the expected bounds are 20 - margin on the left and 30 + margin at the
// bottom.
struct ShapeFixture : CanvasFixture {
  void draw(const model::Shape& shape, double w = 10, double h = 10) {
    draw_slide_shape(state, canvas.context, context, style, shape, core::Affine::translate(20, 20), w, h, {}, 0);
  }
};

// Only the line or effects set the margin. A blur of 4 plus a distance of 3 gives 7. A reflection
// gives the 10-unit height plus its distance of 5, which is 15. A line width of 2000 gives a
// margin of 2000.
TEST(DrawSlideShape, ContentMarginsOfLinesAndEffects) {
  model::Line unset_width;
  unset_width.fill = solid(RED);
  model::Line huge = unset_width;
  huge.width = 2000;
  model::EffectList shadow;
  shadow.outer_shadow = model::Shadow{};
  shadow.outer_shadow->blur_radius = 4;
  shadow.outer_shadow->distance = 3;
  model::EffectList reflection;
  reflection.reflection = model::Reflection{};
  reflection.reflection->distance = 5;
  struct Case {
    const char* name;
    std::optional<model::Line> line;
    std::optional<model::EffectList> effects;
    double margin;
  };
  const Case cases[] = {{"nothing", std::nullopt, std::nullopt, 0},
                        {"line of the unset width 0.75", unset_width, std::nullopt, 3.25},
                        {"outer shadow", std::nullopt, shadow, 7},
                        {"reflection: height plus distance", std::nullopt, reflection, 15},
                        {"capped", huge, std::nullopt, 2000}};
  for (const Case& c : cases) {
    ShapeFixture f;
    // A 10 x 10 box with no fill, so nothing but the case's line and effects can widen the content
    // bounds.
    model::Shape shape = box_shape(1, 0, 0, 10, 10, std::nullopt);
    shape.line = c.line;
    shape.effects = c.effects;
    f.draw(shape);
    // Content bounds are expected in every case, including "nothing" with a margin of 0.
    ASSERT_TRUE(f.state.content_bounds) << c.name;
    EXPECT_DOUBLE_EQ(f.state.content_bounds->x0, 20 - c.margin) << c.name;
    EXPECT_DOUBLE_EQ(f.state.content_bounds->y1, 30 + c.margin) << c.name;
  }
}

// A drawn width of infinity, or of 1e9, leaves no content bounds and a transparent pixel inside
// the box.
TEST(DrawSlideShape, OutlineThatCannotBeDrawnIsSkipped) {
  ShapeFixture f;
  f.draw(box_shape(1, 0, 0, 10, 10, solid(RED)), std::numeric_limits<double>::infinity(), 10);
  f.draw(box_shape(2, 0, 0, 10, 10, solid(RED)), 1e9, 10);
  EXPECT_FALSE(f.state.content_bounds);
  EXPECT_EQ(pixel(f.finish(), 25, 25)[3], 0);
}

// A media shape with no poster fills its box with the opaque dark colour 20, 20, 24.
TEST(DrawSlideShape, VideoWithoutPosterIsADarkFrame) {
  ShapeFixture f;
  model::Shape video = box_shape(2, 0, 0, 40, 40, std::nullopt);
  video.kind = model::shape_kind::Media{};
  f.draw(video, 40, 40);
  EXPECT_EQ(pixel(f.finish(), 21, 21), (std::array<int, 4>{20, 20, 24, 255}));
}

// The layout placeholder is red. The slide's empty body placeholder shows that red only outside
// the edit view. In the edit view it gets a dashed frame instead.
TEST(DrawSlideShape, EmptyPlaceholderInTheEditView) {
  for (const bool edit_view : {false, true}) {
    model::Shape layout_body = testsupport::placeholder_shape(model::PlaceholderType::body, 1);
    layout_body.fill = solid(RED);
    testsupport::SlideSetup setup;
    setup.layout_shapes = {layout_body};
    model::Shape body = testsupport::placeholder_shape(model::PlaceholderType::body, 1);
    // The box spans 20..80, so (50, 50) is inside and column 20 is its left edge.
    body.transform = model::Transform2D{20, 20, 60, 60};
    setup.slide_shapes = {body};
    RenderOptions options;
    options.edit_view = edit_view;
    const SlidePixels out = render(deck(std::move(setup)), options);
    EXPECT_EQ(pixel(out, 50, 50) == rgba(RED), !edit_view) << edit_view;
    // The dashed grey frame, one pixel wide, on the box's left edge.
    int frame = 255;
    // The frame is dashed, so the darkest red channel over ten rows is taken, so that at least one
    // dash is hit.
    for (int y = 45; y < 55; ++y) frame = std::min(frame, pixel(out, 20, y)[0]);
    EXPECT_EQ(frame < 230, edit_view) << edit_view << " " << frame;
  }
}

// The shadow of a group is its members' silhouette, moved and recoloured.
TEST(GroupShadow, MembersGiveTheSilhouette) {
  // The group's frame equals its child frame, so the red member keeps its place at 10..40.
  model::Shape group = testsupport::group_shape(1, {box_shape(2, 10, 10, 30, 30, solid(RED))});
  group.transform = model::Transform2D{10, 10, 30, 30};
  std::get<model::shape_kind::Group>(group.kind).child_transform = model::Transform2D{10, 10, 30, 30};
  model::EffectList effects;
  effects.outer_shadow = model::Shadow{};
  effects.outer_shadow->color = model::rgb_color(BLUE);
  // The expectations put the blue shadow 40 to the right at (65, 25) and leave (25, 65) white, so
  // this shadow moves along x only.
  effects.outer_shadow->distance = 40;
  effects.outer_shadow->alignment = "tl";
  group.effects = effects;
  testsupport::SlideSetup setup;
  setup.slide_shapes = {group};
  const SlidePixels out = render(deck(std::move(setup)));
  EXPECT_EQ(pixel(out, 25, 25), rgba(RED));
  EXPECT_EQ(pixel(out, 65, 25), rgba(BLUE));
  EXPECT_EQ(pixel(out, 25, 65), rgba(model::OPAQUE_WHITE));
}

}  // namespace
}  // namespace vantrel::render
