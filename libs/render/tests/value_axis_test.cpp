// Value axes: label formats and label column widths, tick lists, the linear,
// logarithmic and secondary mappings and category positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/cartesian.hpp"
#include "chart_kinds_fixture.hpp"

namespace vantrel::render {
namespace {

using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::series_of;
using Kind = model::PlotKind;

TEST(ValueAxis, LabelFormatOfEachAxis) {
  struct Case {
    Kind kind;
    std::optional<std::string> format;
    bool secondary;
    std::string expected;
  };
  // Percent-stacked kinds label in "0%" when no format is given or the format is exactly
  // "General". Lowercase "general" and "0.0" are kept as given. A secondary axis, a combo chart
  // and clustered columns fall back to "General".
  const Case cases[] = {
      {Kind::ColumnPercentStacked, std::nullopt, false, "0%"},
      {Kind::BarPercentStacked, "General", false, "0%"},
      {Kind::ColumnPercentStacked, "general", false, "general"},
      {Kind::ColumnPercentStacked, "0.0", false, "0.0"},
      {Kind::ColumnPercentStacked, std::nullopt, true, "General"},
      {Kind::Combo, std::nullopt, false, "General"},
      {Kind::ColumnClustered, std::nullopt, false, "General"},
  };
  for (const Case& c : cases) {
    model::Chart chart = chart_of(c.kind, {});
    if (c.secondary)
      chart.secondary_axis_format = c.format;
    else
      chart.value_axis_format = c.format;
    EXPECT_EQ(value_axis_label_format(chart, c.secondary), c.expected) << static_cast<int>(c.kind);
  }
}

TEST(ValueAxis, PercentStackedColumnsAreLabelledInPercentUnlessAFormatIsGiven) {
  for (const std::optional<std::string>& format : {std::optional<std::string>{}, std::optional<std::string>{"general"}}) {
    model::Chart chart = chart_of(Kind::ColumnPercentStacked, {series_of({1, 2}), series_of({3, 4})});
    chart.value_axis_format = format;
    ChartKindsFixture f;
    ChartDrawContext context = f.context(chart, {0, 0, 100, 100});
    set_up_cartesian_axes(context);
    const auto texts = f.text_strings();
    ASSERT_GE(texts.size(), 2u);
    // Without a format the labels run from 0% to 100%. With "general" the same ticks read 0 to 1,
    // so the axis holds fractions of the stack.
    if (!format) {
      EXPECT_EQ(texts.front(), "0%");
      EXPECT_EQ(texts.back(), "100%");
    } else {
      EXPECT_EQ(texts.front(), "0");
      EXPECT_EQ(texts.back(), "1");
    }
  }
}

TEST(ValueAxis, LabelWidthsMeasureEveryLabelOfTheAxis) {
  model::Chart chart = chart_of(Kind::ColumnClustered, {});
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 100, 100});
  const double s = 10;
  // Six labels 0..100: "100" is the widest.
  auto [column, label] = value_axis_label_width(context, {}, s, true, model::ValueAxisScale{0, 100, 20});
  EXPECT_DOUBLE_EQ(label, 3 * 0.55 * s);
  EXPECT_DOUBLE_EQ(column, 0.6 * s + label);
  // At most 50 steps: 0..500 in steps of 10, never "1000".
  std::tie(column, label) = value_axis_label_width(context, {}, s, true, model::ValueAxisScale{0, 1000, 10});
  EXPECT_DOUBLE_EQ(label, 3 * 0.55 * s);
  // No value: one character.
  std::tie(column, label) = value_axis_label_width(context, {}, s, false, std::nullopt);
  EXPECT_DOUBLE_EQ(label, 0.55 * s);

  chart.value_axis_format = "#,##0";
  // Under "#,##0" the value 1000000 reads "1,000,000", nine characters, so label = 9 × 0.55 × 10 =
  // 49.5 and column = 49.5 + 6.
  std::tie(column, label) = value_axis_label_width(context, {0, 1000000}, s, false, std::nullopt);
  EXPECT_DOUBLE_EQ(label, 9 * 0.55 * s);
  EXPECT_DOUBLE_EQ(column, label + 0.6 * s);
  EXPECT_EQ(widest_label_chars(context, {0, 1000000}, false, 12), 12u);
}

