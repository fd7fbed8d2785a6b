/*
 * Checks how shapes become path segments and how drawings are recorded on a DeviceContext.
 * Rectangles, rounded rectangles, arcs and ellipses are built as moves, lines and cubic Bezier
 * segments. Some tests play records through play_record, which updates the open path, current
 * position and drawing list. Others call the builders and recording functions directly to cover
 * cases the record format cannot easily express. The kinds and ends helpers reduce segment lists
 * to comparable vectors. The last tests fill the drawing count, byte estimate and path segment
 * caps to check what happens at each limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "objects/gdi_objects.hpp"
#include "record_player.hpp"
#include "records/emf_types.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::metafile {
namespace {

constexpr double PI = std::numbers::pi;
using testsupport::emr_arc;
using testsupport::emr_empty;
using testsupport::emr_point;
using testsupport::emr_rect;

std::vector<SegmentKind> kinds(const std::vector<PathSegment>& segments) {
  std::vector<SegmentKind> out;
  for (const PathSegment& s : segments) out.push_back(s.kind);
  return out;
}

// at() and std::get throw on a missing index or a drawing that is not a PathDraw, so a wrong
// recording fails the test instead of reading past the list.
const std::vector<PathSegment>& recorded_segments(const DeviceContext& dc, std::size_t i = 0) {
  return std::get<PathDraw>(dc.drawings.at(i)).segments;
}

// The end point of every segment that has one.
std::vector<core::Point> ends(const std::vector<PathSegment>& segments) {
  std::vector<core::Point> out;
  for (const PathSegment& s : segments) {
    if (s.kind == SegmentKind::Cubic) out.push_back(s.points[2]);
    else if (s.kind != SegmentKind::Close) out.push_back(s.points[0]);
  }
  return out;
}

// A tolerance is needed because arc points come from trigonometry and are not exact.
void expect_near(core::Point a, core::Point b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

constexpr auto M = SegmentKind::Move;
constexpr auto L = SegmentKind::Line;
constexpr auto C = SegmentKind::Cubic;
constexpr auto Z = SegmentKind::Close;

// The corners keep their given order: from (10, 0) the path runs to (0, 0), (0, 5), (10, 5). A
// fresh context fills white with a width-0 pen, uses even-odd filling and has no clip.
TEST(Shapes, RectangleIsNotNormalised) {
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_RECTANGLE, 10, 0, 0, 5)));
  ASSERT_EQ(dc.drawings.size(), 1u);
  const auto& s = recorded_segments(dc);
  EXPECT_EQ(kinds(s), (std::vector<SegmentKind>{M, L, L, L, Z}));
  EXPECT_EQ(ends(s), (std::vector<core::Point>{{10, 0}, {0, 0}, {0, 5}, {10, 5}}));
  const PathDraw& d = std::get<PathDraw>(dc.drawings[0]);
  EXPECT_EQ(d.fill, model::OPAQUE_WHITE);
  ASSERT_TRUE(d.stroke);
  EXPECT_EQ(d.stroke->width, 0);
  EXPECT_TRUE(d.even_odd);
  EXPECT_FALSE(d.clip);
}

// Corner sizes of 200 are capped by the 100 by 50 box to radii 50 and 25. With zero corners, each
// corner cubic collapses to the box corner (100, 0).
TEST(Shapes, RoundRectCornersAreCappedByTheBox) {
  const auto s = round_rect_path({0, 0, 100, 50}, 200, 200);
  ASSERT_EQ(kinds(s), (std::vector<SegmentKind>{M, L, C, L, C, L, C, L, C, Z}));
  // rx 50, ry 25: the lines have zero length and the arcs make the inscribed ellipse.
  expect_near(s[0].points[0], {50, 0});
  expect_near(s[2].points[2], {100, 25});
  expect_near(s[4].points[2], {50, 50});
  expect_near(s[6].points[2], {0, 25});
  expect_near(s[8].points[2], {50, 0});
  const auto square = round_rect_path({0, 0, 100, 50}, 0, 0);
  expect_near(square[2].points[0], {100, 0});
  expect_near(square[2].points[2], {100, 0});
}

// Start (100, 50) and end (200, 50) lie on the same ray from the centre (50, 50), so the sweep is
// a full turn. With y growing downwards, the first quarter ends at the top point (50, 0).
TEST(Shapes, ArcsRunWithDecreasingAngle) {
  // Same radius for start and end: a full ellipse, four cubics.
  const auto full = arc_chord_pie_path({0, 0, 100, 100}, {100, 50}, {200, 50}, ArcKind::Arc);
  EXPECT_EQ(kinds(full), (std::vector<SegmentKind>{M, C, C, C, C}));
  expect_near(full[1].points[2], {50, 0});  // the first quarter runs upwards under MM_TEXT
  expect_near(full[4].points[2], {100, 50});

  // Pie from straight right to straight above: the upper-right quarter.
  const auto quarter = arc_chord_pie_path({0, 0, 100, 100}, {100, 50}, {50, 0}, ArcKind::Pie);
  // A pie runs from the centre, along a line to the start point, then the arc, then back to the
  // centre and closes.
  EXPECT_EQ(kinds(quarter), (std::vector<SegmentKind>{M, L, C, L, Z}));
  expect_near(quarter[0].points[0], {50, 50});
  expect_near(quarter[1].points[0], {100, 50});
  expect_near(quarter[2].points[2], {50, 0});
  // Swapped: the other three quarters.
  const auto rest = arc_chord_pie_path({0, 0, 100, 100}, {50, 0}, {100, 50}, ArcKind::Pie);
  EXPECT_EQ(kinds(rest), (std::vector<SegmentKind>{M, L, C, C, C, L, Z}));
  expect_near(rest[2].points[2], {0, 50});
  expect_near(rest[4].points[2], {100, 50});

  const auto chord = arc_chord_pie_path({0, 0, 100, 100}, {100, 50}, {50, 0}, ArcKind::Chord);
  // A chord closes the arc's ends with Close and no explicit line.
  EXPECT_EQ(kinds(chord), (std::vector<SegmentKind>{M, C, Z}));

  // A box of zero height keeps every coordinate finite.
  const auto flat = arc_chord_pie_path({0, 10, 100, 10}, {100, 10}, {0, 10}, ArcKind::Arc);
  for (const PathSegment& s : flat)
    for (const core::Point& p : s.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// The counts fit one cubic per quarter turn of sweep, at least one and at most eight. A zero or
// NaN sweep still gives one cubic; 5π and 1e300 give eight.
TEST(Shapes, ArcCubicCounts) {
  struct Case {
    double sweep;
    std::size_t cubics;
  };
  const Case cases[] = {{PI / 2, 1}, {-PI / 2, 1}, {PI, 2}, {2 * PI, 4}, {5 * PI, 8}, {0, 1}, {NAN, 1}, {1e300, 8}};
  for (const Case& c : cases) EXPECT_EQ(arc_to_beziers(0, 0, 1, 1, 0, c.sweep).size(), c.cubics) << c.sweep;
  // With eight cubics over 5π, each spans 5π/8, so the first ends at angle 5π/8.
  const auto five_pi = arc_to_beziers(0, 0, 1, 1, 0, 5 * PI);
  expect_near(five_pi[0].points[2], {std::cos(5 * PI / 8), std::sin(5 * PI / 8)});
  const auto quarter = arc_to_beziers(0, 0, 1, 1, 0, PI / 2);
  // k = 4/3·tan(π/8), about 0.5523, is the control-point distance for a quarter of the unit
  // circle.
  const double k = 4.0 / 3.0 * std::tan(PI / 8);
  expect_near(quarter[0].points[0], {1, k});
  expect_near(quarter[0].points[1], {k, 1});
  expect_near(quarter[0].points[2], {0, 1});
}

TEST(Shapes, EllipseIsFourCubicsFromTheRightmostPoint) {
  // A 20 by 10 box starts at the rightmost point (20, 5); the first quarter ends at the bottom
  // point (10, 10).
  const auto s = ellipse_path({0, 0, 20, 10});
  EXPECT_EQ(kinds(s), (std::vector<SegmentKind>{M, C, C, C, C, Z}));
  expect_near(s[0].points[0], {20, 5});
  expect_near(s[1].points[2], {10, 10});
}

TEST(Shapes, PolygonsCloseAndFillPolylinesOnlyStroke) {
  const std::vector<core::Point> pts{{0, 0}, {10, 0}, {10, 10}};
  DeviceContext dc;
  // The first call closes and fills; the second leaves the line open and unfilled. A single point
  // or no points records nothing.
  draw_polyline(dc, pts, true, true, true);
  draw_polyline(dc, pts, false, false, true);
  draw_polyline(dc, std::span(pts).first(1), false, false, true);  // one segment: nothing
  draw_polyline(dc, {}, true, true, true);
  ASSERT_EQ(dc.drawings.size(), 2u);
  EXPECT_EQ(kinds(recorded_segments(dc, 0)), (std::vector<SegmentKind>{M, L, L, Z}));
  EXPECT_TRUE(std::get<PathDraw>(dc.drawings[0]).fill);
  EXPECT_EQ(kinds(recorded_segments(dc, 1)), (std::vector<SegmentKind>{M, L, L}));
  EXPECT_FALSE(std::get<PathDraw>(dc.drawings[1]).fill);
}

TEST(Shapes, PolyBezierGroupsOfThree) {
  const std::vector<core::Point> pts{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  struct Case {
    std::size_t points;
    std::size_t drawings;
  };
  // The first point starts the curve and each full group of three adds a cubic, with any leftover
  // points dropped: 5 and 4 points both give M C, and 1 or 0 points draw nothing.
  for (const Case c : {Case{5, 1}, Case{4, 1}, Case{1, 0}, Case{0, 0}}) {
    DeviceContext dc;
    draw_polybezier(dc, std::span(pts).first(c.points));
    ASSERT_EQ(dc.drawings.size(), c.drawings) << c.points;
    if (c.drawings) {
      EXPECT_EQ(kinds(recorded_segments(dc)), (std::vector<SegmentKind>{M, C})) << c.points;
      EXPECT_FALSE(std::get<PathDraw>(dc.drawings[0]).fill);
    }
  }
}

TEST(Shapes, LineToStartsAtTheCurrentPositionUnlessThePathHasSegments) {
  DeviceContext dc;
  ASSERT_TRUE(play_record(dc, emr_point(EMR_MOVETOEX, 5, 5)));
  // While a path is open, segments go into dc.path instead of the drawing list. The first LINETO
  // takes its Move from the current position (5, 5) set before BEGINPATH.
  ASSERT_TRUE(play_record(dc, emr_empty(EMR_BEGINPATH)));
  ASSERT_TRUE(play_record(dc, emr_point(EMR_LINETO, 10, 0)));
  EXPECT_EQ(kinds(dc.path), (std::vector<SegmentKind>{M, L}));
  EXPECT_EQ(dc.path[0].points[0], (core::Point{5, 5}));
  ASSERT_TRUE(play_record(dc, emr_point(EMR_LINETO, 20, 0)));
  EXPECT_EQ(kinds(dc.path), (std::vector<SegmentKind>{M, L, L}));
  EXPECT_EQ(dc.current_position, (core::Point{20, 0}));
  EXPECT_TRUE(dc.drawings.empty());

  const std::vector<core::Point> pts{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  bezier_to_points(dc, pts);  // the fourth point's group is incomplete, but it moves the position
  EXPECT_EQ(kinds(dc.path), (std::vector<SegmentKind>{M, L, L, C}));
  EXPECT_EQ(dc.current_position, (core::Point{4, 4}));
}

TEST(Shapes, PolyPolygonPaths) {
  const std::vector<core::Point> pts{{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}, {6, 6}};
  // Counts 3, 0, 1, huge, 4: three points, nothing, a lone point (M Z closed, M open), then the
  // last two points for the huge count, leaving none for the 4.
  const std::vector<std::uint32_t> counts{3, 0, 1, 0xFFFFFFFF, 4};  // the huge count takes the rest
  EXPECT_EQ(kinds(polypoly_path(pts, counts, true)), (std::vector<SegmentKind>{M, L, L, Z, M, Z, M, L, Z}));
  EXPECT_EQ(kinds(polypoly_path(pts, counts, false)), (std::vector<SegmentKind>{M, L, L, M, M, L}));
}

TEST(Shapes, RecordPointsMustLieInsideTheRecord) {
  // After the 8-byte header, this holds two 32-bit points or four 16-bit points; the third narrow
  // point is (-3, 4) at offset 16.
  const auto rec = testsupport::EmfRecord(3).i32(-1).i32(2).i16(-3).i16(4).i32(0).bytes();  // 16 bytes of points
  const auto wide = read_record_points(rec, 8, 2, true);
  ASSERT_TRUE(wide);
  EXPECT_EQ((*wide)[0], (core::Point{-1, 2}));
  const auto narrow = read_record_points(rec, 8, 4, false);
  ASSERT_TRUE(narrow);
  EXPECT_EQ((*narrow)[2], (core::Point{-3, 4}));
  // Three wide points need 24 bytes from offset 8, past the end. Offset 20 leaves too little for
  // one point. A count of 2^62 must fail instead of wrapping. An offset past the record fails even
  // for zero points.
  EXPECT_FALSE(read_record_points(rec, 8, 3, true));
  EXPECT_FALSE(read_record_points(rec, 20, 1, true));
  EXPECT_FALSE(read_record_points(rec, 8, std::uint64_t{1} << 62, true));
  EXPECT_FALSE(read_record_points(rec, 100, 0, true));
  EXPECT_TRUE(read_record_points(rec, 16, 0, true)->empty());
}

TEST(Shapes, Rop2XorAndNopDrawNothing) {
  // XOR keeps the brush colour in xor_color and draws nothing; NOP draws nothing and leaves
  // xor_color empty.
  for (std::uint32_t rop : {R2_XORPEN, R2_NOP}) {
    DeviceContext dc;
    dc.rop2 = rop;
    dc.brush.color = model::pack_rgba(1, 2, 3, 255);
    ASSERT_TRUE(play_record(dc, emr_rect(EMR_RECTANGLE, 0, 0, 10, 10)));
    EXPECT_TRUE(dc.drawings.empty());
    EXPECT_EQ(dc.xor_color.has_value(), rop == R2_XORPEN);
  }
}

TEST(Shapes, EmptyClipDropsDrawingsWithoutAborting) {
  DeviceContext dc;
  // An empty clip list clips everything away, which is not the same as having no clip.
  dc.clip_rects = std::vector<DeviceRect>{};
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_RECTANGLE, 0, 0, 10, 10)));
  EXPECT_TRUE(dc.drawings.empty());
  EXPECT_FALSE(dc.abort);
  dc.clip_rects = std::vector<DeviceRect>{{0, 0, 5, 5}};
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_RECTANGLE, 0, 0, 10, 10)));
  ASSERT_EQ(dc.drawings.size(), 1u);
  EXPECT_EQ(std::get<PathDraw>(dc.drawings[0]).clip, dc.clip_rects);
  // Five rectangle segments at 56 bytes each, plus 32 for the clip.
  EXPECT_EQ(dc.estimated_bytes, 5u * 56 + 32);
}

TEST(Shapes, FillPathTakesThePathOnce) {
  DeviceContext dc;
  for (const auto& rec : {emr_empty(EMR_BEGINPATH), emr_point(EMR_MOVETOEX, 0, 0), emr_point(EMR_LINETO, 10, 0),
                          emr_point(EMR_LINETO, 10, 10), emr_empty(EMR_CLOSEFIGURE), emr_empty(EMR_ENDPATH)})
    ASSERT_TRUE(play_record(dc, rec));
  EXPECT_EQ(kinds(dc.path), (std::vector<SegmentKind>{M, L, L, Z}));
  // FILLPATH takes the path and empties it, so the second FILLPATH finds nothing to draw.
  ASSERT_TRUE(play_record(dc, emr_empty(EMR_FILLPATH)));
  ASSERT_EQ(dc.drawings.size(), 1u);
  EXPECT_FALSE(std::get<PathDraw>(dc.drawings[0]).stroke);
  EXPECT_TRUE(dc.path.empty());
  ASSERT_TRUE(play_record(dc, emr_empty(EMR_FILLPATH)));
  EXPECT_EQ(dc.drawings.size(), 1u);
}

TEST(Shapes, PatternFillWithAStrokeRecordsTwoDrawings) {
  DeviceContext dc;
  // A hatched brush records a pattern fill and a separate stroke-only PathDraw.
  dc.brush = BrushObject{nullptr, BS_HATCHED, model::OPAQUE_BLACK, 0};
  ASSERT_TRUE(play_record(dc, emr_rect(EMR_RECTANGLE, 0, 0, 10, 10)));
  ASSERT_EQ(dc.drawings.size(), 2u);
  const auto& pattern = std::get<PatternPathDraw>(dc.drawings[0]);
  EXPECT_EQ(pattern.segments.size(), 5u);
  EXPECT_EQ(pattern.pattern.use_count(), 1);
  EXPECT_FALSE(std::get<PathDraw>(dc.drawings[1]).fill);
  // The fresh hatch tile is held by this drawing alone, so its pixels count.
  EXPECT_EQ(dc.estimated_bytes, (5u * 56 + 64 + 256) + 5u * 56);
}

TEST(Shapes, GradientFillTileCoversTheBoundingBox) {
  DeviceContext dc;
  std::vector<core::Point> seen;
  // The callback is sampled once per tile cell at the cell's centre.
  fill_path_with_color_function(dc, rect_path(0, 0, 1000, 10), [&](double x, double y) {
    seen.push_back({x, y});
    return model::OPAQUE_BLACK;
  });
  ASSERT_EQ(dc.drawings.size(), 1u);
  const PatternTile& tile = *std::get<PatternPathDraw>(dc.drawings[0]).pattern;
  // 7.8125 is 1000/128, and 129 columns of it cover the 1000-wide box with one to spare. The first
  // sample sits half a cell in, at 3.90625.
  EXPECT_EQ(tile.width, 129u);
  EXPECT_EQ(tile.height, 3u);
  EXPECT_EQ(tile.cell_size, 7.8125);
  EXPECT_EQ(tile.pixels.size(), 129u * 3 * 4);
  EXPECT_EQ(seen.front(), (core::Point{3.90625, 3.90625}));
  DeviceContext degenerate;
  // A zero-area box and a lone default segment record no drawing.
  fill_path_with_color_function(degenerate, rect_path(5, 5, 5, 5), [](double, double) { return 0u; });
  fill_path_with_color_function(degenerate, {PathSegment{}}, [](double, double) { return 0u; });
  EXPECT_TRUE(degenerate.drawings.empty());
}

TEST(Shapes, FillLogicalRectIgnoresRop2AndFillMode) {
  DeviceContext dc;
  dc.rop2 = R2_NOP;
  dc.even_odd = false;
  // A world scale of 2 maps the 5 by 5 rectangle to a far corner of (10, 10). The fill uses
  // even-odd despite dc.even_odd being false and ignores R2_NOP.
  dc.mapping.world = XForm{2, 0, 0, 2, 0, 0};
  fill_logical_rect(dc, 0, 0, 5, 5, model::OPAQUE_BLACK);
  ASSERT_EQ(dc.drawings.size(), 1u);
  const PathDraw& d = std::get<PathDraw>(dc.drawings[0]);
  EXPECT_TRUE(d.even_odd);
  EXPECT_FALSE(d.stroke);
  EXPECT_EQ(ends(d.segments)[2], (core::Point{10, 10}));
  auto tile = std::make_shared<const PatternTile>();
  // Unlike fill_logical_rect, the tile fill follows dc.even_odd.
  fill_path_with_tile(dc, rect_path(0, 0, 1, 1), tile);
  ASSERT_EQ(dc.drawings.size(), 2u);
  EXPECT_FALSE(std::get<PatternPathDraw>(dc.drawings[1]).even_odd);
}

TEST(ShapeLimits, TheDrawingPastTheCountIsDroppedAndAborts) {
  DeviceContext dc;
  // Exactly MAX_DRAW_RECORDS drawings fit; the next is dropped and sets abort.
  for (std::size_t i = 0; i < MAX_DRAW_RECORDS; ++i) push_draw_record(dc, PathDraw{});
  EXPECT_FALSE(dc.abort);
  push_draw_record(dc, PathDraw{});
  EXPECT_TRUE(dc.abort);
  EXPECT_EQ(dc.drawings.size(), MAX_DRAW_RECORDS);
}

TEST(ShapeLimits, TheDrawingPastTheByteEstimateIsDroppedAndAborts) {
  DeviceContext dc;
  // A rectangle adds 5 × 56 bytes, so the estimate reaches exactly the maximum, which is still
  // allowed. The second rectangle would exceed it, so it is dropped and aborts.
  dc.estimated_bytes = MAX_RECORDED_BYTES - 5 * 56;
  push_draw_record(dc, PathDraw{PenStroke{}, rect_path(0, 0, 1, 1)});
  EXPECT_EQ(dc.estimated_bytes, MAX_RECORDED_BYTES);
  EXPECT_FALSE(dc.abort);
  push_draw_record(dc, PathDraw{PenStroke{}, rect_path(0, 0, 1, 1)});
  EXPECT_TRUE(dc.abort);
  EXPECT_EQ(dc.drawings.size(), 1u);
}

TEST(ShapeLimits, PathSegmentsStopAtTheCap) {
  DeviceContext dc;
  dc.path_open = true;
  dc.path.resize(MAX_PATH_SEGMENTS - 1);
  // With one free slot, only one segment of the rectangle is added. Since the path is open, no
  // drawing is recorded.
  draw_shape(dc, rect_path(0, 0, 1, 1), true, true);
  EXPECT_EQ(dc.path.size(), MAX_PATH_SEGMENTS);
  // Once the cap is reached, close_figure and move_to add no segments.
  close_figure(dc);
  move_to(dc, 1, 1);
  EXPECT_EQ(dc.path.size(), MAX_PATH_SEGMENTS);
  EXPECT_TRUE(dc.drawings.empty());
}

}  // namespace
}  // namespace vantrel::metafile
