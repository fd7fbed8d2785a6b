// Shape effects drawn on a 100 x 100 canvas at one pixel per point: where
// shadows, glows, reflections, soft edges, inner shadows and fill overlays
// put their pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <memory>

#include "fixtures/image_encoders.hpp"
#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

constexpr model::PackedColor BLACK = model::pack_rgba(0, 0, 0, 255);

// Adds a draw helper to CanvasFixture that places the shape with a transform built here, so each
// test picks position, size and turn per call. The shape's own transform is not used for
// placement.
struct EffectsFixture : CanvasFixture {
  // The shape's box placed at (x, y), turned about its centre by `degrees`.
  void draw(const model::Shape& shape, double x, double y, double w, double h, double degrees = 0) {
    // Read right to left: the box centre moves to the origin, turns, then moves to (x + w/2, y +
    // h/2). So the centre never moves with the turn. In the rotated-shadow test the 20 x 20 box at
    // (40, 40) stays centred on (50, 50) and covers 40..60 both ways.
    const core::Affine t = core::Affine::translate(x + w / 2, y + h / 2) *
                           core::Affine::rotate(degrees * std::numbers::pi / 180) *
                           core::Affine::translate(-w / 2, -h / 2);
    draw_slide_shape(state, canvas.context, context, style, shape, t, w, h, {}, 0);
  }
};

// Every shape here has id 1. Its effect list is replaced whole, and a std::nullopt fill gives a
// shape with no fill set at all.
model::Shape effect_shape(std::optional<model::Fill> fill, model::EffectList effects) {
  model::Shape shape = box_shape(1, 0, 0, 10, 10, std::move(fill));
  shape.effects = std::move(effects);
  return shape;
}

// Only colour, distance and direction are set. Blur, scale, alignment and rotWithShape keep the
// Shadow defaults, and the exact-colour checks on shadow pixels expect those defaults to leave the
// edges hard.
model::Shadow sharp_shadow(model::PackedColor colour, double distance, double direction) {
  model::Shadow shadow;
  shadow.color = model::rgb_color(colour);
  shadow.distance = distance;
  shadow.direction = direction;
  return shadow;
}

// A square turned by 90 degrees covers the same pixels as before, so only the shadow's offset
// shows the turn. Direction 0 on the page puts the shadow over x 50..70. Turned with the shape,
// the same offset puts it over y 50..70.
TEST(ShapeEffects, OuterShadowOfARotatedShape) {
  for (const bool rot_with_shape : {false, true}) {
    model::EffectList effects;
    effects.outer_shadow = sharp_shadow(BLUE, 10, 0);
    effects.outer_shadow->rot_with_shape = rot_with_shape;
    EffectsFixture f;
    f.draw(effect_shape(solid(RED), effects), 40, 40, 20, 20, 90);
    const SlidePixels out = f.finish();
    // The centre stays red in both runs because the shape is painted over its own shadow.
    EXPECT_EQ(pixel(out, 50, 50), rgba(RED));
    // Without rotWithShape 10 points to the right on the page; with it the
    // offset turns with the shape and the shadow lies below.
    EXPECT_EQ(pixel(out, 65, 50), rot_with_shape ? rgba(0) : rgba(BLUE)) << rot_with_shape;
    EXPECT_EQ(pixel(out, 50, 65), rot_with_shape ? rgba(BLUE) : rgba(0)) << rot_with_shape;
  }
}

