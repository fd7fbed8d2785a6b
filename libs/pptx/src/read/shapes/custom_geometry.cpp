// Custom geometry: every path of a custGeom becomes a path-data string in
// the path's own coordinate space, its guides evaluated for that space.
//
// The string is a sequence of commands, each a letter and a space followed by
// its numbers, each number followed by a space: "M x y", "L x y",
// "Q x1 y1 x y", "C x1 y1 x2 y2 x y" and "Z". Numbers are rounded to three
// decimals and written as integers when whole, else as the shortest decimal
// text that reads back as the same value; an arc is written as its cubics.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "custom_geometry_guides.hpp"
#include "shape_tree_readers.hpp"
#include "read/units.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::shapes {
namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;
// Sweeps are clamped to two turns each way.
constexpr double kMaxSweep = 2.0 * kFullTurn;
// Radii and sweeps this small draw nothing.
constexpr double kArcEpsilon = 1e-9;
// Numbers are written to this many parts of a unit.
constexpr double kNumberScale = 1000.0;

struct Point {
  double x = 0.0;
  double y = 0.0;
};

void append_number(std::string& out, double value) {
  double rounded = 0.0;
  if (std::isfinite(value)) {
    rounded = std::round(clamp_guide(value) * kNumberScale) / kNumberScale;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
  }
  out += core::format_f64(rounded);
  out += ' ';
}

void append_command(std::string& out, char letter, std::initializer_list<Point> points) {
  out += letter;
  out += ' ';
  for (const Point& p : points) {
    append_number(out, p.x);
    append_number(out, p.y);
  }
}

// A point coordinate or arc parameter: where a guide value leaves the
// evaluator, so it is clamped here.
double coordinate(const GuideValues& guides, const XmlElement& element, std::string_view name) {
  return clamp_guide(guide_value(guides, attr(element, name).value_or("0")));
}

Point read_point(const GuideValues& guides, const XmlElement& pt) {
  return {coordinate(guides, pt, "x"), coordinate(guides, pt, "y")};
}

std::vector<Point> collect_path_points(const XmlElement& command, const GuideValues& guides) {
  std::vector<Point> points;
  for (const XmlElement& pt : children_named(command, "pt")) points.push_back(read_point(guides, pt));
  return points;
}

// An elliptic arc from the current point as at most kMaxArcCurves cubics.
void append_arc(std::string& out, Point& current, const GuideValues& guides, const XmlElement& arc) {
  const double wr = coordinate(guides, arc, "wR");
  const double hr = coordinate(guides, arc, "hR");
  const double start_angle = coordinate(guides, arc, "stAng");
  const double sweep_angle = coordinate(guides, arc, "swAng");
  if (std::fabs(wr) < kArcEpsilon || std::fabs(hr) < kArcEpsilon || sweep_angle == 0.0) return;
  const double s = start_angle * kRadiansPerAngleUnit;
  const double w = std::clamp(sweep_angle * kRadiansPerAngleUnit, -kMaxSweep, kMaxSweep);
  // Angles on the ellipse's parameter circle.
  const double v = std::atan2(std::sin(s) * wr, std::cos(s) * hr);
  double e = std::atan2(std::sin(s + w) * wr, std::cos(s + w) * hr);
  if (std::fabs(w) >= kFullTurn - kArcEpsilon) {
    e = w > 0.0 ? v + kFullTurn : v - kFullTurn;
  } else if (w > 0.0) {
    while (e < v) e += kFullTurn;
  } else {
    while (e > v) e -= kFullTurn;
  }
  const double cx = current.x - wr * std::cos(v);
  const double cy = current.y - hr * std::sin(v);
  const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(e - v) / (std::numbers::pi / 2.0))), 1,
                           limits::kMaxArcCurves);
  const double step = (e - v) / n;
  const double k = 4.0 / 3.0 * std::tan(step / 4.0);
  for (int i = 0; i < n; ++i) {
    const double a0 = v + i * step;
    const double a1 = a0 + step;
    const Point c1{cx + wr * (std::cos(a0) - k * std::sin(a0)), cy + hr * (std::sin(a0) + k * std::cos(a0))};
    const Point c2{cx + wr * (std::cos(a1) + k * std::sin(a1)), cy + hr * (std::sin(a1) - k * std::cos(a1))};
    const Point end{cx + wr * std::cos(a1), cy + hr * std::sin(a1)};
    append_command(out, 'C', {c1, c2, end});
    current = end;
  }
}

