// The round markers of line-like and radar series: the colour their own
// fill gives them, and none where the file hides them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chart/cartesian.hpp"
#include "chart_kinds_fixture.hpp"

namespace vantrel::render {
namespace {

using chart_test::cartesian_layout;
using chart_test::chart_of;
using chart_test::ChartKindsFixture;
using chart_test::packed;
using chart_test::series_of;
using chart_test::solid_fill;
using chart_test::solid_line;
using testing::RecordedCall;
using Kind = model::PlotKind;

// The same grey is set as the marker fill and expected as the drawn colour, so a match shows that
// the marker took its own fill.
constexpr model::PackedColor LIGHT_GREY = model::pack_rgba(0xD9, 0xD9, 0xD9, 0xFF);

// A scatter series with no line whose markers the file fills light grey
// draws grey markers, not markers in the series colour; the other marker
// settings by kind of series.
TEST(SeriesMarkersDraw, MarkersTakeTheirOwnFill) {
  // One row per series setup. When drawn is empty, the expected colour is the fixture's default
  // for series 0. Markers is the expected number of FillPath calls. Line_shown false gives the
  // series a line with NoFill.
  struct Case {
    const char* what;
    Kind kind;
    std::optional<std::string> symbol;
    std::optional<model::Fill> fill;
    std::optional<model::PackedColor> drawn;  // none: the series colour
    std::size_t markers;
    bool line_shown = false;
  };
  // A default gradient stands for any non-solid marker fill; its case expects three markers in the
  // series colour.
  const model::Fill gradient = model::GradientFill{};
  // Every series holds three values, so each row expects either three markers or none.
  const Case cases[] = {
      {"grey markers", Kind::Scatter, "circle", solid_fill(LIGHT_GREY), LIGHT_GREY, 3},
      {"grey markers on a line", Kind::LineMarkers, std::nullopt, solid_fill(LIGHT_GREY), LIGHT_GREY, 3},
      {"no marker fill", Kind::Scatter, "circle", model::Fill(model::NoFill{}), std::nullopt, 0},
      {"symbol none", Kind::Scatter, "none", solid_fill(LIGHT_GREY), std::nullopt, 0},
      {"symbol none on a line", Kind::LineMarkers, "none", std::nullopt, std::nullopt, 0},
      {"scatter points of a shown line stay", Kind::Scatter, "none", std::nullopt, std::nullopt, 3, true},
      {"a gradient keeps the series colour", Kind::Scatter, "square", gradient, std::nullopt, 3},
      {"no marker settings", Kind::Bubble, std::nullopt, std::nullopt, std::nullopt, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model::ChartSeries series = series_of({1, 2, 3});
    model::Line no_line;
    no_line.fill = model::NoFill{};
    // Only the row "scatter points of a shown line stay" keeps the series line; there symbol
    // "none" still yields three markers.
    if (!c.line_shown) series.line = no_line;
    series.marker_symbol = c.symbol;
    series.marker_fill = c.fill;
    const model::Chart chart = chart_of(c.kind, {series});
    ChartKindsFixture f;
    ChartDrawContext context = f.context(chart, {0, 0, 100, 100});
    draw_line_like_series(context, cartesian_layout(3, 0, 10));
    // Every FillPath call counts as one marker, so the count must equal c.markers exactly.
    const auto fills = f.recorder.of(DrawCall::FillPath);
    ASSERT_EQ(fills.size(), c.markers);
    for (const RecordedCall* marker : fills) {
      // Whatever the fill, every marker is 7 units wide to within 1e-3.
      EXPECT_NEAR(marker->path->bounding_box()->width(), 7, 1e-3);
      // With no expected colour, value_or falls back to the colour the fixture gives series 0 in
      // this chart.
      EXPECT_EQ(packed(*marker), c.drawn.value_or(f.series_default(chart, 0)));
    }
  }
}

// A radar series with a solid line gives three filled markers, one per category, for "circle", and
// none for "none".
TEST(SeriesMarkersDraw, RadarSeriesWithSymbolNoneHaveNoMarkers) {
  for (const char* symbol : {"circle", "none"}) {
    model::ChartSeries series = series_of({1, 2, 3});
    series.line = solid_line(model::pack_rgba(10, 20, 30, 255));
    series.marker_symbol = symbol;
    model::Chart chart = chart_of(Kind::Radar, {series});
    // Three category names match the series' three values.
    chart.categories = {"a", "b", "c"};
    ChartKindsFixture f;
    ChartDrawContext context = f.context(chart, {0, 0, 200, 200});
    draw_radar_chart(context);
    EXPECT_EQ(f.recorder.count(DrawCall::FillPath), std::string(symbol) == "none" ? 0u : 3u) << symbol;
  }
}

}  // namespace
}  // namespace vantrel::render
