// How many point indices a stacked value-axis extent looks at.
#pragma once
#include <cstddef>

namespace vantrel::model {

// With N series on the axis whose longest value list has L entries: the
// indices 0 .. K-1 are read, K = min(L, floor(min(N x L, MAX_STACKED_EXTENT_VALUES) / N)),
// so that at most MAX_STACKED_EXTENT_VALUES values are read.
std::size_t stacked_index_count(std::size_t series_count, std::size_t longest_length);

}  // namespace vantrel::model
