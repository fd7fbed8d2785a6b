/*
 * Checks how a model line turns into stroking work and then pixels. plan_stroke takes a line, a
 * path, a transform and a width, and returns passes plus square-cap patch geometry; each pass has
 * its own path and stroke settings. prepare_dash_lengths and square_cap_patches are also tested on
 * their own. stroke_outline draws into a Canvas, whose alpha is probed after finish(). line_paint,
 * resolve_stop_colors and outside_stroke_line cover line colour and the doubled outside line.
 * Widths are in user units and the Affine scale maps them to device pixels, so several expected
 * values depend on width times scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stroke/dash.hpp"
#include "stroke/line_paint.hpp"
#include "stroke/stroke_plan.hpp"
#include "stroke_test_canvas.hpp"
#include "vantrel/render/stroke.hpp"

namespace vantrel::render {
namespace {

using core::Affine;
using core::Path;
using core::PathVerb;
using core::Point;
using stroke_test::Canvas;
using stroke_test::plain_style;
using stroke_test::solid_line;

// An open two-point path along row y, so its length is x1 - x0; the dash periods and cap ends
// below are measured against that length.
Path horizontal(double x0, double x1, double y) {
  Path p;
  p.move_to({x0, y});
  p.line_to({x1, y});
  return p;
}

// Opaque black line with the given dash. Passing nullopt leaves the cap unset, so the planner's
// default cap applies.
model::Line dashed(model::LineDash dash, std::optional<model::LineCap> cap = std::nullopt) {
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.dash = std::move(dash);
  line.cap = cap;
  return line;
}

// Wraps the stops as the CustomDash alternative of LineDash. As the DashLengths cases show, each
// stop reads as a dash and a space in multiples of the line width.
model::LineDash custom(std::vector<model::DashStop> stops) { return model::CustomDash{std::move(stops)}; }

TEST(StrokePlan, WidthIsNeverBelowHalfADevicePixel) {
  struct Case {
    double width, scale, expected;
  };
  // The expected width is the larger of the given width and half a device pixel, 0.5 / scale.
  // Width 0 at scale 2 gives 0.25, while 0.1 at scale 10 keeps 0.1 because the floor there is only
  // 0.05.
  const Case cases[] = {{0, 2, 0.25}, {0, 1, 0.5}, {0, 0.5, 1}, {1, 2, 1}, {0.1, 10, 0.1}, {0.1, 1, 0.5}};
  for (const Case& c : cases) {
    // A default Line has no dash and no compound setting, so exactly one pass is planned.
    const StrokePlan plan = plan_stroke(model::Line{}, horizontal(0, 10, 0), Affine::scale(c.scale, c.scale), c.width);
    ASSERT_EQ(plan.passes.size(), 1u);
    EXPECT_DOUBLE_EQ(plan.passes[0].settings.width, c.expected) << c.width << " at " << c.scale;
  }
}

TEST(StrokePlan, HairlineCoversHalfAPixelAtEveryScale) {
  for (double scale : {1.0, 2.0, 4.0}) {
    Canvas canvas(40, 40);
    // Width 0 is lifted to 0.5 / scale user units, which is half a device pixel. Dividing the
    // coordinates by scale keeps the line on device row 20.3 across all 40 columns, so column 20
    // should sum to about half of 255, within 20 for antialiasing.
    stroke_outline(canvas.context, plain_style(), solid_line(model::OPAQUE_BLACK), std::nullopt,
                   horizontal(0, 40 / scale, 20.3 / scale), nullptr, Affine::scale(scale, scale), 0, 1);
    canvas.finish();
    EXPECT_NEAR(canvas.column_alpha_sum(20), 128, 20) << scale;
  }
}

TEST(StrokePlan, JoinCapAndFixedMiterLimit) {
  struct Case {
    std::optional<model::LineJoin> join;
    std::optional<model::LineCap> cap;
    LineJoin expected_join;
    LineCap expected_cap;
  };
  // With nothing set, the join is Round and both caps are Butt. Flat maps to Butt, and the other
  // kinds are kept.
  const Case cases[] = {
      {std::nullopt, std::nullopt, LineJoin::Round, LineCap::Butt},
      {model::LineJoin::Round, model::LineCap::Flat, LineJoin::Round, LineCap::Butt},
      {model::LineJoin::Bevel, model::LineCap::Round, LineJoin::Bevel, LineCap::Round},
      {model::LineJoin::Miter, model::LineCap::Square, LineJoin::Miter, LineCap::Square},
  };
  for (const Case& c : cases) {
    model::Line line;
    line.join = c.join;
    line.cap = c.cap;
    // An oversized model miter limit still plans as 8, as checked below.
    line.miter_limit = 800000;
    const StrokeSettings s = plan_stroke(line, horizontal(0, 10, 0), Affine{}, 1).passes.at(0).settings;
    EXPECT_EQ(s.join, c.expected_join);
    EXPECT_EQ(s.start_cap, c.expected_cap);
    EXPECT_EQ(s.end_cap, c.expected_cap);
    EXPECT_EQ(s.miter_limit, 8);
    EXPECT_EQ(s.dash_offset, 0);
    EXPECT_TRUE(s.dashes.empty());
  }
}

TEST(DashLengths, ScaledByTheWidthAndCompensatedForRoundCaps) {
  const Path path = horizontal(0, 100, 0);
  struct Case {
    const char* label;
    model::LineDash dash;
    std::optional<model::LineCap> cap;
    double width;
    std::vector<double> expected;
  };
  // Round caps take one width from each dash and add it to the following gap, so the period is
  // unchanged: custom {2, 1} at width 1 becomes 1 and 2. A dash that would shrink to nothing keeps
  // 0.001 widths, which is 0.002 at width 2. Preset "dash" is 4 on and 3 off, giving 12 and 9 at
  // width 3. Width 0.25 dashes as if it were 0.75, giving 3 and 2.25. A zero entry or the solid
  // preset returns no lengths, which means a solid stroke.
  const Case cases[] = {
      {"sysDot, round caps, width 2", model::PresetDash{"sysDot"}, model::LineCap::Round, 2, {0.002, 4}},
      {"dash, flat, width 3", model::PresetDash{"dash"}, model::LineCap::Flat, 3, {12, 9}},
      {"thin lines dash at 0.75", model::PresetDash{"dash"}, std::nullopt, 0.25, {3, 2.25}},
      {"custom pairs, round caps, width 1", custom({{2, 1}, {1, 0.5}}), model::LineCap::Round, 1,
       {1, 2, 0.001, 1.5}},
      {"a zero entry draws solid", custom({{1, 0}}), std::nullopt, 1, {}},
      {"solid preset", model::PresetDash{"solid"}, std::nullopt, 1, {}},
  };
  for (const Case& c : cases) {
    // Mirrors the planner's half-pixel floor at scale 1; the model width is still passed
    // separately, and it is the one that scales the dashes.
    const double stroke_width = std::fmax(c.width, 0.5);
    const auto got = prepare_dash_lengths(c.dash, c.cap, c.width, stroke_width, path);
    ASSERT_EQ(got.size(), c.expected.size()) << c.label;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12) << c.label;
  }
}

TEST(DashLengths, AtMostTwentyThousandPeriodsAlongAPath) {
  // At width 1 the 0.5 / 0.5 pattern has period 1, so a path of 1,000,000 would hold a million
  // periods. With the cap of 20000 periods, each period becomes 1,000,000 / 20000 = 50, split 25
  // and 25.
  const auto got = prepare_dash_lengths(custom({{0.5, 0.5}}), model::LineCap::Flat, 1, 1,
                                        horizontal(0, 1'000'000, 0));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0], 25, 1e-9);
  EXPECT_NEAR(got[1], 25, 1e-9);
  // An infinite path length gives no lengths, so the line is drawn solid.
  EXPECT_TRUE(prepare_dash_lengths(custom({{0.5, 0.5}}), std::nullopt, 1, 1, horizontal(0, INFINITY, 0)).empty());
}

TEST(DashPixels, RoundCappedDashesKeepTheirLength) {
  // sysDash at width 4: nominal dash 12 and gap 4. With the caps the visible
  // dash of the first period spans x 18..30, the next starts at 34.
  Canvas canvas(140, 40);
  stroke_outline(canvas.context, plain_style(), dashed(model::PresetDash{"sysDash"}, model::LineCap::Round),
                 std::nullopt, horizontal(20, 120, 20), nullptr, Affine{}, 4, 1);
  canvas.finish();
  EXPECT_EQ(canvas.at(19, 20), 255);
  EXPECT_EQ(canvas.at(28, 20), 255);
  // Pixel 32 lies in the visible gap between the cap ending at 30 and the next cap starting at 34.
  // Pixel 19 is inside the start cap, before the path begins at 20.
  EXPECT_EQ(canvas.at(32, 20), 0);
  EXPECT_EQ(canvas.at(40, 20), 255);
}

// Collects the first point of every element except Close, so each rectangular patch contributes
// its four corners in drawing order.
std::vector<Point> patch_points(const Path& patches) {
  std::vector<Point> pts;
  for (const auto& el : patches.elements())
    if (el.verb != PathVerb::Close) pts.push_back(el.pts[0]);
  return pts;
}

TEST(SquareCapPatches, StartAlwaysEndOnlyInsideADash) {
  // Width 4 "dash": 16 on, 12 off, period 28.
  const std::vector<double> pattern{16, 12};
  struct Case {
    const char* label;
    double length;
    bool end_patch;
  };
  const Case cases[] = {
      {"ends in a gap", 80, false},
      {"ends inside a dash", 70, true},
      {"ends on a period boundary", 56, false},
      {"ends just past a boundary", 56.5, true},
  };
  // The 2 passed below is half the stroke width 4. Every case has a start patch from x 10 back to
  // 8, spanning y 3..7. An end patch appears only when length mod 28 falls strictly inside the
  // 16-long dash: 80 leaves 24 (gap), 70 leaves 14 (dash), 56 leaves 0 (boundary, no patch) and
  // 56.5 leaves 0.5 (dash).
  for (const Case& c : cases) {
    const Path patches = square_cap_patches(horizontal(10, 10 + c.length, 5), 2, pattern);
    std::vector<Point> expected{{10, 3}, {8, 3}, {8, 7}, {10, 7}};
    if (c.end_patch) {
      const double e = 10 + c.length;
      expected.insert(expected.end(), {{e, 7}, {e + 2, 7}, {e + 2, 3}, {e, 3}});
    }
    EXPECT_EQ(patch_points(patches), expected) << c.label;
  }

  // A closed path has no ends to cap, so it gets no patches.
  Path closed = horizontal(0, 10, 0);
  closed.line_to({10, 10});
  closed.close();
  EXPECT_TRUE(square_cap_patches(closed, 2, pattern).empty());
}

TEST(SquareCapPatches, DashedSquareCapsStrokeButtWithPatchedEnds) {
  model::Line line = dashed(model::PresetDash{"dash"}, model::LineCap::Square);
  // With a dash and square caps, the stroke itself uses butt caps and the square ends come from
  // cap_patches.
  const StrokePlan plan = plan_stroke(line, horizontal(20, 90, 20), Affine{}, 4);
  ASSERT_EQ(plan.passes.size(), 1u);
  EXPECT_EQ(plan.passes[0].settings.start_cap, LineCap::Butt);
  EXPECT_EQ(plan.passes[0].settings.end_cap, LineCap::Butt);
  EXPECT_FALSE(plan.cap_patches.empty());

  // The path runs 20..90 at width 4. The start patch reaches back to 18, and the first 16-long
  // dash ends at 36. The end lies 70 along the path, 14 into a 28 period, so the end patch reaches
  // 92.
  Canvas canvas(120, 40);
  stroke_outline(canvas.context, plain_style(), line, std::nullopt, horizontal(20, 90, 20), nullptr, Affine{}, 4, 1);
  canvas.finish();
  EXPECT_EQ(canvas.at(18, 20), 255);  // square start
  EXPECT_EQ(canvas.at(17, 20), 0);
  EXPECT_EQ(canvas.at(35, 20), 255);  // first dash ends butt at 36
  EXPECT_EQ(canvas.at(37, 20), 0);
  EXPECT_EQ(canvas.at(91, 20), 255);  // the end (70 from the start) lies in a dash
}

// Bands are split only once width times scale reaches 1.5 device pixels. Width 1 at scale 1 keeps
// one pass on the original path; the same width at scale 1.5 splits.
TEST(CompoundLines, BandsOnlyFromOneAndAHalfDevicePixels) {
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.compound = model::CompoundLine::Double;
  const Path path = horizontal(0, 10, 0);

  const StrokePlan narrow = plan_stroke(line, path, Affine{}, 1);
  ASSERT_EQ(narrow.passes.size(), 1u);
  EXPECT_EQ(narrow.passes[0].settings.width, 1);
  EXPECT_EQ(narrow.passes[0].path, path);

  const StrokePlan wide = plan_stroke(line, path, Affine::scale(1.5, 1.5), 1);
  ASSERT_EQ(wide.passes.size(), 2u);
  // Double gives two bands, each a third of the width, centred a third of the width above and
  // below the path, which leaves a third as the gap.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(wide.passes[i].settings.width, 1.0 / 3.0, 1e-12);
    const double y = i == 0 ? -1.0 / 3.0 : 1.0 / 3.0;
    EXPECT_NEAR(wide.passes[i].path.elements()[0].pts[0].y, y, 1e-12);
  }

  line.compound = model::CompoundLine::Triple;
  // Triple at width 6 gives bands of 1, 2 and 1 with gaps of 1, and the thick middle band lies on
  // the path itself.
  const StrokePlan tri = plan_stroke(line, path, Affine{}, 6);
  ASSERT_EQ(tri.passes.size(), 3u);
  EXPECT_NEAR(tri.passes[0].settings.width, 1, 1e-12);
  EXPECT_NEAR(tri.passes[1].settings.width, 2, 1e-12);
  EXPECT_NEAR(tri.passes[2].settings.width, 1, 1e-12);
  EXPECT_NEAR(tri.passes[1].path.elements()[0].pts[0].y, 0, 1e-12);

  line.compound = model::CompoundLine::ThinThick;
  line.dash = model::PresetDash{"dash"};
  line.cap = model::LineCap::Square;
  // ThinThick at width 5 gives a thin band of 1 and a thick band of 3. The thick pass dashes by
  // the full width 5 (4 and 3 widths give 20 and 15) and uses butt caps. This compound line gets
  // no square-cap patches.
  const StrokePlan patched = plan_stroke(line, path, Affine{}, 5);
  ASSERT_EQ(patched.passes.size(), 2u);
  EXPECT_NEAR(patched.passes[0].settings.width, 1, 1e-12);
  EXPECT_NEAR(patched.passes[1].settings.width, 3, 1e-12);
  EXPECT_EQ(patched.passes[1].settings.start_cap, LineCap::Butt);
  EXPECT_EQ(patched.passes[1].settings.dashes, (std::vector<double>{20, 15}));
  EXPECT_TRUE(patched.cap_patches.empty());
}

TEST(CompoundLines, DoubleLineShowsTwoBandsWithAGapBetween) {
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.compound = model::CompoundLine::Double;
  Canvas canvas(40, 40);
  // Width 3 on row 20.5 gives bands of 1 centred at 19.5 and 21.5. They fill rows 19 and 21
  // exactly and leave row 20 empty.
  stroke_outline(canvas.context, plain_style(), line, std::nullopt, horizontal(0, 40, 20.5), nullptr, Affine{}, 3, 1);
  canvas.finish();
  EXPECT_EQ(canvas.at(20, 19), 255);
  EXPECT_EQ(canvas.at(20, 20), 0);
  EXPECT_EQ(canvas.at(20, 21), 255);

  Canvas thin(40, 40);
  // At width 1.4 the single stroke spans 19.8..21.2, covering row 20 completely.
  stroke_outline(thin.context, plain_style(), line, std::nullopt, horizontal(0, 40, 20.5), nullptr, Affine{}, 1.4, 1);
  thin.finish();
  EXPECT_GT(thin.at(20, 20), 200);  // below 1.5 pixels: one solid stroke
}

TEST(LinePaint, SolidWithOpacityAndBlackForOtherFills) {
  model::Line line = solid_line(model::pack_rgba(255, 0, 0, 200));
  // The fourth argument scales alpha: 200 × 0.5 gives 100 / 255.
  const auto solid = std::get<SolidPaint>(line_paint(plain_style(), line, std::nullopt, 0.5, Path{}, 1));
  EXPECT_EQ(solid.color, (ColorF{1, 0, 0, 100.0f / 255.0f}));

  // A pattern fill paints black scaled the same way: 255 × 0.5 = 127.5, stored as 128 / 255. With
  // no fill the colour is also black, and a factor of 7 still gives alpha 1.
  line.fill = model::PatternFill{};
  EXPECT_EQ(std::get<SolidPaint>(line_paint(plain_style(), line, std::nullopt, 0.5, Path{}, 1)).color,
            (ColorF{0, 0, 0, 128.0f / 255.0f}));
  line.fill.reset();
  EXPECT_EQ(std::get<SolidPaint>(line_paint(plain_style(), line, std::nullopt, 7, Path{}, 1)).color, (ColorF{0, 0, 0, 1}));

  // phClr resolves to the placeholder colour passed as the third argument, here opaque blue.
  line.fill = model::SolidFill{model::scheme_color(model::SchemeColor::phClr)};
  EXPECT_EQ(std::get<SolidPaint>(line_paint(plain_style(), line, model::pack_rgba(0, 0, 255, 255), 1, Path{}, 1)).color,
            (ColorF{0, 0, 1, 1}));
}

TEST(LinePaint, StopColorsAreResolvedInOrder) {
  const std::vector<model::GradientStop> stops{
      {0.25, model::rgb_color(model::pack_rgba(1, 2, 3, 4))},
      {0.5, model::scheme_color(model::SchemeColor::phClr)},
  };
  // Positions and order are kept, and phClr takes the placeholder passed as the last argument.
  const auto resolved = resolve_stop_colors(stops, plain_style(), model::OPAQUE_WHITE);
  ASSERT_EQ(resolved.size(), 2u);
  EXPECT_EQ(resolved[0], std::make_pair(0.25, model::pack_rgba(1, 2, 3, 4)));
  EXPECT_EQ(resolved[1], std::make_pair(0.5, model::OPAQUE_WHITE));
}

TEST(OutsideStrokeLine, DoublesTheWidthAndHalvesTheDash) {
  model::Line compound = solid_line(model::OPAQUE_BLACK);
  compound.compound = model::CompoundLine::ThinThick;
  // A compound line has no outside line.
  EXPECT_FALSE(outside_stroke_line(compound, 3));

  model::Line line = dashed(model::PresetDash{"dash"}, model::LineCap::Round);
  line.width = 3;
  line.join = model::LineJoin::Bevel;
  line.tail_end = model::LineEnd{"arrow", "sm", "lg"};
  // The width doubles from 3 to 6, and preset "dash" (4 on, 3 off) becomes custom {2, 1.5}. At
  // width 6 that still gives the absolute lengths 12 and 9, as the line has at width 3. Cap, join,
  // line end and fill are copied unchanged.
  const auto outside = outside_stroke_line(line, 3);
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->width, 6);
  EXPECT_EQ(outside->dash, (model::LineDash{model::CustomDash{{{2, 1.5}}}}));
  EXPECT_EQ(outside->cap, line.cap);
  EXPECT_EQ(outside->join, line.join);
  EXPECT_EQ(outside->tail_end, line.tail_end);
  EXPECT_EQ(outside->fill, line.fill);
  // Same absolute dashes as the line itself.
  EXPECT_EQ(prepare_dash_lengths(*outside->dash, std::nullopt, 6, 6, horizontal(0, 100, 0)),
            (std::vector<double>{12, 9}));

  line.dash = model::CustomDash{{{3, 1}, {1, 1}}};
  line.compound = model::CompoundLine::Single;
  // Each custom stop is halved, and a line with no dash keeps no dash.
  EXPECT_EQ(outside_stroke_line(line, 1)->dash, (model::LineDash{model::CustomDash{{{1.5, 0.5}, {0.5, 0.5}}}}));
  line.dash.reset();
  EXPECT_FALSE(outside_stroke_line(line, 1)->dash);
}

}  // namespace
}  // namespace vantrel::render
