// The chart axes reader: the primary value axis, secondary axes of
// combination charts, the category axis, and each axis' settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chart_test_util.hpp"

namespace vantrel::pptx {
namespace {

using model::PlotKind;
using testing::bar_group;
using testing::chart_of;
using testing::chart_part;
using testing::ser;

// Builds a valAx with the given id and axPos, with the extra child XML after them.
std::string val_ax(std::string_view id, std::string_view pos, std::string_view extra = "") {
  return R"(<c:valAx><c:axId val=")" + std::string(id) + R"("/><c:axPos val=")" + std::string(pos) + "\"/>" +
         std::string(extra) + "</c:valAx>";
}

TEST(ChartAxes, HorizontalBar) {
  // barDir "bar" makes a horizontal bar, so the catAx sits on the left. Its empty title reads as
  // "Axis Title", while the value axis has no title element and so no title.
  const model::Chart chart = chart_of(chart_part(
      R"(<c:barChart><c:barDir val="bar"/>)" + ser() + R"(<c:axId val="10"/><c:axId val="20"/></c:barChart>)" +
      R"(<c:catAx><c:axId val="10"/><c:axPos val="l"/><c:title/></c:catAx>)" +
      val_ax("20", "b", R"(<c:scaling><c:max val="50"/></c:scaling>)")));
  EXPECT_EQ(chart.plot_kind, PlotKind::BarClustered);
  EXPECT_EQ(chart.value_axis_max, 50.0);
  EXPECT_EQ(chart.category_axis_title, "Axis Title");
  EXPECT_FALSE(chart.value_axis_title);
}

TEST(ChartAxes, Scatter) {
  // Of the two valAx, axis 2 on the left is taken as the value axis (min 7, gridlines). Axis 1 on
  // the bottom acts as the category axis, and its maxMin orientation reverses the categories; its
  // min of -3 does not reach value_axis_min.
  const model::Chart chart = chart_of(chart_part(
      "<c:scatterChart>" + ser() + R"(<c:axId val="1"/><c:axId val="2"/></c:scatterChart>)" +
      val_ax("1", "b", R"(<c:scaling><c:orientation val="maxMin"/><c:min val="-3"/></c:scaling>)") +
      val_ax("2", "l", R"(<c:scaling><c:min val="7"/></c:scaling><c:majorGridlines/>)")));
  EXPECT_EQ(chart.value_axis_min, 7.0);
  EXPECT_TRUE(chart.major_gridlines);
  EXPECT_TRUE(chart.categories_reversed);
}

TEST(ChartAxes, ComboFillsTheSecondaryAxis) {
  const std::string secondary = val_ax(
      "2", "r",
      R"(<c:scaling><c:min val="1"/><c:max val="9"/></c:scaling><c:delete val="1"/><c:majorUnit val="2"/>)"
      R"(<c:numFmt formatCode="0.0" sourceLinked="0"/><c:crosses val="max"/>)");
  // The bar group uses axis 1; the second group, on axis 2, decides whether the chart is a
  // combination.
  auto build = [&](std::string_view second_group) {
    return chart_of(chart_part(bar_group(ser() + R"(<c:axId val="1"/>)") + std::string(second_group) +
                               val_ax("1", "l") + secondary));
  };
  // With a line group on axis 2 the chart is Combo. Axis 2's min, max, major unit, format code and
  // delete flag fill the secondary fields, while the primary labels stay shown.
  const model::Chart combo = build("<c:lineChart>" + ser() + R"(<c:axId val="2"/></c:lineChart>)");
  EXPECT_EQ(combo.plot_kind, PlotKind::Combo);
  EXPECT_EQ(combo.secondary_axis_min, 1.0);
  EXPECT_EQ(combo.secondary_axis_max, 9.0);
  EXPECT_EQ(combo.secondary_axis_major_unit, 2.0);
  EXPECT_EQ(combo.secondary_axis_format, "0.0");
  EXPECT_TRUE(combo.secondary_axis_labels_hidden);
  EXPECT_FALSE(combo.value_axis_labels_hidden);
  // With a second bar group instead, the kind stays ColumnClustered and no secondary field is set,
  // even though axis 2 carries the same settings.
  const model::Chart columns = build(bar_group(ser() + R"(<c:axId val="2"/>)"));
  EXPECT_EQ(columns.plot_kind, PlotKind::ColumnClustered);
  EXPECT_FALSE(columns.secondary_axis_min || columns.secondary_axis_max || columns.secondary_axis_format);
  EXPECT_FALSE(columns.secondary_axis_labels_hidden);
}

TEST(ChartAxes, UnnamedValueAxesTakeTheLast) {
  // ser() names no axis, so neither valAx is matched by id, and the later one, with major unit 4,
  // is used.
  const model::Chart chart = chart_of(chart_part(bar_group(ser()) + val_ax("1", "b", R"(<c:majorUnit val="3"/>)") +
                                                 val_ax("2", "t", R"(<c:majorUnit val="4"/>)")));
  EXPECT_EQ(chart.value_axis_major_unit, 4.0);
}

TEST(ChartAxes, PrimaryAxisSettings) {
  auto primary = [](std::string_view extra) { return chart_of(chart_part(bar_group(ser()) + val_ax("1", "l", extra))); };
  // logBase 10 is kept and 1.5 is dropped; a min of 1e400, beyond the range of a double, is
  // dropped too.
  EXPECT_EQ(primary(R"(<c:scaling><c:logBase val="10"/></c:scaling>)").value_axis_log_base, 10.0);
  EXPECT_FALSE(primary(R"(<c:scaling><c:logBase val="1.5"/></c:scaling>)").value_axis_log_base);
  EXPECT_FALSE(primary(R"(<c:scaling><c:min val="1e400"/></c:scaling>)").value_axis_min);
  // Gridlines whose line has noFill count as absent, while an ln without noFill keeps them.
  EXPECT_FALSE(primary(R"(<c:majorGridlines><c:spPr><a:ln><a:noFill/></a:ln></c:spPr></c:majorGridlines>)").major_gridlines);
  EXPECT_TRUE(primary(R"(<c:majorGridlines><c:spPr><a:ln/></c:spPr></c:majorGridlines><c:minorGridlines/>)").minor_gridlines);
  // delete val="1" or tickLblPos "none" hides the labels; a delete with no val hides nothing.
  EXPECT_TRUE(primary(R"(<c:delete val="1"/>)").value_axis_labels_hidden);
  EXPECT_TRUE(primary(R"(<c:delete val="0"/><c:tickLblPos val="none"/>)").value_axis_labels_hidden);
  EXPECT_FALSE(primary(R"(<c:delete/>)").value_axis_labels_hidden);
  // A rich text body with no runs gives an empty title, a tx with no content gives the default
  // "Axis Title", and a string reference gives its cached text.
  EXPECT_EQ(primary(R"(<c:title><c:tx><c:rich/></c:tx></c:title>)").value_axis_title, "");
  EXPECT_EQ(primary(R"(<c:title><c:tx/></c:title>)").value_axis_title, "Axis Title");
  EXPECT_EQ(primary(R"(<c:title><c:tx><c:strRef><c:strCache><c:pt idx="0"><c:v>Euro</c:v></c:pt></c:strCache></c:strRef></c:tx></c:title>)")
                .value_axis_title,
            "Euro");
}

TEST(ChartAxes, CategoryLabelsHidden) {
  struct Case {
    std::string axes;
    bool hidden;
  };
  const std::vector<Case> cases{
      {R"(<c:catAx><c:axId val="1"/><c:delete val="1"/></c:catAx>)", true},
      {R"(<c:catAx><c:axId val="1"/><c:delete val="0"/><c:tickLblPos val="none"/></c:catAx>)", true},
      {R"(<c:catAx><c:axId val="1"/><c:delete/><c:tickLblPos val="nextTo"/></c:catAx>)", false},
      {R"(<c:dateAx><c:axId val="1"/><c:delete val="true"/></c:dateAx>)", true},
      // Only the chosen category axis counts: the first catAx.
      {R"(<c:catAx><c:axId val="1"/></c:catAx><c:catAx><c:axId val="3"/><c:delete val="1"/></c:catAx>)", false},
      // A scatter chart's category axis is its horizontal value axis.
      {val_ax("1", "b", R"(<c:tickLblPos val="none"/>)"), true},
      {"", false},
  };
  for (const Case& c : cases) {
    // Each case adds its axes after a bar group and a left value axis with id 2. That axis's
    // labels must stay shown whatever the category axis does.
    const model::Chart chart = chart_of(chart_part(bar_group(ser()) + val_ax("2", "l") + c.axes));
    EXPECT_EQ(chart.category_axis_labels_hidden, c.hidden) << c.axes;
    EXPECT_FALSE(chart.value_axis_labels_hidden) << c.axes;
  }
}

}  // namespace
}  // namespace vantrel::pptx
