#include <cmath>

#include "vantrel/text/line_building.hpp"

namespace vantrel::text {
namespace {

// Pen positions within this distance before a stop skip it, so a tab never
// advances by a sliver.
constexpr double TAB_STOP_SLOP = 0.5;
constexpr double FALLBACK_DEFAULT_TAB = 72.0;

std::uint8_t tab_alignment_code(std::string_view alignment) {
  if (alignment == "ctr") return 1;
  if (alignment == "r") return 2;
  if (alignment == "dec") return 3;
  return 0;
}

}  // namespace

std::vector<TabStopAlignment> tab_stop_alignments(std::span<const model::TabStop> tabs) {
  std::vector<TabStopAlignment> stops;
  stops.reserve(tabs.size());
  for (const model::TabStop& tab : tabs) stops.push_back({tab.position, tab_alignment_code(tab.alignment)});
  return stops;
}

double tab_advance(double pen, std::span<const ShapedChar> following, std::span<const TabStopAlignment> tab_stops,
                   double default_tab) {
  for (const TabStopAlignment& stop : tab_stops) {
    if (!(stop.position > pen + TAB_STOP_SLOP)) continue;
    const double a = stop.position - pen;
    if (stop.code == 0) return a;
    // The text the stop aligns: up to the next tab or line break; for a
    // decimal stop only the part before the first full stop.
    double text_width = 0.0;
    double before_point = 0.0;
    bool point_seen = false;
    for (const ShapedChar& ch : following) {
      if (ch.code == 0x09 || ch.code == 0x0A || ch.code == 0x0B) break;
      if (ch.code == '.' && !point_seen) {
        point_seen = true;
        before_point = text_width;
      }
      text_width += ch.advance;
    }
    if (!point_seen) before_point = text_width;
    switch (stop.code) {
      case 1: return std::fmax(a - text_width / 2.0, 0.0);
      case 2: return std::fmax(a - text_width, 0.0);
      default: return std::fmax(a - before_point, 0.0);
    }
  }
  const double d = default_tab > 1.0 ? default_tab : FALLBACK_DEFAULT_TAB;
  return std::fmax((std::floor(pen / d) + 1.0) * d - pen, 1.0);
}

}  // namespace vantrel::text
