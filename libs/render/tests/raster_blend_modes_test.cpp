// Pixel probes of every compose and mix mode, of sweep gradients and of the
// repeated and reflected extension of linear and radial gradients.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "gradient_extension.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {
namespace {

using Px = std::array<int, 4>;

Px pixel(const RasterContext& ctx, int x, int y) {
  const std::vector<std::uint8_t> px = ctx.finish();
  const std::size_t i = (static_cast<std::size_t>(y) * ctx.width() + static_cast<std::size_t>(x)) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

void fill(RasterContext& ctx, const core::Rect& r, ColorF c) {
  ctx.set_paint(SolidPaint{c});
  ctx.fill_rect(r);
}

void expect_near(const Px& got, const Px& want, int tolerance) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

constexpr ColorF RED{1, 0, 0, 1};
constexpr ColorF BLUE{0, 0, 1, 1};
constexpr Px R{255, 0, 0, 255};
constexpr Px B{0, 0, 255, 255};
constexpr Px O{0, 0, 0, 0};

TEST(RasterBlendModes, EveryComposeModeInsideAndOutsideItsClip) {
  // Backdrop blue on x 0..7; the layer, clipped to x 2..14, paints red on
  // x 4..10. Probes: x 0 outside the clip, then backdrop only (3), both (5),
  // layer only (8) and neither (12).
  struct Case {
    const char* name;
    ComposeMode mode;
    Px backdrop_only, both, layer_only;
  };
  const Case cases[] = {
      {"source-over", ComposeMode::SourceOver, B, R, R},
      {"source-in", ComposeMode::SourceIn, O, R, O},
      {"destination-in", ComposeMode::DestinationIn, O, B, O},
      {"destination-out", ComposeMode::DestinationOut, B, O, O},
      {"clear", ComposeMode::Clear, O, O, O},
      {"copy", ComposeMode::Copy, O, R, R},
      {"destination", ComposeMode::Destination, B, B, O},
      {"destination-over", ComposeMode::DestinationOver, B, B, R},
      {"source-out", ComposeMode::SourceOut, O, O, R},
      {"source-atop", ComposeMode::SourceAtop, B, R, O},
      {"destination-atop", ComposeMode::DestinationAtop, O, B, R},
      {"xor", ComposeMode::Xor, B, O, R},
      {"plus", ComposeMode::Plus, B, {255, 0, 255, 255}, R},
  };
  core::Path clip;
  clip.move_to({2, 0});
  clip.line_to({14, 0});
  clip.line_to({14, 4});
  clip.line_to({2, 4});
  clip.close();
  for (const Case& k : cases) {
    // Drawn straight onto the canvas, and inside an outer layer, whose
    // composite keeps only where its content has ink: both must agree.
    for (const bool nested : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (nested ? " nested" : ""));
      RasterContext ctx(14, 4);
      if (nested) ctx.push_layer({});
      fill(ctx, {0, 0, 7, 4}, BLUE);
      ctx.push_layer(LayerSettings{clip, {MixMode::Normal, k.mode}});
      fill(ctx, {4, 0, 10, 4}, RED);
      ctx.pop_layer();
      if (nested) ctx.pop_layer();
      EXPECT_EQ(pixel(ctx, 0, 1), B);
      EXPECT_EQ(pixel(ctx, 3, 1), k.backdrop_only);
      EXPECT_EQ(pixel(ctx, 5, 1), k.both);
      EXPECT_EQ(pixel(ctx, 8, 1), k.layer_only);
      EXPECT_EQ(pixel(ctx, 12, 1), O);
    }
  }
}

TEST(RasterBlendModes, EveryMixModeOverAnOpaqueBackdrop) {
  // Backdrop (0.8, 0.4, 0.2), layer (0.1, 0.3, 0.5), both opaque; the
  // results are the W3C formulas worked out by hand.
  struct Case {
    MixMode mode;
    Px result;
  };
  const Case cases[] = {
      {MixMode::Normal, {26, 77, 128, 255}},      {MixMode::Multiply, {20, 31, 26, 255}},
      {MixMode::Screen, {209, 148, 153, 255}},    {MixMode::Darken, {26, 77, 51, 255}},
      {MixMode::Lighten, {204, 102, 128, 255}},   {MixMode::Overlay, {163, 61, 51, 255}},
      {MixMode::ColorDodge, {227, 146, 102, 255}}, {MixMode::ColorBurn, {0, 0, 0, 255}},
      {MixMode::HardLight, {41, 61, 51, 255}},    {MixMode::SoftLight, {171, 78, 51, 255}},
      {MixMode::Difference, {179, 26, 76, 255}},  {MixMode::Exclusion, {189, 117, 127, 255}},
      {MixMode::Hue, {65, 142, 218, 255}},        {MixMode::Saturation, {178, 110, 76, 255}},
      {MixMode::Color, {86, 137, 188, 255}},      {MixMode::Luminosity, {135, 45, 0, 255}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    RasterContext ctx(4, 4);
    fill(ctx, {0, 0, 4, 4}, {0.8f, 0.4f, 0.2f, 1});
    ctx.push_layer(LayerSettings{std::nullopt, {k.mode, ComposeMode::SourceOver}});
    fill(ctx, {1, 0, 4, 4}, {0.1f, 0.3f, 0.5f, 1});
    ctx.pop_layer();
    expect_near(pixel(ctx, 2, 2), k.result, 2);
    // Where the layer is transparent the backdrop stays.
    EXPECT_EQ(pixel(ctx, 0, 2), (Px{204, 102, 51, 255}));
  }
}

// Red where the gradient's parameter is 0, blue where it is 1, straight
// interpolation between.
Px red_to_blue(double t) {
  const int blue = static_cast<int>(std::lround(255 * t));
  return {255 - blue, 0, blue, 255};
}

using gradient_test::extended;

const std::vector<ColorStop> RED_BLUE{{0, RED}, {1, BLUE}};

TEST(RasterBlendModes, SweepGradientsPadRepeatAndReflect) {
  // A quarter turn from +x towards +y (down on the canvas) around (20, 20).
  const core::Point centre{20, 20};
  const std::pair<int, int> probes[] = {{33, 24}, {27, 27}, {18, 32}, {8, 22}, {10, 8}, {28, 9}};
  for (const Extend extend : {Extend::Pad, Extend::Repeat, Extend::Reflect}) {
    SCOPED_TRACE(static_cast<int>(extend));
    RasterContext ctx(40, 40);
    ctx.set_paint(SweepGradient{centre, 0, M_PI / 2, RED_BLUE, extend});
    ctx.fill_rect({0, 0, 40, 40});
    for (const auto& [x, y] : probes) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      double angle = std::atan2(y + 0.5 - centre.y, x + 0.5 - centre.x);
      if (angle < 0) angle += 2 * M_PI;
      expect_near(pixel(ctx, x, y), red_to_blue(extended(angle / (M_PI / 2), extend)), 2);
    }
  }
}

TEST(RasterBlendModes, SweepGradientsFollowTransformsAngleOrderAndClips) {
  // The paint transform turns the gradient by a quarter turn: its start
  // direction now points down the canvas.
  RasterContext turned(40, 40);
  turned.set_paint(SweepGradient{{0, 0}, 0, M_PI, RED_BLUE, Extend::Pad});
  turned.set_paint_transform(core::Affine::translate(20, 20) * core::Affine::rotate(M_PI / 2));
  turned.fill_rect({0, 0, 40, 40});
  expect_near(pixel(turned, 19, 35), red_to_blue(0.0), 20);  // just past the start
  expect_near(pixel(turned, 5, 20), red_to_blue(0.5), 12);   // a quarter turn on
  expect_near(pixel(turned, 20, 4), red_to_blue(1.0), 20);   // at the end

  // Start after end: the stops run backwards over the turn.
  RasterContext reversed(40, 40);
  reversed.set_paint(SweepGradient{{20, 20}, M_PI / 2, 0, RED_BLUE, Extend::Pad});
  reversed.fill_rect({0, 0, 40, 40});
  expect_near(pixel(reversed, 38, 20), red_to_blue(1.0), 10);  // angle near 0: the end
  expect_near(pixel(reversed, 20, 38), red_to_blue(0.0), 10);  // angle near 90 degrees: the start
  expect_near(pixel(reversed, 2, 20), red_to_blue(0.0), 2);    // past the start, padded

  // Equal angles: a hard step from the first colour to the last.
  RasterContext step(40, 40);
  step.set_paint(SweepGradient{{20, 20}, M_PI, M_PI, RED_BLUE, Extend::Repeat});
  step.fill_rect({0, 0, 40, 40});
  EXPECT_EQ(pixel(step, 30, 30), R);
  EXPECT_EQ(pixel(step, 10, 10), B);

  // Inside a clip layer only the clip shows; the rest stays clear.
  RasterContext clipped(40, 40);
  clipped.push_layer(LayerSettings{core::rect_path({10, 10, 20, 20}), {}});
  clipped.set_paint(SweepGradient{{20, 20}, 0, 2 * M_PI, RED_BLUE, Extend::Pad});
  clipped.fill_rect({0, 0, 40, 40});
  clipped.pop_layer();
  expect_near(pixel(clipped, 15, 15), red_to_blue(0.625), 3);
  EXPECT_EQ(pixel(clipped, 25, 25), O);
  EXPECT_EQ(pixel(clipped, 5, 5), O);
}

TEST(RasterBlendModes, LinearAndRadialGradientsRepeatAndReflect) {
  for (const Extend extend : {Extend::Pad, Extend::Repeat, Extend::Reflect}) {
    SCOPED_TRACE(static_cast<int>(extend));
    // Linear from x 5 to x 15.
    RasterContext lin(40, 2);
    lin.set_paint(LinearGradient{{5, 0}, {15, 0}, RED_BLUE, extend});
    lin.fill_rect({0, 0, 40, 2});
    for (const int x : {2, 10, 20, 27, 33}) {
      SCOPED_TRACE(x);
      expect_near(pixel(lin, x, 1), red_to_blue(extended((x + 0.5 - 5) / 10, extend)), 3);
    }
    // Radial from a point to a circle of radius 5 around (20, 20).
    RasterContext rad(40, 40);
    rad.set_paint(RadialGradient{{20, 20}, 0, {20, 20}, 5, RED_BLUE, extend});
    rad.fill_rect({0, 0, 40, 40});
    for (const auto& [x, y] : {std::pair{22, 20}, std::pair{28, 20}, std::pair{20, 33}, std::pair{5, 5}}) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      const double distance = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
      expect_near(pixel(rad, x, y), red_to_blue(extended(distance / 5, extend)), 3);
    }
  }
}

}  // namespace
}  // namespace vantrel::render
