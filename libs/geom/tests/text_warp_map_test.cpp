// Text warps measured in a box and the map of lines over them: lengths on
// open and closed guides, lines stacked on single guides, bands between
// pairs, the offset allowance, hostile adjusts and boxes, and warp_point
// allocating nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "vantrel/geom/text_warp.hpp"
#include "vantrel/testsupport/allocation_counter.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

// The allowance is large enough not to limit any test except where a smaller one is passed on
// purpose.
constexpr Rect kBox{0, 0, 100, 100};
constexpr std::uint64_t kAllowance = 100'000'000;

const char* const kPresetNames[] = {
    "textPlain",        "textStop",          "textTriangle",      "textTriangleInverted", "textChevron",
    "textChevronInverted", "textRingInside", "textRingOutside",   "textArchUp",           "textArchDown",
    "textCircle",       "textButton",        "textArchUpPour",    "textArchDownPour",     "textCirclePour",
    "textButtonPour",   "textCurveUp",       "textCurveDown",     "textCanUp",            "textCanDown",
    "textWave1",        "textWave2",         "textDoubleWave1",   "textWave4",            "textInflate",
    "textDeflate",      "textInflateBottom", "textDeflateBottom", "textInflateTop",       "textDeflateTop",
    "textDeflateInflate", "textDeflateInflateDeflate", "textFadeRight", "textFadeLeft",   "textFadeUp",
    "textFadeDown",     "textSlantUp",       "textSlantDown",     "textCascadeUp",        "textCascadeDown"};

// Records a failure and returns an empty MeasuredGuides when the preset or box is refused.
MeasuredGuides warp(const char* name, const Rect& box = kBox, std::vector<double> adjusts = {}) {
  auto built = build_text_warp(name, adjusts, box);
  EXPECT_TRUE(built) << name;
  return built ? *built : MeasuredGuides{};
}

// Throws std::bad_variant_access if the guide at that index is a pair.
const MeasuredPath& single_path(const MeasuredGuides& guides, std::size_t index = 0) {
  return std::get<MeasuredSingle>(guides->at(index)).path;
}

// Builds the line's rectangle from left, top, right and bottom. It repeats left and right, and
// takes the reference y last.
WarpTextLine line(double left, double right, double top, double bottom, double reference) {
  return WarpTextLine{true, Rect{left, top, right, bottom}, left, right, reference};
}

void expect_near(Point a, Point b, double tol = 1e-6) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

// A box whose x0 exceeds x1 is normalised, so it measures the same points as the upright box.
TEST(TextWarpMap, BoxesAreCheckedAndNormalised) {
  EXPECT_FALSE(build_text_warp("textArchUp", {}, Rect{0, 0, INFINITY, 10}));
  EXPECT_FALSE(build_text_warp("textArchUp", {}, Rect{NAN, 0, 1, 10}));
  EXPECT_FALSE(build_text_warp("textNoShape", {}, kBox));
  const auto flipped = warp("textWave1", Rect{100, 0, 0, 100});
  const auto normal = warp("textWave1");
  const auto& a = std::get<MeasuredPair>(flipped->at(0)).top.points;
  const auto& b = std::get<MeasuredPair>(normal->at(0)).top.points;
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) expect_near(a[i], b[i]);
}

