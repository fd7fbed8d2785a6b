// The chart branch of graphic frames: the chart part a frame names is
// fetched, size-checked and read once per reading and reader, and every
// frame naming it shares the one Chart (or, for a part that gave none, goes
// on to the opaque frame without reading it again).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "../../opc/log_target.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx {
namespace {

std::shared_ptr<const model::Chart> read_chart_target(ReadContext& ctx, const std::string& part_name,
                                                      bool extension) {
  const auto bytes = part_bytes(ctx.package, part_name);
  if (!bytes) return nullptr;
  if (bytes->size() > limits::kMaxXmlPartBytes) {
    core::warn(opc::kLogTarget, "pptx: XML part {} too large", part_name);
    return nullptr;
  }
  ++ctx.chart_part_reads;
  std::optional<model::Chart> chart =
      extension ? read_chartex_part(*bytes, ctx.chart_budgets) : read_chart_part(*bytes, ctx.chart_budgets);
  if (!chart) return nullptr;
  ChartSidecarLists lists = collect_chart_sidecar_parts(ctx, part_name);
  chart->sidecar_relationships = std::move(lists.relationships);
  chart->sidecar_parts = std::move(lists.parts);
  return std::make_shared<const model::Chart>(std::move(*chart));
}

}  // namespace

std::shared_ptr<const model::Chart> read_frame_chart(ReadContext& ctx, const PartContext& part,
                                                     const XmlElement& chart_element, std::string_view uri) {
  const Relationship* relationship = find_relationship(part, attr(chart_element, "r:id").value_or(""));
  if (relationship == nullptr) return nullptr;
  const bool extension = uri.ends_with("/chartex");
  const std::string key = (extension ? "chartex:" : "chart:") + normalize_part_name(relationship->target_part);
  if (auto found = ctx.chart_cache.find(key); found != ctx.chart_cache.end()) return found->second;
  std::shared_ptr<const model::Chart> chart = read_chart_target(ctx, relationship->target_part, extension);
  ctx.chart_cache.emplace(key, chart);
  return chart;
}

}  // namespace vantrel::pptx
