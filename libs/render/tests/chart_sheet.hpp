// Contact sheets of charts for the chart goldens: each chart in its own
// frame of w by h points, `columns` frames to a row, on a white slide.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/model/chart.hpp"

namespace vantrel::render::chart_sheet {

inline model::ChartSeries series(std::string name, std::vector<std::optional<double>> values,
                                 model::PlotKind kind = model::PlotKind::AsChart) {
  model::ChartSeries s;
  s.name = std::move(name);
  s.values = std::move(values);
  s.plot_kind = kind;
  return s;
}

// A default chart of that kind with its title, series and category texts.
inline model::Chart chart(model::PlotKind kind, std::string title, std::vector<model::ChartSeries> list,
                          std::vector<std::string> categories) {
  model::Chart c = model::default_chart();
  c.plot_kind = kind;
  c.title = std::move(title);
  c.series = std::move(list);
  c.categories = std::move(categories);
  return c;
}

inline void expect_sheet_matches_golden(const std::string& name, const std::vector<model::Chart>& charts, double w,
                                        double h, std::size_t columns) {
  testsupport::SlideSetup setup;
  setup.slide_background = shape_test::solid_background(model::OPAQUE_WHITE);
  for (std::size_t i = 0; i < charts.size(); ++i) {
    model::Shape frame = testsupport::shape_with_id(static_cast<std::uint32_t>(i + 1));
    frame.transform =
        model::Transform2D{static_cast<double>(i % columns) * w, static_cast<double>(i / columns) * h, w, h};
    frame.kind = model::shape_kind::Chart{std::make_shared<const model::Chart>(charts[i])};
    setup.slide_shapes.push_back(std::move(frame));
  }
  const std::size_t rows = (charts.size() + columns - 1) / columns;
  RenderOptions options;
  options.scale = 1.5;
  golden::expect_matches_golden(
      name, shape_test::render(shape_test::deck(std::move(setup), static_cast<double>(columns) * w,
                                                static_cast<double>(rows) * h),
                               options));
}

}  // namespace vantrel::render::chart_sheet
