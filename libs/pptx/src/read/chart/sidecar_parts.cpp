// The parts a chart part relates to (colour and chart styles, embedded
// workbooks, drawings of user shapes, images), kept with its chart: the chart
// part's own relationships, and a copy of every part it reaches through
// internal relationships where chart material may lie. Each refusal drops one
// relationship or part with a warning; nothing here fails the chart.
#include "sidecar_parts.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace chart {
namespace {

constexpr std::string_view kRelationshipsContentType = "application/vnd.openxmlformats-package.relationships+xml";

std::string_view without_leading_slashes(std::string_view name) {
  while (name.starts_with('/')) name.remove_prefix(1);
  return name;
}

// A relationship's id, type or target: 1 to the limit of characters, no
// control character and none of the characters that would need escaping
// when the relationship is written out again.
bool is_keepable_field(std::string_view text) {
  std::size_t pos = 0;
  std::size_t count = 0;
  while (const auto cp = core::next_code_point(text, pos)) {
    if (++count > limits::kMaxChartRelationshipFieldChars) return false;
    if (*cp < 0x20 || (*cp >= 0x7F && *cp <= 0x9F)) return false;
    if (*cp == '"' || *cp == '\'' || *cp == '<' || *cp == '>') return false;
  }
  return count > 0;
}

// A copy of the bytes when the reading's byte budget still holds them, which
// is then charged; null otherwise.
std::shared_ptr<const std::vector<std::uint8_t>> retain_bytes(std::span<const std::uint8_t> bytes,
                                                              std::uint64_t& retained_bytes) {
  if (bytes.size() > limits::kMaxChartSidecarBytes - std::min(retained_bytes, limits::kMaxChartSidecarBytes))
    return nullptr;
  retained_bytes += bytes.size();
  return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

std::string record_name(const Package& package, std::string_view name) {
  return std::string(without_leading_slashes(part_stored_name(package, name).value_or(name)));
}

// The relationships part of a kept part, and what that part relates to.
void follow_relationships_part(const Package& package, std::string_view target,
                               std::vector<model::ChartSidecarPart>& parts, SidecarVisits& visited,
                               std::uint64_t& retained_bytes, std::uint32_t depth) {
  const std::string rels = rels_part_name(target);
  if (!is_chart_closure_part(rels)) return;
  std::string rels_key = normalize_part_name(rels);
  if (visited.contains(rels_key)) return;
  const auto rels_bytes = part_bytes(package, rels);
  if (!rels_bytes) return;
  visited.emplace(std::move(rels_key), true);
  parts.push_back({record_name(package, rels), std::string(kRelationshipsContentType),
                   retain_bytes(*rels_bytes, retained_bytes), std::nullopt});
  for (const std::string& name : internal_relationship_targets(read_part_relationships(package, target)))
    follow_chart_relationships(package, name, parts, visited, retained_bytes, depth + 1);
}

}  // namespace

bool follow_chart_relationships(const Package& package, std::string_view target,
                                std::vector<model::ChartSidecarPart>& parts, SidecarVisits& visited,
                                std::uint64_t& retained_bytes, std::uint32_t depth) {
  if (depth > limits::kMaxChartSidecarDepth || parts.size() >= limits::kMaxChartSidecarParts) {
    core::warn(kChartLogTarget, "pptx: chart part closure stopped at {}", target);
    return false;
  }
  std::string key = normalize_part_name(target);
  if (const auto found = visited.find(key); found != visited.end()) return found->second;
  if (!is_chart_closure_part(target)) {
    core::warn(kChartLogTarget, "pptx: chart relationship target {} is not kept", target);
    visited.emplace(std::move(key), false);
    return false;
  }
  const auto bytes = part_bytes(package, target);
  if (!bytes) {
    core::warn(kChartLogTarget, "pptx: chart relationship target {} is missing", target);
    visited.emplace(std::move(key), false);
    return false;
  }
  std::string name = record_name(package, target);
  if (!is_chart_closure_part(name)) {
    core::warn(kChartLogTarget, "pptx: chart part name {} is not kept", name);
    visited.emplace(std::move(key), false);
    return false;
  }
  std::string content_type = part_content_type(package, target).value_or("");
  auto kept = retain_bytes(*bytes, retained_bytes);
  if (kept == nullptr)
    core::warn(kChartLogTarget, "pptx: chart sidecar retained byte budget exceeded for {}", target);
  parts.push_back({std::move(name), std::move(content_type), std::move(kept), std::nullopt});
  visited.emplace(std::move(key), true);
  follow_relationships_part(package, target, parts, visited, retained_bytes, depth);
  return true;
}

std::vector<std::string> internal_relationship_targets(std::vector<Relationship> relationships) {
  std::vector<std::string> targets;
  for (Relationship& relationship : relationships)
    if (!relationship.external) targets.push_back(std::move(relationship.target_part));
  return targets;
}

}  // namespace chart

ChartSidecarLists collect_chart_sidecar_parts(ReadContext& ctx, std::string_view chart_part) {
  std::string key = normalize_part_name(chart_part);
  if (const auto cached = ctx.chart_sidecar_cache.find(key); cached != ctx.chart_sidecar_cache.end())
    return *cached->second;
  ChartSidecarLists lists;
  chart::SidecarVisits visited{{key, true}};
  for (const Relationship& relationship : read_part_relationships(ctx.package, chart_part)) {
    if (!chart::is_keepable_field(relationship.id) || !chart::is_keepable_field(relationship.rel_type) ||
        !chart::is_keepable_field(relationship.target)) {
      core::warn(chart::kChartLogTarget, "pptx: skipping chart relationship {}", relationship.id);
      continue;
    }
    if (relationship.external) {
      lists.relationships.push_back({relationship.id, relationship.rel_type, relationship.target, "", true});
      continue;
    }
    if (chart::follow_chart_relationships(ctx.package, relationship.target_part, lists.parts, visited,
                                          ctx.retained_sidecar_bytes, 0))
      lists.relationships.push_back(
          {relationship.id, relationship.rel_type, relationship.target, relationship.target_part, false});
  }
  ctx.chart_sidecar_cache.insert_or_assign(std::move(key), std::make_shared<const ChartSidecarLists>(lists));
  return lists;
}

}  // namespace vantrel::pptx
