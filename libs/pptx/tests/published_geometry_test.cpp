// The published preset definitions written into a slide as custom geometry,
// as other applications save presets they draw themselves: their outline
// does not depend on the unit the shape is measured in, and the circular
// arrows, whose formulas multiply four lengths, match the presets of the
// same name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "read/shapes/shape_tree_readers.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {
namespace {

namespace fs = std::filesystem;

// A shape side of 200 units, and the same side in EMU.
constexpr double kSmall = 200;
constexpr double kEmuPerUnit = 12'700;
constexpr double kLarge = kSmall * kEmuPerUnit;
// The flattening tolerance of outlines, in units of the small shape.
constexpr double kTolerance = 0.25;

std::optional<XmlElement> published_definitions() {
  const fs::path file = fs::path(VANTREL_SHARED_DIR) / "ecma" / "presetShapeDefinitions.xml";
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto root = build_element_tree(std::string_view(bytes));
  if (!root) return std::nullopt;
  return std::move(root).value();
}

// The outline of a definition read as custom geometry on a side x side shape.
geom::BuiltGeometry custom_outline(const XmlElement& definition, double side) {
  core::WorkBudget budget{limits::kGuideEvaluationBudget};
  model::Shape shape;
  shape.geometry = model::CustomGeometry{shapes::read_custom_geometry_paths(definition, side, side, budget).value()};
  return geom::build_shape_outline(shape, side, side);
}

geom::BuiltGeometry preset_outline(const std::string& name, double side) {
  model::Shape shape;
  shape.geometry = model::PresetGeometry{name, {}};
  return geom::build_shape_outline(shape, side, side);
}

// Every sub-path flattened into points, all sub-paths together.
std::vector<std::vector<core::Point>> flattened(const geom::BuiltGeometry& outline, double tolerance) {
  std::vector<std::vector<core::Point>> lines;
  for (const geom::OutlinePath& path : outline.paths) {
    core::flatten(path.elements, tolerance, [&](const core::PathElement& el) {
      if (el.verb == core::PathVerb::Move || lines.empty()) lines.emplace_back();
      if (el.verb != core::PathVerb::Close) lines.back().push_back(el.pts[0]);
    });
  }
  return lines;
}

double segment_distance(core::Point p, core::Point a, core::Point b) {
  const core::Point ab = b - a;
  const double length2 = ab.x * ab.x + ab.y * ab.y;
  const double t = length2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0, 1.0) : 0.0;
  return core::distance(p, a + ab * t);
}

// The largest distance from a point of `from` to the lines of `to`.
double farthest(const std::vector<std::vector<core::Point>>& from, const std::vector<std::vector<core::Point>>& to) {
  double worst = 0;
  for (const auto& line : from) {
    for (const core::Point p : line) {
      double nearest = INFINITY;
      for (const auto& other : to) {
        if (other.size() == 1) nearest = std::fmin(nearest, core::distance(p, other[0]));
        for (std::size_t i = 1; i < other.size(); ++i)
          nearest = std::fmin(nearest, segment_distance(p, other[i - 1], other[i]));
      }
      worst = std::fmax(worst, nearest);
    }
  }
  return worst;
}

// The two outlines as point sets, each within `tolerance` of the other.
void expect_same_outline(const geom::BuiltGeometry& a, const geom::BuiltGeometry& b, double tolerance,
                         const std::string& what) {
  const auto lines_a = flattened(a, tolerance / 4);
  const auto lines_b = flattened(b, tolerance / 4);
  ASSERT_FALSE(lines_a.empty()) << what;
  EXPECT_LE(farthest(lines_a, lines_b), tolerance) << what;
  EXPECT_LE(farthest(lines_b, lines_a), tolerance) << what;
}

TEST(PublishedGeometry, OutlinesDoNotDependOnTheUnit) {
  const auto definitions = published_definitions();
  if (!definitions) GTEST_SKIP() << "no published definitions in " << VANTREL_SHARED_DIR;
  std::size_t checked = 0;
  for (const XmlNode& node : definitions->children) {
    const auto* definition = std::get_if<XmlElement>(&node);
    if (definition == nullptr) continue;
    const std::string name(definition->name.view());
    const geom::BuiltGeometry small = custom_outline(*definition, kSmall);
    const geom::BuiltGeometry large = custom_outline(*definition, kLarge);
    ASSERT_EQ(small.paths.size(), large.paths.size()) << name;
    for (std::size_t i = 0; i < small.paths.size(); ++i) {
      const auto& es = small.paths[i].elements.elements();
      const auto& el = large.paths[i].elements.elements();
      ASSERT_EQ(es.size(), el.size()) << name << " path " << i;
      for (std::size_t k = 0; k < es.size(); ++k) {
        ASSERT_EQ(es[k].verb, el[k].verb) << name << " path " << i << " element " << k;
        for (std::size_t j = 0; j < es[k].pts.size(); ++j) {
          EXPECT_LE(core::distance(es[k].pts[j] * kEmuPerUnit, el[k].pts[j]), kTolerance * kEmuPerUnit)
              << name << " path " << i << " element " << k;
        }
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 180u);
}

TEST(PublishedGeometry, CircularArrowsMatchTheirPresetsAtSlideSize) {
  const auto definitions = published_definitions();
  if (!definitions) GTEST_SKIP() << "no published definitions in " << VANTREL_SHARED_DIR;
  for (const std::string name : {"circularArrow", "leftCircularArrow", "leftRightCircularArrow"}) {
    const XmlElement* definition = child(*definitions, name);
    ASSERT_NE(definition, nullptr) << name;
    expect_same_outline(custom_outline(*definition, kLarge), preset_outline(name, kLarge), kTolerance * kEmuPerUnit,
                        name);
  }
}

}  // namespace
}  // namespace vantrel::pptx
