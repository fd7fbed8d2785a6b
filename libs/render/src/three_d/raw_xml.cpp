/*
 * Implements the substring helpers over raw 3-D markup. Each one finds the first occurrence of a
 * needle with string_view::find and slices the text. The returned views point into the caller's
 * text, so they are only valid while that text is alive. Attribute reading builds the needle `
 * name="` and takes everything up to the next quote. Numbers go through the shared float parser,
 * and hex colours through a digit-by-digit reader.
 */
#include "three_d/raw_xml.hpp"

#include <string>

#include "vantrel/core/numbers.hpp"

namespace vantrel::render {

bool raw_xml_contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

std::optional<std::string_view> raw_xml_value_after(std::string_view text, std::string_view needle) {
  const std::size_t at = text.find(needle);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t start = at + needle.size();
  const std::size_t end = text.find('"', start);
  if (end == std::string_view::npos) return std::nullopt;
  // The value is returned as written: entities such as &quot; are not decoded.
  return text.substr(start, end - start);
}

std::optional<std::string_view> raw_xml_attr_value(std::string_view text, std::string_view name) {
  std::string needle;
  needle.reserve(name.size() + 3);
  // Because of the leading space, name `w` does not match inside `contourW="`. It also means an
  // attribute preceded by a tab or newline instead of a space is not found.
  needle.push_back(' ');
  needle.append(name);
  needle.append("=\"");
  return raw_xml_value_after(text, needle);
}

std::optional<std::string_view> start_tag_at(std::string_view text, std::size_t position) {
  // Positions past the end, including npos from a failed search, give none. position == size
  // passes this check but then finds no `>`.
  if (position > text.size()) return std::nullopt;
  const std::size_t end = text.find('>', position);
  if (end == std::string_view::npos) return std::nullopt;
  return text.substr(position, end - position);
}

// The tag excludes its `>`, so `<a:bevelT w="1"/` ends in '/'.
bool start_tag_is_self_closing(std::string_view tag) { return !tag.empty() && tag.back() == '/'; }

std::optional<double> raw_xml_number(std::string_view tag, std::string_view name) {
  const auto value = raw_xml_attr_value(tag, name);
  if (!value) return std::nullopt;
  return core::parse_f64(*value);
}

std::optional<std::uint32_t> parse_raw_hex_u32(std::string_view text) {
  // Only one leading "+" is dropped, so "+" alone is left empty and gives none.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // The sum is kept in 64 bits, so the check after each digit catches a value above 32 bits before
  // it can wrap. For example, "100000000" fails at its ninth digit, while leading zeros as in
  // "000000001" pass.
  std::uint64_t value = 0;
  for (const char ch : text) {
    unsigned digit = 0;
    if (ch >= '0' && ch <= '9') digit = static_cast<unsigned>(ch - '0');
    else if (ch >= 'a' && ch <= 'f') digit = static_cast<unsigned>(ch - 'a' + 10);
    else if (ch >= 'A' && ch <= 'F') digit = static_cast<unsigned>(ch - 'A' + 10);
    else return std::nullopt;
    value = value * 16 + digit;
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace vantrel::render
