// Limits of the document model: one constant per limit.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::model {

// Group levels below a top-level shape list that shape searches and visits descend.
inline constexpr unsigned MAX_SHAPE_TREE_DEPTH = 64;
// Highest list level of a list style (levels 0..8, lvl1pPr..lvl9pPr).
inline constexpr std::uint8_t MAX_LIST_LEVEL = 8;

}  // namespace vantrel::model
