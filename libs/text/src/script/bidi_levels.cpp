// The engine's own level resolver for paragraphs without explicit formatting
// characters: strong letters give their direction, numbers inside
// right-to-left languages sit at level 2, and neutrals take the direction
// around them.
#include <optional>

#include "script/explicit_bidi.hpp"
#include "unicode/char_properties.hpp"
#include "vantrel/text/bidi.hpp"

namespace vantrel::text {
namespace {

// Direction codes of the resolver, one per character.
constexpr std::uint8_t CODE_LTR = 0;
constexpr std::uint8_t CODE_RTL = 1;
constexpr std::uint8_t CODE_NUMBER = 2;  // resolved like an Arabic number
constexpr std::uint8_t CODE_NEUTRAL = 3;

bool is_rtl_class(BidiClass cls) { return cls == BidiClass::R || cls == BidiClass::AL; }

// A non-spacing mark takes the class of the character before it; a
// leading one takes the paragraph's direction.
void resolve_marks(std::vector<BidiClass>& classes, bool rtl) {
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i] != BidiClass::NSM) continue;
    classes[i] = i == 0 ? (rtl ? BidiClass::R : BidiClass::L) : classes[i - 1];
  }
}

// First direction codes from the classes: numbers inside right-to-left
// languages count as numbers unless a left-to-right letter came last.
std::vector<std::uint8_t> direction_codes(const std::vector<BidiClass>& classes, const std::vector<bool>& in_rtl) {
  std::vector<std::uint8_t> codes(classes.size(), CODE_NEUTRAL);
  bool last_strong_is_ltr = false;
  for (std::size_t i = 0; i < classes.size(); ++i) {
    switch (classes[i]) {
      case BidiClass::R:
      case BidiClass::AL:
        codes[i] = CODE_RTL;
        last_strong_is_ltr = false;
        break;
      case BidiClass::L:
        codes[i] = CODE_LTR;
        last_strong_is_ltr = true;
        break;
      case BidiClass::AN: codes[i] = CODE_NUMBER; break;
      case BidiClass::EN: codes[i] = in_rtl[i] && !last_strong_is_ltr ? CODE_NUMBER : CODE_LTR; break;
      default: break;
    }
  }
  return codes;
}

// Separators between numbers and number terminators next to numbers, inside
// right-to-left languages, become numbers. Whether the first character after
// a position that is not a terminator is a number is precomputed from the
// right, so a long run of terminators costs linear time; the walk updates only
// the character it visits, so the characters after it still hold the codes
// the precomputation saw.
void resolve_numbers(const std::vector<BidiClass>& classes, const std::vector<bool>& in_rtl,
                     std::vector<std::uint8_t>& codes) {
  const std::size_t n = classes.size();
  if (n == 0) return;
  // next_non_terminator_is_number[i]: the first character after i that is
  // not ET exists and has code 2.
  std::vector<bool> next_non_terminator_is_number(n, false);
  for (std::size_t i = n - 1; i > 0; --i) {
    next_non_terminator_is_number[i - 1] =
        classes[i] == BidiClass::ET ? next_non_terminator_is_number[i] : codes[i] == CODE_NUMBER;
  }
  if (classes[0] == BidiClass::ET && codes[0] == CODE_NEUTRAL && in_rtl[0] && next_non_terminator_is_number[0]) {
    codes[0] = CODE_NUMBER;
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (codes[i] != CODE_NEUTRAL || !in_rtl[i]) continue;
    const bool after_number = codes[i - 1] == CODE_NUMBER;
    if (classes[i] == BidiClass::CS || classes[i] == BidiClass::ES) {
      if (after_number && i + 1 < n && codes[i + 1] == CODE_NUMBER) codes[i] = CODE_NUMBER;
    } else if (classes[i] == BidiClass::ET) {
      if (after_number || next_non_terminator_is_number[i]) codes[i] = CODE_NUMBER;
    }
  }
}

// Neutrals outside right-to-left languages go left to right, except
// white space and segment separators.
void resolve_ltr_neutrals(const std::vector<BidiClass>& classes, const std::vector<bool>& in_rtl,
                          std::vector<std::uint8_t>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (in_rtl[i] || codes[i] != CODE_NEUTRAL) continue;
    if (classes[i] != BidiClass::S && classes[i] != BidiClass::WS) codes[i] = CODE_LTR;
  }
}

