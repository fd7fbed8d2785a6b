// Tests of the shape-tree walk: placeholder positions, nesting depth, the
// shape budget, group scaling, group fills, hidden shapes, frame states and
// ink.
#include <gtest/gtest.h>

#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

// When the group frame and the child frame are equal, children are drawn where their own
// transforms put them.
model::Shape group_of(std::uint32_t id, model::Transform2D xfrm, model::Transform2D child_frame,
                      std::vector<model::Shape> children) {
  model::Shape group = testsupport::group_shape(id, std::move(children));
  group.transform = xfrm;
  std::get<model::shape_kind::Group>(group.kind).child_transform = child_frame;
  return group;
}

TEST(ShapeTreeWalk, PlaceholderTakesItsLayoutPositionOrTheDefaultBox) {
  testsupport::SlideSetup setup;
  model::Shape layout_body = testsupport::placeholder_shape(model::PlaceholderType::body, 1);
  // The slide's body placeholder has no transform and takes this layout position, so (15, 75)
  // turns red.
  layout_body.transform = model::Transform2D{0, 60, 30, 30};
  setup.layout_shapes = {layout_body};
  model::Shape slide_body = testsupport::placeholder_shape(model::PlaceholderType::body, 1);
  slide_body.fill = solid(RED);
  model::Shape orphan = box_shape(7, 0, 0, 0, 0, solid(BLUE));
  // Dropping the transform that box_shape set leaves this non-placeholder shape to the default
  // box.
  orphan.transform.reset();
  setup.slide_shapes = {slide_body, orphan};
  const SlidePixels out = render(deck(std::move(setup)));
  EXPECT_EQ(pixel(out, 15, 75), rgba(RED));
  // On a 100 x 100 slide the default box is x 10..90, y 10..30. (50, 35) lies below it and stays
  // white.
  EXPECT_EQ(pixel(out, 50, 20), rgba(BLUE));  // 10..90 % wide, 10..30 % high
  EXPECT_EQ(pixel(out, 50, 35), rgba(model::OPAQUE_WHITE));
}

TEST(ShapeTreeWalk, NestingBeyond32LevelsIsSkipped) {
  // Thirty-two nested groups still draw the red box; thirty-three draw nothing.
  for (const auto& [levels, drawn] : {std::pair{32, true}, std::pair{33, false}}) {
    model::Shape tree = box_shape(100, 0, 0, 100, 100, solid(RED));
    // Each pass wraps the tree so far in another identity group, so the red box would cover the
    // whole slide if drawn.
    for (int i = 0; i < levels; ++i)
      tree = group_of(i + 1, {0, 0, 100, 100}, {0, 0, 100, 100}, {std::move(tree)});
    testsupport::SlideSetup setup;
    setup.slide_shapes = {std::move(tree)};
    EXPECT_EQ(pixel(render(deck(std::move(setup))), 50, 50) == rgba(RED), drawn) << levels;
  }
}

struct WalkFixture : CanvasFixture {
  void draw(const model::Shape& shape) {
    draw_shape_tree(state, canvas, context, style, shape, canvas.root_transform, 0);
  }
};

TEST(ShapeTreeWalk, ShapesPastTheBudgetAreSkipped) {
  WalkFixture f;
  // Starting one below the budget, the first shape is drawn and the second is over it. The count
  // still rises for both, ending at MAX_SHAPES_PER_PASS + 1.
  f.state.shape_counts = {MAX_SHAPES_PER_PASS - 1, 0};
  f.draw(box_shape(1, 0, 0, 50, 100, solid(RED)));
  f.draw(box_shape(2, 50, 0, 50, 100, solid(BLUE)));
  EXPECT_EQ(f.state.shape_counts[0], MAX_SHAPES_PER_PASS + 1);
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 25, 50), rgba(RED));
  // The skipped blue shape leaves the right half transparent.
  EXPECT_EQ(pixel(out, 75, 50)[3], 0);
}

// A group twice as wide as its child frame: the roundRect is built at the
// drawn size, so its corners stay circular instead of stretching.
TEST(ShapeTreeWalk, GroupScaledRoundRectKeepsCircularCorners) {
  testsupport::SlideSetup setup;
  // A 50-wide group over a 25-wide child frame doubles x only. Scale 4 makes the slide 200 x 100
  // pixels.
  setup.slide_shapes = {group_of(1, {0, 0, 50, 25}, {0, 0, 25, 25},
                                 {box_shape(2, 0, 0, 25, 25, solid(RED), "roundRect")})};
  RenderOptions options;
  options.scale = 4;
  const SlidePixels out = render(deck(std::move(setup), 50, 25), options);
  // Corner radius 25/6 pt = 16.7 px both ways; stretched it would be 33 px wide.
  EXPECT_EQ(pixel(out, 20, 0), rgba(RED));
  EXPECT_EQ(pixel(out, 0, 20), rgba(RED));
  // The very corner is cut away by the arc and shows the white page.
  EXPECT_EQ(pixel(out, 2, 2), rgba(model::OPAQUE_WHITE));
}

