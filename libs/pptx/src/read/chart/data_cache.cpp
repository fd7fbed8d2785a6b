// Data caches: the cached point texts of one series data source, bounded by
// the per-source cap, the chart part's point budget and the reading's, and
// the numbers read from them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/text.hpp"

namespace vantrel::pptx::chart {
namespace {

constexpr std::int64_t kMaxPointIndex = 4'294'967'295;

// Each name is searched across the whole subtree before the next is tried, so a deeper strCache
// still wins over a shallower numCache.
const XmlElement* find_cache(const XmlElement& source) {
  for (const std::string_view name : {"strCache", "numCache", "strLit", "numLit"})
    if (const XmlElement* cache = first_descendant(source, name)) return cache;
  return nullptr;
}

// A pt without a v child yields the empty text, so it still occupies its index.
std::string point_text(const XmlElement& pt) {
  const XmlElement* v = child(pt, "v");
  return v != nullptr ? text_content(*v) : std::string();
}

// The texts of a cache's pt children by index. `refused` is set when a
// point lay at or beyond the cap.
std::vector<std::string> read_indexed_points(const XmlElement& cache, std::uint64_t cap, bool& refused) {
  const XmlElement* count = child(cache, "ptCount");
  // A missing ptCount, a missing val or a negative val all give 0. For example, val -5 declares no
  // points, and only idx values make room.
  const std::int64_t declared =
      std::clamp<std::int64_t>(count != nullptr ? attr_i64(*count, "val").value_or(0) : 0, 0, kMaxPointIndex);
  if (static_cast<std::uint64_t>(declared) > cap) refused = true;
  // For example, with ptCount 10 and cap 4, refused is set and the vector starts with 4 empty
  // slots.
  std::vector<std::string> points(static_cast<std::size_t>(std::min<std::uint64_t>(declared, cap)));
  std::size_t looked_at = 0;
  for (const XmlElement& pt : children_named(cache, "pt")) {
    // This counts pt children whatever their idx, so a cache full of repeated or refused indices
    // still stops after kMaxChartCachePoints elements.
    if (looked_at++ == limits::kMaxChartCachePoints) break;
    // A missing or negative idx lands on 0. When two pt share an idx, the later one wins.
    const auto idx = static_cast<std::uint64_t>(std::clamp<std::int64_t>(attr_i64(pt, "idx").value_or(0), 0,
                                                                        kMaxPointIndex));
    if (idx >= cap) {
      refused = true;
      continue;
    }
    // An idx beyond the declared count but below the cap grows the vector, and the slots it skips
    // stay "".
    if (idx >= points.size()) points.resize(static_cast<std::size_t>(idx) + 1);
    points[static_cast<std::size_t>(idx)] = point_text(pt);
  }
  return points;
}

}  // namespace

void note_reading_budget_refusal(ChartReadingBudgets& reading) {
  // The warning is logged only on the first refusal of a reading; later ones just keep spent set.
  if (!reading.spent) core::warn(kChartLogTarget, "pptx: chart data budget spent");
  reading.spent = true;
}

std::optional<double> whole_number(std::optional<std::string_view> text) {
  // The text is parsed as given, untrimmed, unlike in collect_parsed_numbers. Absent text gives
  // none.
  return text ? core::parse_f64(*text) : std::nullopt;
}

std::vector<std::string> read_data_cache(const XmlElement& source, PointBudget& budget) {
  // For example, with budget.part 100 and reading.points 30, cap is 30 as long as
  // kMaxChartSourcePoints is at least 100. A refusal then counts against the reading because 30 <
  // 100.
  const std::uint64_t part_cap = std::min(budget.part, limits::kMaxChartSourcePoints);
  const std::uint64_t cap = std::min(part_cap, budget.reading.points);
  bool refused = false;
  std::vector<std::string> points;
  if (const XmlElement* cache = find_cache(source)) {
    points = read_indexed_points(*cache, cap, refused);
  } else if (const XmlElement* multi = first_descendant(source, "multiLvlStrCache");
             multi != nullptr && child(*multi, "lvl") != nullptr) {
    // Only the first lvl is read, in document order, and idx is ignored.
    for (const XmlElement& pt : children_named(*child(*multi, "lvl"), "pt")) {
      if (points.size() == cap) {
        refused = true;
        break;
      }
      points.push_back(point_text(pt));
    }
  } else if (const XmlElement* v = child(source, "v")) {
    // A lone v literal becomes one point when any budget is left.
    if (cap > 0) points.push_back(text_content(*v));
    refused = cap == 0;
  }
  // Only points the reading's budget cut off are its refusal; the part's own
  // caps cut silently.
  if (refused && cap < part_cap) note_reading_budget_refusal(budget.reading);
  // Empty gap slots count toward the budget too. Each subtraction is capped at the remaining
  // amount so the unsigned budget never wraps.
  budget.part -= std::min<std::uint64_t>(points.size(), budget.part);
  budget.reading.points -= std::min<std::uint64_t>(points.size(), budget.reading.points);
  return points;
}

std::vector<std::optional<double>> collect_parsed_numbers(const std::vector<std::string>& texts) {
  std::vector<std::optional<double>> numbers;
  numbers.reserve(texts.size());
  // Each text is trimmed and then parsed; unparsable text gives none. There is one entry per text,
  // so indices stay aligned with the categories.
  for (const std::string& text : texts) numbers.push_back(core::parse_f64(core::trim_unicode_white_space(text)));
  return numbers;
}

std::vector<std::optional<double>> collect_finite_numbers(std::vector<std::string> texts) {
  std::vector<std::optional<double>> numbers = collect_parsed_numbers(texts);
  // NaN and the infinities become absent, so only finite numbers remain.
  for (std::optional<double>& number : numbers)
    if (number && !std::isfinite(*number)) number.reset();
  return numbers;
}

}  // namespace vantrel::pptx::chart
