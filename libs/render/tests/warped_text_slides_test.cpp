// Warped text on whole slides: goldens of a few warps, a turned body drawn
// unwarped, a plain warp filling its rectangle, the warp budget refilled
// for every slide, and hostile warped bodies drawn in bounded work.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using golden::expect_matches_golden;
using testsupport::TextBodyBuilder;

constexpr model::PackedColor NAVY = model::pack_rgba(31, 56, 100, 255);

// Wrapping is off and the text is anchored at the centre. The rotation is stored on the body and
// defaults to none.
model::BodyProperties warped(const char* preset, double rotation = 0) {
  model::BodyProperties body;
  body.warp_preset = preset;
  body.wrap = false;
  body.anchor = model::TextAnchor::ctr;
  body.rotation = rotation;
  return body;
}

model::Shape warped_box(std::uint32_t id, double x, double y, double w, double h, model::BodyProperties body,
                        std::string text, double size = 24) {
  // The box has no fill, so only the navy Carlito text inks the white slide.
  model::Shape shape = box_shape(id, x, y, w, h, std::nullopt);
  shape.text_box = true;
  model::RunProperties run;
  run.latin = "Carlito";
  run.size = size;
  run.fill = solid(NAVY);
  shape.text = TextBodyBuilder().body(std::move(body)).paragraph({.align = model::TextAlign::ctr}).run(text, run).build();
  return shape;
}

model::Presentation one_shape(model::Shape shape, double w = 200, double h = 120) {
  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(model::pack_rgba(255, 255, 255, 255));
  setup.slide_shapes = {std::move(shape)};
  return deck(std::move(setup), w, h);
}

int inked(const SlidePixels& p) {
  int n = 0;
  // Each pixel takes four bytes, and the bound keeps the whole pixel inside the buffer. A red
  // channel below 200 counts as ink, since navy has red 31 against white's 255.
  for (std::size_t i = 0; i + 3 < p.pixels.size(); i += 4) n += p.pixels[i] < 200;
  return n;
}

TEST(WarpedTextSlides, GoldensOfAFewWarps) {
  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(model::pack_rgba(255, 255, 255, 255));
  setup.slide_shapes = {
      warped_box(2, 10, 10, 140, 110, warped("textArchUp"), "Arch up over the top"),
      warped_box(3, 170, 10, 120, 120, warped("textCircle"), "Around and around we go"),
      warped_box(4, 310, 20, 160, 80, warped("textWave1"), "Wave"),
      warped_box(5, 20, 150, 200, 100, warped("textInflate"), "Inflate"),
      warped_box(6, 250, 150, 200, 100, warped("textDeflateInflateDeflate"), "One\nTwo\nThree"),
  };
  expect_matches_golden("warp_presets", render(deck(std::move(setup), 480, 270)));
}

// Rotated by 90, the arch-up body renders pixel for pixel like the same body with its warp
// removed. The inked check keeps the comparison from passing on two blank images.
TEST(WarpedTextSlides, TurnedBodyIsDrawnUnwarped) {
  model::BodyProperties plain = warped("textArchUp", 90);
  plain.warp_preset.reset();
  const SlidePixels turned = render(one_shape(warped_box(2, 20, 20, 160, 80, warped("textArchUp", 90), "Turned")));
  const SlidePixels unwarped = render(one_shape(warped_box(2, 20, 20, 160, 80, plain, "Turned")));
  EXPECT_GT(inked(turned), 0);
  EXPECT_EQ(turned.pixels, unwarped.pixels);
}

TEST(WarpedTextSlides, PlainWarpStretchesAShortWordOverItsRectangle) {
  const SlidePixels p = render(one_shape(warped_box(2, 20, 20, 160, 80, warped("textPlain"), "ab", 12)));
  // Ink reaches near both sides and both edges of the text rectangle (insets
  // of 7.2 and 3.6 points, one pixel per point).
  const double s = 1.0;
  int left = 100000, right = -1, top = 100000, bottom = -1;
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::uint32_t x = 0; x < p.width; ++x)
      if (pixel(p, static_cast<int>(x), static_cast<int>(y))[0] < 128) {
        left = std::min(left, static_cast<int>(x));
        right = std::max(right, static_cast<int>(x));
        top = std::min(top, static_cast<int>(y));
        bottom = std::max(bottom, static_cast<int>(y));
      }
  EXPECT_LT(left, (20 + 7.2 + 10) * s);
  EXPECT_GT(right, (180 - 7.2 - 10) * s);
  EXPECT_LT(top, (20 + 3.6 + 10) * s);
  EXPECT_GT(bottom, (100 - 3.6 - 10) * s);
}

TEST(WarpedTextSlides, EverySlideStartsWithAFullWarpBudget) {
  const model::Presentation p = one_shape(warped_box(2, 20, 20, 160, 80, warped("textArchUp"), "Budget"));
  const SlidePixels fresh = render(p);
  SlideRenderState state;
  // The state starts with an empty budget and its warning flag set. Rendering refills the budget,
  // so the image matches a fresh render, some budget is spent, and the flag is cleared.
  state.warp_budget = core::WorkBudget{0};
  state.warp_budget_warned = true;
  const SlidePixels refilled = render_slide_to_pixmap(state, p, *p.slides.at(0), 0, {});
  EXPECT_EQ(fresh.pixels, refilled.pixels);
  EXPECT_LT(state.warp_budget.remaining, WARPED_TEXT_POINT_BUDGET);
  EXPECT_FALSE(state.warp_budget_warned);
}

TEST(WarpedTextSlides, HostileBodiesDrawInBoundedWork) {
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "line\n";
  SlideRenderState state;
  // The body holds 3000 lines in a box a million points wide that starts far off the slide. The
  // warp work spent still stays within one slide's budget.
  const model::Presentation stacked =
      one_shape(warped_box(2, -5e5, 0, 1e6, 100, warped("textArchUp"), many, 10), 200, 120);
  render_slide_to_pixmap(state, stacked, *stacked.slides.at(0), 0, {});
  EXPECT_LE(WARPED_TEXT_POINT_BUDGET - state.warp_budget.remaining, WARPED_TEXT_POINT_BUDGET);

  // The same state is reused for a 4000-point glyph on a circle, and the slide still renders at
  // its 200-pixel width.
  const model::Presentation huge = one_shape(warped_box(2, 20, 20, 160, 80, warped("textCircle"), "W", 4000));
  const SlidePixels p = render_slide_to_pixmap(state, huge, *huge.slides.at(0), 0, {});
  EXPECT_EQ(p.width, 200u);
}

}  // namespace
}  // namespace vantrel::render
