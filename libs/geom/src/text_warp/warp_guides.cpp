// Guide curves of the text-warp presets in the unit box (x 0..1 left to
// right, y 0..1 top to bottom), with the adjust readers, the sweeps of the
// arc presets and the small path builders the table is written with.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/core/fault.hpp"
#include "vantrel/geom/text_warp.hpp"

namespace vantrel::geom {
namespace {

using core::Point;

// The adjust value at `index`: given when finite, else the default, else 0.
double adjust_at(std::span<const double> given, std::span<const double> defaults, std::size_t index) {
  // A NaN or infinite given value is treated as absent. Example: given {NaN} with defaults {25000}
  // yields 25000 at index 0.
  if (index < given.size() && std::isfinite(given[index])) return given[index];
  if (index < defaults.size()) return defaults[index];
  return 0.0;
}

// A modulo result moved into (0, 360].
double sweep_of(double value) {
  // fmod keeps the sign of its input, so negative results are shifted up by 360.
  double m = std::fmod(value, 360.0);
  if (m < 0) m += 360.0;
  // A zero result becomes a full turn, so a sweep is never zero. Example: 720 gives 360 and -90
  // gives 270.
  if (m < 1e-9) m = 360.0;
  return m;
}

// Wraps one arc as a whole guide path: centre, radii, start angle and signed sweep, all in
// unit-box coordinates and degrees.
GuidePath single_arc(double cx, double cy, double rx, double ry, double start, double sweep) {
  return GuidePath{GuideArc{cx, cy, rx, ry, start, sweep}};
}

GuidePath chain(std::initializer_list<Point> points) {
  return polyline_guide(std::span<const Point>(points.begin(), points.size()));
}

// One cubic segment from p to q with control points c1 and c2.
GuidePath cubic(Point p, Point c1, Point c2, Point q) { return GuidePath{GuideMoveTo{p}, GuideCubicTo{c1, c2, q}}; }

// Wraps a single guide with its role into a one-element list.
std::vector<WarpGuide> single(GuidePath path, GuideRole role) {
  std::vector<WarpGuide> out;
  out.emplace_back(SingleGuide{std::move(path), role});
  return out;
}

// Each pair becomes one PairGuide, in list order. The paths are copied because initializer_list
// elements are const.
std::vector<WarpGuide> pairs(std::initializer_list<std::pair<GuidePath, GuidePath>> list) {
  std::vector<WarpGuide> out;
  for (const auto& [top, bottom] : list) out.emplace_back(PairGuide{top, bottom});
  return out;
}

// The resolved adjust list of one preset call: every index the preset reads.
struct Adjusts {
  // build_warp_guides always fills exactly two entries, resolved from the given values and the
  // defaults.
  std::vector<double> values;
  // a1 and a2 read indices 0 and 1 as fractions clamped to [lo, hi].
  double a1(double lo, double hi) const { return warp_adjust_fraction(values, 0, lo, hi); }
  double a2(double lo, double hi) const { return warp_adjust_fraction(values, 1, lo, hi); }
  // Reads index 0 as an angle in degrees within [0, 360).
  double theta() const { return warp_adjust_angle(values); }
};

using Builder = std::function<std::vector<WarpGuide>(const Adjusts&)>;

struct PresetGuides {
  std::string_view name;
  Builder build;
};

// w lies in [-0.4, 0.4]. A positive w shortens the top edge at its right and the bottom edge at
// its left, and a negative w does the mirror image. Example: the default 50000 gives w=0, a full
// rectangle; a1=0.6 gives w=0.2, with the top running 0..0.8 and the bottom 0.2..1.
std::vector<WarpGuide> plain(const Adjusts& a) {
  const double w = 2 * (a.a1(0.3, 0.7) - 0.5);
  if (w < 0) return pair_guide_list(chain({{-w, 0}, {1, 0}}), chain({{0, 1}, {1 + w, 1}}));
  return pair_guide_list(chain({{0, 0}, {1 - w, 0}}), chain({{w, 1}, {1, 1}}));
}

// m is half of a1, so it lies in [0.25, 0.495]. Each ellipse has vertical radius m and is centred
// m from its edge. The sign of the sweep is the only thing that separates RingInside from
// RingOutside.
std::vector<WarpGuide> ring(const Adjusts& a, double sweep) {
  const double m = a.a1(0.5, 0.99) / 2;
  return pair_guide_list(single_arc(0.5, m, 0.5, m, 180, sweep), single_arc(0.5, 1 - m, 0.5, m, 180, sweep));
}

// Two arcs, the upper one and a mirrored lower one, with a horizontal middle chord of length |cos
// t| centred in the box. Example: the default t=180 gives u=180 and c=0.5, so the chord spans
// 0..1.
std::vector<WarpGuide> button(const Adjusts& a) {
  const double t = a.theta();
  const double u = warp_sweep_u(t);
  const double c = std::fabs(std::cos(t * M_PI / 180.0)) / 2;
  std::vector<WarpGuide> out;
  out.emplace_back(SingleGuide{arc_guide(1, t, u), GuideRole::Upper});
  out.emplace_back(SingleGuide{chain({{0.5 - c, 0.5}, {0.5 + c, 0.5}}), GuideRole::Middle});
  out.emplace_back(SingleGuide{arc_guide(1, 360 - t, -u), GuideRole::Lower});
  return out;
}

// The inner radius fraction r comes from a2. The chords at y = 0.5 ± r/4 have half-length √3·r/4,
// so n² + m² = (r/2)² and their ends lie on the inner circle.
std::vector<WarpGuide> button_pour(const Adjusts& a) {
  const double t = a.theta();
  const double u = warp_sweep_u(t);
  const double r = a.a2(0, 0.99);
  const double m = r / 4;
  const double n = std::sqrt(3.0) * m;
  return pairs({{arc_guide(1, t, u), arc_guide(r, t, u)},
                {chain({{0.5 - n, 0.5 - m}, {0.5 + n, 0.5 - m}}), chain({{0.5 - n, 0.5 + m}, {0.5 + n, 0.5 + m}})},
                {arc_guide(r, 360 - t, -u), arc_guide(1, 360 - t, -u)}});
}

// The shared bottom edge for CurveUp and CurveDown. Its ends sit 3d/8 above the box bottom, and
// its control points are d/8 below it.
GuidePath curve_bottom(double d) {
  return cubic({0, 1 - 3 * d / 8}, {1.0 / 3, 1 + d / 8}, {2.0 / 3, 1 + d / 8}, {1, 1 - 3 * d / 8});
}

// The function-local static is built once, on the first call. Lookups scan it linearly by name.
const std::vector<PresetGuides>& preset_table() {
  static const std::vector<PresetGuides> table = {
      {"textPlain", plain},
      {"textStop",
       [](const Adjusts& a) {
         // l lies in [0.14286, 0.5] and cuts all four corners by the same depth. The default 25000
         // gives l=0.25.
         const double l = a.a1(0.14286, 0.5);
         return pair_guide_list(chain({{0, l}, {1.0 / 3, 0}, {2.0 / 3, 0}, {1, l}}),
                                chain({{0, 1 - l}, {1.0 / 3, 1}, {2.0 / 3, 1}, {1, 1 - l}}));
       }},
      {"textTriangle",
       [](const Adjusts& a) {
         const double l = a.a1(0, 1);
         return pair_guide_list(chain({{0, l}, {0.5, 0}, {1, l}}), chain({{0, 1}, {1, 1}}));
       }},
      {"textTriangleInverted",
       [](const Adjusts& a) {
         const double l = a.a1(0, 1);
         return pair_guide_list(chain({{0, 0}, {1, 0}}), chain({{0, l}, {0.5, 1}, {1, l}}));
       }},
      {"textChevron",
       [](const Adjusts& a) {
         const double l = a.a1(0, 0.5);
         return pair_guide_list(chain({{0, l}, {0.5, 0}, {1, l}}), chain({{0, 1}, {0.5, 1 - l}, {1, 1}}));
       }},
      {"textChevronInverted",
       [](const Adjusts& a) {
         // l lies in [0.5, 1]. Example: the default 75000 dips the top to 0.25 at the middle and
         // raises the bottom's ends to 0.75.
         const double l = a.a1(0.5, 1);
         return pair_guide_list(chain({{0, 0}, {0.5, 1 - l}, {1, 0}}), chain({{0, l}, {0.5, 1}, {1, l}}));
       }},
      {"textRingInside", [](const Adjusts& a) { return ring(a, 360); }},
      {"textRingOutside", [](const Adjusts& a) { return ring(a, -360); }},
      {"textArchUp",
       [](const Adjusts& a) {
         // The sweep ends at 540 - t, so the arc is symmetric about 270 degrees. Example: t=200
         // sweeps 140 degrees, ending at 340.
         const double t = a.theta();
         return single(single_arc(0.5, 0.5, 0.5, 0.5, t, warp_sweep_u(t)), GuideRole::Upper);
       }},
      {"textArchDown",
       [](const Adjusts& a) {
         const double t = a.theta();
         // The arc starts at 180 - t and sweeps backward to t, so it is symmetric about 90
         // degrees. The default t=0 gives a start of 180 and a sweep of -180.
         return single(single_arc(0.5, 0.5, 0.5, 0.5, 180 - t, -warp_sweep_d(t)), GuideRole::Lower);
       }},
      {"textCircle",
       [](const Adjusts& a) {
         const double t = a.theta();
         // The default t=180 gives 2·(360-180)=360, which sweep_of keeps as a full circle.
         return single(single_arc(0.5, 0.5, 0.5, 0.5, t, warp_sweep_c(t)), GuideRole::Upper);
       }},
      {"textButton", button},
      {"textArchUpPour",
       [](const Adjusts& a) {
         // The outer full-box arc is the top guide and the inner arc of radius fraction r is the
         // bottom guide. ArchDownPour below swaps that order.
         const double t = a.theta(), r = a.a2(0, 0.99), u = warp_sweep_u(t);
         return pair_guide_list(arc_guide(1, t, u), arc_guide(r, t, u));
       }},
      {"textArchDownPour",
       [](const Adjusts& a) {
         const double t = a.theta(), r = a.a2(0, 0.99), d = warp_sweep_d(t);
         return pair_guide_list(arc_guide(r, 180 - t, -d), arc_guide(1, 180 - t, -d));
       }},
      {"textCirclePour",
       [](const Adjusts& a) {
         const double t = a.theta(), r = a.a2(0, 0.99), c = warp_sweep_c(t);
         return pair_guide_list(arc_guide(1, t, c), arc_guide(r, t, c));
       }},
      {"textButtonPour", button_pour},
      {"textCurveUp",
       [](const Adjusts& a) {
         // d lies in [0, 0.56818]; the default 45977 gives d of about 0.46.
         const double d = a.a1(0, 0.56818);
         return pair_guide_list(cubic({0, d}, {1.0 / 3, 1.25 * d}, {2.0 / 3, 0.75 * d}, {1, 0}), curve_bottom(d));
       }},
      {"textCurveDown",
       [](const Adjusts& a) {
         const double d = a.a1(0, 0.56818);
         return pair_guide_list(cubic({0, 0}, {1.0 / 3, 0.75 * d}, {2.0 / 3, 1.25 * d}, {1, d}), curve_bottom(d));
       }},
      {"textCanUp",
       [](const Adjusts& a) {
         // a1 in [0.5, 1] makes l = 1 - a1 fall in [0, 0.5]. Both half-ellipses share the vertical
         // radius l. The default 85000 gives l=0.15.
         const double l = 1 - a.a1(0.5, 1);
         return pair_guide_list(single_arc(0.5, l, 0.5, l, 180, 180), single_arc(0.5, 1, 0.5, l, 180, 180));
       }},
      {"textCanDown",
       [](const Adjusts& a) {
         const double w = a.a1(0, 0.5);
         return pair_guide_list(single_arc(0.5, 0, 0.5, w, 180, -180), single_arc(0.5, 1 - w, 0.5, w, 180, -180));
       }},
      {"textWave1", [](const Adjusts& a) { return wave_guides(a.a1(0, 0.2), a.a2(-0.1, 0.1), 1, true); }},
      {"textWave2", [](const Adjusts& a) { return wave_guides(a.a1(0, 0.2), a.a2(-0.1, 0.1), 1, false); }},
      {"textDoubleWave1", [](const Adjusts& a) { return wave_guides(a.a1(0, 0.125), a.a2(-0.1, 0.1), 2, true); }},
      {"textWave4", [](const Adjusts& a) { return wave_guides(a.a1(0, 0.125), a.a2(-0.1, 0.1), 2, false); }},
      {"textInflate",
       [](const Adjusts& a) {
         // Each quadratic's midpoint lies halfway between its end height and its control height,
         // so the top bows to 0 and the bottom to 1.
         const double w = a.a1(0, 0.2);
         return pair_guide_list(quad_guide(w, -w), quad_guide(1 - w, 1 + w));
       }},
      {"textDeflate",
       [](const Adjusts& a) {
         const double w = a.a1(0, 0.375);
         return pair_guide_list(quad_guide(0, 2 * w), quad_guide(1, 1 - 2 * w));
       }},
      {"textInflateBottom",
       [](const Adjusts& a) { return pair_guide_list(chain({{0, 0}, {1, 0}}), quad_guide(a.a1(0.6, 1), 1)); }},
      {"textDeflateBottom",
       [](const Adjusts& a) {
         // The control is 2·a1 - 1, so a1=0.5 keeps the bottom edge straight and smaller values
         // pull its middle upward.
         return pair_guide_list(chain({{0, 0}, {1, 0}}), quad_guide(1, 2 * a.a1(0.0625, 1) - 1));
       }},
      {"textInflateTop",
       [](const Adjusts& a) { return pair_guide_list(quad_guide(a.a1(0, 0.5), 0), chain({{0, 1}, {1, 1}})); }},
      {"textDeflateTop",
       [](const Adjusts& a) {
         return pair_guide_list(quad_guide(0, 2 * a.a1(0, 0.9375)), chain({{0, 1}, {1, 1}}));
       }},
      {"textDeflateInflate",
       [](const Adjusts& a) {
         // Two stacked pairs with a 0.1 gap at the centre. Example: the default 35000 gives n=0.2.
         const double n = 2 * a.a1(0.05, 0.95) - 0.5;
         return pairs({{chain({{0, 0}, {1, 0}}), quad_guide(0.45, n - 0.05)},
                       {quad_guide(0.55, n + 0.05), chain({{0, 1}, {1, 1}})}});
       }},
      {"textDeflateInflateDeflate",
       [](const Adjusts& a) {
         // Three stacked pairs. Example: the default 25000 gives m=0.25, g of about 0.167 and h of
         // about 0.833.
         const double m = a.a1(0.01, 1.0 / 3);
         const double g = 2 * m - 1.0 / 3;
         const double h = 2 * (1 - m) - 2.0 / 3;
         return pairs({{chain({{0, 0}, {1, 0}}), quad_guide(0.3, g - 1.0 / 30)},
                       {quad_guide(11.0 / 30, g + 1.0 / 30), quad_guide(19.0 / 30, h - 1.0 / 30)},
                       {quad_guide(0.7, h + 1.0 / 30), chain({{0, 1}, {1, 1}})}});
       }},
      {"textFadeRight",
       [](const Adjusts& a) {
         // The 0.49999 cap keeps the two right ends at 0.5 - k and 0.5 + k from meeting.
         const double k = a.a1(0, 0.49999);
         return pair_guide_list(chain({{0, 0}, {1, k}}), chain({{0, 1}, {1, 1 - k}}));
       }},
      {"textFadeLeft",
       [](const Adjusts& a) {
         const double w = a.a1(0, 0.49999);
         return pair_guide_list(chain({{0, w}, {1, 0}}), chain({{0, 1 - w}, {1, 1}}));
       }},
      {"textFadeUp",
       [](const Adjusts& a) {
         const double w = a.a1(0, 0.49999);
         return pair_guide_list(chain({{w, 0}, {1 - w, 0}}), chain({{0, 1}, {1, 1}}));
       }},
      {"textFadeDown",
       [](const Adjusts& a) {
         const double w = a.a1(0, 0.49999);
         return pair_guide_list(chain({{0, 0}, {1, 0}}), chain({{w, 1}, {1 - w, 1}}));
       }},
      {"textSlantUp",
       [](const Adjusts& a) {
         const double w = a.a1(0.44444, 1);
         return pair_guide_list(chain({{0, w}, {1, 0}}), chain({{0, 1}, {1, 1 - w}}));
       }},
      {"textSlantDown",
       [](const Adjusts& a) {
         const double w = a.a1(0, 0.55556);
         return pair_guide_list(chain({{0, 0}, {1, 1 - w}}), chain({{0, w}, {1, 1}}));
       }},
      {"textCascadeUp",
       [](const Adjusts& a) {
         // The bottom's left end stays at 1, and its right end rises to w. The top's left end is
         // lowered by a quarter of 1 - w.
         const double w = a.a1(0, 1);
         return pair_guide_list(chain({{0, (1 - w) / 4}, {1, 0}}), chain({{0, 1}, {1, w}}));
       }},
      {"textCascadeDown",
       [](const Adjusts& a) {
         const double w = a.a1(0, 1);
         return pair_guide_list(chain({{0, 0}, {1, (1 - w) / 4}}), chain({{0, w}, {1, 1}}));
       }},
  };
  return table;
}

}  // namespace

// A missing index reads as 0 before clamping, so a range that excludes 0 yields low or high.
// Positive infinity maps to high, while negative infinity and NaN map to low. Example: 150000 with
// range [0, 1] gives 1.
double warp_adjust_fraction(std::span<const double> adjusts, std::size_t index, double low, double high) {
  if (low > high) core::internal_fault("text warp: adjust range with its low bound above its high bound");
  const double v = index < adjusts.size() ? adjusts[index] / 100000.0 : 0.0;
  if (!std::isfinite(v)) return v > 0 ? high : low;
  return std::fmin(std::fmax(v, low), high);
}

// Only the first entry is read, in 1/60000 of a degree, and it is normalised into [0, 360). A
// non-finite value gives 0. Example: -5400000 is -90 degrees, which becomes 270.
double warp_adjust_angle(std::span<const double> adjusts) {
  const double degrees = adjusts.empty() ? 0.0 : adjusts[0] / 60000.0;
  if (!std::isfinite(degrees)) return 0.0;
  double m = std::fmod(degrees, 360.0);
  if (m < 0) m += 360.0;
  // Adding 360 to a tiny negative remainder can round to exactly 360; this folds that case back to
  // 0.
  if (m >= 360.0) m = 0.0;
  return m;
}

// Arcs that start at theta with sweep u end at 540 - theta, centred on 270. Sweep c runs from
// theta to a full turn. Sweep d is used negated from 180 - theta.
double warp_sweep_u(double theta) { return sweep_of(2 * (270 - theta)); }
double warp_sweep_c(double theta) { return sweep_of(2 * (360 - theta)); }
double warp_sweep_d(double theta) { return sweep_of(180 - 2 * theta); }

// A quadratic from (0, y) to (1, y). Its midpoint sits at height (y + c)/2.
GuidePath quad_guide(double y, double c) { return GuidePath{GuideMoveTo{{0, y}}, GuideQuadTo{{0.5, c}, {1, y}}}; }

// A circle centred in the box; r = 1 makes it touch all four edges.
GuidePath arc_guide(double r, double start, double sweep) {
  return single_arc(0.5, 0.5, 0.5 * r, 0.5 * r, start, sweep);
}

// The first point becomes a move and every later one a line. An empty span gives an empty path.
GuidePath polyline_guide(std::span<const Point> points) {
  GuidePath path;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      path.emplace_back(GuideMoveTo{points[i]});
    else
      path.emplace_back(GuideLineTo{points[i]});
  }
  return path;
}

