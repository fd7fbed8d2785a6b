// Symbol fonts: a symbol face is asked first for its private-use code point
// U+F000 + code (where the symbol fonts put their glyphs), then, for the
// Symbol family only, for the standard Unicode characters of the code; when
// the font is missing, the code becomes a Unicode stand-in from the font's
// table.
#include "vantrel/text/symbol_fonts.hpp"

#include <algorithm>
#include <vector>

#include "symbols/symbol_tables.hpp"
#include "unicode/graphemes.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::text {

namespace {

constexpr char32_t SYMBOL_AREA_FIRST = 0xF000;
constexpr char32_t SYMBOL_AREA_LAST = 0xF0FF;
constexpr char32_t BULLET = 0x2022;
constexpr char32_t FIRST_PRINTABLE_ASCII = 0x20;
constexpr char32_t LAST_PRINTABLE_ASCII = 0x7E;
constexpr char32_t FIRST_NON_LATIN1 = 0x100;

std::uint8_t low_byte(char32_t c) { return static_cast<std::uint8_t>(c & 0xFF); }

bool in_symbol_area(char32_t c) { return c >= SYMBOL_AREA_FIRST && c <= SYMBOL_AREA_LAST; }

// Code points above Latin-1 outside the private-use symbol area are ordinary
// characters, not symbol codes.
bool is_symbol_code(char32_t c) { return c < FIRST_NON_LATIN1 || in_symbol_area(c); }

bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

std::optional<char32_t> first_char(std::string_view text) {
  std::size_t pos = 0;
  return core::next_code_point(text, pos);
}

std::optional<char32_t> if_face_has(const fonts::FontFace& face, char32_t c) {
  if (fonts::face_has_glyph(face, c)) return c;
  return std::nullopt;
}

std::string one_char(char32_t c) {
  std::string out;
  core::append_utf8(out, c);
  return out;
}

// The character that stands for a symbol code of text set in the named
// font: for the Symbol font its table's first code point (Greek letters,
// operators, arrows) or the printable ASCII character itself, otherwise the
// stand-in that bullets take.
std::string symbol_code_stand_in(char32_t c, std::string_view font) {
  const std::uint8_t b = low_byte(c);
  if (core::ascii_iequals(font, "symbol")) {
    const std::span<const char32_t> candidates = symbol_font_candidates(b);
    if (!candidates.empty()) return one_char(candidates.front());
    if (b >= FIRST_PRINTABLE_ASCII && b <= LAST_PRINTABLE_ASCII) return one_char(b);
  }
  return symbol_char_to_unicode(one_char(c), font);
}

}  // namespace

bool is_symbol_font_name(std::string_view name) {
  const std::string lower = core::ascii_lower(name);
  return lower == "symbol" || lower.starts_with("wingdings") || lower.starts_with("webdings") ||
         lower.starts_with("marlett");
}

std::optional<char32_t> find_symbol_glyph(std::span<const char32_t> candidates, const fonts::FontFace& face) {
  for (const char32_t c : candidates) {
    if (is_scalar_value(c) && fonts::face_has_glyph(face, c)) return c;
  }
  return std::nullopt;
}

std::optional<char32_t> symbol_glyph_for_char(const fonts::FontFace& face, char32_t c) {
  const std::uint8_t b = low_byte(c);
  if (const auto own = if_face_has(face, SYMBOL_AREA_FIRST + b)) return own;
  if (!core::ascii_iequals(face.family, "symbol")) return std::nullopt;
  const std::span<const char32_t> candidates = symbol_font_candidates(b);
  if (!candidates.empty()) return find_symbol_glyph(candidates, face);
  if (b >= FIRST_PRINTABLE_ASCII && b <= LAST_PRINTABLE_ASCII) return if_face_has(face, b);
  return std::nullopt;
}

std::optional<char32_t> symbol_char_via_face(const fonts::FontFace& face, std::string_view text,
                                             std::optional<std::string_view> font_name) {
  if (!font_name || !is_symbol_font_name(*font_name) || !core::ascii_iequals(*font_name, face.family)) {
    return std::nullopt;
  }
  const std::optional<char32_t> c = first_char(text);
  if (!c) return std::nullopt;
  if (!is_symbol_code(*c)) return if_face_has(face, *c);
  if (const auto mapped = symbol_glyph_for_char(face, *c)) return mapped;
  return if_face_has(face, *c);
}

std::string symbol_char_to_unicode(std::string_view text, std::optional<std::string_view> font_name) {
  const char32_t c = first_char(text).value_or(BULLET);
  const std::string name = font_name ? core::ascii_lower(*font_name) : std::string();
  const std::uint8_t b = low_byte(c);
  if (name.starts_with("webdings")) return one_char(webdings_char(b));
  if (name.find("wingdings") != std::string::npos) {
    if (name.starts_with("wingdings 2")) return one_char(wingdings2_char(b));
    if (name.starts_with("wingdings 3")) return one_char(wingdings3_char(b));
    return one_char(wingdings_char(b));
  }
  if (name == "symbol") return one_char(wingdings_char(b));
  if (!font_name && in_symbol_area(c)) return one_char(wingdings_char(b));
  if (text.empty()) return one_char(BULLET);
  const std::vector<std::size_t> offsets = grapheme_break_offsets(text);
  const std::size_t end = offsets.size() >= 2 && offsets[1] <= text.size() ? offsets[1] : text.size();
  return std::string(text.substr(0, end));
}

std::optional<char32_t> map_symbol_font_char(const fonts::FontFace& face, std::string_view font_name, char32_t c) {
  if (!is_symbol_font_name(font_name) || !is_symbol_code(c)) return std::nullopt;
  const std::string code = one_char(low_byte(c));
  if (const auto via_face = symbol_char_via_face(face, code, font_name)) return via_face;
  return first_char(symbol_char_to_unicode(code, font_name)).value_or(BULLET);
}

std::string symbol_codes_as_unicode(fonts::FontDb& db, const std::optional<std::string>& sym_typeface,
                                    std::string text) {
  if (!sym_typeface || !is_symbol_font_name(*sym_typeface)) return text;
  const std::u32string chars = core::utf8_to_utf32(text);
  if (std::none_of(chars.begin(), chars.end(), in_symbol_area) || fonts::font_db_has_family(db, *sym_typeface)) {
    return text;
  }
  std::string out;
  for (const char32_t c : chars) {
    if (in_symbol_area(c)) {
      out += symbol_code_stand_in(c, *sym_typeface);
    } else {
      core::append_utf8(out, c);
    }
  }
  return out;
}

}  // namespace vantrel::text
