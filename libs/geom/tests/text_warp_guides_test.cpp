// Text-warp guides in the unit box: the kinds and end points of every
// preset's guides at its defaults, the adjust readers and the sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "vantrel/core/fault.hpp"
#include "vantrel/geom/text_warp.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

std::string num(double v) {
  const double r = std::round(v * 1e4) / 1e4 + 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", r);
  return buf;
}

// Start and end of a guide path in the unit box.
std::pair<Point, Point> ends(const GuidePath& path) {
  // Takes the start of the first command and the end of the last. Arcs contribute points computed
  // from their angles; the other commands contribute their single point.
  Point first{}, last{};
  bool started = false;
  for (const GuideCommand& c : path) {
    Point start{}, end{};
    if (const auto* m = std::get_if<GuideMoveTo>(&c)) start = end = m->p;
    else if (const auto* l = std::get_if<GuideLineTo>(&c)) start = end = l->p;
    else if (const auto* q = std::get_if<GuideQuadTo>(&c)) start = end = q->p;
    else if (const auto* cu = std::get_if<GuideCubicTo>(&c)) start = end = cu->p;
    else {
      const auto& a = std::get<GuideArc>(c);
      // Angles are in degrees. For example, a start of 180 and a sweep of 180 around (0.5,0.5)
      // with radii 0.5 gives 0,0.5 then 1,0.5.
      const double s = a.start * M_PI / 180, e = (a.start + a.sweep) * M_PI / 180;
      start = {a.cx + a.rx * std::cos(s), a.cy + a.ry * std::sin(s)};
      end = {a.cx + a.rx * std::cos(e), a.cy + a.ry * std::sin(e)};
    }
    if (!started) first = start;
    started = true;
    last = end;
  }
  return {first, last};
}

std::string describe(const GuidePath& path) {
  const auto [a, b] = ends(path);
  return num(a.x) + "," + num(a.y) + ">" + num(b.x) + "," + num(b.y);
}

// Guides are joined with " | ". A single guide is prefixed with U, L or M for its role, and a pair
// with P followed by its top then its bottom.
std::string describe(const std::vector<WarpGuide>& guides) {
  std::string out;
  for (const WarpGuide& g : guides) {
    if (!out.empty()) out += " | ";
    if (const auto* s = std::get_if<SingleGuide>(&g)) {
      const char* role = s->role == GuideRole::Upper ? "U " : s->role == GuideRole::Lower ? "L " : "M ";
      out += role + describe(s->path);
    } else {
      const auto& p = std::get<PairGuide>(g);
      out += "P " + describe(p.top) + " " + describe(p.bottom);
    }
  }
  return out;
}

// Passes the given adjusts along with the preset's own defaults, and gives "none" when the builder
// returns nothing.
std::string at_defaults(const std::string& name, std::span<const double> given = {}) {
  const auto guides = build_warp_guides(name, given, warp_default_adjusts(name));
  return guides ? describe(*guides) : "none";
}

struct PresetRow {
  const char* name;
  const char* guides;
};

