// The axes of cartesian charts: tick budgets, the plot rectangle and label
// columns, gridlines, category order and slots, trendline extensions,
// scatter x axes, category label wrapping and the category axis line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/cartesian.hpp"
#include "chart_kinds_fixture.hpp"

namespace vantrel::render {
namespace {

using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::packed;
using chart_test::path_points;
using chart_test::series_of;
using chart_test::SeenText;
using testing::RecordedCall;
using Kind = model::PlotKind;

// The colour tests tell gridlines and the axis line apart only by stroke colour: minor gridlines
// use the lightest grey, major gridlines a darker one, and the category axis line the darkest.
constexpr model::PackedColor MINOR = model::pack_rgba(0xF2, 0xF2, 0xF2, 0xFF);
constexpr model::PackedColor MAJOR = model::pack_rgba(0xD9, 0xD9, 0xD9, 0xFF);
constexpr model::PackedColor AXIS = model::pack_rgba(0xBF, 0xBF, 0xBF, 0xFF);

// Returns the recorded StrokePath calls whose packed colour equals color, in drawing order. It
// returns an empty vector when no stroke matches.
std::vector<const RecordedCall*> strokes_in(const ChartKindsFixture& f, model::PackedColor color) {
  std::vector<const RecordedCall*> out;
  for (const RecordedCall* call : f.recorder.of(DrawCall::StrokePath))
    if (packed(*call) == color) out.push_back(call);
  return out;
}

// Returns the first recorded text equal to text, so a duplicate label resolves to the earliest
// one. It returns nullptr when no text matches, which is why callers ASSERT_TRUE before
// dereferencing.
const SeenText* text_of(const ChartKindsFixture& f, std::string_view text) {
  for (const SeenText& seen : f.texts)
    if (seen.text == text) return &seen;
  return nullptr;
}

// In these cases the budget grows with length, never drops below 2 and stops at 12. A horizontal
// axis gets fewer ticks than a vertical one of the same length: 100 gives 2 against 4.
TEST(CartesianAxes, TickBudgetFollowsTheAxisLength) {
  struct Case {
    bool horizontal;
    double length;
    unsigned expected;
  };
  const Case cases[] = {{false, 100, 4}, {false, 10, 2}, {false, 1000, 12}, {true, 100, 2}, {true, 405, 6}, {true, 5000, 12}};
  for (const Case& c : cases) {
    // Only the side along the value direction varies; the other side stays 50.
    const core::Rect box{0, 0, c.horizontal ? c.length : 50, c.horizontal ? 50 : c.length};
    EXPECT_EQ(cartesian_tick_budget(c.horizontal, box, 10), c.expected) << c.length;
  }
}

// The text size here is 10, so every multiple of s below is a multiple of 10 points.
TEST(CartesianAxes, PlotRectangleLeavesRoomForTitlesAndLabels) {
  model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({1, 2})});
  chart.category_axis_title = "Months";
  chart.value_axis_title = "Sales";
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
  const CartesianLayout layout = set_up_cartesian_axes(context);
  const SeenText* bottom = text_of(f, "Months");
  ASSERT_TRUE(bottom);
  // The category title fills a 16-deep strip across the full width at the bottom.
  EXPECT_EQ(bottom->box, (core::Rect{0, 184, 200, 200}));
  EXPECT_TRUE(bottom->style.bold);
  const SeenText* left = text_of(f, "Sales");
  ASSERT_TRUE(left);
  // The value title's box is centred on the origin. Its length of 181 equals the height left above
  // the category title, and its depth of 16 equals that title's height.
  EXPECT_EQ(left->box, (core::Rect{-90.5, -8, 90.5, 8}));
  // Titles take 1.9 s each; the label column is the widest label and 0.6 s.
  EXPECT_EQ(layout.axis_box, (core::Rect{19, 0, 200, 181}));
  // The plot starts where the value label column ends, measured with the same helper the layout
  // uses.
  EXPECT_DOUBLE_EQ(layout.plot.x0, 19 + value_axis_label_width(context, layout.ticks, 10, false, std::nullopt).first);
  // The category label row takes 1.8 s = 18 below the plot.
  EXPECT_DOUBLE_EQ(layout.plot.y1, 181 - 18);
  EXPECT_DOUBLE_EQ(layout.plot.x1, 200);