// The 30 x 30 box covers 10..40, and the 40-point shadow covers 50..80. So (65, 25) is shadow
// alone. Expected alpha is 128 for an opaque shadow colour and about 64 for one of alpha 128.
TEST(ShapeEffects, ShadowSilhouettes) {
  // A half transparent fill gives a silhouette of alpha 0.5, and the shadow
  // colour's own alpha scales it once more.
  for (const int shadow_alpha : {255, 128}) {
    model::EffectList effects;
    // The loop variable is an int so the expected value can be computed in floating point. It is
    // cast back to the byte the colour needs.
    effects.outer_shadow = sharp_shadow(model::pack_rgba(0, 0, 0, static_cast<std::uint8_t>(shadow_alpha)), 40, 0);
    EffectsFixture f;
    f.draw(effect_shape(solid(model::pack_rgba(255, 0, 0, 128)), effects), 10, 10, 30, 30);
    // The tolerance of 1.5 allows for rounding at each of the two alpha scalings.
    EXPECT_NEAR(pixel(f.finish(), 65, 25)[3], 128 * shadow_alpha / 255.0, 1.5) << shadow_alpha;
  }
  // A shadow anchored at the bottom with sy 0.5 keeps the lower half.
  model::EffectList squeezed;
  // The alignment is left at its default, which this check expects to anchor the squeeze at the
  // bottom. The shape spans y 20..60, so the halved shadow spans 40..60: empty at y 30, blue at y
  // 50.
  squeezed.outer_shadow = sharp_shadow(BLUE, 40, 0);
  squeezed.outer_shadow->scale_y = 0.5;
  EffectsFixture f;
  f.draw(effect_shape(solid(RED), squeezed), 10, 20, 30, 40);
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 65, 30), rgba(0));
  EXPECT_EQ(pixel(out, 65, 50), rgba(BLUE));
}

// The 40 x 40 box spans x 10..50. Its 4-point line is shifted 30 points, so the shadow's edges
// fall at x 40 and x 80. At x 60 the pixel is inside the shadow's outline, where an unfilled shape
// casts nothing.
TEST(ShapeEffects, ShadowOfTheLine) {
  // An unfilled shape casts the shadow of its line alone.
  model::EffectList effects;
  effects.outer_shadow = sharp_shadow(BLACK, 30, 0);
  model::Shape shape = effect_shape(model::NoFill{}, effects);
  shape.line = model::Line{.width = 4, .fill = solid(BLUE)};
  EffectsFixture f;
  f.draw(shape, 10, 20, 40, 40);
  const SlidePixels out = f.finish();
  // The shape's own left edge, untouched by the shadow.
  EXPECT_EQ(pixel(out, 10, 40), rgba(BLUE));
  EXPECT_EQ(pixel(out, 40, 40), rgba(BLACK));   // the left edge moved 30 points
  EXPECT_EQ(pixel(out, 80, 40), rgba(BLACK));   // the right edge moved 30 points
  EXPECT_EQ(pixel(out, 60, 40)[3], 0);          // nothing inside
}

// The picture's silhouette comes from the image's alpha, not from its box. The 8 x 8 image drawn
// at 40 x 40 is scaled by 5, so the 4 x 4 transparent block covers x 15..35, y 40..60. The shadow
// shifted 45 points repeats that hole at x 60..80.
TEST(ShapeEffects, PictureShadowKeepsThePicturesHoles) {
  testsupport::Rgba image = testsupport::solid_image(8, 8, 0xFF0000FF);
  for (std::uint32_t y = 2; y < 6; ++y)
    for (std::uint32_t x = 2; x < 6; ++x) image.pixels[(y * 8 + x) * 4 + 3] = 0;
  EffectsFixture f;
  // The media id 7 is what blip.image refers to below.
  f.presentation.media.push_back(model::MediaItem{
      7, "image1.png", "image/png", std::make_shared<const testsupport::Bytes>(testsupport::encode_png(image)), {}});
  // No fill is given. The pixels drawn come only from the picture kind set below.
  model::Shape picture = box_shape(1, 0, 0, 40, 40, std::nullopt);
  model::BlipFill blip;
  blip.image = 7;
  // A default StretchMode stretches the whole image over the 40 x 40 box, which the hole
  // coordinates above assume.
  blip.mode = model::StretchMode{};
  picture.kind = model::shape_kind::Picture{blip};
  model::EffectList effects;
  effects.outer_shadow = sharp_shadow(BLUE, 45, 0);
  picture.effects = effects;
  f.draw(picture, 5, 30, 40, 40);
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 10, 35), rgba(RED));
  EXPECT_EQ(pixel(out, 25, 50)[3], 0);    // the picture's hole
  EXPECT_EQ(pixel(out, 55, 35), rgba(BLUE));
  EXPECT_EQ(pixel(out, 70, 50)[3], 0);    // the same hole in the shadow
}

