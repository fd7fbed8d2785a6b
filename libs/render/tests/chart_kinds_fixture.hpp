// A chart drawn straight into a recording canvas: the draw context of one
// chart (frame at the canvas origin, base text size, plot box), every
// raster call recorded and every chart text caught by the text seam.
#pragma once
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/cartesian.hpp"
#include "chart/chart_draw.hpp"
#include "draw_recorder.hpp"
#include "shape_draw_test_support.hpp"

namespace vantrel::render::chart_test {

struct SeenText {
  std::string text;
  core::Rect box;
  ChartTextStyle style;
};

inline model::ChartSeries series_of(std::vector<std::optional<double>> values) {
  model::ChartSeries series;
  series.values = std::move(values);
  return series;
}

inline model::Chart chart_of(model::PlotKind kind, std::vector<model::ChartSeries> series) {
  model::Chart chart = model::default_chart();
  chart.plot_kind = kind;
  chart.series = std::move(series);
  return chart;
}

// A plot of `width` x 100 at the origin with a linear value axis of lo..hi
// (vertical, or across when `horizontal`) and n category slots.
inline CartesianLayout cartesian_layout(std::size_t n, double lo, double hi, bool horizontal = false,
                                        double width = 100) {
  CartesianLayout layout;
  layout.horizontal = horizontal;
  layout.plot = core::Rect{0, 0, width, 100};
  layout.primary = ValueAxisMapping{false, 10, lo, hi, hi - lo, layout.plot, horizontal};
  layout.category_count = n;
  layout.slot = (horizontal ? 100 : width) / static_cast<double>(n);
  layout.baseline = layout.primary(0);
  return layout;
}

inline model::Fill solid_fill(model::PackedColor color) { return model::SolidFill{model::rgb_color(color)}; }

inline model::Line solid_line(model::PackedColor color, std::optional<double> width = std::nullopt) {
  model::Line line;
  line.fill = solid_fill(color);
  line.width = width;
  return line;
}

struct ChartKindsFixture : shape_test::CanvasFixture {
  testing::DrawRecorder recorder;
  std::vector<SeenText> texts;
  ChartNumberFormats formats;
  ChartFrame frame{core::Affine{}, 100, 100};
  ScopedChartTextSeam seam{[this](std::string_view text, const core::Rect& box, const ChartTextStyle& style,
                                  const core::Affine&) { texts.push_back({std::string(text), box, style}); }};

  ChartKindsFixture() { recorder.attach(canvas.context); }

  // The draw context of `chart` with the plot box and base text size.
  ChartDrawContext context(const model::Chart& chart, core::Rect plot, double s = 10) {
    ChartDrawContext draw{state, canvas.context, style, chart, frame, slide_text_resources(state), formats};
    draw.text_color = model::pack_rgba(1, 2, 3, 255);
    draw.text_size = s;
    draw.plot = plot;
    return draw;
  }
  // The context refers to the chart: a temporary one would dangle.
  ChartDrawContext context(model::Chart&&, core::Rect, double = 10) = delete;

  model::PackedColor series_default(const model::Chart& chart, unsigned n) const {
    return series_color(style, chart, n);
  }

  std::vector<std::string> text_strings() const {
    std::vector<std::string> out;
    for (const SeenText& t : texts) out.push_back(t.text);
    return out;
  }
};

// The colour of a recorded solid paint as a packed colour.
inline model::PackedColor packed(const testing::RecordedCall& call) {
  const ColorF c = call.color();
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.0f)); };
  return model::pack_rgba(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// The point a path element ends at.
inline core::Point element_end(const core::PathElement& e) {
  switch (e.verb) {
    case core::PathVerb::Cubic: return e.pts[2];
    case core::PathVerb::Quad: return e.pts[1];
    default: return e.pts[0];
  }
}

// The end points of a path's move, line and curve elements in order.
inline std::vector<core::Point> path_points(const core::Path& path) {
  std::vector<core::Point> out;
  for (const core::PathElement& e : path.elements())
    if (e.verb != core::PathVerb::Close) out.push_back(element_end(e));
  return out;
}

inline void expect_near(core::Point actual, core::Point expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace vantrel::render::chart_test
