// Whole-slide goldens of shapes: fills of every kind, groups with a group
// fill and a shadow, and the contact sheet of every preset outline.
#include <gtest/gtest.h>

#include "fixtures/preset_sheet.hpp"
#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using golden::expect_matches_golden;

// Stops are spread evenly from 0 to 1 at i / (n - 1), so three colours land at 0, 0.5 and 1.
// Callers here always pass two or three colours, since a single colour would divide by zero.
model::GradientFill gradient(std::vector<model::PackedColor> colors, model::GradientShading shading) {
  model::GradientFill g;
  for (std::size_t i = 0; i < colors.size(); ++i)
    g.stops.push_back({static_cast<double>(i) / static_cast<double>(colors.size() - 1), model::rgb_color(colors[i])});
  g.shading = std::move(shading);
  return g;
}

// A solid line of the given colour and width.
model::Line outline(model::PackedColor color, double width) {
  model::Line line;
  line.fill = solid(color);
  line.width = width;
  return line;
}

TEST(GoldenSlides, FillKinds) {
  const model::PackedColor navy = model::pack_rgba(20, 40, 120, 255);
  const model::PackedColor gold = model::pack_rgba(250, 200, 40, 255);
  testsupport::SlideSetup setup;
  // The slide background is itself a two-stop gradient, shaded at 90.
  setup.slide_background = model::background::Properties{gradient({model::OPAQUE_WHITE, model::pack_rgba(200, 220, 240, 255)}, model::LinearShade{90})};
  // The six boxes each show one fill kind: solid, linear, circle path, three-stop rect path, shape
  // path on a star, and pattern on a rounded rectangle.
  setup.slide_shapes = {
      box_shape(1, 10, 10, 60, 40, solid(navy)),
      box_shape(2, 80, 10, 60, 40, gradient({navy, gold}, model::LinearShade{0})),
      box_shape(3, 150, 10, 60, 40, gradient({gold, navy}, model::PathShade{"circle", {0.5, 0.5, 0.5, 0.5}}),
                "ellipse"),
      box_shape(4, 10, 60, 60, 40, gradient({gold, RED, navy}, model::PathShade{"rect", {0.5, 0.5, 0.5, 0.5}})),
      box_shape(5, 80, 60, 60, 40, gradient({gold, navy}, model::PathShade{"shape", {0.5, 0.5, 0.5, 0.5}}),
                "star5"),
      box_shape(6, 150, 60, 60, 40, model::PatternFill{"dkUpDiag", model::rgb_color(navy), model::rgb_color(gold)},
                "roundRect"),
  };
  // The first box also carries a gold outline and a 15-degree rotation, so the golden covers a
  // rotated outline too.
  setup.slide_shapes[0].line = outline(gold, 3);
  setup.slide_shapes[0].transform->rotation = 15;
  RenderOptions options;
  options.scale = 3;
  expect_matches_golden("fill_kinds", render(deck(std::move(setup), 220, 110), options));
}

TEST(GoldenSlides, GroupsWithFillAndShadow) {
  // The two GroupFill children take the group's gradient, while the triangle keeps its own green.
  model::Shape group = testsupport::group_shape(
      1, {box_shape(2, 0, 0, 40, 40, model::GroupFill{}, "ellipse"), box_shape(3, 50, 0, 40, 40, solid(GREEN), "triangle"),
          box_shape(4, 0, 50, 90, 20, model::GroupFill{})});
  group.transform = model::Transform2D{20, 15, 135, 70, 10};
  // The child space of 90 x 70 is exactly what the children span: the boxes reach x 90 and the
  // bottom bar reaches y 70.
  std::get<model::shape_kind::Group>(group.kind).child_transform = model::Transform2D{0, 0, 90, 70};
  group.fill = gradient({BLUE, RED}, model::LinearShade{45});
  model::EffectList effects;
  effects.outer_shadow = model::Shadow{};
  // Alpha 110 makes the shadow partly see-through, so the background shows through it.
  effects.outer_shadow->color = model::rgb_color(model::pack_rgba(0, 0, 0, 110));
  effects.outer_shadow->distance = 6;
  effects.outer_shadow->direction = 45;
  effects.outer_shadow->blur_radius = 6;
  group.effects = effects;
  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(model::pack_rgba(245, 240, 230, 255));
  setup.slide_shapes = {group, box_shape(9, 170, 20, 30, 60, model::PatternFill{"smGrid", model::rgb_color(BLUE),
                                                                                  model::rgb_color(model::OPAQUE_WHITE)})};
  RenderOptions options;
  options.scale = 3;
  expect_matches_golden("groups", render(deck(std::move(setup), 220, 110), options));
}

// Every preset name at its default adjust values, one cell each.
TEST(GoldenSlides, PresetSheet) {
  // One cell per preset, each at its default adjust values.
  const model::Presentation sheet =
      testsupport::preset_sheet_presentation(testsupport::preset_sheet_shapes());
  expect_matches_golden("preset_sheet", render(sheet));
}

}  // namespace
}  // namespace vantrel::render
