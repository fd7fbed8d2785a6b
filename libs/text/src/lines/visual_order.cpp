/*
 * Derives each character's bidi level for one line and turns the levels into a left-to-right
 * display order. line_levels resets segment and paragraph separators, and any trailing run of
 * white space, boundary-neutral and explicit formatting characters, to the paragraph level.
 * visual_order_from_levels passes the levels to ICU's reordering.
 */
#include "lines/visual_order.hpp"

#include <unicode/ubidi.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "unicode/char_properties.hpp"

namespace vantrel::text {
namespace {

bool resets_at_line_end(BidiClass cls) {
  return cls == BidiClass::WS || cls == BidiClass::BN || is_explicit_bidi_class(cls);
}

}  // namespace

std::vector<std::uint8_t> line_levels(std::span<const ShapedChar> chars, bool rtl) {
  const std::uint8_t paragraph_level = rtl ? 1 : 0;
  std::vector<std::uint8_t> levels(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const BidiClass cls = bidi_class(chars[i].code);
    levels[i] = cls == BidiClass::B || cls == BidiClass::S ? paragraph_level : chars[i].level;
  }
  for (std::size_t i = chars.size(); i > 0 && resets_at_line_end(bidi_class(chars[i - 1].code)); --i) {
    levels[i - 1] = paragraph_level;
  }
  return levels;
}

std::vector<std::uint64_t> visual_order_from_levels(std::span<const std::uint8_t> levels) {
  std::vector<std::uint64_t> order(levels.size());
  std::iota(order.begin(), order.end(), std::uint64_t{0});
  // Empty or over-long input keeps the identity order, since ICU takes a 32-bit length.
  if (levels.empty() || levels.size() > static_cast<std::size_t>(INT32_MAX)) return order;
  // The reordering accepts levels up to one above the deepest explicit level.
  std::vector<UBiDiLevel> clamped(levels.size());
  std::transform(levels.begin(), levels.end(), clamped.begin(), [](std::uint8_t level) {
    return static_cast<UBiDiLevel>(std::min<int>(level, UBIDI_MAX_EXPLICIT_LEVEL + 1));
  });
  std::vector<std::int32_t> map(levels.size(), 0);
  ubidi_reorderVisual(clamped.data(), static_cast<std::int32_t>(clamped.size()), map.data());
  for (std::size_t p = 0; p < map.size(); ++p) {
    // Each map entry is the logical index shown at visual position p; an entry out of range leaves
    // the identity index in place.
    if (map[p] >= 0 && static_cast<std::size_t>(map[p]) < levels.size()) order[p] = static_cast<std::uint64_t>(map[p]);
  }
  return order;
}

}  // namespace vantrel::text
