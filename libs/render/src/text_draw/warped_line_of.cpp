// The line a glyph or band of warped text belongs to: by distance from its
// y, 0 inside a line's box (with a margin of 0.01) and the distance to the
// baseline outside it, the earlier line winning a tie.
#include <algorithm>
#include <cmath>

#include "text_draw/text_warp.hpp"

namespace vantrel::render {
namespace {

// How far outside a line's box an item still counts as inside it.
constexpr double LINE_BOX_MARGIN = 0.01;

double line_distance(const text::TextLine& line, double y) {
  if (line.top - LINE_BOX_MARGIN <= y && y <= line.bottom + LINE_BOX_MARGIN) return 0.0;
  return std::fabs(line.baseline - y);
}

}  // namespace

std::optional<std::size_t> warped_line_of(const text::LaidOutText& laid, std::uint64_t paragraph, double y) {
  const std::size_t count = laid.lines.size();
  std::optional<std::size_t> best;
  double best_distance = 0;
  const auto consider = [&](std::size_t i) {
    const double d = line_distance(laid.lines[i], y);
    if (!best || d < best_distance) {
      best = i;
      best_distance = d;
    }
  };
  if (paragraph < laid.paragraph_lines.size()) {
    const auto [first, lines] = laid.paragraph_lines[paragraph];
    if (lines == 0) return std::nullopt;
    if (first < count) {
      const std::uint64_t end = first + std::min<std::uint64_t>(lines, count - first);
      for (std::uint64_t i = first; i < end; ++i) consider(static_cast<std::size_t>(i));
      return best;
    }
  }
  for (std::size_t i = 0; i < count; ++i)
    if (laid.lines[i].paragraph == paragraph) consider(i);
  return best;
}

}  // namespace vantrel::render
