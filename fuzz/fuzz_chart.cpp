// Fuzz target for the classic chart reader: the input is one chart part,
// read with fresh reading budgets.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vantrel/pptx/chart_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vantrel::pptx::ChartReadingBudgets budgets;
  (void)vantrel::pptx::read_chart_part(std::span<const std::uint8_t>(data, size), budgets);
  return 0;
}