TEST(ShapeTreeWalk, GroupFillLaysTheGroupsFillUnderItsMembers) {
  // The member asks for the group's fill and covers the left half of the group.
  model::Shape member = box_shape(2, 0, 0, 50, 50, model::GroupFill{});
  model::Shape group = group_of(1, {0, 0, 100, 100}, {0, 0, 100, 100}, {member});
  model::GradientFill across;
  // A red-to-blue linear gradient at angle 0 runs across the whole 100-wide group.
  across.stops = {{0, model::rgb_color(RED)}, {1, model::rgb_color(BLUE)}};
  across.shading = model::LinearShade{0};
  group.fill = across;
  // A GroupFill shape outside any group draws nothing, so (80, 80) stays white.
  model::Shape outside = box_shape(3, 60, 60, 40, 40, model::GroupFill{});
  testsupport::SlideSetup setup;
  setup.slide_shapes = {group, outside};
  const SlidePixels out = render(deck(std::move(setup)));
  // The member spans the left half of the group: its right edge is at the
  // gradient's middle, not at its end.
  const auto middle = pixel(out, 49, 25);
  EXPECT_GT(middle[0], 60);
  EXPECT_GT(middle[2], 60);
  EXPECT_GT(pixel(out, 1, 25)[0], 240);
  EXPECT_EQ(pixel(out, 80, 80), rgba(model::OPAQUE_WHITE)) << "no group, no group fill";
}

// The four quadrants test, in turn, the shape's hidden flag, hidden_shape_ids, a frame opacity of
// 0.5 and a frame fill override.
TEST(ShapeTreeWalk, HiddenShapesAndFrameStates) {
  testsupport::SlideSetup setup;
  model::Shape hidden = box_shape(1, 0, 0, 50, 50, solid(RED));
  hidden.hidden = true;
  setup.slide_shapes = {hidden, box_shape(2, 50, 0, 50, 50, solid(RED)), box_shape(3, 0, 50, 50, 50, solid(RED)),
                        box_shape(4, 50, 50, 50, 50, solid(RED))};
  const model::Presentation p = deck(std::move(setup));
  RenderOptions options;
  options.hidden_shape_ids = {2};
  auto source = std::make_shared<ShapeStateSource>();
  source->shape_frame_state = [](std::uint32_t id) {
    ShapeFrameState state;
    if (id == 3) state.opacity = 0.5;
    if (id == 4) state.fill_color_override = GREEN;
    return state;
  };
  options.shape_state_source = source;
  const SlidePixels out = render(p, options);
  EXPECT_EQ(pixel(out, 25, 25), rgba(model::OPAQUE_WHITE));
  EXPECT_EQ(pixel(out, 75, 25), rgba(model::OPAQUE_WHITE));
  // Red at half opacity over white gives 255, 127, 127.
  EXPECT_EQ(pixel(out, 25, 75), (std::array<int, 4>{255, 127, 127, 255}));
  EXPECT_EQ(pixel(out, 75, 75), rgba(GREEN));
}

// Two strokes of width 6, at y 20 and at y 60 (the second a highlighter), plus a single point at
// (200, 200) off the canvas.
TEST(ShapeTreeWalk, InkStrokes) {
  model::Shape ink = testsupport::shape_with_id(1);
  model::InkStroke pen;
  pen.points = {{10, 20, 0.5f}, {90, 20, 0.5f}};
  pen.width = 6;
  pen.color = RED;
  model::InkStroke marker = pen;
  marker.points = {{10, 60, 0.5f}, {90, 60, 0.5f}};
  marker.highlighter = true;
  model::InkStroke dot = pen;
  dot.points = {{200, 200, 0.5f}};
  ink.kind = model::shape_kind::Ink{{pen, marker, dot}};
  ink.transform = model::Transform2D{0, 0, 100, 100};

  WalkFixture f;
  f.draw(ink);
  ASSERT_TRUE(f.state.content_bounds);
  // The lone point at x 200 with width 6 takes x1 to 206, even though it lies off the canvas.
  EXPECT_EQ(f.state.content_bounds->x1, 206);
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 50, 20), rgba(RED));
  EXPECT_EQ(pixel(out, 50, 22)[3], 255);  // the full width of 6
  EXPECT_EQ(pixel(out, 50, 60)[3], 102);  // a highlighter at 40 %
}

}  // namespace
}  // namespace vantrel::render
