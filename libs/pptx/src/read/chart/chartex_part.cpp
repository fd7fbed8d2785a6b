// Chart-extension parts (histogram, waterfall, treemap and the other newer
// layouts). They are not read yet: every such part gives no chart, so its
// frames stay opaque frames.
#include <optional>

#include "vantrel/pptx/chart_reader.hpp"

namespace vantrel::pptx {

std::optional<model::Chart> read_chartex_part(std::span<const std::uint8_t> /*bytes*/,
                                              ChartReadingBudgets& /*budgets*/) {
  return std::nullopt;
}

}  // namespace vantrel::pptx