  // Hidden labels still reserve 0.5 s and draw nothing.
  chart.value_axis_labels_hidden = true;
  chart.category_axis_title.reset();
  chart.value_axis_title.reset();
  // A fresh fixture is used so the texts recorded by the first layout do not count against
  // g.texts.
  ChartKindsFixture g;
  ChartDrawContext hidden = g.context(chart, {0, 0, 200, 200});
  EXPECT_DOUBLE_EQ(set_up_cartesian_axes(hidden).plot.x0, 5);
  EXPECT_TRUE(g.texts.empty());
}

TEST(CartesianAxes, SecondaryAxisLabelsStandRightOfThePlot) {
  model::ChartSeries right = series_of({40, 90});
  right.plot_kind = Kind::Line;
  right.secondary_axis = true;
  model::ChartSeries left = series_of({1, 2});
  left.plot_kind = Kind::ColumnClustered;
  model::Chart chart = chart_of(Kind::Combo, {left, right});
  // The secondary format gives a label that reads "0.0", which text_of then finds among the
  // recorded texts.
  chart.secondary_axis_format = "0.0";
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
  const CartesianLayout layout = set_up_cartesian_axes(context);
  ASSERT_TRUE(layout.secondary_scale);
  EXPECT_LT(layout.plot.x1, 200);
  const SeenText* label = text_of(f, "0.0");
  ASSERT_TRUE(label);
  // Secondary labels start 4 right of the plot and reach the frame's right edge, so the plot gives
  // up that width on its right side.
  EXPECT_DOUBLE_EQ(label->box.x0, layout.plot.x1 + 4);
  EXPECT_DOUBLE_EQ(label->box.x1, 200);
  EXPECT_EQ(label->style.align, 0);
}

// Min 0, max 12 and unit 5 give major ticks at 0, 5 and 10 and a known set of minor values.
TEST(CartesianAxes, GridlinesAndAxisLineColoursAndMinorSteps) {
  model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({3, 7})});
  chart.value_axis_min = 0;
  chart.value_axis_max = 12;
  chart.value_axis_major_unit = 5;
  chart.minor_gridlines = true;
  // The layout is computed on a separate fixture so that f's recorder holds only the calls made by
  // draw_cartesian_chart. Its primary mapping supplies the expected y positions.
  ChartKindsFixture g;
  ChartDrawContext set_up = g.context(chart, {0, 0, 200, 200});
  const CartesianLayout layout = set_up_cartesian_axes(set_up);
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
  draw_cartesian_chart(context);

  const auto minor = strokes_in(f, MINOR);
  ASSERT_EQ(minor.size(), 1u);
  EXPECT_DOUBLE_EQ(minor[0]->stroke.width, 0.75);
  std::vector<double> ys;
  for (const core::Point& p : path_points(*minor[0]->path)) ys.push_back(p.y);
  std::vector<double> expected;
  // The minor step is 1, a fifth of the unit 5. Values on major ticks (0, 5, 10) are skipped, 12
  // at the axis maximum is kept, and every value appears twice as the two ends of its horizontal
  // line, all in one path.
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12}) expected.insert(expected.end(), 2, layout.primary(i));
  ASSERT_EQ(ys.size(), expected.size());
  for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], expected[i], 1e-9);

  const auto major = strokes_in(f, MAJOR);
  // Each major tick gets its own stroke, unlike the minor gridlines, which share a single path.
  EXPECT_EQ(major.size(), layout.ticks.size());
  for (const RecordedCall* call : major) EXPECT_DOUBLE_EQ(call->stroke.width, 0.75);
  const auto axis = strokes_in(f, AXIS);
  ASSERT_EQ(axis.size(), 1u);
  EXPECT_DOUBLE_EQ(axis[0]->stroke.width, 0.75);
  EXPECT_EQ(axis[0]->stroke.join, LineJoin::Round);
  // The axis line is the last stroke, at the value 0.
  EXPECT_EQ(f.recorder.calls.back().call, DrawCall::StrokePath);
  EXPECT_NEAR(path_points(*axis[0]->path)[0].y, layout.primary(0), 1e-9);
}

