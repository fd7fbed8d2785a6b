// Automatic numbering: the text of a numbered bullet from its scheme name
// and number, and the numeral systems behind it (roman numerals, letters,
// circled numbers, digit sets of other scripts, Chinese numerals).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::text {

// The bullet text: the scheme's beginning picks the numeral system, its
// ending the punctuation; unknown schemes give plain decimal digits.
std::string autonumber_text(std::string_view scheme, std::uint32_t n);

// Roman numerals for 1..3999, decimal digits for 0 and above 3999.
std::string roman_numeral_text(std::uint32_t n, bool upper);

// The letter alphabet[(n - 1) mod length], repeated once more for every
// pass through the alphabet (at most 50 times); empty for n = 0.
std::string alpha_number_text(std::span<const char32_t> alphabet, std::uint32_t n);

// The decimal digits of n, each digit d written as the code point zero + d.
std::string number_with_digit_table(std::uint32_t n, char32_t zero);

// Dingbat negative circled digits one to ten, repeating; 0 counts as 1.
std::string circled_number_text(std::uint32_t n);

std::string repeat_char(char32_t c, std::size_t count);

// Every ASCII digit replaced by its CJK digit (〇 一 二 ...); other
// characters kept.
std::string transliterate_digits(std::string_view text);

// Chinese numerals with place units for 1..99999 (10 is 十, 101 一百零一);
// decimal digits for 0 and for 100000 and more.
std::string chinese_numeral_text(std::uint32_t n);

}  // namespace vantrel::text
