// Every preset name the program knows: the table's rows and the five
// connectors it has no row for. Each builds at its defaults through exactly
// one dispatcher step, the extra set through the last one, and each result
// is finite and well formed at awkward sizes and adjust values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "preset/builders.hpp"
#include "preset_test_support.hpp"

namespace vantrel::geom {
namespace {

// Connector names with no row in preset_table that still count as known names. every_name appends
// them after the table rows.
constexpr std::string_view CONNECTORS_WITHOUT_ROW[] = {
    "bentConnector4", "bentConnector5", "curvedConnector2", "curvedConnector4", "curvedConnector5"};

// The extra set with one code per sub-path: stroke ('s' or '-'), fill rule
// ('n' or 'e'), fill mode (N norm, 0 none, d darkenLess).
const std::map<std::string_view, std::vector<std::string>>& extra_set() {
  // Built once on first use. The keys view string literals, so they stay valid for the whole run.
  static const std::map<std::string_view, std::vector<std::string>> rows = {
      {"lineInv", {"sn0"}},
      {"pieWedge", {"snN"}},
      {"nonIsoscelesTrapezoid", {"snN"}},
      {"flowChartOfflineStorage", {"snN", "sn0"}},
      {"funnel", {"seN"}},
      {"chartX", {"-nN", "sn0"}},
      {"chartStar", {"-nN", "sn0"}},
      {"chartPlus", {"-nN", "sn0"}},
      {"cornerTabs", {"snN"}},
      {"squareTabs", {"snN"}},
      {"plaqueTabs", {"snN"}},
      {"callout1", {"-nN", "sn0"}},
      {"callout2", {"-nN", "sn0"}},
      {"callout3", {"-nN", "sn0"}},
      {"accentCallout1", {"-nN", "sn0", "sn0"}},
      {"accentCallout2", {"-nN", "sn0", "sn0"}},
      {"accentCallout3", {"-nN", "sn0", "sn0"}},
      {"borderCallout2", {"snN", "sn0"}},
      {"borderCallout3", {"snN", "sn0"}},
      {"accentBorderCallout1", {"snN", "sn0", "sn0"}},
      {"accentBorderCallout2", {"snN", "sn0", "sn0"}},
      {"accentBorderCallout3", {"snN", "sn0", "sn0"}},
      {"leftRightArrowCallout", {"snN"}},
      {"upDownArrowCallout", {"snN"}},
      {"quadArrowCallout", {"snN"}},
      {"gear6", {"snN"}},
      {"gear9", {"snN"}},
      {"swooshArrow", {"snN"}},
      {"curvedRightArrow", {"snd", "snN"}},
      {"curvedLeftArrow", {"snd", "snN"}},
      {"curvedUpArrow", {"snd", "snN"}},
      {"curvedDownArrow", {"snd", "snN"}},
      {"circularArrow", {"snN"}},
      {"leftCircularArrow", {"snN"}},
      {"leftRightCircularArrow", {"snN"}},
      {"ellipseRibbon", {"snN", "snd", "snN"}},
      {"ellipseRibbon2", {"snN", "snd", "snN"}},
      {"leftRightRibbon", {"-nN", "sn0", "snd", "snN"}},
  };
  return rows;
}

// Table rows come first, then the five row-less connectors. The total is pinned at 188 below, so
// adding a row or connector breaks that test.
std::vector<std::string_view> every_name() {
  std::vector<std::string_view> names;
  for (const PresetShapeEntry& row : preset_table()) names.push_back(row.name);
  for (std::string_view c : CONNECTORS_WITHOUT_ROW) names.push_back(c);
  return names;
}

// Encodes a sub-path's flags in three characters, matching the codes in extra_set. Any other fill
// mode shows as '?', which no expected code contains.
std::string path_code(const OutlinePath& p) {
  std::string code;
  code += p.stroke ? 's' : '-';
  code += p.fill_rule == FillRule::evenodd ? 'e' : 'n';
  code += p.fill_mode == PathFillMode::norm         ? 'N'
          : p.fill_mode == PathFillMode::none       ? '0'
          : p.fill_mode == PathFillMode::darkenLess ? 'd'
                                                    : '?';
  return code;
}

bool finite(core::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Checks that each non-empty sub-path starts with a Move and that every point, site, handle
// position, origin and max, and text-rectangle edge is finite. An empty sub-path passes.
void expect_sound(const BuiltGeometry& g, const std::string& what) {
  for (const OutlinePath& p : g.paths) {
    const auto& els = p.elements.elements();
    if (!els.empty()) {
      EXPECT_EQ(els.front().verb, core::PathVerb::Move) << what;
    }
    for (const auto& el : els) {
      for (const core::Point& pt : el.pts) EXPECT_TRUE(finite(pt)) << what;
    }
  }
  for (const core::Point& s : g.sites) EXPECT_TRUE(finite(s)) << what;
  for (const AdjustHandle& h : g.handles) {
    EXPECT_TRUE(finite(h.position) && finite(h.origin) && std::isfinite(h.max)) << what;
  }
  const core::Rect& t = g.text_rect;
  EXPECT_TRUE(std::isfinite(t.x0) && std::isfinite(t.y0) && std::isfinite(t.x1) &&
              std::isfinite(t.y1))
      << what;
}

// 188 is the table rows plus the five connectors. Every extra-set key must be among them, and the
// set has 38 keys.
TEST(PresetEveryName, OneHundredAndEightyEightNamesWithTheExtraSetAmongThem) {
  const std::vector<std::string_view> names = every_name();
  EXPECT_EQ(names.size(), 188u);
  for (const auto& [name, codes] : extra_set()) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
  EXPECT_EQ(extra_set().size(), 38u);
}

TEST(PresetEveryName, EachIsBuiltByExactlyOneStep) {
  constexpr PresetStep steps[] = {build_first_inline_group, build_preset_flowchart_misc,
                                  build_preset_arrows,      build_second_inline_group,
                                  build_third_inline_group, build_preset_extra};
  constexpr int extra_step = 5;
  for (std::string_view name : every_name()) {
    const PresetShapeEntry* entry = find_preset(name);
    // Names missing from the table, such as the connectors, get an empty adjust span. The frame is
    // always 200 x 100.
    const PresetRequest r{
        name, {}, entry ? entry->default_adjusts : std::span<const double>{}, 200, 100};
    int builders = 0;
    int found = -1;
    // Every step is tried for every name without stopping at the first hit, so a name claimed by
    // two steps shows up as builders = 2.
    for (int i = 0; i < 6; ++i) {
      if (steps[i](r).has_value()) {
        ++builders;
        found = i;
      }
    }
    EXPECT_EQ(builders, 1) << name;
    // The extra step, index 5, must build exactly the names in extra_set, no more and no fewer.
    EXPECT_EQ(found == extra_step, extra_set().contains(name)) << name;
    // The whole call gives that step's result, never nothing (the caller's "rect").
    EXPECT_TRUE(build_preset_geometry(name, 200, 100, {}).has_value()) << name;
  }
}

TEST(PresetEveryName, ExtraSetSubPathFlags) {
  for (const auto& [name, codes] : extra_set()) {
    const BuiltGeometry g = testing::build(name, 200, 100);
    std::vector<std::string> got;
    for (const OutlinePath& p : g.paths) got.push_back(path_code(p));
    EXPECT_EQ(got, codes) << name;
    // nonIsoscelesTrapezoid is the one extra-set preset allowed adjust handles. Every other key
    // must have none.
    if (name != "nonIsoscelesTrapezoid") {
      EXPECT_TRUE(g.handles.empty()) << name;
    }
  }
}

TEST(PresetEveryName, FiniteAndWellFormedAtAwkwardSizesAndAdjusts) {
  // Zero width, zero height and both. Each size is tried with no adjusts and with eight adjusts at
  // -1e9 and at 1e9.
  const double sizes[][2] = {{200, 100}, {0, 100}, {200, 0}, {0, 0}};
  const std::vector<double> adjust_sets[] = {{}, std::vector<double>(8, -1e9),
                                             std::vector<double>(8, 1e9)};
  for (std::string_view name : every_name()) {
    for (const auto& size : sizes) {
      for (const std::vector<double>& adj : adjust_sets) {
        // std::to_string prints six decimals, so a label reads like "gear6 0.000000x100.000000
        // -1000000000.000000".
        const std::string what = std::string(name) + " " + std::to_string(size[0]) + "x" +
                                 std::to_string(size[1]) +
                                 (adj.empty() ? "" : " " + std::to_string(adj[0]));
        // The full dispatcher must return a geometry even at a degenerate size with extreme
        // adjusts. ASSERT stops this test at the first failure.
        auto g = build_preset_geometry(name, size[0], size[1], adj);
        ASSERT_TRUE(g.has_value()) << what;
        expect_sound(*g, what);
      }
    }
  }
}

}  // namespace
}  // namespace vantrel::geom