// With data -4..8 the value 0 lies inside the plot, so the axis line sits above the bottom edge. A
// log axis has no 0, so its line sits on the bottom edge.
TEST(CartesianAxes, CategoryAxisLineStandsAtZeroOrAtTheStartOfALogAxis) {
  model::Chart linear = chart_of(Kind::Line, {series_of({-4, 8})});
  model::Chart log = chart_of(Kind::Line, {series_of({5, 50, 500})});
  log.value_axis_log_base = 10;
  for (const model::Chart* chart : {&linear, &log}) {
    ChartKindsFixture g;
    ChartDrawContext set_up = g.context(*chart, {0, 0, 200, 200});
    const CartesianLayout layout = set_up_cartesian_axes(set_up);
    ChartKindsFixture f;
    ChartDrawContext context = f.context(*chart, {0, 0, 200, 200});
    draw_cartesian_chart(context);
    const auto axis = strokes_in(f, AXIS);
    ASSERT_EQ(axis.size(), 1u);
    const double y = path_points(*axis[0]->path)[0].y;
    if (chart == &log) {
      EXPECT_TRUE(layout.primary.logarithmic);
      EXPECT_DOUBLE_EQ(y, layout.plot.y1);
    } else {
      EXPECT_NEAR(y, layout.primary(0), 1e-9);
      EXPECT_LT(y, layout.plot.y1);
    }
  }
}

// Bar charts swap the axes: categories run down the left side and values along the bottom.
TEST(CartesianAxes, BarChartsListTheFirstCategoryAtTheBottomUnlessReversed) {
  for (bool reversed : {false, true}) {
    model::Chart chart = chart_of(Kind::BarClustered, {series_of({1, 2, 3})});
    chart.categories = {"first", "second", "third"};
    chart.categories_reversed = reversed;
    ChartKindsFixture f;
    ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
    const CartesianLayout layout = set_up_cartesian_axes(context);
    EXPECT_TRUE(layout.horizontal);
    const SeenText* first = text_of(f, "first");
    const SeenText* third = text_of(f, "third");
    ASSERT_TRUE(first && third);
    // Larger y lies lower, so without reversal the first category sits below the third.
    EXPECT_EQ(first->box.y0 > third->box.y0, !reversed);
    EXPECT_EQ(first->style.align, 2);
    // Category labels end 4 left of the plot.
    EXPECT_DOUBLE_EQ(first->box.x1, layout.plot.x0 - 4);
    // The label column of a bar chart is 4.5 s; values are labelled below.
    EXPECT_DOUBLE_EQ(layout.plot.x0, 45);
    // The value labels below the plot take 16.
    EXPECT_DOUBLE_EQ(layout.plot.y1, 200 - 16);
  }
}

// There are five values but only three category names, so the count of slots comes from the series
// length.
TEST(CartesianAxes, SlotsCountTheLongestSeriesAndLabelsOnlyTheCategoryTexts) {
  model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({1, 2, 3, 4, 5})});
  chart.categories = {"a", "b", "c"};
  chart.value_axis_labels_hidden = true;
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 105, 200});
  const CartesianLayout layout = set_up_cartesian_axes(context);
  // With hidden value labels the plot starts at 5, so 100 / 5 = 20 per slot.
  EXPECT_EQ(layout.category_count, 5u);
  EXPECT_DOUBLE_EQ(layout.slot, 20);
  EXPECT_EQ(f.text_strings(), (std::vector<std::string>{"a", "b", "c"}));
  // The second label spans slot 1, from 5 + 20 = 25 to 45, and sits from 3 to 16 below the plot.
  EXPECT_EQ(f.texts[1].box, (core::Rect{25, layout.plot.y1 + 3, 45, layout.plot.y1 + 16}));
}

