// Helpers of the chart reader tests: chart parts written from snippets and
// read with fresh reading budgets.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "vantrel/pptx/chart_reader.hpp"

namespace vantrel::pptx::testing {

inline constexpr std::string_view kNsC = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// A chart part: `space` goes into the chart space before chart, `chart`
// into chart after the plot area, `plot` into the plot area.
inline std::string chart_part(std::string_view plot, std::string_view chart = "", std::string_view space = "") {
  return "<c:chartSpace xmlns:c=\"" + std::string(kNsC) +
         "\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">" + std::string(space) +
         "<c:chart><c:plotArea>" + std::string(plot) + "</c:plotArea>" + std::string(chart) +
         "</c:chart></c:chartSpace>";
}

inline std::string ser(std::string_view inner = "") { return "<c:ser>" + std::string(inner) + "</c:ser>"; }
inline std::string bar_group(std::string_view inner) { return "<c:barChart>" + std::string(inner) + "</c:barChart>"; }

// A numCache source of the given element with one point per value.
inline std::string num_source(std::string_view element, std::initializer_list<std::string_view> values) {
  std::string xml = "<c:" + std::string(element) + "><c:numRef><c:numCache><c:ptCount val=\"" +
                    std::to_string(values.size()) + "\"/>";
  std::size_t idx = 0;
  for (std::string_view v : values)
    xml += "<c:pt idx=\"" + std::to_string(idx++) + "\"><c:v>" + std::string(v) + "</c:v></c:pt>";
  return xml + "</c:numCache></c:numRef></c:" + std::string(element) + ">";
}

inline std::optional<model::Chart> read_chart(std::string_view xml, ChartReadingBudgets& budgets) {
  return read_chart_part(std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), budgets);
}

inline std::optional<model::Chart> read_chart(std::string_view xml) {
  ChartReadingBudgets budgets;
  return read_chart(xml, budgets);
}

// The chart of a part that must give one; a default chart and a failure otherwise.
inline model::Chart chart_of(std::string_view xml) {
  auto chart = read_chart(xml);
  EXPECT_TRUE(chart.has_value()) << xml;
  return chart ? std::move(*chart) : model::default_chart();
}

}  // namespace vantrel::pptx::testing
