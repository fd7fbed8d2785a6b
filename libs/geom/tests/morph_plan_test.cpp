/*
 * Tests prepare_morph and morph_at, which pair the sub-paths of two built outlines and blend them
 * at a progress value. The helpers build outlines from rectangles with chosen stroke and fill
 * settings, and flatten a morphed path into its points. Each test prepares one plan and then
 * samples morph_at at several progress values. The third argument of morph_at scales side A and
 * the fourth scales side B. The tests check contour counts, bounds, the text rectangle, clamping
 * of progress, and how flags and opacities split when the two sides' fill settings differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "vantrel/geom/morph.hpp"

namespace vantrel::geom {
namespace {

using core::Path;
using core::Point;

// A rectangle sub-path that is stroked, non-zero and normally filled unless the caller says
// otherwise.
OutlinePath sub_path(const core::Rect& r, bool stroke = true, FillRule rule = FillRule::nonzero,
                     PathFillMode mode = PathFillMode::norm) {
  return OutlinePath{core::rect_path(r), stroke, rule, mode};
}

// Only paths and text_rect are set; every other BuiltGeometry field keeps its default.
BuiltGeometry outline(std::vector<OutlinePath> paths, core::Rect text = {}) {
  BuiltGeometry g;
  g.paths = std::move(paths);
  g.text_rect = text;
  return g;
}

// Collects each move point and all three points of every cubic; line and close elements add
// nothing.
std::vector<Point> points_of(const Path& p) {
  std::vector<Point> out;
  for (const core::PathElement& e : p.elements()) {
    if (e.verb == core::PathVerb::Move) out.push_back(e.pts[0]);
    if (e.verb == core::PathVerb::Cubic) out.insert(out.end(), e.pts.begin(), e.pts.end());
  }
  return out;
}

TEST(MorphPlan, RectangleIntoTriangle) {
  Path triangle;
  triangle.move_to({0, 0});
  triangle.line_to({60, 0});
  triangle.line_to({30, 60});
  triangle.close();
  const BuiltGeometry a = outline({sub_path({0, 0, 100, 50})}, {10, 10, 90, 40});
  const BuiltGeometry b = outline({OutlinePath{triangle}}, {20, 20, 40, 40});
  const MorphPlan plan = prepare_morph(a, b);
  ASSERT_EQ(plan.pairs.size(), 1u);
  // 37 points is 1 start plus 3 per segment for 12 segments. That is the common count for the
  // rectangle's 4 sides and the triangle's 3.
  EXPECT_EQ(plan.pairs[0].contours_a.at(0).points.size(), 37u);  // 12 segments
  EXPECT_EQ(plan.pairs[0].contours_b.at(0).points.size(), 37u);

  // At 0 the path is the rectangle, scaled; at 1 the triangle, scaled.
  const MorphedOutline start = morph_at(plan, 0, {2, 1}, {1, 1});
  ASSERT_EQ(start.geometry.paths.size(), 1u);
  EXPECT_EQ(*start.geometry.paths[0].elements.bounding_box(), (core::Rect{0, 0, 200, 50}));
  EXPECT_EQ(start.geometry.text_rect, (core::Rect{20, 10, 180, 40}));
  EXPECT_TRUE(start.geometry.handles.empty());
  // B is scaled by {1, 0.5}, so the triangle's apex (30, 60) lands at (30, 30).
  const MorphedOutline end = morph_at(plan, 1, {2, 1}, {1, 0.5});
  const core::Rect box = *end.geometry.paths[0].elements.bounding_box();
  EXPECT_NEAR(box.x1, 60, 1e-9);
  EXPECT_NEAR(box.y1, 30, 1e-9);
  // Every point, controls included, stays under the two slanted edges y = 30 - |x - 30|. This
  // shows the resampled pieces stay on the straight sides.
  for (const Point& p : points_of(end.geometry.paths[0].elements)) EXPECT_LE(p.y, 30 - std::fabs(p.x - 30) + 1e-9);
  // Halfway, the text rectangle's corners meet in the middle.
  EXPECT_EQ(morph_at(plan, 0.5, {1, 1}, {1, 1}).geometry.text_rect, (core::Rect{15, 15, 65, 40}));
}

TEST(MorphPlan, ProgressIsClamped) {
  const MorphPlan plan =
      prepare_morph(outline({sub_path({0, 0, 10, 10})}, {0, 0, 10, 10}), outline({sub_path({0, 0, 90, 30})}, {5, 5, 6, 6}));
  auto points_at = [&plan](double t) { return points_of(morph_at(plan, t, {1, 1}, {1, 1}).geometry.paths.at(0).elements); };
  EXPECT_EQ(points_at(1.7), points_at(1));
  EXPECT_EQ(points_at(-0.2), points_at(0));
  // NaN and infinity both behave like 0, not like 1.
  EXPECT_EQ(points_at(std::numeric_limits<double>::quiet_NaN()), points_at(0));
  EXPECT_EQ(points_at(std::numeric_limits<double>::infinity()), points_at(0));
  EXPECT_NE(points_at(0.5), points_at(0));
}

TEST(MorphPlan, SubPathOnlyInBGrowsFromAPoint) {
  const BuiltGeometry a = outline({sub_path({0, 0, 100, 100})});
  const BuiltGeometry b = outline({sub_path({0, 0, 200, 200}), sub_path({150, 150, 170, 170}, false)});
  const MorphPlan plan = prepare_morph(a, b);
  ASSERT_EQ(plan.pairs.size(), 2u);
  // The second pair has no A side, so flags_a is empty.
  EXPECT_FALSE(plan.pairs[1].flags_a);
  const MorphedOutline start = morph_at(plan, 0, {1, 1}, {1, 1});
  ASSERT_EQ(start.geometry.paths.size(), 2u);
  EXPECT_FALSE(start.geometry.paths[1].stroke);  // B's flags
  EXPECT_EQ(start.opacities[1], (MorphOpacity{1, 1}));
  // B's bounds are 0..200 and A's are 0..100. The small square's centre (160, 160) maps to (80,
  // 80), and every point starts there.
  for (const Point& p : points_of(start.geometry.paths[1].elements)) EXPECT_EQ(p, (Point{80, 80}));
  const MorphedOutline end = morph_at(plan, 1, {1, 1}, {1, 1});
  EXPECT_EQ(*end.geometry.paths[1].elements.bounding_box(), (core::Rect{150, 150, 170, 170}));
}

TEST(MorphPlan, EmptyOutlinesGiveNoPaths) {
  Path lone;
  lone.move_to({1, 1});
  lone.close();
  // A's lone move-and-close yields no contours, yet its pair still gives one path with no
  // elements.
  const MorphedOutline none = morph_at(prepare_morph(outline({OutlinePath{lone}}), outline({})), 0.5, {1, 1}, {1, 1});
  ASSERT_EQ(none.geometry.paths.size(), 1u);  // A's sub-path, with nothing to draw
  EXPECT_TRUE(none.geometry.paths[0].elements.empty());
  EXPECT_TRUE(morph_at(prepare_morph(outline({}), outline({})), 0.5, {1, 1}, {1, 1}).geometry.paths.empty());
}

TEST(MorphPlan, FlagsAndOpacities) {
  const PathFillMode norm = PathFillMode::norm, none = PathFillMode::none, darken = PathFillMode::darken;
  const FillRule nz = FillRule::nonzero, eo = FillRule::evenodd;
  struct Out {
    bool stroke;
    FillRule rule;
    PathFillMode mode;
    MorphOpacity opacity;
  };
  struct Case {
    const char* what;
    MorphPathFlags a, b;
    std::vector<Out> outputs;
  };
  const double t = 0.25;
  // Each case lists the expected output paths in order, with t = 0.25. When the fill rules or fill
  // modes differ, one pair becomes two paths of the same geometry; the second is unstroked with
  // stroke opacity 0. A fill fading out gets 1 - t = 0.75, and one fading in gets t = 0.25.
  const std::vector<Case> cases{
      {"equal", {true, eo, norm}, {true, eo, norm}, {{true, eo, norm, {1, 1}}}},
      {"filled into unfilled fades the fill, the stroke stays",
       {true, nz, norm}, {true, nz, none}, {{true, nz, norm, {1 - t, 1}}}},
      {"unfilled into filled", {true, nz, none}, {false, eo, darken}, {{true, eo, darken, {t, 1 - t}}}},
      {"unfilled both ways, stroke gained", {false, nz, none}, {true, eo, none}, {{true, eo, none, {0, t}}}},
      {"non-zero into even-odd",
       {true, nz, norm},
       {true, eo, darken},
       {{true, eo, darken, {1, 1}}, {false, nz, norm, {1 - t, 0}}}},
      {"even-odd into non-zero, stroke lost",
       {true, eo, norm},
       {false, nz, norm},
       {{true, eo, norm, {1, 1 - t}}, {false, nz, norm, {t, 0}}}},
      {"fill modes differ, neither stroked",
       {false, nz, norm},
       {false, nz, darken},
       {{false, nz, norm, {1, 0}}, {false, nz, darken, {t, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sides are squares, so only the flags and opacities change between cases.
    const MorphPlan plan = prepare_morph(outline({sub_path({0, 0, 10, 10}, c.a.stroke, c.a.fill_rule, c.a.fill_mode)}),
                                         outline({sub_path({0, 0, 20, 20}, c.b.stroke, c.b.fill_rule, c.b.fill_mode)}));
    const MorphedOutline m = morph_at(plan, t, {1, 1}, {1, 1});
    ASSERT_EQ(m.geometry.paths.size(), c.outputs.size());
    ASSERT_EQ(m.opacities.size(), c.outputs.size());
    for (std::size_t i = 0; i < c.outputs.size(); ++i) {
      EXPECT_EQ(m.geometry.paths[i].stroke, c.outputs[i].stroke);
      EXPECT_EQ(m.geometry.paths[i].fill_rule, c.outputs[i].rule);
      EXPECT_EQ(m.geometry.paths[i].fill_mode, c.outputs[i].mode);
      EXPECT_DOUBLE_EQ(m.opacities[i].fill, c.outputs[i].opacity.fill);
      EXPECT_DOUBLE_EQ(m.opacities[i].stroke, c.outputs[i].opacity.stroke);
      // All outputs of a pair share the first path's elements.
      EXPECT_EQ(m.geometry.paths[i].elements, m.geometry.paths[0].elements);
    }
  }
}

}  // namespace
}  // namespace vantrel::geom
