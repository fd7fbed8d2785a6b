// Symbol fonts: which fonts store byte codes rather than Unicode, the code
// point a symbol face really has for such a code, and the Unicode character
// that stands for a code when the symbol font is missing. Codes are read by
// their low byte; font names are compared without ASCII case.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"

namespace vantrel::text {

// "Symbol" exactly, or a name beginning with Wingdings, Webdings or Marlett.
bool is_symbol_font_name(std::string_view name);

// The first candidate that is a Unicode scalar value the face has a glyph for.
std::optional<char32_t> find_symbol_glyph(std::span<const char32_t> candidates, const fonts::FontFace& face);

// The code point of the face that shows the symbol code `c`, or none.
std::optional<char32_t> symbol_glyph_for_char(const fonts::FontFace& face, char32_t c);

// The code point the face shows for the first character of the text when
// the face is the named symbol font itself, or none.
std::optional<char32_t> symbol_char_via_face(const fonts::FontFace& face, std::string_view text,
                                             std::optional<std::string_view> font_name);

// The Unicode text that stands for the first character of the text in the
// named font: one character from the font's table, or the text's first
// grapheme cluster unchanged; "•" for an empty text.
std::string symbol_char_to_unicode(std::string_view text, std::optional<std::string_view> font_name);

// The character to draw for the code `c` of text set in a symbol font: the
// face's own code point when it has one, else the Unicode stand-in; none
// when the font is not a symbol font or `c` is no symbol code.
std::optional<char32_t> map_symbol_font_char(const fonts::FontFace& face, std::string_view font_name, char32_t c);

// The text of a run whose symbol typeface is a symbol font with no face
// here: each symbol code (U+F000..U+F0FF) replaced by a Unicode character,
// from the Symbol font's table for that font (its first code point; a
// printable ASCII code stands for itself), else the character
// symbol_char_to_unicode gives for it. Any other text, or the text of a run
// whose symbol font is installed, comes back unchanged.
std::string symbol_codes_as_unicode(fonts::FontDb& db, const std::optional<std::string>& sym_typeface,
                                    std::string text);

}  // namespace vantrel::text