// The two trendlines differ so the test can show which extensions count: the moving average's
// forward of 3 does not.
TEST(CartesianAxes, TrendlineExtensionsWidenTheCategoryAxis) {
  model::ChartSeries series = series_of({1, 2, 3, 4});
  model::ChartTrendline extended;
  extended.forward = 2.5;
  extended.backward = 10;
  model::ChartTrendline average;
  average.kind = model::TrendlineKind::MovingAverage;
  average.forward = 3;
  series.trendlines = {average, extended};
  model::Chart chart = chart_of(Kind::Line, {series});
  ChartKindsFixture f;
  ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
  CartesianLayout layout = set_up_cartesian_axes(context);
  // Forward comes from the extended trendline alone: 2.5, not the average's 3.
  EXPECT_DOUBLE_EQ(layout.forward, 2.5);
  // The backward of 10 comes out as 3 with four points.
  EXPECT_DOUBLE_EQ(layout.backward, 3);
  EXPECT_DOUBLE_EQ(layout.slot, (layout.plot.x1 - layout.plot.x0) / 9.5);
  // The slot divides the width by 4 categories + 2.5 + 3 = 9.5. Category 0 is centred 3 + 0.5
  // slots in, after the backward extension.
  EXPECT_DOUBLE_EQ(layout.category_centre(0), 3.5 * layout.slot);
  layout.reversed = true;
  // Reversed, category 0 sits 6 slots in: the forward 2.5, the three other categories, then half a
  // slot.
  EXPECT_DOUBLE_EQ(layout.category_centre(0), (3 + 2.5 + 0.5) * layout.slot);

  // Scatter charts have no category extensions.
  chart.plot_kind = Kind::Scatter;
  ChartKindsFixture g;
  ChartDrawContext scatter = g.context(chart, {0, 0, 200, 200});
  EXPECT_DOUBLE_EQ(set_up_cartesian_axes(scatter).backward, 0);
}

TEST(CartesianAxes, ScatterChartsGetAnXScaleFromZero) {
  struct Case {
    std::vector<std::optional<double>> xs;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, {"0", "1", "2", "3", "4", "5"}},
      {{0.25, 0.5, 0.75}, {"0", "0.2", "0.4", "0.6", "0.8"}},
  };
  for (const Case& c : cases) {
    model::ChartSeries series = series_of(std::vector<std::optional<double>>(c.xs.size(), 1.0));
    series.x_values = c.xs;
    model::Chart chart = chart_of(Kind::Scatter, {series});
    chart.categories = {"not", "drawn"};
    chart.value_axis_labels_hidden = true;
    ChartKindsFixture f;
    ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
    const CartesianLayout layout = set_up_cartesian_axes(context);
    ASSERT_TRUE(layout.x_scale);
    // Both cases start the x axis at 0 even though the smallest x is 1 or 0.25.
    EXPECT_DOUBLE_EQ(layout.x_scale->minimum, 0);
    EXPECT_EQ(f.text_strings(), c.labels);
    // The end labels overhang the plot by 30 on each side, and the category names are never drawn.
    EXPECT_DOUBLE_EQ(f.texts.front().box.x0, layout.plot.x0 - 30);
    EXPECT_DOUBLE_EQ(f.texts.back().box.x1, layout.plot.x1 + 30);
  }
}

TEST(CartesianAxes, CategoryLabelsTooWideForTheirSlotsTakeTwoLines) {
  struct Case {
    std::vector<std::string> categories;
    std::vector<std::string> drawn;
    double height;  // box height in text sizes
  };
  // A label with no inner space stays on one line even when too wide, and a leading space gives no
  // break. Runs of spaces at the break vanish. Once any label is too wide for its slot, every box
  // is 2.8 s deep rather than 1.6 s, even when nothing could be broken.
  const Case cases[] = {
      {{"Alpha Beta", "Gamma"}, {"Alpha\nBeta", "Gamma"}, 2.8},
      {{"ab cd  ef", "x"}, {"ab cd\nef", "x"}, 2.8},
      {{"a b c", "x"}, {"a\nb c", "x"}, 2.8},
      {{"Widelabel", " lead"}, {"Widelabel", " lead"}, 2.8},
      {{"ab", "cd"}, {"ab", "cd"}, 1.6},
  };
  for (const Case& c : cases) {
    model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({1, 2})});
    chart.categories = c.categories;
    chart.value_axis_labels_hidden = true;
    ChartKindsFixture f;
    // Slots of 20 points: 4 characters fit at s = 10.
    ChartDrawContext context = f.context(chart, {0, 0, 45, 100});
    const CartesianLayout layout = set_up_cartesian_axes(context);
    EXPECT_EQ(f.text_strings(), c.drawn);
    // Each box's bottom is its depth in text sizes, times 10, below the plot.
    for (const SeenText& seen : f.texts) EXPECT_DOUBLE_EQ(seen.box.y1, layout.plot.y1 + c.height * 10);
  }
}

