// The default adjust values of the text-warp presets, which fill the gaps of
// a warp's adjust list where the file gives none.
#include <array>
#include <span>
#include <string_view>

#include "vantrel/geom/text_warp.hpp"

namespace vantrel::geom {
namespace {

// One preset's defaults: only the first `count` entries of `values` are real, and the rest stay
// zero. Every preset here has at most two adjust values.
struct WarpDefaults {
  std::string_view name;
  std::array<double, 2> values;
  std::size_t count;
};

// Defaults in the file's units (1/100000, angles 1/60000 degree).
constexpr std::array<WarpDefaults, 40> kWarpDefaults = {{
    {"textPlain", {50000}, 1},
    {"textTriangle", {50000}, 1},
    {"textTriangleInverted", {50000}, 1},
    {"textDeflateTop", {50000}, 1},
    {"textDeflateBottom", {50000}, 1},
    {"textStop", {25000}, 1},
    {"textChevron", {25000}, 1},
    {"textDeflateInflateDeflate", {25000}, 1},
    {"textChevronInverted", {75000}, 1},
    {"textRingInside", {60000}, 1},
    {"textRingOutside", {60000}, 1},
    {"textInflateBottom", {60000}, 1},
    {"textArchUp", {10800000}, 1},
    {"textCircle", {10800000}, 1},
    {"textButton", {10800000}, 1},
    {"textArchDown", {0}, 1},
    {"textArchUpPour", {10800000, 50000}, 2},
    {"textCirclePour", {10800000, 50000}, 2},
    {"textButtonPour", {10800000, 50000}, 2},
    {"textArchDownPour", {0, 25000}, 2},
    {"textCurveUp", {45977}, 1},
    {"textCurveDown", {45977}, 1},
    {"textCanUp", {85000}, 1},
    {"textCanDown", {14286}, 1},
    {"textWave1", {12500, 0}, 2},
    {"textWave2", {12500, 0}, 2},
    {"textDoubleWave1", {6250, 0}, 2},
    {"textWave4", {6250, 0}, 2},
    {"textInflate", {18750}, 1},
    {"textDeflate", {18750}, 1},
    {"textInflateTop", {40000}, 1},
    {"textDeflateInflate", {35000}, 1},
    {"textFadeRight", {33333}, 1},
    {"textFadeLeft", {33333}, 1},
    {"textFadeUp", {33333}, 1},
    {"textFadeDown", {33333}, 1},
    {"textSlantUp", {55556}, 1},
    {"textSlantDown", {44444}, 1},
    {"textCascadeUp", {44444}, 1},
    {"textCascadeDown", {44444}, 1},
}};

}  // namespace

// Scans the table in order and returns the first row whose name matches. The span views the static
// table, so it stays valid after the call. An unknown name gives an empty span, and adjust_at then
// falls back to 0. Example: "textArchUpPour" yields {10800000, 50000}, which is an angle of 180
// degrees at 1/60000 per degree and a fraction of 0.5 at 1/100000.
std::span<const double> warp_default_adjusts(std::string_view name) {
  for (const WarpDefaults& row : kWarpDefaults)
    if (row.name == name) return std::span<const double>(row.values.data(), row.count);
  return {};
}

}  // namespace vantrel::geom