// For every position, the direction of the first character at or
// after it that is not neutral (0 left-to-right, 1 right-to-left or number),
// one scan from the right.
std::vector<std::optional<std::uint8_t>> next_directions(const std::vector<std::uint8_t>& codes) {
  std::vector<std::optional<std::uint8_t>> next(codes.size() + 1);
  for (std::size_t i = codes.size(); i > 0; --i) {
    const std::uint8_t code = codes[i - 1];
    if (code == CODE_NEUTRAL) {
      next[i - 1] = next[i];
    } else {
      next[i - 1] = code == CODE_LTR ? CODE_LTR : CODE_RTL;
    }
  }
  return next;
}

// Each stretch of neutrals inside right-to-left languages takes the
// direction on both its sides when they agree, else right-to-left. The
// direction before a stretch is that of the last character that was not
// itself in such a stretch.
void resolve_rtl_neutrals(const std::vector<bool>& in_rtl, bool rtl, std::vector<std::uint8_t>& codes) {
  const std::vector<std::optional<std::uint8_t>> next = next_directions(codes);
  const std::uint8_t base = rtl ? CODE_RTL : CODE_LTR;
  std::optional<std::uint8_t> last_direction;
  std::size_t i = 0;
  while (i < codes.size()) {
    if (!(in_rtl[i] && codes[i] == CODE_NEUTRAL)) {
      if (codes[i] == CODE_LTR) last_direction = CODE_LTR;
      if (codes[i] == CODE_RTL || codes[i] == CODE_NUMBER) last_direction = CODE_RTL;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < codes.size() && in_rtl[end] && codes[end] == CODE_NEUTRAL) ++end;
    const std::uint8_t before = last_direction.value_or(base);
    const std::uint8_t after = next[end].value_or(base);
    const std::uint8_t code = before == after ? before : CODE_RTL;
    for (std::size_t k = i; k < end; ++k) codes[k] = code;
    i = end;
  }
}

// Remaining neutrals follow the character before them.
void resolve_remaining_neutrals(std::vector<std::uint8_t>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != CODE_NEUTRAL) continue;
    if (i == 0) {
      codes[i] = CODE_LTR;
    } else {
      codes[i] = codes[i - 1] == CODE_NUMBER ? CODE_RTL : codes[i - 1];
    }
  }
}

std::uint8_t level_of_code(std::uint8_t code, bool rtl) {
  switch (code) {
    case CODE_LTR: return rtl ? 2 : 0;
    case CODE_RTL: return 1;
    case CODE_NUMBER: return 2;
    default: return rtl ? 2 : 1;
  }
}

}  // namespace

std::vector<std::uint8_t> bidi_levels_for_paragraph(std::string_view text, std::span<const char32_t> chars, bool rtl,
                                                    std::span<const std::uint8_t> char_rtl_language) {
  const std::size_t n = chars.size();
  std::vector<bool> in_rtl(n, false);
  bool any_rtl_language = false;
  for (std::size_t i = 0; i < n && i < char_rtl_language.size(); ++i) {
    in_rtl[i] = char_rtl_language[i] == 1;
    any_rtl_language = any_rtl_language || in_rtl[i];
  }
  std::vector<BidiClass> classes;
  classes.reserve(n);
  bool any_explicit = false;
  bool any_rtl_class = false;
  for (const char32_t c : chars) {
    const BidiClass cls = bidi_class(c);
    classes.push_back(cls);
    any_explicit = any_explicit || is_explicit_bidi_class(cls);
    any_rtl_class = any_rtl_class || is_rtl_class(cls) || cls == BidiClass::AN;
  }
  if (!any_rtl_language && !rtl && !any_rtl_class && !any_explicit) return std::vector<std::uint8_t>(n, 0);
  if (any_explicit) return explicit_bidi_levels(text, n, rtl);

  resolve_marks(classes, rtl);
  std::vector<std::uint8_t> codes = direction_codes(classes, in_rtl);
  resolve_numbers(classes, in_rtl, codes);
  resolve_ltr_neutrals(classes, in_rtl, codes);
  resolve_rtl_neutrals(in_rtl, rtl, codes);
  resolve_remaining_neutrals(codes);

  std::vector<std::uint8_t> levels;
  levels.reserve(n);
  for (const std::uint8_t code : codes) levels.push_back(level_of_code(code, rtl));
  return levels;
}

}  // namespace vantrel::text