TEST(TextWarpMap, LengthsWrapOnClosedGuidesAndExtendOpenOnes) {
  const auto circle = warp("textCircle");
  const MeasuredPath& ring = single_path(circle);
  ASSERT_TRUE(ring.closed);
  const double t = ring.total_length();
  // A circle of diameter 100 has a circumference of about 314.16. The tolerance absorbs the
  // measured polyline being slightly shorter.
  EXPECT_NEAR(t, M_PI * 100, 0.1);
  // Lengths wrap on a closed path, so 1.25 and -0.75 of the total both land at 0.25.
  expect_near(point_on_measured_path(ring, 1.25 * t).first, point_on_measured_path(ring, 0.25 * t).first);
  expect_near(point_on_measured_path(ring, -0.75 * t).first, point_on_measured_path(ring, 0.25 * t).first);

  const auto arch_guides = warp("textArchUp");
  const MeasuredPath& arch = single_path(arch_guides);
  ASSERT_FALSE(arch.closed);
  const auto [end, dir] = point_on_measured_path(arch, arch.total_length());
  // Past the end of an open path, the point continues in a straight line along the end direction:
  // 10 beyond the end adds 10 times that direction.
  expect_near(point_on_measured_path(arch, arch.total_length() + 10).first, end + dir * 10);
  expect_near(point_on_measured_path(arch, NAN).first, arch.points.front());

  // Identical points collapse to one. Any length returns that point with the default direction
  // {1,0}, as an empty path does with the origin.
  const std::vector<Point> same{{3, 4}, {3, 4}, {3, 4}};
  const MeasuredPath dot = measure_polyline(same, false);
  for (const double s : {-5.0, 0.0, 7.0}) {
    const auto [p, d] = point_on_measured_path(dot, s);
    expect_near(p, {3, 4});
    expect_near(d, {1, 0});
  }
  const auto [none, none_dir] = point_on_measured_path(MeasuredPath{}, 1);
  expect_near(none, {0, 0});
  expect_near(none_dir, {1, 0});
}

TEST(TextWarpMap, MeasuringSkipsRepeatsAndNonFinitePoints) {
  // NaN and infinite points are skipped and repeats dropped, leaving (0,0), (3,4) and (3,8) with
  // cumulative lengths 0, 5 and 9.
  const std::vector<Point> points{{NAN, 0}, {0, 0}, {0, 0}, {3, 4}, {INFINITY, 1}, {3, 8}};
  const MeasuredPath path = measure_polyline(points, false);
  ASSERT_EQ(path.points.size(), 3u);
  EXPECT_EQ(path.lengths, (std::vector<double>{0, 5, 9}));
  // Offsetting a rightward segment by 2 moves it to y -2.
  const MeasuredPath moved = offset_measured_path(measure_polyline(std::vector<Point>{{0, 0}, {10, 0}}, false), 2);
  expect_near(moved.points[0], {0, -2});
  expect_near(moved.points[1], {10, -2});
}

TEST(TextWarpMap, ButtonWithTwoLinesUsesUpperArcAndMiddleLine) {
  const auto guides = warp("textButton");
  // With references 15 and 35, the first line follows the upper arc (guide 0) and the second
  // follows the middle line (guide 1).
  const std::vector<WarpTextLine> lines{line(40, 60, 0, 20, 15), line(40, 60, 20, 40, 35)};
  const TextWarpMap map = build_text_warp_map(guides, lines, kBox, kAllowance);
  ASSERT_EQ(map.lines.size(), 2u);
  EXPECT_EQ(std::get<AlongGuide>(map.lines[0]).guide, 0u);
  EXPECT_EQ(std::get<AlongGuide>(map.lines[1]).guide, 1u);
  // The middle line runs across the box at y 50.
  EXPECT_NEAR(warp_point(map, 1, 50, 35).y, 50, 1e-9);
  // The first line's middle sits on the top of the upper arc.
  expect_near(warp_point(map, 0, 50, 15), {50, 0}, 1e-3);
}

TEST(TextWarpMap, LinesStackOnOffsetCopiesOfAnUpperGuide) {
  const auto guides = warp("textArchUp");
  // References 10, 30 and 50: the last line sits on the guide itself at radius 50. Lines above it
  // use offset copies pushed out by each 20 gap, to radii 70 and 90, so two copies exist.
  const std::vector<WarpTextLine> lines{line(45, 55, 0, 20, 10), line(45, 55, 20, 40, 30), line(45, 55, 40, 60, 50)};
  const TextWarpMap map = build_text_warp_map(guides, lines, kBox, kAllowance);
  ASSERT_EQ(map.offset_paths.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<AlongOffset>(map.lines[0]));
  EXPECT_TRUE(std::holds_alternative<AlongOffset>(map.lines[1]));
  EXPECT_TRUE(std::holds_alternative<AlongGuide>(map.lines[2]));
  const auto radius = [&](std::size_t i, double x, double y) {
    return core::distance(warp_point(map, i, x, y), Point{50, 50});
  };
  EXPECT_NEAR(radius(2, 50, 50), 50, 0.05);
  EXPECT_NEAR(radius(1, 50, 30), 70, 0.05);
  EXPECT_NEAR(radius(0, 50, 10), 90, 0.05);
  // Centred lines start at half the length they leave uncovered.
  const double t = single_path(guides).total_length();
  // Each line is 10 wide, so centring it leaves (t - 10)/2 uncovered on each side.
  EXPECT_NEAR(std::get<AlongGuide>(map.lines[2]).start_length, (t - 10) / 2, 1e-9);
}

