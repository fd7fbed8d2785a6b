// The lines of warped text as the warp map sees them.
#include "text_draw/text_warp.hpp"

namespace vantrel::render {
namespace {

// A line without an inked glyph has its reference this fraction of its
// height above its baseline.
constexpr double FALLBACK_REFERENCE_FRACTION = 0.18;

}  // namespace

std::vector<geom::WarpTextLine> warp_line_geometry(std::span<const text::TextLine> lines,
                                                   std::span<const WarpLineInk> ink) {
  std::vector<geom::WarpTextLine> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const text::TextLine& line = lines[i];
    const WarpLineInk got = i < ink.size() ? ink[i] : WarpLineInk{};
    geom::WarpTextLine w;
    w.has_ink = got.ink.has_value();
    if (got.ink) w.ink = *got.ink;
    w.left = line.x_start;
    w.right = line.x_end;
    const double offset = got.reference_offset.value_or(FALLBACK_REFERENCE_FRACTION * (line.bottom - line.top));
    w.reference_y = line.baseline - offset;
    out.push_back(w);
  }
  return out;
}

}  // namespace vantrel::render
