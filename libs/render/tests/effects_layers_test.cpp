// The layer settings of shape effects as tables: blur deviations in device
// pixels, opacities, stroke widths and the transforms that place a shadow
// or a reflection; the silhouette alpha of fills; the overlay's mix modes.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/effect_layers.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::render {
namespace {

// An alpha of 128 gives the expected layer opacity of 128/255.
constexpr model::PackedColor HALF_BLACK = model::pack_rgba(0, 0, 0, 128);

// Each case places a point of a 40 x 20 box through the layer's placement and checks the device
// offset at scale 2. A 10-point offset kept on the page becomes 20 device pixels and leaves the
// placement alone. Turning with the shape, it moves the box point by (10, 0) in the placement
// instead. A half squeeze moves the edge away from the anchor by 10 and keeps the anchored edge
// where it is.
TEST(EffectLayers, OuterShadow) {
  struct Case {
    const char* name;
    bool rot_with_shape;
    std::string alignment;
    double sy;
    core::Point box_point;       // a point of the 40 x 20 box
    core::Point placed;          // where the placement puts it
    core::Point device_offset;
  };
  const Case cases[] = {
      {"offset kept on the page: added in device pixels", false, "ctr", 1, {0, 0}, {0, 0}, {20, 0}},
      {"offset turning with the shape: in the placement", true, "ctr", 1, {0, 0}, {10, 0}, {0, 0}},
      {"anchored at the bottom, squeezed towards it", false, "b", 0.5, {0, 0}, {0, 10}, {20, 0}},
      {"bottom edge stays", false, "b", 0.5, {0, 20}, {0, 20}, {20, 0}},
      {"anchored at the top", false, "t", 0.5, {0, 20}, {0, 10}, {20, 0}},
  };
  for (const Case& c : cases) {
    model::Shadow shadow;
    shadow.distance = 10;
    shadow.direction = 0;
    shadow.blur_radius = 6;
    shadow.rot_with_shape = c.rot_with_shape;
    shadow.alignment = c.alignment;
    shadow.scale_y = c.sy;
    // The last argument is the device scale, so the blur radius of 6 gives a deviation of 2 · 6 /
    // 3 = 4.
    const OuterShadowLayer layer = outer_shadow_layer(shadow, HALF_BLACK, 40, 20, 2);
    const core::Point p = layer.placement.apply(c.box_point);
    EXPECT_NEAR(p.x, c.placed.x, 1e-9) << c.name;
    EXPECT_NEAR(p.y, c.placed.y, 1e-9) << c.name;
    EXPECT_NEAR(layer.device_offset.x, c.device_offset.x, 1e-9) << c.name;
    EXPECT_NEAR(layer.device_offset.y, c.device_offset.y, 1e-9) << c.name;
    EXPECT_DOUBLE_EQ(layer.deviation, 4.0) << c.name;  // s x blurRad / 3
    EXPECT_FLOAT_EQ(layer.opacity, 128.0f / 255.0f) << c.name;
  }
}

// At scale 2, a glow of radius 10 gives a stroke of 9.5 and a deviation of 3.4. A negative radius
// gives a stroke of 0. Opaque red keeps opacity 1.
TEST(EffectLayers, GlowReflectionSoftEdgeInnerShadow) {
  const GlowLayer glow = glow_layer(model::Glow{model::rgb_color(shape_test::RED), 10}, shape_test::RED, 2);
  EXPECT_DOUBLE_EQ(glow.stroke_width, 9.5);
  EXPECT_DOUBLE_EQ(glow.deviation, 1.7 * 2);
  EXPECT_FLOAT_EQ(glow.opacity, 1.0f);
  EXPECT_DOUBLE_EQ(glow_layer(model::Glow{model::rgb_color(shape_test::RED), -3}, HALF_BLACK, 1).stroke_width, 0);

  // A soft edge of 6 at scale 2 gives a stroke of 10.2 and a deviation of 4.
  const SoftEdgeLayer soft = soft_edge_layer(6, 2);
  EXPECT_DOUBLE_EQ(soft.stroke_width, 10.2);
  EXPECT_DOUBLE_EQ(soft.deviation, 2 * 2);

  // Direction 45 with distance 4 gives an offset of −4/√2 on both axes, pointing up and left. For
  // this 30 x 50 box the margin is 50, and blur 3 at scale 2 gives deviation 2.
  model::Shadow inner;
  inner.distance = 4;
  inner.direction = 45;
  inner.blur_radius = 3;
  const InnerShadowLayer inside = inner_shadow_layer(inner, 30, 50, 2);
  EXPECT_NEAR(inside.offset.x, -4 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(inside.offset.y, -4 / std::sqrt(2.0), 1e-9);
  EXPECT_DOUBLE_EQ(inside.margin, 50);
  EXPECT_DOUBLE_EQ(inside.deviation, 2);

  // The box is 20 high at scale 3. Opacity is 0.6 times the start alpha clamped to 0..1. An end
  // position of 0.5 ends the fade at y 10. Positions at or below 0 give 19.8, and positions of 1
  // or more give 0. Blur 4 always gives deviation 6.
  struct Case {
    double start_alpha, end_position, distance;
    float opacity;
    double fade_end_y;
  };
  const Case cases[] = {{1, 1, 0, 0.6f, 0},       {0.5, 0.5, 0, 0.3f, 10},  {2, 0, 0, 0.6f, 19.8},
                        {-1, -1, 0, 0.0f, 19.8},  {1, 2, 0, 0.6f, 0},       {1, 1, 5, 0.6f, 0}};
  for (const Case& c : cases) {
    model::Reflection reflection;
    reflection.start_alpha = c.start_alpha;
    reflection.end_position = c.end_position;
    reflection.distance = c.distance;
    reflection.blur_radius = 4;
    const ReflectionLayer layer = reflection_layer(reflection, 20, 3);
    EXPECT_FLOAT_EQ(layer.opacity, c.opacity) << c.start_alpha;
    EXPECT_NEAR(layer.fade_end_y, c.fade_end_y, 1e-9) << c.end_position;
    EXPECT_DOUBLE_EQ(layer.deviation, 6);
    // The top edge goes below the bottom edge by the distance; the bottom
    // edge stays where it is plus the distance.
    EXPECT_DOUBLE_EQ(layer.mirror.apply({0, 0}).y, 40 + c.distance);
    EXPECT_DOUBLE_EQ(layer.mirror.apply({0, 20}).y, 20 + c.distance);
  }
}

// The silhouette alpha of a solid fill is its colour alpha. A gradient uses the mean of its stop
// alphas: 255 and 51 give (1 + 0.2)/2 = 0.6. A gradient with no stops and a pattern both count as
// opaque.
TEST(EffectLayers, FillSilhouetteAlphaAndOverlayMix) {
  const model::Presentation presentation = shape_test::deck({});
  const model::StyleContext style = testsupport::first_slide_context(presentation);
  model::GradientFill gradient;
  gradient.stops = {model::GradientStop{0, model::rgb_color(model::pack_rgba(0, 0, 0, 255))},
                    model::GradientStop{1, model::rgb_color(model::pack_rgba(0, 0, 0, 51))}};
  struct Case {
    const char* name;
    model::Fill fill;
    double alpha;
  };
  const Case cases[] = {{"opaque solid", shape_test::solid(shape_test::RED), 1.0},
                        {"half transparent solid", shape_test::solid(HALF_BLACK), 128 / 255.0},
                        {"gradient: mean stop alpha", gradient, (1.0 + 0.2) / 2},
                        {"gradient without stops", model::GradientFill{}, 1.0},
                        {"pattern", model::PatternFill{}, 1.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(fill_silhouette_alpha(style, c.fill, std::nullopt), c.alpha, 1e-9) << c.name;

  // Names are matched exactly, case included. "over", and "Screen" with a capital, fall back to
  // Normal.
  EXPECT_EQ(overlay_mix_mode("mult"), MixMode::Multiply);
  EXPECT_EQ(overlay_mix_mode("screen"), MixMode::Screen);
  EXPECT_EQ(overlay_mix_mode("darken"), MixMode::Darken);
  EXPECT_EQ(overlay_mix_mode("lighten"), MixMode::Lighten);
  EXPECT_EQ(overlay_mix_mode("over"), MixMode::Normal);
  EXPECT_EQ(overlay_mix_mode("Screen"), MixMode::Normal);
}

}  // namespace
}  // namespace vantrel::render
