// Numeral systems of list numbers: roman numerals, repeated letters,
// circled numbers, the digit sets of other scripts and Chinese numerals.
#include <algorithm>
#include <string>

#include "numbering/numeral_tables.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/text/autonumber.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::text {

namespace {

// One step of the greedy conversion: the value to subtract and the lowercase letters appended for
// it.
struct RomanPair {
  std::uint32_t value;
  std::string_view letters;
};

// The values run from largest down, with the subtractive pairs placed between them, so the greedy
// loop yields the subtractive form; e.g. 1994 takes m, cm, xc, iv for "mcmxciv".
constexpr RomanPair ROMAN_PAIRS[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                     {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                     {5, "v"},    {4, "iv"},   {1, "i"}};

// Zero and anything above this fall back to decimal digits.
constexpr std::uint32_t LARGEST_ROMAN = 3999;
// Five digits at most, since CHINESE_PLACE_UNITS names only places 1 to 4.
constexpr std::uint32_t LARGEST_CHINESE = 99999;
constexpr char32_t DINGBAT_NEGATIVE_CIRCLED_ONE = 0x2776;
constexpr std::uint32_t CIRCLED_DIGIT_COUNT = 10;

// Only called on '0'..'9', where it gives 0..9.
std::size_t digit_value(char digit) { return static_cast<std::size_t>(digit - '0'); }

}  // namespace

std::string roman_numeral_text(std::uint32_t n, bool upper) {
  if (n == 0 || n > LARGEST_ROMAN) return std::to_string(n);
  std::string out;
  std::uint32_t rest = n;
  for (const RomanPair& pair : ROMAN_PAIRS) {
    while (rest >= pair.value) {
      out += pair.letters;
      rest -= pair.value;
    }
  }
  if (upper) std::transform(out.begin(), out.end(), out.begin(), [](char c) { return static_cast<char>(c - 'a' + 'A'); });
  return out;
}

std::string alpha_number_text(std::span<const char32_t> alphabet, std::uint32_t n) {
  if (n == 0 || alphabet.empty()) return {};
  // The letter cycles through the alphabet, and the copy count grows by one each round up to
  // MAX_ALPHA_NUMBER_LETTERS; with 26 letters, n = 28 gives index 1 and 2 copies.
  const std::size_t index = (n - 1) % alphabet.size();
  const std::size_t copies = std::min<std::size_t>((n - 1) / alphabet.size() + 1, MAX_ALPHA_NUMBER_LETTERS);
  return repeat_char(alphabet[index], copies);
}

std::string number_with_digit_table(std::uint32_t n, char32_t zero) {
  std::string out;
  // Each decimal digit maps to the code point that many steps above `zero`, so the digit set must
  // be contiguous from it.
  for (const char digit : std::to_string(n)) core::append_utf8(out, zero + static_cast<char32_t>(digit - '0'));
  return out;
}

std::string circled_number_text(std::uint32_t n) {
  // n = 0 counts as 1, and ordinals wrap every CIRCLED_DIGIT_COUNT, so 11 shows like 1.
  const std::uint32_t ordinal = std::max<std::uint32_t>(n, 1) - 1;
  std::string out;
  core::append_utf8(out, DINGBAT_NEGATIVE_CIRCLED_ONE + ordinal % CIRCLED_DIGIT_COUNT);
  return out;
}

std::string repeat_char(char32_t c, std::size_t count) {
  std::string one;
  core::append_utf8(one, c);
  std::string out;
  // Encodes once and appends the bytes `count` times; a count of 0 gives an empty string.
  out.reserve(one.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += one;
  return out;
}

std::string transliterate_digits(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // Only ASCII digits are replaced; every other byte, including the bytes of multibyte UTF-8,
      // is copied unchanged.
      core::append_utf8(out, CJK_DIGITS.at(digit_value(c)));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Digits left to right: a zero is silent, a digit after a zero is preceded by
// 零, and every digit above the ones carries its place unit; 10..19 drop the
// leading one (十五, not 一十五).
std::string chinese_numeral_text(std::uint32_t n) {
  if (n == 0 || n > LARGEST_CHINESE) return std::to_string(n);
  const std::string digits = std::to_string(n);
  const std::size_t k = digits.size();
  std::string out;
  for (std::size_t i = 0; i < k; ++i) {
    const std::size_t d = digit_value(digits[i]);
    const std::size_t place = k - 1 - i;
    // A zero after the first digit writes nothing; the next non-zero digit adds the joiner
    // instead.
    if (i > 0 && d == 0) continue;
    // For example, 105 gives 一, 百, then skips 0, then 零 before 五: 一百零五. 1001 gives 一千零一, with one
    // 零 for the run of zeros.
    if (i > 0 && digits[i - 1] == '0') core::append_utf8(out, CHINESE_ZERO_JOINER);
    // Only a two-digit number drops its leading one, so 15 is 十五 but 105 keeps 一百.
    if (!(i == 0 && k == 2 && d == 1)) core::append_utf8(out, CJK_DIGITS.at(d));
    // Place p takes unit p - 1, so the fifth digit from the right takes the last unit.
    if (place > 0) core::append_utf8(out, CHINESE_PLACE_UNITS.at(place - 1));
  }
  return out;
}

}  // namespace vantrel::text
