// Clip regions: normalising polygons, the set operations and their point
// limit, and recorded drawings cut down to a clip polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "cliprect/clip_region.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

using Points = std::vector<core::Point>;

// The normalised 10 by 10 square. The reversed square normalises to this exact start point and
// vertex order, so the equality checks also test orientation.
const Points SQUARE{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// Helpers that each build one segment. A cubic carries two control points and then its end point;
// a close carries no points.
PathSegment move(double x, double y) { return {SegmentKind::Move, {core::Point{x, y}}}; }
PathSegment line(double x, double y) { return {SegmentKind::Line, {core::Point{x, y}}}; }
PathSegment cubic(core::Point a, core::Point b, core::Point c) { return {SegmentKind::Cubic, {a, b, c}}; }
PathSegment close() { return {SegmentKind::Close, {}}; }

// Builds a closed polygon path: a move to the first point, a line to each later point, then a
// close.
std::vector<PathSegment> polygon_path(const Points& points) {
  std::vector<PathSegment> path;
  for (std::size_t i = 0; i < points.size(); ++i)
    path.push_back(i == 0 ? move(points[i].x, points[i].y) : line(points[i].x, points[i].y));
  path.push_back(close());
  return path;
}

// A circle of `n` cubics turned by `turn` radians; the last cubic ends exactly at the start.
std::vector<PathSegment> circle_path(std::size_t n, double r, double turn = 0) {
  // Each cubic spans step radians. k is the standard control-arm length for approximating a
  // circular arc with a cubic, 4/3 tan(step/4) times the radius.
  const double step = 2 * std::numbers::pi / static_cast<double>(n);
  const double k = 4.0 / 3.0 * std::tan(step / 4) * r;
  auto at = [&](double a) { return core::Point{r * std::cos(a + turn), r * std::sin(a + turn)}; };
  std::vector<PathSegment> path{move(at(0).x, at(0).y)};
  for (std::size_t i = 0; i < n; ++i) {
    const double a0 = step * static_cast<double>(i), a1 = a0 + step;
    // The last end point reuses at(0), so no rounding gap separates it from the start point.
    const core::Point p0 = at(a0), p1 = i + 1 == n ? at(0) : at(a1);
    // The control points lie on the tangents: forward from p0 and backward from p1.
    path.push_back(cubic({p0.x - k * std::sin(a0 + turn), p0.y + k * std::cos(a0 + turn)},
                         {p1.x + k * std::sin(a1 + turn), p1.y - k * std::cos(a1 + turn)}, p1));
  }
  path.push_back(close());
  return path;
}

// Normalisation drops collinear points, a repeated closing point and a point within a tiny
// distance of its neighbour, and orients the result like SQUARE. The concave L shape, non-finite
// coordinates, fewer than three distinct points and zero area all give nullopt.
TEST(ClipRegions, NormalizePolygon) {
  struct Case {
    const char* name;
    Points input;
    std::optional<Points> expected;
  };
  const Case cases[] = {
      {"square", SQUARE, SQUARE},
      {"reversed square", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, SQUARE},
      {"collinear point", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, SQUARE},
      {"repeated last point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, SQUARE},
      {"near duplicate", {{0, 0}, {10, 0}, {10 + 1e-10, 1e-10}, {10, 10}, {0, 10}}, SQUARE},
      {"L shape", {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}, std::nullopt},
      {"not finite", {{0, 0}, {NAN, 0}, {10, 10}}, std::nullopt},
      {"two points", {{0, 0}, {10, 0}, {0, 0}}, std::nullopt},
      {"no area", {{0, 0}, {5, 0}, {10, 0}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalize_clip_polygon(c.input), c.expected);
  }
}

TEST(ClipRegions, SetOperations) {
  const ClipRegion square{SQUARE};
  const ClipRegion far{Points{{20, 20}, {30, 20}, {30, 30}, {20, 30}}};
  // far does not touch square; shifted overlaps the quarter of square from (5, 5) to (10, 10).
  const ClipRegion shifted{Points{{5, 5}, {15, 5}, {15, 15}, {5, 15}}};

  const ClipRegion disjoint = intersect_clip_regions(square, far);
  // A disjoint intersection is empty, which differs from unclipped.
  EXPECT_FALSE(disjoint.unclipped());
  EXPECT_TRUE(disjoint.empty());
  // everything() leaves the other region unchanged under intersection, and nothing() empties it.
  EXPECT_EQ(intersect_clip_regions(ClipRegion::everything(), square).polygon, square.polygon);
  EXPECT_EQ(intersect_clip_regions(square, shifted).polygon, (Points{{5, 5}, {10, 5}, {10, 10}, {5, 10}}));
  EXPECT_TRUE(intersect_clip_regions(square, ClipRegion::nothing()).empty());

  EXPECT_TRUE(union_clip_regions(square, ClipRegion::everything()).unclipped());
  // The union of two separate squares comes back as the rectangle bounding both, not as two
  // pieces.
  EXPECT_EQ(union_clip_regions(square, far).polygon, (Points{{0, 0}, {30, 0}, {30, 30}, {0, 30}}));
  EXPECT_EQ(union_clip_regions(ClipRegion::nothing(), far).polygon, far.polygon);

  // Mapped through a matrix that mirrors x: the result is normalised again.
  const ClipRegion mirrored = transform_clip_region(square, XForm{-1, 0, 0, 2, 100, 0});
  ASSERT_TRUE(mirrored.polygon);
  EXPECT_EQ(normalize_clip_polygon(*mirrored.polygon), mirrored.polygon);
  EXPECT_EQ(mirrored.polygon->size(), 4u);
  // Transforming everything stays unclipped, and an all-zero linear part collapses the square to a
  // point, which gives an empty region.
  EXPECT_TRUE(transform_clip_region(ClipRegion::everything(), XForm{2, 0, 0, 2, 0, 0}).unclipped());
  EXPECT_TRUE(transform_clip_region(square, XForm{0, 0, 0, 0, 1, 1}).empty());
}

TEST(ClipRegions, IntersectionWorkBound) {
  Points many;
  for (int i = 0; i < 1001; ++i) {
    const double a = 2 * std::numbers::pi * i / 1001;
    many.push_back({std::cos(a), std::sin(a)});
  }
  const Points clip(many.begin(), many.begin() + 1000);
  // The product of the point counts, 1,001,000, is past the work bound, so the intersection is
  // refused and comes back empty.
  EXPECT_TRUE(intersect_clip_polygons(many, clip).empty());  // 1001 x 1000 points
  // An empty clip polygon leaves the subject unchanged, while an empty subject gives nothing.
  EXPECT_EQ(intersect_clip_polygons(SQUARE, {}), SQUARE);
  EXPECT_TRUE(intersect_clip_polygons({}, SQUARE).empty());
}

TEST(ClipRegions, RegionsFromPaths) {
  // The concave L path becomes its bounding square, and two separate closed subpaths become one
  // rectangle spanning both.
  const ClipRegion l_shape = clip_region_from_path(polygon_path({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}));
  EXPECT_EQ(l_shape.polygon, SQUARE);
  const ClipRegion two =
      clip_region_from_path({move(0, 0), line(1, 0), line(1, 1), close(), move(5, 5), line(6, 5), line(6, 7), close()});
  EXPECT_EQ(two.polygon, (Points{{0, 0}, {6, 0}, {6, 7}, {0, 7}}));
  // An empty path gives an empty region, not an unclipped one.
  EXPECT_TRUE(clip_region_from_path({}).empty());

  // A circle of 4 cubics flattens to 64 points and keeps them; one of 33,333
  // cubics (100,000 points) would keep some 533,000 and becomes its bounding rectangle.
  const ClipRegion small = clip_region_from_path(circle_path(4, 100));
  ASSERT_TRUE(small.polygon);
  // 64 points from 4 cubics is 16 per cubic; the closing end point adds none because it equals the
  // start.
  EXPECT_EQ(small.polygon->size(), 64u);
  const ClipRegion large = clip_region_from_path(circle_path(33'333, 100));
  ASSERT_TRUE(large.polygon);
  ASSERT_EQ(large.polygon->size(), 4u);
  // The bounding rectangle starts at corner (-100, -100), and its third corner is (100, 100), in
  // the same vertex order as SQUARE.
  EXPECT_NEAR((*large.polygon)[0].x, -100, 1e-6);
  EXPECT_NEAR((*large.polygon)[0].y, -100, 1e-6);
  EXPECT_NEAR((*large.polygon)[2].x, 100, 1e-6);
  EXPECT_NEAR((*large.polygon)[2].y, 100, 1e-6);

  // 62 cubics (992 points) are kept as they are; 63 (1,008) give the bounding
  // rectangle. Two regions at the limit still intersect within the work bound.
  const ClipRegion kept = clip_region_from_path(circle_path(62, 100));
  EXPECT_EQ(kept.polygon->size(), 992u);
  // Intersecting the 992-point region with itself keeps every point, so 992 by 992 pairs lie
  // within the work bound.
  EXPECT_EQ(intersect_clip_regions(kept, kept).polygon->size(), 992u);
  EXPECT_EQ(clip_region_from_path(circle_path(63, 100)).polygon->size(), 4u);

  // Two regions under the limit whose intersection exceeds it: 640-gons turned
  // against each other by half a vertex meet in a 1280-gon.
  const ClipRegion a = clip_region_from_path(circle_path(40, 100));
  const ClipRegion b = clip_region_from_path(circle_path(40, 100, std::numbers::pi / 640));
  ASSERT_EQ(a.polygon->size(), 640u);
  ASSERT_EQ(b.polygon->size(), 640u);
  // The 1280-point result is over the point limit, so it is replaced by its bounding rectangle.
  EXPECT_EQ(intersect_clip_regions(a, b).polygon->size(), 4u);
}

TEST(ClipRegions, FlattenAndBounds) {
  // A subpath can start without a move, and a close ends it and marks it closed. The cubic after
  // the close starts again from the subpath's first point (1, 1), giving 17 points. The move to
  // (9, 9) is followed straight away by another move, so it forms no subpath.
  const auto subpaths = flatten_path_for_clip({line(1, 1), line(2, 1), close(), cubic({0, 0}, {0, 0}, {0, 0}),
                                               move(9, 9), move(5, 5), cubic({6, 5}, {7, 5}, {8, 5})});
  ASSERT_EQ(subpaths.size(), 3u);
  EXPECT_TRUE(subpaths[0].closed);
  EXPECT_EQ(subpaths[1].points.size(), 17u);  // the first point again, and the cubic after close
  EXPECT_EQ(subpaths[2].points.size(), 1u + CLIP_CUBIC_CHORDS);
  // The last flattened point is exactly the cubic's end point, with no rounding error.
  EXPECT_EQ(subpaths[2].points.back(), (core::Point{8, 5}));

  // Bounds skip the non-finite move point and include the cubic's control points, not just the
  // curve, so max_y is 9 although the curve never reaches it.
  const auto box = path_segment_bounds({move(NAN, 3), cubic({-1, 0}, {4, 9}, {2, 2}), close()});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->min_x, -1);
  EXPECT_EQ(box->max_y, 9);
  // A path holding only a close has no points, so it has no bounds.
  EXPECT_FALSE(path_segment_bounds({close()}));
}

TEST(ClipRegions, PathDrawings) {
  const PathDraw inside{PenStroke{model::OPAQUE_BLACK, 1},
                        {move(1, 1), cubic({2, 1}, {3, 2}, {4, 4}), close()},
                        std::nullopt,
                        0xFF0000FFu,
                        true};
  // A path wholly inside the square is kept as a single drawing with its cubic intact.
  auto kept = clip_draw_to_region(inside, SQUARE);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(std::get<PathDraw>(kept[0]).segments.at(1).kind, SegmentKind::Cubic);

  // Filled and stroked, half outside: the fill first, then the stroke as open runs.
  const ClipRects rects = std::vector<DeviceRect>{{0, 0, 50, 50}};
  const PathDraw half{PenStroke{model::OPAQUE_WHITE, 2}, polygon_path({{5, 2}, {15, 2}, {15, 8}, {5, 8}}), rects,
                      0xFF00FF00u, false};
  // The path crosses the square's right edge at x 10, so it is cut there; both output drawings
  // keep the original clip rectangles.
  auto cut = clip_draw_to_region(half, SQUARE);
  ASSERT_EQ(cut.size(), 2u);
  const auto& fill = std::get<PathDraw>(cut[0]);
  EXPECT_TRUE(fill.fill);
  EXPECT_FALSE(fill.stroke);
  EXPECT_EQ(fill.clip, rects);
  EXPECT_EQ(fill.segments.back().kind, SegmentKind::Close);
  const auto box = path_segment_bounds(fill.segments);
  EXPECT_EQ(box->max_x, 10);
  const auto& stroke = std::get<PathDraw>(cut[1]);
  EXPECT_FALSE(stroke.fill);
  ASSERT_TRUE(stroke.stroke);
  EXPECT_EQ(stroke.clip, rects);
  for (const PathSegment& s : stroke.segments) {
    EXPECT_TRUE(s.kind == SegmentKind::Move || s.kind == SegmentKind::Line);
    EXPECT_LE(s.points[0].x, 10);
  }
  // The right edge is outside: two open runs, (5, 2) -> (10, 2) and (10, 8) -> (5, 8) -> (5, 2).
  EXPECT_EQ(stroke.segments.size(), 5u);

  const PathDraw crossing{
      std::nullopt, {move(-5, 5), cubic({0, 0}, {5, 10}, {15, 5})}, std::nullopt, std::nullopt, true};
  EXPECT_TRUE(clip_draw_to_region(crossing, SQUARE).empty());  // neither fills nor strokes
  PathDraw crossing_stroke = crossing;
  crossing_stroke.stroke = PenStroke{};
  // Once stroked, the path is cut into one drawing whose cubic has been flattened into lines.
  auto lines = clip_draw_to_region(crossing_stroke, SQUARE);
  ASSERT_EQ(lines.size(), 1u);
  for (const PathSegment& s : std::get<PathDraw>(lines[0]).segments) EXPECT_NE(s.kind, SegmentKind::Cubic);

  const PathDraw outside{PenStroke{}, polygon_path({{20, 20}, {30, 20}, {30, 30}}), std::nullopt, 0xFFu, true};
  // A triangle wholly outside gives nothing, and a clip polygon of only two points clips
  // everything out.
  EXPECT_TRUE(clip_draw_to_region(outside, SQUARE).empty());
  EXPECT_TRUE(clip_draw_to_region(inside, Points{{0, 0}, {10, 0}}).empty());

  // A pattern fill is cut like a path fill and still points at the same shared tile.
  PatternPathDraw pattern{polygon_path({{5, 2}, {15, 2}, {15, 8}, {5, 8}}), rects, std::make_shared<PatternTile>(),
                          true};
  auto pattern_cut = clip_draw_to_region(pattern, SQUARE);
  ASSERT_EQ(pattern_cut.size(), 1u);
  const auto& clipped_pattern = std::get<PatternPathDraw>(pattern_cut[0]);
  EXPECT_EQ(clipped_pattern.pattern, pattern.pattern);
  EXPECT_EQ(path_segment_bounds(clipped_pattern.segments)->max_x, 10);
}

// Builds an opaque white bitmap, every byte 0xFF, drawn to a destination box given as x, y, width
// and height.
BitmapDraw bitmap_draw(std::uint64_t width, std::uint64_t height, DibDestRect destination) {
  BitmapDraw d;
  d.bitmap.width = width;
  d.bitmap.height = height;
  d.bitmap.pixels.assign(width * height * 4, 0xFF);
  d.destination = destination;
  return d;
}

TEST(ClipRegions, BitmapDrawings) {
  // 20 x 20 pixels over (0, 0, 20, 20) under the square: a 10 x 10 window at the origin.
  auto cropped = clip_draw_to_region(bitmap_draw(20, 20, {0, 0, 20, 20}), SQUARE);
  ASSERT_EQ(cropped.size(), 1u);
  const auto& rect = std::get<BitmapDraw>(cropped[0]);
  EXPECT_EQ(rect.bitmap.width, 10u);
  EXPECT_EQ(rect.bitmap.height, 10u);
  EXPECT_EQ(rect.destination.width, 10);
  for (std::size_t i = 3; i < rect.bitmap.pixels.size(); i += 4) ASSERT_EQ(rect.bitmap.pixels[i], 0xFF);

  // Under the triangle (0,0) (10,0) (0,10): pixels beyond the diagonal lose their alpha only.
  const Points triangle{{0, 0}, {10, 0}, {0, 10}};
  auto masked = clip_draw_to_region(bitmap_draw(20, 20, {0, 0, 20, 20}), triangle);
  ASSERT_EQ(masked.size(), 1u);
  const auto& tri = std::get<BitmapDraw>(masked[0]);
  ASSERT_EQ(tri.bitmap.width, 10u);
  // Alpha of pixel (x, y) in the 10-pixel-wide cropped window: rows in order, four bytes per
  // pixel, alpha last.
  auto alpha = [&](std::size_t x, std::size_t y) { return tri.bitmap.pixels[(y * 10 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0xFF);
  // Pixel (9, 9) lies past the diagonal: its alpha is 0, but its red byte is still 0xFF.
  EXPECT_EQ(alpha(9, 9), 0);
  EXPECT_EQ(tri.bitmap.pixels[(9 * 10 + 9) * 4], 0xFF);

  // Half-pixel scale: 4 x 4 pixels over (4, 4, 8, 8): the window starts at pixel 0 and ends at 3 of 4.
  auto scaled = clip_draw_to_region(bitmap_draw(4, 4, {4, 4, 8, 8}), SQUARE);
  ASSERT_EQ(scaled.size(), 1u);
  const auto& s = std::get<BitmapDraw>(scaled[0]);
  EXPECT_EQ(s.bitmap.width, 3u);
  // Three pixels of 2 units each give the 6-unit destination, from x 4 to 10, the edge of the
  // square.
  EXPECT_EQ(s.destination.width, 6);

  BitmapDraw inside = bitmap_draw(2, 2, {1, 1, 2, 2});
  // A bitmap wholly inside keeps all its bytes: 2 by 2 pixels at 4 bytes each is 16.
  EXPECT_EQ(std::get<BitmapDraw>(clip_draw_to_region(inside, SQUARE).at(0)).bitmap.pixels.size(), 16u);
  BitmapDraw short_pixels = bitmap_draw(20, 20, {0, 0, 20, 20});
  short_pixels.bitmap.pixels.resize(4 * 20 * 5);
  // Pixel data shorter than width times height times 4 drops the drawing, and so does a box
  // outside the square.
  EXPECT_TRUE(clip_draw_to_region(short_pixels, SQUARE).empty());
  EXPECT_TRUE(clip_draw_to_region(bitmap_draw(2, 2, {30, 30, 2, 2}), SQUARE).empty());
}

TEST(ClipRegions, LargeMaskedWindowIsDropped) {
  // 4000 x 4000 window pixels x 4 clip points = 64,000,000 tests.
  const Points diamond{{2000, 0}, {4000, 2000}, {2000, 4000}, {0, 2000}};
  EXPECT_TRUE(clip_draw_to_region(bitmap_draw(4000, 4000, {0, 0, 4000, 4000}), diamond).empty());
  // Under an axis-aligned rectangle the window is copied with no test: 1200 x
  // 1199 window pixels x 4 points would be past the bound.
  const Points rect{{0, 0}, {1200, 0}, {1200, 1199}, {0, 1199}};
  EXPECT_EQ(clip_draw_to_region(bitmap_draw(1200, 1200, {0, 0, 1200, 1200}), rect).size(), 1u);
  const Points trapezoid{{0, 0}, {1200, 0}, {1200, 1199}, {1, 1199}};
  // Moving one corner by a single unit makes the clip non-rectangular, so each pixel must be
  // tested and the window is past the bound.
  EXPECT_TRUE(clip_draw_to_region(bitmap_draw(1200, 1200, {0, 0, 1200, 1200}), trapezoid).empty());
}

TEST(ClipRegions, TextDrawings) {
  auto text = [](std::optional<TextRunRect> box) {
    TextDraw d;
    d.run = std::make_shared<MetafileTextRun>();
    d.run->clip_box = box;
    return d;
  };
  // An empty clip polygon drops the text.
  EXPECT_TRUE(clip_draw_to_region(text(std::nullopt), Points{}).empty());
  auto kept = clip_draw_to_region(text(std::nullopt), SQUARE);
  ASSERT_EQ(kept.size(), 1u);
  // With no clip box, the run takes the bounds of the clip polygon.
  EXPECT_EQ(std::get<TextDraw>(kept[0]).run->clip_box, (TextRunRect{0, 0, 10, 10}));
  auto narrowed = clip_draw_to_region(text(TextRunRect{5, NAN, 20, 8}), SQUARE);
  // A NaN edge is taken from the polygon, and the other edges are intersected with it.
  EXPECT_EQ(std::get<TextDraw>(narrowed.at(0)).run->clip_box, (TextRunRect{5, 0, 10, 8}));
  auto collapsed = clip_draw_to_region(text(TextRunRect{20, 20, 30, 30}), SQUARE);
  // A box wholly outside collapses to zero size at its own first corner.
  EXPECT_EQ(std::get<TextDraw>(collapsed.at(0)).run->clip_box, (TextRunRect{20, 20, 20, 20}));

  // A run shared with another drawing is copied before its box changes.
  TextDraw shared = text(std::nullopt);
  const auto other = shared.run;
  clip_draw_to_region(shared, SQUARE);
  EXPECT_FALSE(other->clip_box);
}

}  // namespace
}  // namespace vantrel::metafile