TEST(TextWarpMap, WideLinesAreScaledAlongAndAcrossTheGuide) {
  const auto guides = warp("textArchUp");
  const double t = single_path(guides).total_length();
  // The first line is twice the guide's length, so it is scaled by 0.5 along the guide. The same
  // factor halves the offset across it.
  const std::vector<WarpTextLine> lines{line(0, 2 * t, 0, 20, 10), line(0, t, 20, 40, 30)};
  // Both lines touch the left edge of a box wider than them.
  const TextWarpMap map = build_text_warp_map(guides, lines, Rect{0, 0, 1000, 100}, kAllowance);
  const auto& first = std::get<AlongOffset>(map.lines[0]);
  EXPECT_NEAR(first.scale, 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(first.start_length, 0);  // touches the box's left edge
  // The offset of 20 between the references shrinks to 10.
  EXPECT_NEAR(core::distance(warp_point(map, 0, 0, 10), Point{50, 50}), 60, 0.05);
  // The second line exactly matches the guide's length and starts at the guide's first point.
  expect_near(warp_point(map, 1, 0, 30), single_path(guides).points.front(), 1e-9);
}

TEST(TextWarpMap, BandLinesMapBetweenThePair) {
  const auto guides = warp("textInflate");
  // The line spans x 20 to 80, centred at 50. Its top y 30 maps to the top guide's midpoint and
  // its bottom y 70 to the bottom guide's midpoint.
  const std::vector<WarpTextLine> lines{line(20, 80, 30, 70, 60)};
  const TextWarpMap map = build_text_warp_map(guides, lines, kBox, kAllowance);
  const auto& band = std::get<BetweenGuides>(map.lines[0]);
  EXPECT_DOUBLE_EQ(band.centre_x, 50);
  const auto& pair = std::get<MeasuredPair>(guides->at(0));
  expect_near(warp_point(map, 0, 50, 30), point_on_measured_path(pair.top, pair.top.total_length() / 2).first);
  expect_near(warp_point(map, 0, 50, 70),
              point_on_measured_path(pair.bottom, pair.bottom.total_length() / 2).first);
  EXPECT_GE(map.magnification, 1);
  // Points it cannot map come back unchanged.
  expect_near(warp_point(map, 5, 1, 2), {1, 2});
}

TEST(TextWarpMap, MagnificationIsClamped) {
  // A huge box with a tiny line hits the upper clamp of 10000, and a small box with a huge line
  // hits the lower clamp of 1.
  const auto guides = warp("textPlain", Rect{0, 0, 1e9, 1e9});
  const std::vector<WarpTextLine> tiny{line(0, 1e-3, 0, 1e-6, 0)};
  EXPECT_DOUBLE_EQ(build_text_warp_map(guides, tiny, kBox, kAllowance).magnification, 10'000);
  const auto small = warp("textPlain", Rect{0, 0, 1, 1});
  const std::vector<WarpTextLine> huge{line(0, 1000, 0, 1000, 900)};
  EXPECT_DOUBLE_EQ(build_text_warp_map(small, huge, kBox, kAllowance).magnification, 1);
}

TEST(TextWarpMap, OffsetPathsStopAtTheirCountAndTheAllowance) {
  const auto guides = warp("textArchUp", Rect{0, 0, 10, 10});
  std::vector<WarpTextLine> lines;
  // 5000 stacked lines each ask for an offset copy. Only MAX_WARP_OFFSET_PATHS are made, and later
  // lines such as 4500 follow the guide itself.
  for (int i = 0; i < 5000; ++i) lines.push_back(line(4, 6, i, i + 1, i + 0.8));
  const TextWarpMap map = build_text_warp_map(guides, lines, kBox, kAllowance);
  EXPECT_EQ(map.offset_paths.size(), MAX_WARP_OFFSET_PATHS);
  EXPECT_TRUE(std::holds_alternative<AlongGuide>(map.lines[4500]));

  const std::uint64_t guide_points = single_path(guides).points.size();
  const TextWarpMap limited = build_text_warp_map(guides, lines, kBox, guide_points * 3);
  std::uint64_t held = 0;
  for (const MeasuredPath& p : limited.offset_paths) held += p.points.size();
  EXPECT_LE(held, guide_points * 3);
  EXPECT_GE(limited.offset_paths.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<AlongGuide>(limited.lines[100]));
}

TEST(TextWarpMap, HostileAdjustsAndBoxesStayFiniteAndBounded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<double>> adjusts{{1e9, 1e9}, {-1e9, -1e9}, {nan, nan}};
  // The boxes are vanishingly small, enormous, and one whose top lies below its bottom. A preset
  // may refuse a case, which the loop skips.
  const Rect boxes[] = {Rect{0, 0, 1e-9, 1e-9}, Rect{0, 0, 1e12, 1e12}, Rect{-5e11, 3, 5e11, 1e-9}};
  for (const char* name : kPresetNames) {
    for (const auto& a : adjusts) {
      for (const Rect& box : boxes) {
        const auto built = build_text_warp(name, a, box);
        if (!built) continue;
        std::vector<const MeasuredPath*> paths;
        for (const MeasuredGuide& g : **built) {
          if (const auto* s = std::get_if<MeasuredSingle>(&g)) paths.push_back(&s->path);
          else {
            paths.push_back(&std::get<MeasuredPair>(g).top);
            paths.push_back(&std::get<MeasuredPair>(g).bottom);
          }
        }
        for (const MeasuredPath* p : paths) {
          EXPECT_LE(p->points.size(), MAX_MEASURED_PATH_POINTS) << name;
          for (const Point& q : p->points) ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << name;
          ASSERT_TRUE(std::isfinite(p->total_length())) << name;
        }
        // One line covering the whole box, then its top-right corner is warped.
        const std::vector<WarpTextLine> lines{line(box.x0, box.x1, box.y0, box.y1, box.y1)};
        const TextWarpMap map = build_text_warp_map(*built, lines, box, kAllowance);
        const Point p = warp_point(map, 0, box.x1, box.y0);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << name;
        EXPECT_TRUE(map.magnification >= 1 && map.magnification <= 10'000) << name;
      }
    }
  }
}

TEST(TextWarpMap, WarpPointAllocatesNothing) {
  const auto arch = warp("textArchUp");
  const auto wave = warp("textWave1");
  const std::vector<WarpTextLine> lines{line(10, 90, 0, 20, 15), line(10, 90, 20, 40, 35)};
  const TextWarpMap on_arch = build_text_warp_map(arch, lines, kBox, kAllowance);
  const TextWarpMap on_wave = build_text_warp_map(wave, lines, kBox, kAllowance);
  // Counts allocations around 2000 warp_point calls on maps built beforehand. The sum keeps every
  // result in use and shows it is finite.
  const std::size_t before = testsupport::allocations_so_far();
  double sum = 0;
  for (int i = 0; i < 1000; ++i) {
    const Point a = warp_point(on_arch, static_cast<std::size_t>(i % 3), i * 0.1, 17);
    const Point b = warp_point(on_wave, static_cast<std::size_t>(i % 2), i * 0.1, 25);
    sum += a.x + b.y;
  }
  EXPECT_EQ(testsupport::allocations_so_far(), before);
  EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
}  // namespace vantrel::geom