std::string path_data(const XmlElement& path, const GuideValues& guides) {
  std::string out;
  Point current;
  Point subpath_start;
  std::size_t commands = 0;
  for (const XmlNode& node : path.children) {
    const auto* command = std::get_if<XmlElement>(&node);
    if (command == nullptr) continue;
    if (commands++ == limits::kMaxPathCommands) break;
    const std::string_view name = local_name(command->name);
    if (name == "moveTo" || name == "lnTo") {
      const XmlElement* pt = child(*command, "pt");
      if (pt == nullptr) continue;
      current = read_point(guides, *pt);
      append_command(out, name == "moveTo" ? 'M' : 'L', {current});
      if (name == "moveTo") subpath_start = current;
    } else if (name == "quadBezTo" || name == "cubicBezTo") {
      const std::vector<Point> points = collect_path_points(*command, guides);
      if (name == "quadBezTo" && points.size() == 2) {
        append_command(out, 'Q', {points[0], points[1]});
      } else if (name == "cubicBezTo" && points.size() == 3) {
        append_command(out, 'C', {points[0], points[1], points[2]});
      } else {
        continue;
      }
      current = points.back();
    } else if (name == "close") {
      out += "Z ";
      current = subpath_start;
    } else if (name == "arcTo") {
      append_arc(out, current, guides, *command);
    }
  }
  return out;
}

// A coordinate space of the geometry's paths, W x H, and the paths drawn in
// it with their places in the result.
struct PathSpace {
  double width = 0.0;
  double height = 0.0;
  std::vector<std::pair<const XmlElement*, std::size_t>> paths;
};

// The space of that size, added when new. Sizes are compared bit for bit:
// a side of -0 gives other angles than one of 0.
PathSpace& space_of(std::vector<PathSpace>& spaces, double width, double height) {
  const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
  for (PathSpace& space : spaces)
    if (same(space.width, width) && same(space.height, height)) return space;
  return spaces.emplace_back(PathSpace{width, height, {}});
}

model::PathFillMode read_fill_mode(const XmlElement& path) {
  const auto fill = attr(path, "fill");
  if (!fill) return model::PathFillMode::norm;
  if (*fill == "none") return model::PathFillMode::none;
  if (*fill == "lighten") return model::PathFillMode::lighten;
  if (*fill == "lightenLess") return model::PathFillMode::lightenLess;
  if (*fill == "darken") return model::PathFillMode::darken;
  if (*fill == "darkenLess") return model::PathFillMode::darkenLess;
  return model::PathFillMode::norm;
}

}  // namespace

std::optional<std::vector<model::GeometryPath>> read_custom_geometry_paths(const XmlElement& cust_geom, double width,
                                                                           double height,
                                                                           core::WorkBudget& guide_budget) {
  std::vector<model::GeometryPath> paths;
  const XmlElement* path_list = child(cust_geom, "pathLst");
  if (path_list == nullptr) return paths;
  const XmlElement* av_lst = child(cust_geom, "avLst");
  const XmlElement* gd_lst = child(cust_geom, "gdLst");
  std::vector<PathSpace> spaces;
  for (const XmlElement& path : children_named(*path_list, "path")) {
    if (paths.size() == limits::kMaxCustomGeometryPaths) break;
    model::GeometryPath read;
    const double w = attr_f64(path, "w").value_or(0.0);
    const double h = attr_f64(path, "h").value_or(0.0);
    double space_w = width;
    double space_h = height;
    if (w > 0.0 || h > 0.0) {
      space_w = w;
      space_h = h;
      read.width = w;
      read.height = h;
    } else {
      read.width = std::fmax(width, 1.0);
      read.height = std::fmax(height, 1.0);
    }
    space_of(spaces, clamp_guide(space_w), clamp_guide(space_h)).paths.push_back({&path, paths.size()});
    read.fill_mode = read_fill_mode(path);
    read.stroke = attr_bool(path, "stroke").value_or(true);
    paths.push_back(std::move(read));
  }
  // Paths of one space have the same guide values, so the lists are
  // evaluated once per space; the whole evaluation is paid for up front.
  const std::uint64_t formulas = guide_list_length(av_lst) + guide_list_length(gd_lst);
  if (!guide_budget.try_charge(formulas * spaces.size())) return std::nullopt;
  for (const PathSpace& space : spaces) {
    GuideValues guides = builtin_guides(space.width, space.height);
    eval_guide_list(guides, av_lst);
    eval_guide_list(guides, gd_lst);
    for (const auto& [element, index] : space.paths) paths[index].path_data = path_data(*element, guides);
  }
  return paths;
}

}  // namespace vantrel::pptx::shapes

namespace vantrel::pptx {

void append_element_texts(std::span<const XmlElement* const> elements, std::string& out) {
  for (const XmlElement* element : elements)
    if (element != nullptr) append_text_recursive(*element, out, 0);
}

}  // namespace vantrel::pptx
