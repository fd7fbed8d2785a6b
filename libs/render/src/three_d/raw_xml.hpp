// Substring search over the raw 3-D markup a shape keeps as text: the first
// occurrence of a needle, an attribute's value after its needle, the rest of
// a start tag, and the number and colour grammars of attribute values.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::render {

// Whether the needle occurs anywhere in the text (byte-wise, case-sensitive).
bool raw_xml_contains(std::string_view text, std::string_view needle);
// The value of the first attribute `name` in the text: what follows
// ` name="` up to the next double quote; none without a closing quote.
std::optional<std::string_view> raw_xml_attr_value(std::string_view text, std::string_view name);
// The same with the needle used as given (no leading space, no `="`).
std::optional<std::string_view> raw_xml_value_after(std::string_view text, std::string_view needle);
// The text from `position` up to the first ">" at or after it; none when no
// ">" follows.
std::optional<std::string_view> start_tag_at(std::string_view text, std::size_t position);
// Whether a start tag as `start_tag_at` returns it closes itself.
bool start_tag_is_self_closing(std::string_view tag);

// An attribute value read as a decimal number; none when absent or not a
// number of the program's float grammar.
std::optional<double> raw_xml_number(std::string_view tag, std::string_view name);
// An unsigned 32-bit hexadecimal number: an optional "+", then hexadecimal
// digits of either case; nothing else, and nothing above 0xFFFFFFFF.
std::optional<std::uint32_t> parse_raw_hex_u32(std::string_view text);

}  // namespace vantrel::render
