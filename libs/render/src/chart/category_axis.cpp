// The category labels of a cartesian chart: one per category text, beside
// the plot rectangle of a bar chart or below it, split over two lines when
// some label is wider than its slot.
#include <cstdint>
#include <limits>

#include "chart/cartesian.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::render {
namespace {

// Width of a label character as a share of the text size, when deciding
// whether labels fit their slots.
constexpr double LABEL_CHAR_WIDTH = 0.5;

// The label split at the white space nearest its middle character (the
// first of two equally near), when that lies strictly inside the label.
std::string split_label(std::string_view text) {
  const std::u32string chars = core::utf8_to_utf32(text);
  if (chars.size() < 3) return std::string(text);
  const std::size_t middle = chars.size() / 2;
  std::size_t best = 0;
  std::size_t best_distance = std::numeric_limits<std::size_t>::max();
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (!core::is_unicode_white_space(chars[i])) continue;
    const std::size_t distance = i > middle ? i - middle : middle - i;
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  if (best_distance == std::numeric_limits<std::size_t>::max() || best == 0 || best + 1 >= chars.size())
    return std::string(text);
  std::size_t head_end = best;
  while (head_end > 0 && core::is_unicode_white_space(chars[head_end - 1])) --head_end;
  std::size_t tail_start = best + 1;
  while (tail_start < chars.size() && core::is_unicode_white_space(chars[tail_start])) ++tail_start;
  std::u32string joined = chars.substr(0, head_end);
  joined += U'\n';
  joined += chars.substr(tail_start);
  return core::utf32_to_utf8(joined);
}

}  // namespace

void draw_category_labels(ChartDrawContext& chart, const CartesianLayout& layout) {
  const double s = chart.text_size;
  const core::Rect& plot = layout.plot;
  const auto& categories = chart.chart.categories;
  const ChartTextStyle style{s, chart.text_color, layout.horizontal ? std::uint8_t{2} : std::uint8_t{1},
                             layout.horizontal ? std::uint8_t{1} : std::uint8_t{0}, false};
  if (layout.horizontal) {
    for (std::size_t i = 0; i < categories.size(); ++i) {
      if (chart_marks_spent(chart)) return;
      const double c = plot.y0 + layout.category_centre(i);
      draw_chart_text(chart, chart.frame.transform, categories[i], {layout.axis_box.x0, c - s, plot.x0 - 0.4 * s, c + s},
                      style);
    }
    return;
  }
  bool two_lines = false;
  for (const std::string& label : categories)
    if (static_cast<double>(core::utf8_length(label)) * LABEL_CHAR_WIDTH * s > layout.slot) {
      two_lines = true;
      break;
    }
  const double height = two_lines ? 2.8 * s : 1.6 * s;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (chart_marks_spent(chart)) return;
    const double c = plot.x0 + layout.category_centre(i);
    const core::Rect box{c - layout.slot / 2, plot.y1 + 3, c + layout.slot / 2, plot.y1 + height};
    draw_chart_text(chart, chart.frame.transform, two_lines ? split_label(categories[i]) : categories[i], box, style);
  }
}

}  // namespace vantrel::render