// A deleted category axis, or one whose labels are set to none, draws no
// labels and keeps 0.5 s beside the plot where they would stand: below the
// columns and the scatter plot, left of the bars.
TEST(CartesianAxes, HiddenCategoryLabelsAreNotDrawn) {
  struct Case {
    Kind kind;
    bool hidden;
    std::size_t texts;
    core::Rect plot;
  };
  // Visible labels take 1.8 s below columns and scatter, and 4.5 s left of bars. Hidden ones keep
  // 0.5 s. The bars keep 184 at the bottom either way, and scatter draws seven x-value labels for
  // 10..30 instead of the three category names.
  const Case cases[] = {
      {Kind::ColumnClustered, false, 3, {5, 0, 200, 182}}, {Kind::ColumnClustered, true, 0, {5, 0, 200, 195}},
      {Kind::BarClustered, false, 3, {45, 0, 200, 184}},   {Kind::BarClustered, true, 0, {5, 0, 200, 184}},
      {Kind::Scatter, false, 7, {5, 0, 200, 182}},         {Kind::Scatter, true, 0, {5, 0, 200, 195}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    model::ChartSeries series = series_of({1, 2, 3});
    series.x_values = {10, 20, 30};
    model::Chart chart = chart_of(c.kind, {series});
    chart.categories = {"2024-01-01", "2024-02-01", "2024-03-01"};
    chart.category_axis_labels_hidden = c.hidden;
    chart.value_axis_labels_hidden = true;
    ChartKindsFixture f;
    ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
    const CartesianLayout layout = set_up_cartesian_axes(context);
    EXPECT_EQ(f.texts.size(), c.texts);
    EXPECT_EQ(layout.plot, c.plot);
    // A scatter chart keeps its x scale even when its labels are hidden.
    EXPECT_EQ(layout.x_scale.has_value(), c.kind == Kind::Scatter);
  }
}

// A set minimum off the unit: the ticks run from it in whole units, the top
// tick at the axis maximum; a set maximum off the grid gets no label past it.
TEST(CartesianAxes, TicksFromAMinimumOffTheUnitEndAtTheAxisMaximum) {
  struct Case {
    std::optional<double> maximum;
    std::vector<std::string> labels;
    double top;
  };
  // Without a set maximum the top tick is the first tick at or above the data maximum 24, which is
  // 27. A set maximum of 25 becomes the top and drops the label at 27.
  const Case cases[] = {
      {std::nullopt, {"-3", "2", "7", "12", "17", "22", "27"}, 27},
      {25.0, {"-3", "2", "7", "12", "17", "22"}, 25},
  };
  for (const Case& c : cases) {
    model::Chart chart = chart_of(Kind::ColumnClustered, {series_of({4, 24})});
    chart.value_axis_min = -3;
    chart.value_axis_max = c.maximum;
    chart.value_axis_major_unit = 5;
    ChartKindsFixture f;
    ChartDrawContext context = f.context(chart, {0, 0, 200, 400});
    const CartesianLayout layout = set_up_cartesian_axes(context);
    EXPECT_DOUBLE_EQ(layout.primary.maximum, c.top);
    EXPECT_EQ(f.text_strings(), c.labels);
    ASSERT_EQ(layout.ticks.size(), c.labels.size());
    // Every label stands at the place of its value, one unit apart.
    const double gap = layout.primary(-3) - layout.primary(2);
    for (std::size_t i = 0; i < f.texts.size(); ++i) {
      const double centre = (f.texts[i].box.y0 + f.texts[i].box.y1) / 2;
      EXPECT_NEAR(centre, layout.primary(layout.ticks[i]), 1e-9);
      // Labels step evenly up from the plot bottom, so the minimum -3 stands at y1.
      EXPECT_NEAR(centre, layout.plot.y1 - static_cast<double>(i) * gap, 1e-9);
    }
    // Without a set maximum the top tick is the axis maximum, so its label is centred on the
    // plot's top edge.
    if (!c.maximum) EXPECT_NEAR((f.texts.back().box.y0 + f.texts.back().box.y1) / 2, layout.plot.y0, 1e-9);
  }
}

}  // namespace
}  // namespace vantrel::render
