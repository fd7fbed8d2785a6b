// The slide's drawing budget: what the raster context charges for its calls
// (area by paint, dash periods, layers, reduced pictures), that it still
// draws the call that spends the budget, and that the shape walk then skips
// the slide's later shapes with one warning, master shapes counting on
// every slide. A deck of full-slide gradient stars stops at the budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

constexpr std::string_view WARNING_END = "skipped: the slide's drawing budget is spent";

std::size_t budget_warnings(const testsupport::LogCapture& log) {
  return static_cast<std::size_t>(std::count_if(log.messages().begin(), log.messages().end(),
                                                [](const std::string& m) { return m.ends_with(WARNING_END); }));
}

// What one call costs on a fresh 200 x 100 canvas.
template <typename Draw>
std::uint64_t charge_of(Draw draw) {
  RasterContext ctx(200, 100);
  draw(ctx);
  return ctx.drawing_charged();
}

std::shared_ptr<const Pixmap> grey_pixmap(std::uint32_t w, std::uint32_t h) {
  auto p = std::make_shared<Pixmap>();
  p->width = w;
  p->height = h;
  p->data.assign(std::size_t{w} * h * 4, 128);
  return p;
}

TEST(DrawingBudget, CallsAreChargedByVisibleAreaPaintAndDashes) {
  const auto fill = [](const Paint& paint, const core::Rect& rect) {
    return charge_of([&](RasterContext& ctx) {
      ctx.set_paint(paint);
      ctx.fill_rect(rect);
    });
  };
  const SolidPaint solid{{1, 0, 0, 1}};
  const LinearGradient linear{{0, 0}, {200, 0}, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}};
  const std::uint64_t full = fill(solid, {0, 0, 200, 100});
  const std::uint64_t area = static_cast<std::uint64_t>(200 * 100 * SOLID_PIXEL_COST);
  EXPECT_GE(full, area);
  // Only what lies on the canvas is charged for its area.
  EXPECT_EQ(fill(solid, {-200, 0, 200, 100}) - full, 0u);
  EXPECT_LT(fill(solid, {300, 0, 500, 100}), area);
  EXPECT_GT(fill(linear, {0, 0, 200, 100}), full + static_cast<std::uint64_t>(200 * 100 * LINEAR_GRADIENT_PIXEL_COST) / 2);
  // A layer's clip bounds the area of what is drawn inside it.
  const std::uint64_t clipped = charge_of([&](RasterContext& ctx) {
    ctx.push_layer(LayerSettings{core::rect_path({0, 0, 20, 10})});
    ctx.set_paint(linear);
    ctx.fill_rect({0, 0, 200, 100});
    ctx.pop_layer();
  });
  EXPECT_LT(clipped, full);

  // A picture reduced at high quality costs more per pixel than one enlarged.
  const auto picture = [&](std::uint32_t side) {
    return charge_of([&](RasterContext& ctx) {
      ctx.set_paint(ImagePaint{grey_pixmap(side, side), Extend::Pad, Extend::Pad, ImageQuality::High, 1});
      ctx.set_paint_transform(core::Affine::scale(100.0 / side, 100.0 / side));
      ctx.fill_rect({0, 0, 100, 100});
    });
  };
  // 100 x 100 device pixels, each over 4 x 4 picture pixels.
  EXPECT_GE(picture(400), static_cast<std::uint64_t>(100 * 100 * 16 * REDUCED_IMAGE_PIXEL_COST));
  EXPECT_LT(picture(25), static_cast<std::uint64_t>(100 * 100 * REDUCED_IMAGE_PIXEL_COST));

  // A dashed line pays for each of its periods.
  const auto stroke = [](std::vector<double> dashes) {
    return charge_of([&](RasterContext& ctx) {
      StrokeSettings s;
      s.width = 2;
      s.dashes = std::move(dashes);
      ctx.set_stroke(s);
      ctx.stroke_path(core::rect_path({10, 10, 190, 90}));
    });
  };
  const double periods = 2 * (180 + 80) / 4.0;
  EXPECT_GE(stroke({2, 2}) - stroke({}), static_cast<std::uint64_t>(periods * DASH_PERIOD_COST) - 1);
}

TEST(DrawingBudget, TheCallThatSpendsTheBudgetIsDrawn) {
  RasterContext plain(10, 10);
  plain.set_paint(SolidPaint{{1, 0, 0, 1}});
  for (int i = 0; i < 100; ++i) plain.fill_rect({0, 0, 10, 10});
  EXPECT_FALSE(plain.drawing_budget_spent());

  RasterContext ctx(10, 10);
  ctx.set_drawing_budget(static_cast<std::uint64_t>(DRAW_CALL_COST));
  ctx.set_paint(SolidPaint{{1, 0, 0, 1}});
  ctx.fill_rect({0, 0, 5, 10});
  EXPECT_TRUE(ctx.drawing_budget_spent());
  ctx.fill_rect({5, 0, 10, 10});
  const std::vector<std::uint8_t> px = ctx.finish();
  EXPECT_EQ(px.at(0), 255);
  EXPECT_EQ(px.at(9 * 4 + 3), 255);  // drawn all the same: the caller decides what to skip
}

