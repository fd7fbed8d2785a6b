// The walk that keeps the parts a chart part reaches: every related part that
// lies under the chart material folders, its relationships part, and what it
// relates to in turn, within the depth, part-count and byte limits.
//
//  SidecarVisits                 parts already judged in one walk, by part key
//  follow_chart_relationships    one related part and, depth first, what it reaches
//  internal_relationship_targets the part names of the internal relationships
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantrel/model/chart.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/relationships.hpp"

namespace vantrel::pptx::chart {

// Part key to whether that part was kept; the chart part itself counts as kept.
using SidecarVisits = std::unordered_map<std::string, bool>;

// Appends the target and, when it has a kept relationships part, that part
// and everything reached from it to `parts`. Copied bytes are charged to
// `retained_bytes`. True when the target is kept, now or earlier in the walk.
bool follow_chart_relationships(const Package& package, std::string_view target,
                                std::vector<model::ChartSidecarPart>& parts, SidecarVisits& visited,
                                std::uint64_t& retained_bytes, std::uint32_t depth);

// The target part of every relationship that is not external, in list order.
std::vector<std::string> internal_relationship_targets(std::vector<Relationship> relationships);

}  // namespace vantrel::pptx::chart
