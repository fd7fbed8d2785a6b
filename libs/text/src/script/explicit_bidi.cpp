/*
 * Gets per-character bidi levels from ICU's ubidi. The text is decoded, converted to UTF-16 with a
 * map from each character to its first code unit, run through ubidi_setPara at the base level, and
 * the unit levels are read back per character. Every failure path returns the levels prefilled
 * with the base level.
 */
#include "script/explicit_bidi.hpp"

#include <unicode/ubidi.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "unicode/offset_map.hpp"

namespace vantrel::text {
namespace {

struct BidiCloser {
  // Deleter of the unique_ptr, so every return closes the UBiDi object.
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

std::vector<std::uint8_t> explicit_bidi_levels(std::string_view text, std::size_t char_count, bool rtl) {
  const std::uint8_t base = rtl ? 1 : 0;
  std::vector<std::uint8_t> levels(char_count, base);
  const DecodedText decoded = decode_utf8_with_offsets(text);
  const Utf16Text utf16 = utf16_with_char_map(decoded.chars);
  // Empty text, or text too long for ICU's 32-bit length, keeps the base levels.
  if (utf16.units.empty() || utf16.units.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return levels;
  }
  const auto length = static_cast<std::int32_t>(utf16.units.size());
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(length, 0, &status));
  if (U_FAILURE(status) || !bidi) return levels;
  // No embedding-level array is passed, so ICU resolves the text's own formatting characters
  // against the fixed paragraph level.
  ubidi_setPara(bidi.get(), utf16.units.data(), length, base, nullptr, &status);
  if (U_FAILURE(status)) return levels;
  const UBiDiLevel* unit_levels = ubidi_getLevels(bidi.get(), &status);
  if (U_FAILURE(status) || unit_levels == nullptr) return levels;
  // A character's level is the level of its first code unit.
  const std::size_t known = std::min(char_count, decoded.chars.size());
  for (std::size_t i = 0; i < known; ++i) {
    // char_count may differ from the decoded count; only indices both share are filled, and the
    // rest keep the base level.
    levels[i] = unit_levels[utf16.char_to_unit[i]];
  }
  return levels;
}

}  // namespace vantrel::text