// Every preset at its default adjust values.
const PresetRow kPresets[] = {
    {"textPlain", "P 0,0>1,0 0,1>1,1"},
    {"textStop", "P 0,0.25>1,0.25 0,0.75>1,0.75"},
    {"textTriangle", "P 0,0.5>1,0.5 0,1>1,1"},
    {"textTriangleInverted", "P 0,0>1,0 0,0.5>1,0.5"},
    {"textChevron", "P 0,0.25>1,0.25 0,1>1,1"},
    {"textChevronInverted", "P 0,0>1,0 0,0.75>1,0.75"},
    {"textRingInside", "P 0,0.3>0,0.3 0,0.7>0,0.7"},
    {"textRingOutside", "P 0,0.3>0,0.3 0,0.7>0,0.7"},
    {"textArchUp", "U 0,0.5>1,0.5"},
    {"textArchDown", "L 0,0.5>1,0.5"},
    {"textCircle", "U 0,0.5>0,0.5"},
    {"textButton", "U 0,0.5>1,0.5 | M 0,0.5>1,0.5 | L 0,0.5>1,0.5"},
    {"textArchUpPour", "P 0,0.5>1,0.5 0.25,0.5>0.75,0.5"},
    {"textArchDownPour", "P 0.375,0.5>0.625,0.5 0,0.5>1,0.5"},
    {"textCirclePour", "P 0,0.5>0,0.5 0.25,0.5>0.25,0.5"},
    {"textButtonPour",
     "P 0,0.5>1,0.5 0.25,0.5>0.75,0.5 | P 0.2835,0.375>0.7165,0.375 0.2835,0.625>0.7165,0.625 | "
     "P 0.25,0.5>0.75,0.5 0,0.5>1,0.5"},
    {"textCurveUp", "P 0,0.4598>1,0 0,0.8276>1,0.8276"},
    {"textCurveDown", "P 0,0>1,0.4598 0,0.8276>1,0.8276"},
    {"textCanUp", "P 0,0.15>1,0.15 0,1>1,1"},
    {"textCanDown", "P 0,0>1,0 0,0.8571>1,0.8571"},
    {"textWave1", "P 0,0.125>1,0.125 0,0.875>1,0.875"},
    {"textWave2", "P 0,0.125>1,0.125 0,0.875>1,0.875"},
    {"textDoubleWave1", "P 0,0.0625>1,0.0625 0,0.9375>1,0.9375"},
    {"textWave4", "P 0,0.0625>1,0.0625 0,0.9375>1,0.9375"},
    {"textInflate", "P 0,0.1875>1,0.1875 0,0.8125>1,0.8125"},
    {"textDeflate", "P 0,0>1,0 0,1>1,1"},
    {"textInflateBottom", "P 0,0>1,0 0,0.6>1,0.6"},
    {"textDeflateBottom", "P 0,0>1,0 0,1>1,1"},
    {"textInflateTop", "P 0,0.4>1,0.4 0,1>1,1"},
    {"textDeflateTop", "P 0,0>1,0 0,1>1,1"},
    {"textDeflateInflate", "P 0,0>1,0 0,0.45>1,0.45 | P 0,0.55>1,0.55 0,1>1,1"},
    {"textDeflateInflateDeflate",
     "P 0,0>1,0 0,0.3>1,0.3 | P 0,0.3667>1,0.3667 0,0.6333>1,0.6333 | P 0,0.7>1,0.7 0,1>1,1"},
    {"textFadeRight", "P 0,0>1,0.3333 0,1>1,0.6667"},
    {"textFadeLeft", "P 0,0.3333>1,0 0,0.6667>1,1"},
    {"textFadeUp", "P 0.3333,0>0.6667,0 0,1>1,1"},
    {"textFadeDown", "P 0,0>1,0 0.3333,1>0.6667,1"},
    {"textSlantUp", "P 0,0.5556>1,0 0,1>1,0.4444"},
    {"textSlantDown", "P 0,0>1,0.5556 0,0.4444>1,1"},
    {"textCascadeUp", "P 0,0.1389>1,0 0,1>1,0.4444"},
    {"textCascadeDown", "P 0,0>1,0.1389 0,0.4444>1,1"},
};

TEST(TextWarpGuides, EveryPresetAtItsDefaults) {
  // Each row compares the whole description string, so a change to any guide's kind, role or end
  // point fails the test.
  for (const PresetRow& row : kPresets) EXPECT_EQ(at_defaults(row.name), row.guides) << row.name;
}

TEST(TextWarpGuides, NoShapeUnknownAndMiscasedNamesGiveNoGuides) {
  // The no-shape name, an unknown name, miscased names and the empty name all give no guides and
  // an empty default list.
  for (const char* name : {"textNoShape", "textBanana", "textarchup", "TEXTPLAIN", ""}) {
    EXPECT_FALSE(build_warp_guides(name, {}, warp_default_adjusts(name))) << name;
    EXPECT_TRUE(warp_default_adjusts(name).empty()) << name;
  }
}

// Throws std::bad_variant_access if the guide is a pair or its first command is not an arc.
const GuideArc& only_arc(const std::vector<WarpGuide>& guides, std::size_t index = 0) {
  return std::get<GuideArc>(std::get<SingleGuide>(guides.at(index)).path.at(0));
}

