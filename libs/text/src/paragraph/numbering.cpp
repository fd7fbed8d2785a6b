// Automatic numbering: per list level, a count and the start value it counts
// from. A numbered paragraph with text takes the next number of its level
// (or starts over when its start value differs) and restarts every deeper
// level; an empty one shows the next number without taking it; an
// unnumbered paragraph with text restarts its level and every deeper one.
#include <algorithm>
#include <limits>
#include <variant>

#include "vantrel/text/paragraph_layout.hpp"

namespace vantrel::text {

namespace {

constexpr std::size_t DEEPEST_LEVEL = NUMBERING_LEVELS - 1;

void clear_counts_from(NumberingCounters& counters, std::size_t first) {
  for (std::size_t level = first; level < NUMBERING_LEVELS; ++level) counters.counts[level] = 0;
}

std::uint32_t saturating_next(std::uint32_t count) {
  return count == std::numeric_limits<std::uint32_t>::max() ? count : count + 1;
}

}  // namespace

bool paragraph_has_text(const model::Paragraph& paragraph) {
  return std::any_of(paragraph.runs.begin(), paragraph.runs.end(), [](const model::TextRun& run) {
    return std::holds_alternative<model::run_kind::Break>(run.kind) || !run.text.empty();
  });
}

std::optional<std::uint32_t> next_paragraph_number(NumberingCounters& counters, const model::Paragraph& paragraph,
                                                   const std::optional<model::Bullet>& bullet) {
  const std::size_t level = std::min<std::size_t>(paragraph.level, DEEPEST_LEVEL);
  const bool has_text = paragraph_has_text(paragraph);
  const auto* auto_number = bullet ? std::get_if<model::AutoNumber>(&*bullet) : nullptr;
  if (auto_number == nullptr) {
    if (has_text) clear_counts_from(counters, level);
    return std::nullopt;
  }
  const std::uint32_t start = auto_number->start_at;
  if (!has_text) return counters.starts[level] == start ? saturating_next(counters.counts[level]) : 1;
  if (counters.starts[level] == start) {
    counters.counts[level] = saturating_next(counters.counts[level]);
  } else {
    counters.starts[level] = start;
    counters.counts[level] = 1;
  }
  clear_counts_from(counters, level + 1);
  return counters.counts[level];
}

}  // namespace vantrel::text
