/*
 * Computes where a paragraph's lines may end. ICU's line break iterator runs over the characters
 * re-encoded as UTF-8, and its byte offsets are mapped back to character indices to mark allowed
 * and mandatory breaks. A second pass then clears allowed breaks that the local rules forbid:
 * between Hangul letters, after a zero-width space, before an em dash, before small kana or marks,
 * and, unless Latin line breaking is on, inside a Latin word after punctuation such as "/".
 * Mandatory breaks are never cleared. The iterator is kept per thread and reused across calls.
 */
#include "lines/break_opportunities.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <string>

#include "unicode/char_properties.hpp"
#include "unicode/offset_map.hpp"
#include "vantrel/text/line_breaking.hpp"

namespace vantrel::text {
namespace {

// One line break iterator per thread, opened on first use and pointed at
// each paragraph's text in turn.
struct LineBreakIterator {
  // Stays null if opening fails; callers then mark no platform opportunities at all.
  UBreakIterator* iterator = nullptr;
  LineBreakIterator() {
    UErrorCode status = U_ZERO_ERROR;
    iterator = ubrk_open(UBRK_LINE, "root", nullptr, 0, &status);
    if (U_FAILURE(status)) iterator = nullptr;
  }
  ~LineBreakIterator() {
    if (iterator != nullptr) ubrk_close(iterator);
  }
  LineBreakIterator(const LineBreakIterator&) = delete;
  LineBreakIterator& operator=(const LineBreakIterator&) = delete;
};

UBreakIterator* thread_line_break_iterator() {
  // Constructed on the first call on each thread and closed at thread exit, so ubrk_open runs once
  // per thread and threads never share an iterator's text.
  thread_local LineBreakIterator holder;
  return holder.iterator;
}

struct UTextCloser {
  UText* text;
  ~UTextCloser() { utext_close(text); }
};

// Marks the opportunities the Unicode line-breaking algorithm reports.
void mark_platform_opportunities(std::span<const ShapedChar> chars, std::vector<std::uint8_t>& allowed,
                                 std::vector<std::uint8_t>& mandatory) {
  UBreakIterator* iterator = thread_line_break_iterator();
  if (iterator == nullptr) return;
  // The iterator reports UTF-8 byte offsets; offsets holds each character's starting byte so they
  // can be turned back into character indices.
  const std::string text = chars_to_string(chars);
  const std::vector<std::size_t> offsets = char_byte_offsets(text);
  UErrorCode status = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
  if (U_FAILURE(status)) return;
  // Closes the UText on every later return, including the early return when setting the text
  // fails.
  const UTextCloser closer{utext};
  ubrk_setUText(iterator, utext, &status);
  if (U_FAILURE(status)) return;
  // Starting with ubrk_next skips the boundary at offset 0, so a line can never end before the
  // first character; the boundary at the text's end maps to slot n, after the last character.
  for (std::int32_t offset = ubrk_next(iterator); offset != UBRK_DONE; offset = ubrk_next(iterator)) {
    const std::optional<std::size_t> index = char_index_starting_at(offsets, static_cast<std::size_t>(offset));
    // Offsets that match no character's starting byte are skipped.
    if (!index || *index >= allowed.size()) continue;
    allowed[*index] = 1;
    // Rule statuses at or above UBRK_LINE_HARD are forced breaks, such as after a newline, and are
    // recorded as mandatory as well.
    if (ubrk_getRuleStatus(iterator) >= UBRK_LINE_HARD) mandatory[*index] = 1;
  }
}

bool is_hangul(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
         (c >= 0xAC00 && c <= 0xD7FF);
}

// Small kana, iteration marks and prolonged-sound marks: never the first
// character of a line.
bool is_small_kana_or_mark(char32_t c) {
  switch (c) {
    case 0x3005: case 0x303B: case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049:
    case 0x3063: case 0x3083: case 0x3085: case 0x3087: case 0x308E: case 0x3095: case 0x3096:
    case 0x309D: case 0x309E: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7: case 0x30A9:
    case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
    case 0x30FC: case 0x30FD: case 0x30FE: return true;
    default: return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
  }
}

bool is_latin_break_punctuation(char32_t c) {
  return c == '!' || c == '+' || c == '/' || c == '?' || c == '\\' || c == '}';
}

// Letters and digits of the classes a Latin word continues with after
// "/" and its kind. Numeric is the general categories Nd, Nl and No.
bool continues_latin_word(char32_t c) {
  // Each class and category is looked up by name once and cached in a function static for later
  // calls.
  static const int nu = line_break_class_named("NU");
  static const int ai = line_break_class_named("AI");
  static const int al = line_break_class_named("AL");
  static const int hl = line_break_class_named("HL");
  static const int nd = general_category_named("Nd");
  static const int nl = general_category_named("Nl");
  static const int no = general_category_named("No");
  const int cls = line_break_class(c);
  if (cls != nu && cls != ai && cls != al && cls != hl) return false;
  // ASCII letters and digits pass at once; other characters need the Alphabetic property or a
  // numeric general category.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (is_alphabetic(c)) return true;
  const int category = general_category(c);
  return category == nd || category == nl || category == no;
}

// p is the character before the break and c the one after; true removes the break between them.
// Example: in "and/or" with latin_line_break false, p = "/" and c = "o" is forbidden, so the line
// cannot end between them.
bool own_rules_forbid(char32_t p, char32_t c, bool latin_line_break) {
  if (is_hangul(p) && is_hangul(c)) return true;
  if (p == 0x200B || c == 0x2014) return true;
  if (is_small_kana_or_mark(c)) return true;
  return !latin_line_break && is_latin_break_punctuation(p) && continues_latin_word(c);
}

}  // namespace

std::vector<std::uint8_t> line_break_opportunities(std::span<const ShapedChar> chars, bool latin_line_break) {
  const std::size_t n = chars.size();
  // The n + 1 slots let entry n mark a break after the last character.
  std::vector<std::uint8_t> allowed(n + 1, 0);
  std::vector<std::uint8_t> mandatory(n + 1, 0);
  mark_platform_opportunities(chars, allowed, mandatory);
  // Only the inner slots 1 to n - 1 are checked, so slots 0 and n keep what the iterator set;
  // mandatory breaks are skipped and always survive.
  for (std::size_t i = 1; i < n; ++i) {
    if (allowed[i] == 0 || mandatory[i] != 0) continue;
    if (own_rules_forbid(chars[i - 1].code, chars[i].code, latin_line_break)) allowed[i] = 0;
  }
  return allowed;
}

}  // namespace vantrel::text