TEST(TextWarpGuides, ArcPresetsSweepByTheirAngle) {
  // Angle adjusts are in 60000ths of a degree, so this is 270°. It starts the arch at 270° and
  // makes a full 360° sweep, while the default is 180° for 180°.
  const std::vector<double> a270{270 * 60000.0};
  const auto up = *build_warp_guides("textArchUp", a270, warp_default_adjusts("textArchUp"));
  EXPECT_DOUBLE_EQ(only_arc(up).start, 270);
  EXPECT_DOUBLE_EQ(only_arc(up).sweep, 360);
  const auto up_default = *build_warp_guides("textArchUp", {}, warp_default_adjusts("textArchUp"));
  EXPECT_DOUBLE_EQ(only_arc(up_default).start, 180);
  EXPECT_DOUBLE_EQ(only_arc(up_default).sweep, 180);
  const auto down = *build_warp_guides("textArchDown", {}, warp_default_adjusts("textArchDown"));
  EXPECT_DOUBLE_EQ(only_arc(down).start, 180);
  EXPECT_DOUBLE_EQ(only_arc(down).sweep, -180);
  const auto circle = *build_warp_guides("textCircle", {}, warp_default_adjusts("textCircle"));
  EXPECT_DOUBLE_EQ(only_arc(circle).sweep, 360);
  // textButton at 90 degrees: a middle line of zero length.
  const auto button = *build_warp_guides("textButton", std::vector<double>{90 * 60000.0}, {});
  const auto [from, to] = ends(std::get<SingleGuide>(button.at(1)).path);
  EXPECT_NEAR(core::distance(from, to), 0, 1e-12);
}

TEST(TextWarpGuides, AdjustValuesFallBackAndClamp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A non-finite value and a short list take the defaults.
  EXPECT_EQ(at_defaults("textWave1", std::vector<double>{nan}), at_defaults("textWave1"));
  // 10800000 is 180°, given as the only value where textArchUpPour reads more.
  EXPECT_EQ(at_defaults("textArchUpPour", std::vector<double>{10800000}), at_defaults("textArchUpPour"));
  // A zero adjust does not put the guides at the edges; they land at 0.1429 and 0.8571.
  EXPECT_EQ(at_defaults("textStop", std::vector<double>{0}), "P 0,0.1429>1,0.1429 0,0.8571>1,0.8571");
  EXPECT_EQ(at_defaults("textSlantUp", std::vector<double>{0}), "P 0,0.4444>1,0 0,1>1,0.5556");
  EXPECT_EQ(at_defaults("textWave1", std::vector<double>{12500, 10000}), "P 0,0.125>0.8,0.125 0.2,0.875>1,0.875");
  // -5400000 is -90°, which wraps into the turn as 270, and a full turn wraps to 0.
  EXPECT_DOUBLE_EQ(warp_adjust_angle(std::vector<double>{-5400000}), 270);
  EXPECT_DOUBLE_EQ(warp_adjust_angle(std::vector<double>{360 * 60000.0}), 0);
  // 150000 lies past the upper bound of 1 and is clamped to it.
  EXPECT_DOUBLE_EQ(warp_adjust_fraction(std::vector<double>{150000}, 0, 0, 1), 1);
  EXPECT_DOUBLE_EQ(warp_adjust_fraction(std::vector<double>{}, 1, 0.2, 0.4), 0.2);
  // These bound arguments make the reader throw core::InternalFault instead of returning a value.
  EXPECT_THROW(warp_adjust_fraction(std::vector<double>{0}, 0, 0.5, 0.4), core::InternalFault);
}

TEST(TextWarpGuides, SweepsStayInZeroToFullTurn) {
  // Each sweep helper maps an angle to a sweep between 0 and a full turn.
  EXPECT_DOUBLE_EQ(warp_sweep_u(270), 360);
  EXPECT_DOUBLE_EQ(warp_sweep_u(0), 180);
  EXPECT_DOUBLE_EQ(warp_sweep_c(0), 360);
  EXPECT_DOUBLE_EQ(warp_sweep_c(270), 180);
  EXPECT_DOUBLE_EQ(warp_sweep_d(90), 360);
  EXPECT_DOUBLE_EQ(warp_sweep_d(135), 270);
}

TEST(TextWarpGuides, WavePathBendsUpFirstWhenRising) {
  // A move followed by one cubic whose control points are at y 0.2 then 0.8.
  const GuidePath wave = wave_path(0, 0.3, 0, 1, 0.5);
  ASSERT_EQ(wave.size(), 2u);
  const auto& c = std::get<GuideCubicTo>(wave[1]);
  EXPECT_DOUBLE_EQ(c.c1.y, 0.2);
  EXPECT_DOUBLE_EQ(c.c2.y, 0.8);
  // Passing 3 as the first argument yields four commands instead of two.
  EXPECT_EQ(wave_path(3, 0.1, 0, 1, 0).size(), 4u);
}

}  // namespace
}  // namespace vantrel::geom
