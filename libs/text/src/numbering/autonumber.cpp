// Automatic numbering: the beginning of a scheme name picks the numeral
// system and its ending the punctuation, each read on its own, so an unknown
// beginning still gets its punctuation and an unknown ending none.
#include "vantrel/text/autonumber.hpp"

#include <algorithm>
#include <array>

#include "numbering/numeral_tables.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::text {

namespace {

// The circled schemes add a 0-based ordinal to CIRCLED_DIGIT_ONE. They either cycle through
// CIRCLED_DIGIT_COUNT characters or stop at LARGEST_CIRCLED_NUMBER.
constexpr char32_t CIRCLED_DIGIT_ONE = 0x2460;
constexpr std::uint32_t CIRCLED_DIGIT_COUNT = 10;
constexpr std::uint32_t LARGEST_CIRCLED_NUMBER = 20;
constexpr char32_t FULLWIDTH_DIGIT_ZERO = 0xFF10;
constexpr char32_t THAI_DIGIT_ZERO = 0x0E50;
constexpr char32_t DEVANAGARI_DIGIT_ZERO = 0x0966;
constexpr std::string_view FULLWIDTH_FULL_STOP = "\uFF0E";

// Each letter is one ASCII byte, which the byte-by-byte upper-casing in latin_letters relies on.
constexpr std::array<char32_t, 26> LATIN_LETTERS = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
                                                     'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};

std::string one_char(char32_t c) {
  std::string out;
  core::append_utf8(out, c);
  return out;
}

// The 0-based position of the number among circled numbers: 0 counts as 1.
std::uint32_t circled_ordinal(std::uint32_t n) { return std::max<std::uint32_t>(n, 1) - 1; }

std::string latin_letters(std::uint32_t n, bool upper) {
  std::string out = alpha_number_text(LATIN_LETTERS, n);
  // Shifts every byte from lowercase to uppercase; e.g. n = 28 gives "bb", then "BB".
  if (upper) std::transform(out.begin(), out.end(), out.begin(), [](char c) { return static_cast<char>(c - 'a' + 'A'); });
  return out;
}

// Prefixes are tested in order and the first match wins, so a longer name must come before any
// shorter name that begins it: circleNumWdWhite and circleNumWdBlack before circleNum, hindiAlpha1
// before hindiAlpha. An unknown prefix gives decimal digits.
std::string number_text(std::string_view scheme, std::uint32_t n) {
  if (scheme.starts_with("romanUc")) return roman_numeral_text(n, true);
  if (scheme.starts_with("romanLc")) return roman_numeral_text(n, false);
  if (scheme.starts_with("alphaUc")) return latin_letters(n, true);
  if (scheme.starts_with("alphaLc")) return latin_letters(n, false);
  // Cycles through the first CIRCLED_DIGIT_COUNT circled numbers: n = 11 gives ordinal 10, and 10
  // % 10 = 0 shows the same as 1.
  if (scheme.starts_with("circleNumWdWhite")) return one_char(CIRCLED_DIGIT_ONE + circled_ordinal(n) % CIRCLED_DIGIT_COUNT);
  if (scheme.starts_with("circleNumWdBlack")) return circled_number_text(n);
  if (scheme.starts_with("circleNum")) {
    // Stops at the last circled number: n = 25 gives ordinal 24, capped to 19, so every n above 20
    // shows circled 20, and n = 0 shows circled 1.
    return one_char(CIRCLED_DIGIT_ONE + std::min(circled_ordinal(n), LARGEST_CIRCLED_NUMBER - 1));
  }
  if (scheme.starts_with("ea1Chs") || scheme.starts_with("ea1Cht")) return chinese_numeral_text(n);
  // Swaps each decimal digit for its CJK digit, so 105 gives 一〇五 rather than the place-unit form
  // of the Chinese schemes.
  if (scheme.starts_with("ea1Jpn")) return transliterate_digits(std::to_string(n));
  if (scheme.starts_with("arabicDb")) return number_with_digit_table(n, FULLWIDTH_DIGIT_ZERO);
  if (scheme.starts_with("thaiAlpha")) return alpha_number_text(thai_letters(), n);
  if (scheme.starts_with("thaiNum")) return number_with_digit_table(n, THAI_DIGIT_ZERO);
  if (scheme.starts_with("hindiAlpha1")) return alpha_number_text(devanagari_consonants(), n);
  if (scheme.starts_with("hindiAlpha")) return alpha_number_text(devanagari_vowels(), n);
  if (scheme.starts_with("hindiNum")) return number_with_digit_table(n, DEVANAGARI_DIGIT_ZERO);
  if (scheme.starts_with("arabic1")) return alpha_number_text(arabic_letters_alphabetical(), n);
  if (scheme.starts_with("arabic2")) return alpha_number_text(arabic_letters_abjad(), n);
  if (scheme.starts_with("hebrew2")) return alpha_number_text(hebrew_letters(), n);
  return std::to_string(n);
}

}  // namespace

// The numeral comes from the scheme's beginning and the punctuation from its ending; e.g.
// romanUcParenBoth with n = 4 gives "(IV)".
std::string autonumber_text(std::string_view scheme, std::uint32_t n) {
  std::string number = number_text(scheme, n);
  if (scheme.ends_with("ParenBoth")) return "(" + number + ")";
  if (scheme.ends_with("ParenR")) return number + ")";
  if (scheme.ends_with("Period")) {
    // Only schemes beginning with ea1 or arabicDb end with FULLWIDTH_FULL_STOP; every other Period
    // scheme gets an ASCII full stop.
    const bool full_width = scheme.starts_with("ea1") || scheme.starts_with("arabicDb");
    return number + std::string(full_width ? FULLWIDTH_FULL_STOP : ".");
  }
  if (scheme.ends_with("Minus")) return number + "-";
  // An ending that names none of these leaves the numeral bare.
  return number;
}

}  // namespace vantrel::text
