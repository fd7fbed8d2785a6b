// Every preset of the flowchart, misc, arrow and family builders: one step
// builds it, the result is finite and well formed at awkward sizes and
// adjust values, and its sub-paths carry the listed flags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "preset/builders.hpp"
#include "preset/families.hpp"
#include "preset_test_support.hpp"

namespace vantrel::geom {
namespace {

// One code per sub-path: stroke ('s' or '-'), fill rule ('n' or 'e'), fill
// mode (N norm, 0 none, L lighten, l lightenLess, D darken, d darkenLess).
struct Family {
  // Exact preset name handed to each step.
  std::string_view name;
  int step;  // 0 first group, 1 flowchart-misc, 2 arrows, 3 second group, 4 third group
  // Expected path_code of each sub-path, in build order.
  std::vector<std::string> paths;
};

const std::vector<Family>& families() {
  // Built once. Each of the 108 rows names the one step, an index into the steps array below, that
  // must build it.
  static const std::vector<Family> rows = {
      {"flowChartProcess", 0, {"snN"}},
      {"flowChartAlternateProcess", 0, {"snN"}},
      {"flowChartDecision", 0, {"snN"}},
      {"flowChartInputOutput", 0, {"snN"}},
      {"flowChartConnector", 0, {"snN"}},
      {"flowChartSort", 0, {"snN", "sn0"}},
      {"flowChartMerge", 0, {"snN"}},
      {"flowChartExtract", 0, {"snN"}},
      {"flowChartManualOperation", 0, {"snN"}},
      {"flowChartOr", 3, {"snN", "sn0"}},
      {"flowChartSummingJunction", 3, {"snN", "sn0"}},
      {"flowChartDelay", 3, {"snN"}},
      {"flowChartCollate", 3, {"snN"}},
      {"flowChartDisplay", 3, {"snN"}},
      {"flowChartDocument", 3, {"snN"}},
      {"flowChartMultidocument", 3, {"-nN", "sn0"}},
      {"flowChartTerminator", 3, {"snN"}},
      {"flowChartManualInput", 3, {"snN"}},
      {"flowChartPunchedCard", 3, {"snN"}},
      {"flowChartPunchedTape", 3, {"snN"}},
      {"flowChartMagneticTape", 3, {"snN"}},
      {"flowChartOnlineStorage", 3, {"snN"}},
      {"flowChartInternalStorage", 3, {"snN", "sn0"}},
      {"flowChartOffpageConnector", 3, {"snN"}},
      {"flowChartPredefinedProcess", 3, {"snN", "sn0"}},
      {"arc", 1, {"-nN", "sn0"}},
      {"pie", 1, {"snN"}},
      {"chord", 1, {"snN"}},
      {"blockArc", 1, {"snN"}},
      {"pentagon", 1, {"snN"}},
      {"hexagon", 1, {"snN"}},
      {"heptagon", 1, {"snN"}},
      {"octagon", 1, {"snN"}},
      {"decagon", 1, {"snN"}},
      {"dodecagon", 1, {"snN"}},
      {"frame", 1, {"seN"}},
      {"halfFrame", 1, {"snN"}},
      {"corner", 1, {"snN"}},
      {"plaque", 1, {"snN"}},
      {"plus", 1, {"snN"}},
      {"diagStripe", 1, {"snN"}},
      {"cube", 1, {"snN", "snl", "snd"}},
      {"bevel", 1, {"snN", "snl", "snL", "snd", "snD"}},
      {"can", 1, {"snN", "snL"}},
      {"foldedCorner", 1, {"snN", "snd"}},
      {"donut", 1, {"seN"}},
      {"noSmoking", 1, {"seN", "snN"}},
      {"smileyFace", 1, {"snN", "snd", "sn0"}},
      {"sun", 1, {"snN"}},
      {"moon", 1, {"snN"}},
      {"heart", 1, {"snN"}},
      {"teardrop", 1, {"snN"}},
      {"lightningBolt", 1, {"snN"}},
      {"flowChartPreparation", 1, {"snN"}},
      {"flowChartMagneticDisk", 1, {"snN", "snN"}},
      {"flowChartMagneticDrum", 1, {"snN", "sn0"}},
      {"rightArrow", 2, {"snN"}},
      {"leftArrow", 2, {"snN"}},
      {"upArrow", 2, {"snN"}},
      {"downArrow", 2, {"snN"}},
      {"notchedRightArrow", 2, {"snN"}},
      {"stripedRightArrow", 2, {"snN", "snN"}},
      {"leftRightArrow", 2, {"snN"}},
      {"upDownArrow", 2, {"snN"}},
      {"quadArrow", 2, {"snN"}},
      {"leftRightUpArrow", 2, {"snN"}},
      {"leftUpArrow", 2, {"snN"}},
      {"bentUpArrow", 2, {"snN"}},
      {"bentArrow", 2, {"snN"}},
      {"uturnArrow", 2, {"snN"}},
      {"chevron", 2, {"snN"}},
      {"homePlate", 2, {"snN"}},
      {"rightArrowCallout", 2, {"snN"}},
      {"leftArrowCallout", 2, {"snN"}},
      {"upArrowCallout", 2, {"snN"}},
      {"downArrowCallout", 2, {"snN"}},
      {"bracketPair", 2, {"-nN", "sn0"}},
      {"leftBracket", 2, {"-nN", "sn0"}},
      {"rightBracket", 2, {"-nN", "sn0"}},
      {"bracePair", 2, {"-nN", "sn0"}},
      {"leftBrace", 2, {"-nN", "sn0"}},
      {"rightBrace", 2, {"-nN", "sn0"}},
      {"mathPlus", 2, {"snN"}},
      {"mathMinus", 2, {"snN"}},
      {"mathMultiply", 2, {"snN"}},
      {"mathDivide", 2, {"snN"}},
      {"mathEqual", 2, {"snN"}},
      {"mathNotEqual", 2, {"snN"}},
      {"cloud", 2, {"snN", "sn0"}},
      {"cloudCallout", 2, {"snN", "snN"}},
      {"actionButtonBackPrevious", 0, {"snN", "snd"}},
      {"actionButtonForwardNext", 0, {"snN", "snd"}},
      {"actionButtonBeginning", 0, {"snN", "snd"}},
      {"actionButtonEnd", 0, {"snN", "snd"}},
      {"actionButtonHome", 0, {"snN", "snd"}},
      {"actionButtonInformation", 0, {"snN", "snd"}},
      {"actionButtonReturn", 0, {"snN", "snd"}},
      {"actionButtonMovie", 0, {"snN", "snd"}},
      {"actionButtonDocument", 0, {"snN", "snd"}},
      {"actionButtonSound", 0, {"snN", "snd"}},
      {"actionButtonHelp", 0, {"snN", "snd"}},
      {"actionButtonBlank", 0, {"snN", "snd"}},
      {"ribbon", 4, {"snN", "snd", "snN"}},
      {"ribbon2", 4, {"snN", "snd", "snN"}},
      {"verticalScroll", 4, {"snN", "snd"}},
      {"horizontalScroll", 4, {"snN", "snd"}},
      {"wedgeRectCallout", 4, {"snN"}},
      {"wedgeRoundRectCallout", 4, {"snN"}},
  };
  return rows;
}

// Same encoding as the Family codes. A fill mode outside the six cases appends nothing, leaving a
// two-character code that matches no row.
std::string path_code(const OutlinePath& p) {
  std::string code;
  code += p.stroke ? 's' : '-';
  code += p.fill_rule == FillRule::evenodd ? 'e' : 'n';
  switch (p.fill_mode) {
    case PathFillMode::norm:
      code += 'N';
      break;
    case PathFillMode::none:
      code += '0';
      break;
    case PathFillMode::lighten:
      code += 'L';
      break;
    case PathFillMode::lightenLess:
      code += 'l';
      break;
    case PathFillMode::darken:
      code += 'D';
      break;
    case PathFillMode::darkenLess:
      code += 'd';
      break;
  }
  return code;
}

bool finite(core::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Every coordinate, site and text-rectangle value finite; every non-empty
// sub-path starts with a move.
void expect_sound(const BuiltGeometry& g, std::string_view what) {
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
  // Unlike the extra-set check, this does not require handle max to be finite, only position and
  // origin.
  for (const AdjustHandle& h : g.handles) {
    EXPECT_TRUE(finite(h.position) && finite(h.origin)) << what;
  }
  const core::Rect& t = g.text_rect;
  EXPECT_TRUE(std::isfinite(t.x0) && std::isfinite(t.y0) && std::isfinite(t.x1) &&
              std::isfinite(t.y1))
      << what;
}

// Pins the row count so that a row added or dropped is noticed.
TEST(PresetFamilies, TableHasTheHundredAndEightNames) { EXPECT_EQ(families().size(), 108u); }

TEST(PresetFamilies, EachNameIsBuiltByExactlyOneStep) {
  constexpr PresetStep steps[] = {build_first_inline_group, build_preset_flowchart_misc,
                                  build_preset_arrows, build_second_inline_group,
                                  build_third_inline_group};
  for (const Family& f : families()) {
    // A name missing from the table gets an empty adjust span.
    const PresetShapeEntry* entry = find_preset(f.name);
    const PresetRequest r{
        f.name, {}, entry ? entry->default_adjusts : std::span<const double>{}, 200, 100};
    // Only the listed step may return a geometry. The other four must return nothing.
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(steps[i](r).has_value(), i == f.step) << f.name << " step " << i;
    }
  }
}

TEST(PresetFamilies, SubPathFlagsAtTheDefaults) {
  for (const Family& f : families()) {
    const BuiltGeometry g = testing::build(f.name, 200, 100);
    std::vector<std::string> codes;
    for (const OutlinePath& p : g.paths) codes.push_back(path_code(p));
    EXPECT_EQ(codes, f.paths) << f.name;
  }
}

TEST(PresetFamilies, FiniteAndWellFormedAtAwkwardSizesAndAdjusts) {
  // Zero sizes, plus a near-zero width against a large height.
  const double sizes[][2] = {{200, 100}, {0, 100}, {200, 0}, {0, 0}, {1e-300, 3e5}};
  for (const Family& f : families()) {
    for (const auto& size : sizes) {
      // Beyond the extra-set sweep, NaN and infinite adjusts are tried as well. Every build must
      // still succeed and pass expect_sound.
      for (const std::vector<double>& adj :
           {std::vector<double>{}, std::vector<double>(8, -1e9), std::vector<double>(8, 1e9),
            std::vector<double>(8, NAN), std::vector<double>(8, INFINITY)}) {
        auto g = build_preset_geometry(f.name, size[0], size[1], adj);
        ASSERT_TRUE(g.has_value()) << f.name;
        expect_sound(*g, f.name);
      }
    }
  }
}

TEST(PresetFamilies, NamesAreComparedExactly) {
  // Eleven characters beginning with a real name must not match.
  const PresetRequest eleven{"hexagonXXXX", {}, {}, 100, 100};
  EXPECT_FALSE(build_preset_flowchart_misc(eleven).has_value());
  // flowChartProcess belongs to the first group, so the flowchart-misc step rejects it.
  const PresetRequest process{"flowChartProcess", {}, {}, 100, 100};
  EXPECT_FALSE(build_preset_flowchart_misc(process).has_value());
  // wedgeRectCallout is built by the third group, not by the arrow step.
  const PresetRequest wedge{"wedgeRectCallout", {}, {}, 100, 100};
  EXPECT_FALSE(build_preset_arrows(wedge).has_value());
  const PresetRequest upper{"Pentagon", {}, {}, 100, 100};
  EXPECT_FALSE(build_preset_flowchart_misc(upper).has_value());
  // Case matters in the full dispatcher too: no step claims "RightArrow", so the result is empty.
  EXPECT_FALSE(build_preset_geometry("RightArrow", 100, 100, {}).has_value());
  // Handed on to the family builders unchanged.
  const PresetRequest plus{"mathPlus", {}, {}, 100, 100};
  // The arrow step forwards math and cloud names unchanged to their family builders, with the
  // request's size and zero for each remaining argument, as these equalities show.
  EXPECT_EQ(build_preset_arrows(plus), build_math_shape("mathPlus", 100, 100, 0, 0, 0));
  const PresetRequest cloud{"cloud", {}, {}, 100, 100};
  EXPECT_EQ(build_preset_arrows(cloud), build_cloud_shapes("cloud", 100, 100, 0, 0));
}

}  // namespace
}  // namespace vantrel::geom