// The shape's bottom edge is at y 40 and it is 30 high. The default reflection fades linearly from
// opacity 0.6 to 0 over that height. Row 41 is sampled at 1.5 points below the edge, giving 0.6 ·
// 255 · 0.95 ≈ 145. Row 68 gives about 7.7, and row 75 lies past the mirrored height.
TEST(ShapeEffects, ReflectionFadesBelowTheShape) {
  model::EffectList effects;
  effects.reflection = model::Reflection{};
  EffectsFixture f;
  f.draw(effect_shape(solid(RED), effects), 20, 10, 40, 30);
  const SlidePixels out = f.finish();
  const auto near_edge = pixel(out, 40, 41);
  // Green stays 0 because the reflection copies the red fill.
  EXPECT_EQ(near_edge[1], 0);
  EXPECT_NEAR(near_edge[3], 0.6 * 255 * (1 - 1.5 / 30), 3);  // stA 1 gives opacity 0.6
  EXPECT_LT(pixel(out, 40, 68)[3], 12);
  EXPECT_EQ(pixel(out, 40, 75)[3], 0);
}

// With no fill set, nothing is drawn and no glow appears. Filled, the glow shows 3 points left of
// the edge at x 30. It must not reach x 10, 20 points out and past the 10-point radius.
TEST(ShapeEffects, GlowNeedsSomethingToGlowAround) {
  model::EffectList effects;
  effects.glow = model::Glow{model::rgb_color(GREEN), 10};
  for (const bool filled : {false, true}) {
    EffectsFixture f;
    f.draw(effect_shape(filled ? std::optional(solid(RED)) : std::nullopt, effects), 30, 30, 40, 40);
    const SlidePixels out = f.finish();
    EXPECT_EQ(pixel(out, 50, 50), filled ? rgba(RED) : rgba(0));
    const auto glow = pixel(out, 27, 50);
    // The check requires strong coverage with the green channel equal to alpha at that pixel.
    EXPECT_EQ(glow[3] > 100 && glow[1] == glow[3], filled) << filled;
    EXPECT_EQ(pixel(out, 10, 50)[3], 0);
  }
}

// The 4-point line sits on the edge at x 20. With a 6-point soft edge its alpha must drop below 40
// there, while the centre stays fully red. At x 17 both runs must be empty.
TEST(ShapeEffects, SoftEdgeFadesTheBorder) {
  for (const bool soft : {false, true}) {
    model::EffectList effects;
    if (soft) effects.soft_edge = 6;
    model::Shape shape = effect_shape(solid(RED), effects);
    shape.line = model::Line{.width = 4, .fill = solid(BLUE)};
    EffectsFixture f;
    f.draw(shape, 20, 20, 60, 60);
    const SlidePixels out = f.finish();
    EXPECT_EQ(pixel(out, 50, 50), rgba(RED));
    EXPECT_EQ(pixel(out, 20, 50)[3] < 40, soft) << soft;  // the line fades away
    EXPECT_EQ(pixel(out, 17, 50)[3], 0);
  }
  // Wholly off the canvas: nothing to pay for, and the group still closes.
  model::EffectList effects;
  effects.soft_edge = 6;
  EffectsFixture f;
  // Snapshot of the blur budget. The shape at (500, 500) lies wholly outside the 100 x 100 canvas,
  // so no blur may be charged.
  const std::uint64_t before = f.state.blur_budget.remaining;
  f.draw(effect_shape(solid(RED), effects), 500, 500, 60, 60);
  // A depth of 0 shows any layer opened for the soft edge was closed again.
  EXPECT_EQ(f.canvas.context.layer_depth(), 0u);
  EXPECT_EQ(f.state.blur_budget.remaining, before);
}