TEST(ValueAxis, TickLists) {
  EXPECT_EQ(collect_linear_ticks(1, 0.5, 0, 2), (std::vector<double>{1, 1.5, 2}));
  // When the third argument lies above the fourth, no tick is collected.
  EXPECT_TRUE(collect_linear_ticks(1, 0.5, 3, 2).empty());
  EXPECT_EQ(collect_axis_tick_values(false, 10, -1, 2, 1, 2), (std::vector<double>{1, 3}));
  // On a log axis of base 10, exponents 0 to 3 give one tick per decade: 1, 10, 100, 1000.
  EXPECT_EQ(collect_axis_tick_values(true, 10, 0, 1, 0, 3), (std::vector<double>{1, 10, 100, 1000}));
}

TEST(ValueAxis, MappingsKeepValuesInsideThePlot) {
  const core::Rect plot{10, 0, 110, 90};
  // The plot spans y 0 to 90, and the log mapping covers exponents 0 to 3. Zero, negatives and NaN
  // land on the bottom edge at 90. Exponent 1 of 3 gives 90 − 90/3 = 60, and values past 1000
  // clamp to the top at 0.
  ValueAxisMapping log{true, 10, 0, 3, 3, plot, false};
  EXPECT_DOUBLE_EQ(log(0), 90);
  EXPECT_DOUBLE_EQ(log(-5), 90);
  EXPECT_DOUBLE_EQ(log(std::numeric_limits<double>::quiet_NaN()), 90);
  EXPECT_NEAR(log(1000), 0, 1e-9);
  EXPECT_NEAR(log(10), 60, 1e-9);
  EXPECT_DOUBLE_EQ(log(1e9), 0);

  // On −10..10 over a 90-high plot, 0 maps to the middle at 45, and 25 and −25 clamp to the top
  // and bottom edges.
  const ValueAxisMapping linear{false, 10, -10, 10, 20, plot, false};
  EXPECT_DOUBLE_EQ(linear(0), 45);
  EXPECT_DOUBLE_EQ(linear(25), 0);
  EXPECT_DOUBLE_EQ(linear(-25), 90);
  // A horizontal mapping runs along x from 10 to 110. For example, 5 gives 10 + (5 + 10)/20 × 100
  // = 85, and 99 clamps to the right edge at 110.
  ValueAxisMapping across = linear;
  across.horizontal = true;
  EXPECT_DOUBLE_EQ(across(5), 85);
  EXPECT_DOUBLE_EQ(across(99), 110);

  CartesianLayout layout;
  layout.primary = linear;
  // A series asking for the secondary axis is placed on the primary mapping while no secondary
  // scale is set.
  EXPECT_DOUBLE_EQ(series_value_position(layout, true, 0), 45);  // no secondary scale: the primary axis
  layout.secondary_scale = model::ValueAxisScale{0, 50, 10};
  // Once the secondary axis spans 0..50, 25 maps to the middle, 80 clamps to the top and NaN goes
  // to the bottom. Asking for the primary axis still uses −10..10, where 10 is the top.
  layout.secondary = SecondaryAxisMapping{0, 50, 50, plot};
  EXPECT_DOUBLE_EQ(series_value_position(layout, true, 25), 45);
  EXPECT_DOUBLE_EQ(series_value_position(layout, true, 80), 0);
  EXPECT_DOUBLE_EQ(series_value_position(layout, true, std::numeric_limits<double>::quiet_NaN()), 90);
  EXPECT_DOUBLE_EQ(series_value_position(layout, false, 10), 0);
}

TEST(ValueAxis, CategoryPositions) {
  const CategoryPosition forward{5, 1, 2, false};
  EXPECT_DOUBLE_EQ(forward(1), 2);
  // Reversing flips the order, so index 1 lands at 5 and index 4 lands at 2, where the forward
  // mapping put index 1.
  const CategoryPosition reversed{5, 1, 2, true};
  EXPECT_DOUBLE_EQ(reversed(1), 5);
  EXPECT_DOUBLE_EQ(reversed(4), 2);
}

// Missing, infinite and NaN x values are skipped, so the extent across both series is −1 to 3. A
// series with no x values gives no extent at all.
TEST(ValueAxis, ScatterExtentReadsOnlyFiniteXValues) {
  model::ChartSeries a;
  a.x_values = {std::nullopt, 3, std::numeric_limits<double>::infinity()};
  model::ChartSeries b;
  b.x_values = {-1, std::numeric_limits<double>::quiet_NaN()};
  EXPECT_EQ(scatter_x_extent({a, b}), (std::pair<double, double>{-1, 3}));
  EXPECT_FALSE(scatter_x_extent({model::ChartSeries{}}));
}

}  // namespace
}  // namespace vantrel::render
