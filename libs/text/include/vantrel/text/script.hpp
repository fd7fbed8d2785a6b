// Scripts of characters: the script tag and font-selection complexity class
// of a code point from a fixed range table, the per-paragraph resolution that
// gives script-neutral characters the script of the text before them, the
// cutting of text into pieces short enough for one shaping call, and which
// languages are written right to left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/fonts/fallback.hpp"
#include "vantrel/text/run_style.hpp"

namespace vantrel::text {

// Complexity classes of script_complexity_class and CharScript::char_class.
inline constexpr std::uint8_t SCRIPT_CLASS_SIMPLE = 0;
inline constexpr std::uint8_t SCRIPT_CLASS_EAST_ASIAN = 1;
inline constexpr std::uint8_t SCRIPT_CLASS_COMPLEX = 2;
inline constexpr std::uint8_t SCRIPT_CLASS_NEUTRAL = 255;

// The script of one character.
struct CharScript {
  bool has_script = false;
  fonts::ScriptTag tag{};                       // all zero without a script
  std::uint8_t char_class = SCRIPT_CLASS_SIMPLE;  // 0 simple, 1 east-Asian, 2 complex, 255 neutral
};

// The character's script tag ("Latn", "Arab"), none for script-neutral
// characters. Its type lets it serve as fonts::ScriptOfChar.
std::optional<fonts::ScriptTag> script_of_char(char32_t c);

// 0 simple, 1 east-Asian, 2 complex, 255 neutral.
std::uint8_t script_complexity_class(char32_t c);

// One record per character, in order, before any resolution.
std::vector<CharScript> scripts_of_chars(std::span<const char32_t> chars);

// Gives every neutral record (class 255) the script of the nearest
// classified record before it; leading neutrals take the first classified
// record, and with none at all every record becomes {no script, zero, 0}.
void resolve_paragraph_scripts(std::vector<CharScript>& scripts);

// A shaping piece: byte offsets [first, second) into the text.
using ShapingPiece = std::pair<std::size_t, std::size_t>;

// Cuts the text into consecutive pieces covering it, each at most `limit`
// bytes unless one character alone is longer, never splitting a character,
// preferably just after a space in the second half of the piece. An empty
// text gives the single piece (0, 0).
std::vector<ShapingPiece> split_text_for_shaping(std::string_view text, std::size_t limit);

// True when the primary subtag of the language tag (before "-" or "_") is a
// right-to-left language, compared without ASCII case.
bool is_rtl_language(std::string_view tag);

// Per run: 1 when its language is right-to-left, else 0.
std::vector<std::uint8_t> run_rtl_language_flags(std::span<const RunStyle> runs);

}  // namespace vantrel::text