// The 40 x 40 box spans 20..60. The inner shadow is expected only inside the shape, along its
// lower and right edges. The left and top edges and the centre stay red, and x 62 outside the box
// stays empty.
TEST(ShapeEffects, InnerShadowAlongTheLowerAndRightEdges) {
  model::EffectList effects;
  effects.inner_shadow = sharp_shadow(BLACK, 4, 45);
  EffectsFixture f;
  f.draw(effect_shape(solid(RED), effects), 20, 20, 40, 40);
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 58, 40), rgba(BLACK));
  EXPECT_EQ(pixel(out, 40, 58), rgba(BLACK));
  EXPECT_EQ(pixel(out, 21, 40), rgba(RED));
  EXPECT_EQ(pixel(out, 40, 21), rgba(RED));
  EXPECT_EQ(pixel(out, 40, 40), rgba(RED));
  EXPECT_EQ(pixel(out, 62, 40)[3], 0);
}

// Screen mixes each channel as 1 − (1 − a)(1 − b). Red (255, 0, 0) under blue (0, 0, 255) gives
// (255, 0, 255). Outside the box at (70, 70) the overlay leaves nothing.
TEST(ShapeEffects, ScreenOverlayOfBlueOverRed) {
  model::EffectList effects;
  effects.fill_overlay = model::FillOverlay{solid(BLUE), "screen"};
  EffectsFixture f;
  f.draw(effect_shape(solid(RED), effects), 20, 20, 40, 40, 0);
  const SlidePixels out = f.finish();
  EXPECT_EQ(pixel(out, 40, 40), (std::array<int, 4>{255, 0, 255, 255}));
  EXPECT_EQ(pixel(out, 70, 70)[3], 0);
}

// Five effects each need a blur: the outer shadow, glow, reflection, soft edge and inner shadow.
// So exactly five filtered layers are expected. Each must be pushed under the identity transform,
// with a clip whose bounds stay within the canvas width.
TEST(ShapeEffects, EveryLayerIsPoppedAndClippedUnderTheIdentity) {
  model::EffectList effects;
  effects.outer_shadow = sharp_shadow(BLUE, 10, 30);
  effects.outer_shadow->blur_radius = 6;
  effects.glow = model::Glow{model::rgb_color(GREEN), 10};
  effects.reflection = model::Reflection{};
  effects.reflection->blur_radius = 4;
  effects.soft_edge = 3;
  effects.inner_shadow = sharp_shadow(BLACK, 3, 45);
  effects.inner_shadow->blur_radius = 3;
  EffectsFixture f;
  int blurred = 0;
  // Only PushLayer calls that carry a filter are counted. Every other draw call is ignored.
  RasterObserver observer{[&](const DrawEvent& e) {
    if (e.call != DrawCall::PushLayer || !e.layer->filter) return;
    ++blurred;
    EXPECT_EQ(e.transform, core::Affine::identity());
    // A failed ASSERT here returns only from the lambda, so the count and the later checks still
    // run.
    ASSERT_TRUE(e.layer->clip);
    const auto box = e.layer->clip->bounding_box();
    ASSERT_TRUE(box);
    EXPECT_GE(box->x0, 0);
    EXPECT_LE(box->x1, 100);
  }};
  f.canvas.context.set_observer(&observer);
  const std::uint64_t before = f.state.blur_budget.remaining;
  // The 20 degree turn ensures the clip bounds are checked for a shape that is not axis-aligned.
  f.draw(effect_shape(solid(RED), effects), 30, 20, 30, 30, 20);
  EXPECT_EQ(blurred, 5);
  EXPECT_EQ(f.canvas.context.layer_depth(), 0u);
  EXPECT_LT(f.state.blur_budget.remaining, before);
  // Each blur is charged, but the total stays under five full 100 x 100 canvases. That is the
  // limit the canvas-bounded clips allow.
  EXPECT_GT(f.state.blur_budget.remaining, before - 5 * 100 * 100);
}

}  // namespace
}  // namespace vantrel::render
