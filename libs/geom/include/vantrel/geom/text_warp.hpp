// Text warps (WordArt): the preset catalogue with its default adjust values
// and guide curves in a unit box, the guides measured in a text box, and the
// map that carries points of laid-out lines onto them.
//
//  build_warp_guides    guide curves of a preset in the unit box (y down)
//  build_text_warp      the guides mapped into a text box and measured
//  build_text_warp_map  per-line mapping records over measured guides
//  warp_point           one point of one line through a map (no allocation)
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/limits.hpp"

namespace vantrel::geom {

// ---- Guides in the unit box ----

struct GuideMoveTo {
  core::Point p;
};
struct GuideLineTo {
  core::Point p;
};
struct GuideQuadTo {
  core::Point c, p;
};
struct GuideCubicTo {
  core::Point c1, c2, p;
};
// Angles in degrees; the point at angle t is centre + (rx cos t, ry sin t).
struct GuideArc {
  double cx = 0, cy = 0, rx = 0, ry = 0, start = 0, sweep = 0;
};
using GuideCommand = std::variant<GuideMoveTo, GuideLineTo, GuideQuadTo, GuideCubicTo, GuideArc>;
using GuidePath = std::vector<GuideCommand>;

// How lines stack on a single guide: the last line of its group sits on an
// Upper guide, the first on a Lower guide, a Middle guide carries the centre.
enum class GuideRole : std::uint8_t { Upper, Lower, Middle };

struct SingleGuide {
  GuidePath path;
  GuideRole role = GuideRole::Upper;
};
// Text placed on a pair fills the band between its two paths.
struct PairGuide {
  GuidePath top;
  GuidePath bottom;
};
using WarpGuide = std::variant<SingleGuide, PairGuide>;

// The preset's default adjust values (file units); empty for "textNoShape"
// and unknown names. Names compare exactly.
std::span<const double> warp_default_adjusts(std::string_view name);

// The preset's guides, top to bottom, at the given adjust values (file
// units, by position; missing or non-finite ones take the defaults); none
// for "textNoShape" and unknown names.
std::optional<std::vector<WarpGuide>> build_warp_guides(std::string_view name, std::span<const double> given,
                                                        std::span<const double> defaults);

// Adjust value `index` (given when finite, else default, else 0) / 100000,
// clamped to low..high. Throws core::InternalFault when low > high.
double warp_adjust_fraction(std::span<const double> adjusts, std::size_t index, double low, double high);
// Adjust value 0 / 60000 reduced into [0, 360) degrees.
double warp_adjust_angle(std::span<const double> adjusts);

// Sweeps of the arc presets in degrees, in (0, 360].
double warp_sweep_u(double theta);
double warp_sweep_c(double theta);
double warp_sweep_d(double theta);

GuidePath quad_guide(double y, double c);
GuidePath arc_guide(double r, double start, double sweep);
GuidePath polyline_guide(std::span<const core::Point> points);
std::vector<WarpGuide> pair_guide_list(GuidePath top, GuidePath bottom);
std::vector<WarpGuide> wave_guides(double a, double s, std::uint32_t n, bool rising);
GuidePath wave_path(std::uint32_t n, double e, double x0, double x1, double y);

// ---- Measured guides and the map ----

// A polyline with cumulative lengths from its first point.
struct MeasuredPath {
  std::vector<core::Point> points;
  std::vector<double> lengths;
  bool closed = false;
  double total_length() const { return lengths.empty() ? 0.0 : lengths.back(); }
};

struct MeasuredSingle {
  MeasuredPath path;
  GuideRole role = GuideRole::Upper;
};
struct MeasuredPair {
  MeasuredPath top;
  MeasuredPath bottom;
};
using MeasuredGuide = std::variant<MeasuredSingle, MeasuredPair>;
using MeasuredGuides = std::shared_ptr<const std::vector<MeasuredGuide>>;

// One laid-out line as the map sees it.
struct WarpTextLine {
  bool has_ink = false;
  core::Rect ink;  // valid when has_ink
  double left = 0;
  double right = 0;
  double reference_y = 0;
};

struct AlongGuide {
  std::size_t guide = 0;
  double line_left = 0;
  double start_length = 0;
  double scale = 1;
  double reference_y = 0;
};
struct AlongOffset {
  std::size_t offset = 0;
  std::size_t guide = 0;
  double line_left = 0;
  double start_length = 0;
  double scale = 1;
  double reference_y = 0;
};
struct BetweenGuides {
  std::size_t guide = 0;
  double centre_x = 0;
  double length_per_unit = 1;
  double mean_length = 0;
  double band_top = 0;
  double band_bottom = 1;
};
using LineWarp = std::variant<AlongGuide, AlongOffset, BetweenGuides>;

struct TextWarpMap {
  std::vector<LineWarp> lines;
  std::vector<MeasuredPath> offset_paths;
  MeasuredGuides guides;
  double magnification = 1;
};

// The preset's guides mapped into `box` (normalised first) and measured;
// none when a coordinate is not finite or the preset gives no guides.
std::optional<MeasuredGuides> build_text_warp(std::string_view name, std::span<const double> given,
                                              const core::Rect& box);

std::vector<MeasuredGuide> measure_warp_guides(const std::vector<WarpGuide>& guides, const core::Rect& box);
MeasuredPath flatten_guide(const GuidePath& path, const core::Rect& box);
MeasuredPath measure_polyline(std::span<const core::Point> points, bool closed);
// The point at `length` along the path and the unit direction there.
std::pair<core::Point, core::Point> point_on_measured_path(const MeasuredPath& path, double length);
MeasuredPath offset_measured_path(const MeasuredPath& path, double distance);
// The lines of `assignment` (guide per line) that go to `guide`, in order.
std::vector<WarpTextLine> lines_of_guide(std::span<const std::size_t> assignment, std::size_t guide,
                                         std::span<const WarpTextLine> lines);

// The map of `lines` over the guides in `box`. Offset paths hold at most
// `point_allowance` points in all; a line whose offset path would pass it
// goes along the guide itself.
TextWarpMap build_text_warp_map(const MeasuredGuides& guides, std::span<const WarpTextLine> lines,
                                const core::Rect& box, std::uint64_t point_allowance);

// The point (x, y) of line `line` through the map; unchanged when it cannot
// be mapped. Allocates nothing.
core::Point warp_point(const TextWarpMap& map, std::size_t line, double x, double y);

}  // namespace vantrel::geom
