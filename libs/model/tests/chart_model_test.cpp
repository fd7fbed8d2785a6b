/*
 * Tests the basic chart model. Each plot-kind predicate is checked against a table of the numeric
 * kind values it must accept. default_chart and default_error_bars are checked field by field.
 * Copying a Chart is checked to share its heap-held part text and sidecar bytes, since the copy
 * holds the same pointer addresses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vantrel/model/chart.hpp"
#include "vantrel/model/shape.hpp"

namespace vantrel::model {
namespace {

// One predicate under test, the name printed when it fails, and the exact set of numeric kind
// values for which it must return true.
struct KindSet {
  const char* name;
  bool (*test)(PlotKind);
  std::set<int> members;
};

TEST(PlotKindSets, MembershipOverEveryKind) {
  // The sets overlap. For example, the summed and percent stacked sets split the stacked set
  // between them, so changing one predicate can break the agreement with another.
  const std::vector<KindSet> sets = {
      {"stacked", is_stacked_kind, {1, 2, 4, 5, 8, 10, 28, 29}},
      {"summed stacked", is_summed_stacked_kind, {1, 4, 8, 10}},
      {"percent stacked", is_percent_stacked_kind, {2, 5, 28, 29}},
      {"bar-like", is_bar_like_kind, {0, 1, 2, 3, 4, 5, 19, 20, 22}},
      {"horizontal", is_horizontal_kind, {3, 4, 5, 23}},
      {"bar-like and stock", is_bar_like_or_stock_kind, {0, 1, 2, 3, 4, 5, 17, 19, 20, 22}},
      {"filled area", is_filled_area_kind, {9, 10, 16, 29}},
      {"with markers", is_kind_with_markers, {7, 13, 14}},
      {"without cartesian axes", is_kind_without_cartesian_axes, {11, 12, 15, 16, 23, 24, 25, 26}},
  };
  std::vector<int> kinds;
  // The predicates are tried on 0 through 29 and on 255. No set lists 255, so every predicate must
  // return false for it.
  for (int k = 0; k <= 29; ++k) kinds.push_back(k);
  kinds.push_back(255);
  // Every predicate is paired with every kind, and the result must match membership exactly in
  // both directions. The message names the set and the kind, so a failing pair is easy to find.
  for (const KindSet& set : sets)
    for (int k : kinds)
      EXPECT_EQ(set.test(static_cast<PlotKind>(k)), set.members.count(k) == 1) << set.name << " kind " << k;
}

TEST(DefaultChart, HoldsTheDocumentedDefaults) {
  const Chart chart = default_chart();
  EXPECT_EQ(chart.plot_kind, PlotKind::ColumnClustered);
  EXPECT_EQ(chart.title, "Chart Title");
  EXPECT_EQ(chart.legend_position, "b");
  EXPECT_EQ(chart.style, 2u);
  EXPECT_EQ(chart.color_style, "colorful1");
  EXPECT_EQ(chart.gap_width, 2.19);
  EXPECT_EQ(chart.overlap, -0.27);
  EXPECT_EQ(chart.doughnut_hole_size, 0.5);
  EXPECT_TRUE(chart.major_gridlines);

  // Everything else empty, absent or false.
  EXPECT_TRUE(chart.series.empty() && chart.categories.empty() && chart.category_levels.empty());
  EXPECT_TRUE(chart.subtotal_indices.empty() && chart.sidecar_relationships.empty() && chart.sidecar_parts.empty());
  // Each optional, shared_ptr or bool here converts to bool, so an engaged optional or a non-null
  // pointer counts as set.
  EXPECT_FALSE(chart.title_size || chart.text_size || chart.text_color || chart.language);
  EXPECT_FALSE(chart.chart_space_fill || chart.plot_area_fill);
  EXPECT_FALSE(chart.value_axis_min || chart.value_axis_max || chart.value_axis_major_unit ||
               chart.value_axis_log_base || chart.value_axis_format || chart.value_axis_title);
  EXPECT_FALSE(chart.secondary_axis_min || chart.secondary_axis_max || chart.secondary_axis_major_unit ||
               chart.secondary_axis_format);
  EXPECT_FALSE(chart.category_axis_title || chart.bin_size || chart.bin_count || chart.part_text);
  EXPECT_FALSE(chart.legend_overlay || chart.show_values || chart.vary_colors || chart.up_down_bars ||
               chart.value_axis_labels_hidden || chart.minor_gridlines || chart.secondary_axis_labels_hidden ||
               chart.categories_reversed || chart.quartile_inclusive);
}

TEST(DefaultErrorBars, BothSidesFixedValueOneWithCaps) {
  const ErrorBars bars = default_error_bars();
  EXPECT_EQ(bars.bar_type, "both");
  EXPECT_EQ(bars.value_type, "fixedVal");
  EXPECT_EQ(bars.value, 1.0);
  EXPECT_TRUE(bars.end_caps);
  EXPECT_TRUE(bars.plus_values.empty());
  EXPECT_TRUE(bars.minus_values.empty());
}

TEST(ChartRecord, CopiesShareSidecarBytesAndPartText) {
  Chart chart = default_chart();
  chart.part_text = std::make_shared<const std::string>("<c:chartSpace/>");
  ChartSidecarPart part;
  part.name = "ppt/embeddings/Workbook1.xlsx";
  // The bytes are held through a shared_ptr to a const buffer of 1,000 bytes. This makes it
  // possible to check that a copy points at the same buffer.
  part.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>(1000, 7));
  chart.sidecar_parts.push_back(part);

  // Copying the Chart copies the shared_ptr handles, not their pointees. The next two checks
  // compare the raw addresses to prove this.
  const Chart copy = chart;
  EXPECT_EQ(copy.part_text.get(), chart.part_text.get());
  EXPECT_EQ(copy.sidecar_parts.front().bytes.get(), chart.sidecar_parts.front().bytes.get());
  // Equality of the copy still holds, and the sharing does not change it.
  EXPECT_EQ(copy, chart);

  // A graphic frame holds the chart through the shape's shared handle.
  const shape_kind::Chart frame{std::make_shared<const Chart>(chart)};
  EXPECT_EQ(frame.chart->sidecar_parts.size(), 1u);
}

}  // namespace
}  // namespace vantrel::model
