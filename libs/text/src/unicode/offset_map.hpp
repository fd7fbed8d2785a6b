// The one place where the text engine converts between its three offset
// systems: UTF-8 byte offsets (text positions), character indexes (the
// per-character lists) and UTF-16 indexes (what the Unicode library takes).
// Decoding goes through core's UTF-8 helpers, so an invalid sequence counts
// as one U+FFFD at its offset.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::text {

// The characters of a UTF-8 text with their byte offsets.
struct DecodedText {
  std::u32string chars;               // code points; invalid sequences as U+FFFD
  std::vector<std::size_t> offsets;   // byte offset of each character, then the text size
};

DecodedText decode_utf8_with_offsets(std::string_view text);

// Byte offset of each character of the text, then the text size.
std::vector<std::size_t> char_byte_offsets(std::string_view text);

// Index of the character holding byte `offset`, given the offsets list of
// decode_utf8_with_offsets; an offset at or past the text size gives the
// character count.
std::size_t char_index_at_byte(std::span<const std::size_t> offsets, std::size_t offset);

// Index of the character that starts exactly at byte `offset`, or the
// character count for the text size; none for an offset inside a character
// or past the end.
std::optional<std::size_t> char_index_starting_at(std::span<const std::size_t> offsets, std::size_t offset);

// Byte offset of character `index`; an index at or past the character count
// gives the text size.
std::size_t byte_offset_of_char(std::span<const std::size_t> offsets, std::size_t index);

// Characters as UTF-16 with maps both ways.
struct Utf16Text {
  std::u16string units;
  std::vector<std::size_t> unit_to_char;  // per unit, then the character count
  std::vector<std::size_t> char_to_unit;  // per character, then the unit count
};

// Code points that UTF-16 cannot hold (surrogates, values above U+10FFFF)
// become U+FFFD, so every character stays one or two units.
Utf16Text utf16_with_char_map(std::u32string_view chars);

}  // namespace vantrel::text
