/*
 * Tests path-data tokenizing and parsing, outline building from custom and preset shape geometry,
 * flattening of paths into closed polylines, preset name lookups, and shape and group transforms
 * with their inverse. Small helpers build paths element by element, so expected parser and
 * flattener results can be compared as whole values. Tolerance checks measure the distance from
 * sampled curve points to the produced polyline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "vantrel/geom/limits.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/geom/preset.hpp"

namespace vantrel::geom {
namespace {

using core::Affine;
using core::Path;
using core::Point;

// Assigns elements directly, so a test can state exactly the element list the parser should
// produce.
Path path_of(std::initializer_list<core::PathElement> elements) {
  Path p;
  p.elements().assign(elements);
  return p;
}

// Move and Line elements carry one point each; Close carries none.
core::PathElement move(double x, double y) { return {core::PathVerb::Move, {Point{x, y}}}; }
core::PathElement line(double x, double y) { return {core::PathVerb::Line, {Point{x, y}}}; }
core::PathElement close() { return {core::PathVerb::Close, {}}; }

void expect_point(Point got, Point want, double eps = 1e-9) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

TEST(PathData, Tokens) {
  // Commas, tabs, no-break spaces and ideographic spaces all separate tokens, and runs of
  // separators make no empty tokens.
  EXPECT_EQ(collect_path_data_tokens(",, M\t1,,2\u00a0L\u30003 4 ,"),
            (std::vector<std::string_view>{"M", "1", "2", "L", "3", "4"}));
  // The line separator and next-line code points also count as separators.
  EXPECT_TRUE(collect_path_data_tokens(" ,\u2028\u0085").empty());
  // Invalid UTF-8 stays inside its token.
  EXPECT_EQ(collect_path_data_tokens("a\xff b"), (std::vector<std::string_view>{"a\xff", "b"}));
  // The tokenizer keeps its position between calls and returns nullopt once the input is used up.
  PathDataTokenizer t{"x  y"};
  EXPECT_EQ(next_path_data_token(t), "x");
  EXPECT_EQ(next_path_data_token(t), "y");
  EXPECT_EQ(next_path_data_token(t), std::nullopt);
}

TEST(PathData, Commands) {
  const core::PathElement quad{core::PathVerb::Quad, {Point{1, 2}, Point{3, 4}}};
  const core::PathElement cubic{core::PathVerb::Cubic, {Point{1, 2}, Point{3, 4}, Point{5, 6}}};
  struct Case {
    std::string text;
    Path want;
  };
  // Commands before the first move are dropped, except that a leading L starts the path with a
  // move. A command with a missing or rejected number is dropped whole: 1e400 overflows, and nan
  // and inf are refused. Forms like .5, -2., +3 and 4e1 are accepted. Lowercase m and l are not
  // accepted, but lowercase z closes the path. "M1" with no separator gives nothing.
  const Case cases[] = {
      {"M 0 0 L 10 0 Q 1 2 3 4 C 1 2 3 4 5 6 Z",
       path_of({move(0, 0), line(10, 0), quad, cubic, close()})},
      {"L 5 5 L 10 5", path_of({move(5, 5), line(10, 5)})},
      {"Q 1 2 3 4 C 1 2 3 4 5 6 Z M 1 1", path_of({move(1, 1)})},
      {"M1 2", Path{}},
      {"M 0 0 L 10 x L 20 20", path_of({move(0, 0), line(20, 20)})},
      {"M 1e400 0 M .5 -2.", path_of({move(0.5, -2)})},
      {"M 1 nan M inf 2 M +3 4e1", path_of({move(3, 40)})},
      {"M,,1,,,2", path_of({move(1, 2)})},
      {"M\u00a01\u30002 z", path_of({move(1, 2), close()})},
      {"m 1 2 l 3 4 M 5", Path{}},
      {"M 0 0 C 1 2 3", path_of({move(0, 0)})},
      {"", Path{}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_path_data(c.text), c.want) << c.text;
}

model::Shape custom_shape(std::vector<model::GeometryPath> paths) {
  model::Shape s;
  s.geometry = model::CustomGeometry{std::move(paths)};
  return s;
}

model::Shape preset_shape(std::string name, std::vector<double> adjusts = {}) {
  model::Shape s;
  s.geometry = model::PresetGeometry{std::move(name), std::move(adjusts)};
  return s;
}

TEST(ShapeOutline, CustomPathsScaleToTheSize) {
  // The path grid is 200 by 100, drawn at 100 by 50, so (200, 100) becomes (100, 50) and control
  // (100, 50) becomes (50, 25).
  const model::GeometryPath grid{"M 0 0 L 200 100 C 0 50 100 50 200 0", 200, 100, false,
                                 model::PathFillMode::darken};
  const model::GeometryPath unsized{"M 30 40 L 50 60", 0, 0, true, model::PathFillMode::norm};
  const model::GeometryPath empty{"", 10, 10, true, model::PathFillMode::none};
  const BuiltGeometry g = build_shape_outline(custom_shape({grid, unsized, empty}), 100, 50);
  ASSERT_EQ(g.paths.size(), 3u);
  EXPECT_EQ(g.paths[0].elements.elements()[1].pts[0], (Point{100, 50}));
  EXPECT_EQ(g.paths[0].elements.elements()[2].pts[1], (Point{50, 25}));
  EXPECT_FALSE(g.paths[0].stroke);
  EXPECT_EQ(g.paths[0].fill_mode, model::PathFillMode::darken);
  // Custom paths come out with the even-odd rule.
  EXPECT_EQ(g.paths[0].fill_rule, FillRule::evenodd);
  EXPECT_EQ(g.paths[1].elements.elements()[1].pts[0], (Point{50, 60}));  // taken as points
  EXPECT_TRUE(g.paths[2].elements.empty());
  EXPECT_EQ(g.paths[2].fill_mode, model::PathFillMode::none);
  EXPECT_TRUE(g.handles.empty());
  EXPECT_TRUE(g.sites.empty());
  EXPECT_EQ(g.text_rect, (core::Rect{0, 0, 100, 50}));

  // A target width of 0 flattens x to 0 even for the path given without a grid size; y keeps 60.
  const BuiltGeometry zero = build_shape_outline(custom_shape({unsized}), 0, 50);
  EXPECT_EQ(zero.paths[0].elements.elements()[1].pts[0], (Point{0, 60}));
  EXPECT_TRUE(build_shape_outline(custom_shape({}), 10, 10).paths.empty());
}

TEST(ShapeOutline, PresetsFallBackToRect) {
  const auto rect = build_preset_geometry("rect", 80, 40, {});
  // An unknown name ignores its adjust values. Both it and "Rect" give the plain rect geometry.
  EXPECT_EQ(build_shape_outline(preset_shape("noSuchShape", {1, 2}), 80, 40), *rect);
  EXPECT_EQ(build_shape_outline(preset_shape("Rect"), 80, 40), *rect);
  EXPECT_EQ(build_shape_outline(preset_shape("roundRect", {30000}), 80, 40),
            *build_preset_geometry("roundRect", 80, 40, std::vector<double>{30000}));
  const BuiltGeometry curved = build_shape_outline(preset_shape("curvedConnector2"), 80, 40);
  EXPECT_EQ(curved.paths[0].fill_mode, model::PathFillMode::none);

  // An infinite width gives no paths or sites, yet the text rectangle keeps the infinite extent.
  const BuiltGeometry none = build_shape_outline(preset_shape("rect"), INFINITY, 40);
  EXPECT_TRUE(none.paths.empty());
  EXPECT_TRUE(none.sites.empty());
  EXPECT_EQ(none.text_rect.x1, INFINITY);
  EXPECT_EQ(none.text_rect.y1, 40);
}

// Projects q onto each segment and clamps the parameter to 0..1. A zero-length segment uses its
// start point.
double distance_to_polyline(Point q, const Polyline& poly) {
  double best = INFINITY;
  for (std::size_t i = 1; i < poly.size(); ++i) {
    const Point d = poly[i] - poly[i - 1];
    const double len2 = d.x * d.x + d.y * d.y;
    double t = len2 > 0 ? ((q.x - poly[i - 1].x) * d.x + (q.y - poly[i - 1].y) * d.y) / len2 : 0;
    t = std::fmin(1, std::fmax(0, t));
    best = std::fmin(best, core::distance(q, poly[i - 1] + d * t));
  }
  return best;
}

TEST(Polylines, CurvesWithinTheTolerance) {
  Path p;
  p.move_to({0, 0});
  p.cubic_to({400, -300}, {-100, 500}, {300, 300});
  const auto polys = flatten_to_polylines(p);
  ASSERT_EQ(polys.size(), 1u);
  // The open curve comes back closed, ending at its start.
  EXPECT_EQ(polys[0].front(), polys[0].back());
  const core::PathSeg seg = p.segments()[0];
  for (int i = 0; i <= 1000; ++i) {
    // 1001 samples along the cubic must each lie within 0.25 of the polyline.
    EXPECT_LE(distance_to_polyline(core::eval(seg, i / 1000.0), polys[0]), 0.25);
  }
}

TEST(Polylines, OpenCloseAndDrop) {
  struct Case {
    std::string label;
    Path path;
    std::vector<Polyline> want;
  };
  // An open sub-path gets its start appended, and a lone move or an empty path yields nothing.
  // After a close, drawing continues the same polyline from the start point. An end only 1e-10
  // from the start counts as closed and gets no extra point.
  const Case cases[] = {
      {"line closes back", path_of({move(0, 0), line(10, 0)}), {{{0, 0}, {10, 0}, {0, 0}}}},
      {"lone move", path_of({move(1, 1)}), {}},
      {"two sub-paths",
       path_of({move(0, 0), line(5, 0), move(0, 5), line(5, 5)}),
       {{{0, 0}, {5, 0}, {0, 0}}, {{0, 5}, {5, 5}, {0, 5}}}},
      {"close then continue",
       path_of({move(0, 0), line(4, 0), close(), line(0, 4)}),
       {{{0, 0}, {4, 0}, {0, 0}, {0, 4}, {0, 0}}}},
      {"already closed", path_of({move(0, 0), line(4, 0), line(4, 4), line(0, 1e-10)}),
       {{{0, 0}, {4, 0}, {4, 4}, {0, 1e-10}}}},
      {"empty", Path{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(flatten_to_polylines(c.path), c.want) << c.label;

  // A polyline of exactly MAX_POLYLINE_POINTS after closing is kept; one more point drops it.
  for (std::size_t lines : {MAX_POLYLINE_POINTS - 2, MAX_POLYLINE_POINTS - 1}) {
    Path long_path;
    long_path.move_to({0, 0});
    for (std::size_t i = 1; i <= lines; ++i) long_path.line_to({static_cast<double>(i), 1});
    long_path.move_to({0, 0});
    long_path.line_to({1, 1});
    const auto polys = flatten_to_polylines(long_path);
    EXPECT_EQ(polys.size(), lines == MAX_POLYLINE_POINTS - 2 ? 2u : 1u);
    EXPECT_EQ(polys.front().size(), lines == MAX_POLYLINE_POINTS - 2 ? MAX_POLYLINE_POINTS : 3u);
  }
}

TEST(PresetNames, OpenPathsAndMiterJoins) {
  // Matching is case-sensitive. The connector families accept both bare names and numbered ones,
  // but straightConnector2 is not an open path.
  for (const char* name : {"line", "arc", "straightConnector1", "bentConnector3", "curvedConnector",
                           "curvedConnector5", "bentConnector"}) {
    EXPECT_TRUE(is_open_path_preset(name)) << name;
  }
  for (const char* name : {"rect", "leftArrow", "Line", "straightConnector2", ""}) {
    EXPECT_FALSE(is_open_path_preset(name)) << name;
  }
  // star32 uses miter joins while star4 and star7 do not. A truncated or capitalised actionButton
  // name does not match.
  for (const char* name : {"plus", "star5", "star32", "actionButtonHome", "actionButton",
                           "leftRightArrowCallout", "ellipseRibbon2", "mathNotEqual"}) {
    EXPECT_TRUE(is_miter_join_preset(name)) << name;
  }
  for (const char* name : {"star4", "star7", "leftArrow", "rightArrowCallout", "actionButto",
                           "ActionButtonHome", "rect"}) {
    EXPECT_FALSE(is_miter_join_preset(name)) << name;
  }
}

TEST(Transforms, ShapeAndGroupChild) {
  const model::Transform2D rotated{10, 20, 100, 50, 90, false, false};
  // The box is at (10, 20), 100 by 50, rotated 90 degrees about its centre (60, 45). The corner
  // (0, 0) is (-50, -25) from the centre, turns to (25, -50), and lands at (85, -5).
  const Affine t = shape_transform(rotated);
  expect_point(t.apply({50, 25}), {60, 45});
  expect_point(t.apply({0, 0}), {85, -5});

  const model::Transform2D flipped{10, 20, 100, 50, 0, true, true};
  // Both flips mirror about the centre, so the corner (0, 0) goes to the far corner (110, 70).
  expect_point(shape_transform(flipped).apply({0, 0}), {110, 70});
  expect_point(shape_transform(flipped).apply({100, 0}), {10, 70});

  const model::Transform2D group{10, 20, 100, 50, 0, false, false};
  // The child extent (1000, 500)..(1200, 600) maps onto the 100 by 50 group box at half scale.
  const Affine g = group_child_transform(group, {1000, 500}, {1200, 600});
  expect_point(g.apply({1000, 500}), {10, 20});
  expect_point(g.apply({1200, 600}), {110, 70});
  // A child extent of 0 on x keeps that axis unscaled.
  const Affine flat = group_child_transform(group, {1000, 500}, {1000, 600});
  // With x unscaled, an offset of 3 from the child origin stays 3 and lands at 13.
  expect_point(flat.apply({1003, 600}), {13, 70});
  // Rotation and flips of the group act about its box centre.
  const model::Transform2D turned{0, 0, 100, 50, 180, false, false};
  expect_point(group_child_transform(turned, {0, 0}, {200, 100}).apply({0, 0}), {100, 50});
}

TEST(Transforms, InvertAffine) {
  const Affine m = shape_transform({10, 20, 100, 50, 33, true, false});
  // Mapping there and back must return each point.
  const Affine inv = invert_affine(m);
  expect_point(inv.apply(m.apply({7, -3})), {7, -3});
  expect_point(m.apply(inv.apply({-40, 12})), {-40, 12});
  // The linear part has determinant 1·4 − 2·2 = 0, and the inverse comes back non-finite.
  const Affine singular = invert_affine(Affine{1, 2, 2, 4, 5, 6});
  EXPECT_FALSE(singular.is_finite());
}

}  // namespace
}  // namespace vantrel::geom