std::vector<WarpGuide> pair_guide_list(GuidePath top, GuidePath bottom) {
  std::vector<WarpGuide> out;
  out.emplace_back(PairGuide{std::move(top), std::move(bottom)});
  return out;
}

// The top wave sits at height a and the bottom at 1 - a. When 2s is positive the top is shortened
// on its right and the bottom on its left; when it is negative, the reverse. Example: s=0.05 gives
// a top from 0 to 0.9 and a bottom from 0.1 to 1. The rising flag flips the sign of the control
// offset e.
std::vector<WarpGuide> wave_guides(double a, double s, std::uint32_t n, bool rising) {
  const double s2 = 2 * s;
  const double e = rising ? 10 * a / 3 : -10 * a / 3;
  const double top_x0 = s2 >= 0 ? 0.0 : -s2;
  const double top_x1 = s2 >= 0 ? 1 - s2 : 1.0;
  const double bottom_x0 = s2 >= 0 ? s2 : 0.0;
  const double bottom_x1 = s2 >= 0 ? 1.0 : 1 + s2;
  return pair_guide_list(wave_path(n, e, top_x0, top_x1, a), wave_path(n, e, bottom_x0, bottom_x1, 1 - a));
}

// Splits [x0, x1] into n equal spans, each one cubic that returns to height y. Its control points
// sit e above and e below y. An n of 0 is treated as 1.
GuidePath wave_path(std::uint32_t n, double e, double x0, double x1, double y) {
  if (n == 0) n = 1;
  GuidePath path{GuideMoveTo{{x0, y}}};
  for (std::uint32_t i = 0; i < n; ++i) {
    const double u = x0 + (x1 - x0) * i / n;
    const double v = x0 + (x1 - x0) * (i + 1) / n;
    path.emplace_back(GuideCubicTo{{u + (v - u) / 3, y - e}, {u + 2 * (v - u) / 3, y + e}, {v, y}});
  }
  return path;
}

// An unknown name gives nullopt. A known one receives two adjust values, each taken from the given
// list, else the defaults, else 0.
std::optional<std::vector<WarpGuide>> build_warp_guides(std::string_view name, std::span<const double> given,
                                                        std::span<const double> defaults) {
  for (const PresetGuides& preset : preset_table()) {
    if (preset.name != name) continue;
    Adjusts adjusts;
    // Every preset reads at most two adjust values.
    for (std::size_t i = 0; i < 2; ++i) adjusts.values.push_back(adjust_at(given, defaults, i));
    return preset.build(adjusts);
  }
  return std::nullopt;
}

}  // namespace vantrel::geom
