/*
 * Tests the free functions that append to a PathBuilder and the shape helpers built on them. A
 * PathBuilder holds its accumulated path in elements and its pen position in current. The tests
 * call path_move_to, path_line_to, path_close and path_arc_to in order, then check the verbs and
 * points recorded. The shape helpers are checked by counting verbs with count_verb and by
 * comparing particular points: polygon, ellipse, rectangles with a spec per corner, star points,
 * grid scaling and connection sites.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "preset/path_builder.hpp"

namespace vantrel::geom {
namespace {

using core::PathVerb;
using core::Point;

// Counts the elements of p whose verb matches. The tests use it to check how many cubics or lines
// a builder emitted, whatever their order.
std::size_t count_verb(const core::Path& p, PathVerb verb) {
  return static_cast<std::size_t>(std::count_if(p.elements().begin(), p.elements().end(),
                                                [&](const auto& el) { return el.verb == verb; }));
}

TEST(PathBuilder, ArcToStartsAtTheCurrentPoint) {
  PathBuilder b;
  path_move_to(b, 10, 0);
  // A zero sweep adds nothing after the move and leaves the current point where the move put it,
  // as the next three checks show.
  path_arc_to(b, 10, 5, 0, 0);
  EXPECT_EQ(b.elements.size(), 1u);
  EXPECT_NEAR(b.current.x, 10, 1e-12);
  EXPECT_NEAR(b.current.y, 0, 1e-12);

  path_line_to(b, 20, 0);
  // After the close, the arc must begin at (20, 0), not at the sub-path's start (10, 0). With
  // radius 10 and start angle 270 the centre is (20, 10), so a 90-degree sweep ends at (30, 10).
  path_close(b);
  path_arc_to(b, 10, 10, 270, 90);  // from (20, 0), the last point drawn
  const auto& last = b.elements.elements().back();
  EXPECT_EQ(last.verb, PathVerb::Cubic);
  EXPECT_NEAR(last.pts[2].x, 30, 1e-12);
  EXPECT_NEAR(last.pts[2].y, 10, 1e-12);
  EXPECT_NEAR(b.current.x, 30, 1e-12);
}

TEST(PathBuilder, PolygonAndEllipse) {
  PathBuilder empty;
  // An empty point list still yields exactly one element, a lone Close.
  path_polygon(empty, {});
  ASSERT_EQ(empty.elements.size(), 1u);
  EXPECT_EQ(empty.elements.elements()[0].verb, PathVerb::Close);

  struct Case {
    double rx, ry;
    std::size_t cubics;
  };
  // The expected cubic count is 4 for small or circular radii, 5 at 500 x 500 and 6 at 1000 x 30,
  // so it rises with size. A zero radius still gives 4.
  for (const Case& c : {Case{50, 30, 4}, Case{50, 50, 4}, Case{500, 500, 5}, Case{1000, 30, 6},
                        Case{0, 40, 4}}) {
    PathBuilder b;
    path_ellipse(b, 100, 100, c.rx, c.ry);
    EXPECT_EQ(count_verb(b.elements, PathVerb::Cubic), c.cubics) << c.rx << " x " << c.ry;
    // Every ellipse begins at its rightmost point, centre x plus rx, on the horizontal centre
    // line.
    EXPECT_EQ(b.elements.elements().front().pts[0], (Point{100 + c.rx, 100}));
    EXPECT_EQ(b.elements.elements().back().verb, PathVerb::Close);
  }
  PathBuilder flat;
  // A zero horizontal radius flattens the ellipse onto the line x = 5. Each cubic's three points
  // must stay on that line.
  path_ellipse(flat, 5, 5, 0, 10);
  for (const auto& el : flat.elements.elements()) {
    for (int i = 0; i < (el.verb == PathVerb::Cubic ? 3 : 0); ++i) EXPECT_NEAR(el.pts[i].x, 5, 1e-12);
  }
}

TEST(PathBuilder, RectCorners) {
  const CornerSpec square_big{CornerKind::Square, 30};
  const CornerSpec round0{CornerKind::Round, 0};
  const CornerSpec round_neg{CornerKind::Round, -4};
  const CornerSpec snip_neg{CornerKind::Snip, -4};
  // Square corners ignore their size, and round or snip corners of zero or negative size collapse.
  // So no cubic appears, the outline starts at the origin and its bounds are the full 100 x 50
  // box.
  const core::Path p = rect_with_corners_path(100, 50, {square_big, round0, round_neg, snip_neg});
  EXPECT_EQ(count_verb(p, PathVerb::Cubic), 0u);
  EXPECT_EQ(p.elements()[0].pts[0], (Point{0, 0}));
  // Four edges plus the snip's zero-length cut, then close.
  EXPECT_EQ(count_verb(p, PathVerb::Line), 5u);
  EXPECT_EQ(p.bounding_box(), (core::Rect{0, 0, 100, 50}));

  const CornerSpec r10{CornerKind::Round, 10};
  const CornerSpec s5{CornerKind::Snip, 5};
  // Round corners of radius 10 alternate with snips of 5. The path starts 10 along the top edge,
  // after the rounded top-left corner, and its third element reaches (100, 5), 5 below the
  // top-right corner.
  const core::Path q = rect_with_corners_path(100, 50, {r10, s5, r10, s5});
  EXPECT_EQ(q.elements()[0].pts[0], (Point{10, 0}));
  EXPECT_EQ(count_verb(q, PathVerb::Cubic), 2u);  // a quarter arc of radius 10 is one cubic
  EXPECT_EQ(q.elements()[2].pts[0], (Point{100, 5}));  // the top-right snip
}

TEST(PathBuilder, StarPointsAndGrid) {
  // Ten points for five tips, starting at the top centre (100, 0). star[1] lies straight below
  // star[0].
  const auto star = star_points(5, 200, 100, 0);
  ASSERT_EQ(star.size(), 10u);
  EXPECT_NEAR(star[0].x, 100, 1e-9);
  EXPECT_NEAR(star[0].y, 0, 1e-9);
  EXPECT_NEAR(star[1].x, 100, 1e-9);
  EXPECT_NEAR(star[1].y, 55.2785, 1e-9);
  EXPECT_NEAR(star[4].y, 100, 1e-5 * 100);
  EXPECT_NEAR(star[6].y, 100, 1e-5 * 100);
  EXPECT_GT(star[2].x, star[0].x);  // clockwise: the next outer point is to the right

  const GridPoint grid[] = {{21600, 21600}, {10800, 0}, {-2160, 4320}};
  // Grid values are divided by 21600. So 21600 maps to the full width or height, 10800 to half,
  // and -2160 at width 33.3 gives -3.33.
  const auto pts = scale_grid_points(grid, 33.3, 77.7);
  EXPECT_EQ(pts[0], (Point{33.3, 77.7}));
  EXPECT_EQ(pts[1], (Point{33.3 / 2, 0}));
  EXPECT_NEAR(pts[2].x, -3.33, 1e-12);

  // Edge midpoints come in the order top, left, bottom, right.
  EXPECT_EQ(edge_midpoint_sites(10, 20),
            (std::vector<Point>{{5, 0}, {0, 10}, {5, 20}, {10, 10}}));
  // The asserted sites put index 0 at the top, 2 at the left and 6 at the right of the 10 x 20
  // ellipse.
  const auto sites = ellipse_connection_sites(10, 20);
  EXPECT_NEAR(sites[0].y, 0, 1e-12);
  EXPECT_NEAR(sites[2].x, 0, 1e-12);
  EXPECT_NEAR(sites[6].x, 10, 1e-12);
}

}  // namespace
}  // namespace vantrel::geom
