// The slide's blur budget under shape effects: a slide of as many glowing,
// soft-edged shapes as one pass draws stays bounded, shapes past the blur
// budget are drawn without their effects with one warning, and a group
// shadow the budget cannot pay for leaves the members drawn once.
#include <gtest/gtest.h>

#include <algorithm>

#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

constexpr std::string_view BLUR_WARNING_START = "render: blurred effects of shape ";

std::size_t blur_warnings(const testsupport::LogCapture& log) {
  return static_cast<std::size_t>(std::count_if(log.messages().begin(), log.messages().end(), [](const std::string& m) {
    return m.starts_with(BLUR_WARNING_START);
  }));
}

// As many glowing, soft-edged shapes as one pass draws: their blurred
// layers and masks stop at the slide's drawing budget, with one warning.
TEST(EffectsBudget, ManyGlowingSoftEdgedShapesAreBounded) {
  model::EffectList effects;
  effects.glow = model::Glow{model::rgb_color(GREEN), 200};
  effects.soft_edge = 200;
  testsupport::SlideSetup setup;
  setup.slide_shapes.reserve(MAX_SHAPES_PER_PASS);
  for (std::uint32_t i = 0; i < MAX_SHAPES_PER_PASS; ++i) {
    model::Shape shape = box_shape(i + 1, (i * 37) % 900, (i * 53) % 480, 60, 60, solid(RED));
    shape.effects = effects;
    setup.slide_shapes.push_back(std::move(shape));
  }
  const model::Presentation presentation = deck(std::move(setup), 960, 540);
  RenderOptions options;
  options.scale = 2;
  SlideRenderState state;
  testsupport::LogCapture log;
  const SlidePixels out = render_slide_to_pixmap(state, presentation, *presentation.slides.at(0), 0, options);
  EXPECT_EQ(out.width, 1920u);
  EXPECT_LE(blur_warnings(log), 1u);
  EXPECT_EQ(std::count_if(log.messages().begin(), log.messages().end(),
                          [](const std::string& m) { return m.ends_with("the slide's drawing budget is spent"); }),
            1);
  EXPECT_LT(state.drawing_charged, SLIDE_DRAWING_BUDGET + SLIDE_DRAWING_BUDGET / 10);
}

TEST(EffectsBudget, ShapesPastTheBlurBudgetAreDrawnWithoutTheirEffects) {
  model::EffectList effects;
  effects.glow = model::Glow{model::rgb_color(GREEN), 20};
  CanvasFixture f;
  f.state.blur_budget.remaining = 0;
  testsupport::LogCapture log;
  for (const std::uint32_t id : {1u, 2u}) {
    model::Shape shape = box_shape(id, 30 + 20.0 * id, 40, 10, 20, solid(RED));
    shape.effects = effects;
    draw_shape_tree(f.state, f.canvas, f.context, f.style, shape, f.canvas.root_transform, 0);
  }
  EXPECT_EQ(blur_warnings(log), 1u);
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 55, 50), rgba(RED));
  EXPECT_EQ(pixel(out, 45, 50)[3], 0);  // no glow beside it
}

TEST(EffectsBudget, UnpaidGroupShadowDrawsTheMembersOnce) {
  for (const bool paid : {true, false}) {
    model::Shape group = testsupport::group_shape(1, {box_shape(2, 10, 10, 30, 30, solid(RED))});
    group.transform = model::Transform2D{10, 10, 30, 30};
    std::get<model::shape_kind::Group>(group.kind).child_transform = model::Transform2D{10, 10, 30, 30};
    model::EffectList effects;
    effects.outer_shadow = model::Shadow{};
    effects.outer_shadow->color = model::rgb_color(BLUE);
    effects.outer_shadow->distance = 40;
    group.effects = effects;
    CanvasFixture f;
    if (!paid) f.state.blur_budget.remaining = 100 * 100 - 1;
    int fills = 0;
    RasterObserver observer{[&](const DrawEvent& e) { fills += e.call == DrawCall::FillPath; }};
    f.canvas.context.set_observer(&observer);
    testsupport::LogCapture log;
    draw_shape_tree(f.state, f.canvas, f.context, f.style, group, f.canvas.root_transform, 0);
    f.canvas.context.set_observer(nullptr);
    EXPECT_EQ(fills, paid ? 2 : 1) << paid;
    EXPECT_EQ(blur_warnings(log), paid ? 0u : 1u) << paid;
    const SlidePixels out = f.finish();
    EXPECT_EQ(pixel(out, 25, 25), rgba(RED));
    EXPECT_EQ(pixel(out, 65, 25), paid ? rgba(BLUE) : rgba(0)) << paid;
  }
}

}  // namespace
}  // namespace vantrel::render
