// The alphabets and digit sets of automatic numbering.
#pragma once
#include <array>
#include <span>

namespace vantrel::text {

// 〇 一 二 三 四 五 六 七 八 九
inline constexpr std::array<char32_t, 10> CJK_DIGITS = {0x3007, 0x4E00, 0x4E8C, 0x4E09, 0x56DB,
                                                        0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D};

// 十 百 千 万: the units of places 1 to 4.
inline constexpr std::array<char32_t, 4> CHINESE_PLACE_UNITS = {0x5341, 0x767E, 0x5343, 0x4E07};

// 零, written before a digit that follows a zero.
inline constexpr char32_t CHINESE_ZERO_JOINER = 0x96F6;

std::span<const char32_t> hebrew_letters();
std::span<const char32_t> arabic_letters_alphabetical();
std::span<const char32_t> arabic_letters_abjad();
std::span<const char32_t> devanagari_vowels();
std::span<const char32_t> devanagari_consonants();
std::span<const char32_t> thai_letters();

}  // namespace vantrel::text
