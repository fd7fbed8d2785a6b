// Whole-slide golden of shape effects, checked by eye before it was stored:
// outer shadows with and without rotWithShape on turned shapes, a glow, a
// reflection, a soft edge, an inner shadow and fill overlays.
#include <gtest/gtest.h>

#include <utility>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using golden::expect_matches_golden;

constexpr model::PackedColor NAVY = model::pack_rgba(31, 56, 100, 255);
constexpr model::PackedColor ORANGE = model::pack_rgba(237, 125, 49, 255);
constexpr model::PackedColor TEAL = model::pack_rgba(0, 150, 136, 255);
constexpr model::PackedColor GOLD = model::pack_rgba(255, 192, 0, 255);
// The alpha of 140 makes every shadow built by shadow() semi-transparent.
constexpr model::PackedColor SHADE = model::pack_rgba(0, 0, 0, 140);

// Unlike the drawing tests, the turn is written into the shape's own transform and the slide
// renderer applies it. The -> write expects box_shape to have set a transform. The preset names
// the outline: rect, ellipse, roundRect or triangle.
model::Shape effect_box(std::uint32_t id, double x, double y, double w, double h, model::PackedColor fill,
                        model::EffectList effects, std::string preset = "rect", double rotation = 0) {
  model::Shape shape = box_shape(id, x, y, w, h, solid(fill), std::move(preset));
  shape.transform->rotation = rotation;
  shape.effects = std::move(effects);
  return shape;
}

// Every shadow here uses SHADE. Callers choose only the blur, the offset and whether the offset
// turns with the shape.
model::Shadow shadow(double blur, double distance, double direction, bool rot_with_shape) {
  model::Shadow s;
  s.color = model::rgb_color(SHADE);
  s.blur_radius = blur;
  s.distance = distance;
  s.direction = direction;
  s.rot_with_shape = rot_with_shape;
  return s;
}

// Shapes 1 and 2 differ only in rotWithShape, both turned by 60 degrees. Side by side, the golden
// shows the offset staying on the page or turning. The other seven shapes each carry one effect.
TEST(EffectsGolden, ShapeEffects) {
  testsupport::SlideSetup setup;
  model::EffectList page_shadow;
  page_shadow.outer_shadow = shadow(6, 12, 45, false);
  model::EffectList turning_shadow;
  turning_shadow.outer_shadow = shadow(6, 12, 45, true);
  model::EffectList glow;
  glow.glow = model::Glow{model::rgb_color(model::pack_rgba(255, 192, 0, 160)), 10};
  model::EffectList reflection;
  reflection.reflection = model::Reflection{};
  reflection.reflection->blur_radius = 1;
  reflection.reflection->start_alpha = 0.8;
  reflection.reflection->end_position = 0.6;
  reflection.reflection->distance = 3;
  model::EffectList soft;
  soft.soft_edge = 8;
  model::EffectList inner;
  inner.inner_shadow = shadow(8, 6, 45, true);
  model::EffectList screen;
  screen.fill_overlay = model::FillOverlay{solid(BLUE), "screen"};
  model::EffectList multiply;
  multiply.fill_overlay = model::FillOverlay{solid(GOLD), "mult"};
  model::EffectList squeezed;
  // With distance 0 the shadow sits under the triangle, flattened to 0.4 of its height and sheared
  // by the skew.
  squeezed.outer_shadow = shadow(3, 0, 0, true);
  squeezed.outer_shadow->scale_y = 0.4;
  squeezed.outer_shadow->skew_x = -40;
  setup.slide_shapes = {
      effect_box(1, 30, 30, 90, 60, NAVY, page_shadow, "rect", 60),
      effect_box(2, 150, 30, 90, 60, NAVY, turning_shadow, "rect", 60),
      effect_box(3, 280, 30, 80, 60, TEAL, glow, "ellipse"),
      effect_box(4, 390, 20, 70, 60, ORANGE, reflection, "roundRect"),
      effect_box(5, 30, 160, 90, 70, ORANGE, soft),
      effect_box(6, 150, 160, 90, 70, GOLD, inner, "roundRect"),
      effect_box(7, 270, 160, 60, 70, RED, screen),
      effect_box(8, 340, 160, 60, 70, TEAL, multiply, "ellipse"),
      effect_box(9, 415, 160, 50, 70, NAVY, squeezed, "triangle"),
  };
  // The 480 x 270 slide is rendered at twice its size, and the result is compared with the stored
  // "effects" image.
  RenderOptions options;
  options.scale = 2;
  expect_matches_golden("effects", render(deck(std::move(setup), 480, 270), options));
}

}  // namespace
}  // namespace vantrel::render
