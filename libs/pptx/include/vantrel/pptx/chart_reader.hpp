// The chart readers: a chart part's bytes to one Chart, and the chart branch
// of graphic frames, which reads each chart part once per reading.
//
//  read_chart_part              a classic chart part (chartSpace) to a Chart
//  read_chartex_part            a chart-extension part to a Chart
//  collect_chart_sidecar_parts  the parts a chart part relates to, kept with its chart
//  read_frame_chart             the chart a graphic frame's chart element names, shared
//
// Nothing inside a chart part is an error: what is missing or unreadable
// takes a default, and only a part that is no chart gives none. What all
// chart parts of a reading keep is bounded by the reading's ChartReadingBudgets.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vantrel/model/chart.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// The relationships and parts a chart part reaches, kept with its chart.
struct ChartSidecarLists {
  std::vector<model::ChartSidecarRelationship> relationships;
  std::vector<model::ChartSidecarPart> parts;
};

// None when the bytes are not XML, the root is not chartSpace, the chart
// space has no chart or plot area, or the plot area holds no plot group.
std::optional<model::Chart> read_chart_part(std::span<const std::uint8_t> bytes, ChartReadingBudgets& budgets);

// A chart-extension part (chartData and chart). None when the bytes are not
// XML, the root is not chartSpace, the chart data, chart, plot area or plot
// area region is missing, a series names an unknown layout or a shown series
// a missing data entry, or no series gives the chart a kind.
std::optional<model::Chart> read_chartex_part(std::span<const std::uint8_t> bytes, ChartReadingBudgets& budgets);

// The chart part's own relationships that are kept, and a copy of each part
// it reaches where chart material may lie, within the reading's byte budget;
// built once per chart part and reading, later calls get copies.
ChartSidecarLists collect_chart_sidecar_parts(ReadContext& ctx, std::string_view chart_part);

// The chart that a graphicData's chart element names through the part's
// relationships, read by the chart-extension reader when the uri ends in
// "/chartex"; null when there is none. Each chart part is fetched and read
// once per reading and reader: later frames naming it share the same Chart.
std::shared_ptr<const model::Chart> read_frame_chart(ReadContext& ctx, const PartContext& part,
                                                     const XmlElement& chart_element, std::string_view uri);

}  // namespace vantrel::pptx
