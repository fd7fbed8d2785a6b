// UTF-8 and UTF-16 helpers. Text in the program is std::string holding UTF-8;
// every decoder here is lossy: an invalid sequence becomes U+FFFD, as many
// times as maximal invalid subparts (the Unicode recommendation).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::core {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool is_valid_utf8(std::string_view bytes);
std::string utf8_lossy(std::string_view bytes);

// Appends the UTF-8 form of a code point; surrogates and values above
// U+10FFFF append U+FFFD.
void append_utf8(std::string& out, char32_t cp);

// Decodes the code point at `pos` of valid or invalid UTF-8 and advances
// `pos` past it (an invalid subpart gives U+FFFD). At the end gives nullopt.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos);

std::u32string utf8_to_utf32(std::string_view text);
std::u16string utf8_to_utf16(std::string_view text);
std::string utf32_to_utf8(std::u32string_view text);

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);
std::string utf16le_to_utf8(std::span<const std::uint8_t> bytes);
std::string utf16be_to_utf8(std::span<const std::uint8_t> bytes);

// Number of code points (invalid subparts count one each).
std::size_t utf8_length(std::string_view text);

// The longest prefix holding at most `max_chars` code points.
std::string_view utf8_prefix(std::string_view text, std::size_t max_chars);

// The longest prefix of at most `max_bytes` bytes that does not cut a code point.
std::string_view utf8_prefix_bytes(std::string_view text, std::size_t max_bytes);

}  // namespace vantrel::core