struct WalkFixture : CanvasFixture {
  void draw(const model::Shape& shape) {
    draw_shape_tree(state, canvas, context, style, shape, canvas.root_transform, 0);
  }
};

TEST(DrawingBudget, TheWalkFinishesTheShapeThatSpendsItAndSkipsTheRestWithOneWarning) {
  WalkFixture f;
  f.canvas.context.set_drawing_budget(10'000);
  model::Shape first = box_shape(1, 10, 10, 40, 80, solid(RED));
  model::Line line;
  line.fill = solid(BLUE);
  line.width = 4;
  first.line = line;
  testsupport::LogCapture log;
  f.draw(first);
  EXPECT_TRUE(f.canvas.context.drawing_budget_spent());
  f.draw(box_shape(2, 60, 10, 30, 80, solid(GREEN)));
  f.draw(testsupport::group_shape(3, {box_shape(4, 0, 0, 100, 100, solid(GREEN))}));
  EXPECT_EQ(budget_warnings(log), 1u);
  EXPECT_TRUE(log.contains("render: shape 2 and the slide's later shapes skipped: the slide's drawing budget is spent"));
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 30, 50), rgba(RED));
  EXPECT_EQ(pixel(out, 10, 50), rgba(BLUE));  // the line after the fill that spent the budget
  EXPECT_EQ(pixel(out, 75, 50)[3], 0);
}

TEST(DrawingBudget, MasterShapesAreChargedOnEverySlideThatShowsThem) {
  testsupport::SlideSetup setup;
  setup.master_shapes = {box_shape(1, 0, 0, 100, 100, solid(RED))};
  model::Presentation presentation = deck(std::move(setup));
  auto without_master = std::make_shared<model::Slide>(*presentation.slides.at(0));
  without_master->show_master_shapes = false;
  presentation.slides.push_back(without_master);
  SlideRenderState state;
  std::vector<std::uint64_t> charges;
  for (const std::size_t index : {0, 0, 1}) {
    render_slide_to_pixmap(state, presentation, *presentation.slides.at(index), index, {});
    charges.push_back(state.drawing_charged);
  }
  EXPECT_EQ(charges[0], charges[1]);
  EXPECT_GE(charges[0] - charges[2], static_cast<std::uint64_t>(100 * 100 * SOLID_PIXEL_COST));
}

// 1,000 full-slide stars in a two-stop gradient, then a small green square:
// the painting stops at the budget, the square is not drawn, one warning.
TEST(DrawingBudget, HostileSlideOfGradientStarsStopsAtTheBudget) {
  const auto emu = [](int points) { return std::to_string(points * 12700); };
  const auto shape = [&](int id, int x, int y, int w, int h, const std::string& preset, const std::string& fill) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) +
           "\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"" + emu(x) + "\" y=\"" +
           emu(y) + "\"/><a:ext cx=\"" + emu(w) + "\" cy=\"" + emu(h) + "\"/></a:xfrm><a:prstGeom prst=\"" + preset +
           "\"><a:avLst/></a:prstGeom>" + fill + "</p:spPr></p:sp>";
  };
  const std::string gradient =
      "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"1F4E79\"/></a:gs><a:gs pos=\"100000\">"
      "<a:srgbClr val=\"F4B183\"/></a:gs></a:gsLst><a:lin ang=\"2700000\" scaled=\"0\"/></a:gradFill>";
  std::string tree;
  for (int i = 0; i < 1000; ++i) tree += shape(i + 2, 0, 0, 960, 540, "star32", gradient);
  tree += shape(2000, 0, 0, 20, 20, "rect", "<a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>");
  auto read = pptx::read_presentation(testsupport::DeckBuilder().add_slide(tree).build());
  ASSERT_TRUE(read);
  const model::Presentation& presentation = read.value().presentation;
  RenderOptions options;
  options.scale = 2;
  SlideRenderState state;
  testsupport::LogCapture log;
  const SlidePixels out = render_slide_to_pixmap(state, presentation, *presentation.slides.at(0), 0, options);
  EXPECT_EQ(budget_warnings(log), 1u);
  EXPECT_GT(state.drawing_charged, SLIDE_DRAWING_BUDGET);
  // At most one star past the budget: a full-slide star costs well under 3 % of it.
  EXPECT_LT(state.drawing_charged, SLIDE_DRAWING_BUDGET + SLIDE_DRAWING_BUDGET / 30);
  EXPECT_NE(pixel(out, 5, 5), rgba(GREEN));
}

}  // namespace
}  // namespace vantrel::render
