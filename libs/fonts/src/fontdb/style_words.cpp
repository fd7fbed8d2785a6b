// Style words: style keys, the italic test, weights from style names, and
// the words of a named instance.
#include <unicode/uchar.h>

#include <array>
#include <string_view>

#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/face.hpp"

namespace vantrel::fonts {
namespace {

// ASCII keeps only letters and digits; code points from 0x80 up to 0xA9 are always dropped; from
// 0xAA on, ICU decides, keeping any alphabetic or numeric character. So in "Semi-Bold", the hyphen
// and space are dropped.
bool is_style_key_char(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (c < 0xAA) return false;
  auto cp = static_cast<UChar32>(c);
  return u_hasBinaryProperty(cp, UCHAR_ALPHABETIC) ||
         u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Two spellings that map to the same weight; entries with a single spelling repeat it in b.
struct WeightWord {
  std::string_view a;
  std::string_view b;
  float weight;
};

// Matching is a substring search and the first hit wins, so compound words must come before their
// parts. "extrabold" contains "bold", so "Extra Bold" (key "extrabold") gives 800 only because its
// entry is checked before the one for 700.
constexpr std::array<WeightWord, 9> WEIGHT_WORDS = {{
    {"extralight", "ultralight", 200},
    {"semibold", "demibold", 600},
    {"extrabold", "ultrabold", 800},
    {"hairline", "thin", 100},
    {"light", "light", 300},
    {"medium", "medium", 500},
    {"bold", "bold", 700},
    {"black", "black", 900},
    {"heavy", "heavy", 900},
}};

}  // namespace

// Walks the style code point by code point, drops what is_style_key_char rejects and lowercases
// the rest with ICU's simple mapping. For example, "Bold Italic" becomes "bolditalic", and an
// empty style gives an empty key.
std::string style_key(std::string_view style) {
  std::string key;
  std::size_t pos = 0;
  while (auto c = core::next_code_point(style, pos)) {
    if (!is_style_key_char(*c)) continue;
    core::append_utf8(key, static_cast<char32_t>(u_tolower(static_cast<UChar32>(*c))));
  }
  return key;
}

// Separators and case are ignored, so "Semi Bold" matches "SemiBold".
bool style_keys_match(std::string_view a, std::string_view b) { return style_key(a) == style_key(b); }

// "italic" and "oblique" may appear anywhere in the key, but "it" counts only as the whole key:
// "BoldIt" (key "boldit") is not italic here.
bool style_is_italic(std::string_view style) {
  std::string key = style_key(style);
  return key.find("italic") != std::string::npos || key.find("oblique") != std::string::npos ||
         key == "it";
}

// Returns the weight of the first table entry found in the key, or 400 when none is found, as for
// "Regular".
float weight_from_style_name(std::string_view style) {
  std::string key = style_key(style);
  for (const auto& w : WEIGHT_WORDS) {
    if (key.find(w.a) != std::string::npos || key.find(w.b) != std::string::npos) return w.weight;
  }
  return 400;
}

// Splits on Unicode whitespace and drops any word whose key is exactly "italic" or "oblique". The
// remaining words are joined with single spaces in their original spelling, so "Semi-Bold
// Italic" gives "Semi-Bold" and "Italic" alone gives an empty string.
std::string instance_style_words(std::string_view style) {
  std::string out;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    std::string key = style_key(word);
    if (key != "italic" && key != "oblique") {
      if (!out.empty()) out += ' ';
      out += word;
    }
    word.clear();
  };
  std::size_t pos = 0;
  while (true) {
    // The offset is taken before advancing, so the word copies the code point's original bytes
    // rather than re-encoding it.
    std::size_t start = pos;
    auto c = core::next_code_point(style, pos);
    if (!c) break;
    if (u_isUWhiteSpace(static_cast<UChar32>(*c))) {
      flush();
    } else {
      word.append(style.substr(start, pos - start));
    }
  }
  // Flushes the last word, which has no whitespace after it.
  flush();
  return out;
}

}  // namespace vantrel::fonts
