// Parsing a number-format code: splitting it into sections and turning each
// custom section into tokens, once per code.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/model/limits.hpp"
#include "vantrel/model/numfmt.hpp"

namespace vantrel::model {
namespace {

// Only the first three sections (positive, negative, zero) are used.
constexpr std::size_t USED_SECTIONS = 3;

// Splits at every ";" outside double quotes and brackets and not escaped by
// "\". Sections keep their text untrimmed.
std::vector<std::string_view> split_sections(std::string_view code) {
  std::vector<std::string_view> sections;
  bool quoted = false;
  bool bracket = false;
  bool escaped = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (escaped) {
      escaped = false;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == ']') {
      bracket = false;
    } else if (c == ';' && !bracket) {
      sections.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(code.substr(start));
  return sections;
}

// The bytes of the character at `pos` (one code point, or one invalid
// subpart); advances `pos` past it.
std::string_view take_character(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  core::next_code_point(text, pos);
  return text.substr(start, pos - start);
}

std::vector<FormatToken> tokenize(std::string_view section) {
  std::vector<FormatToken> tokens;
  std::size_t i = 0;
  while (i < section.size()) {
    const char c = section[i];
    switch (c) {
      case '0':
      case '#':
      case '?':
        tokens.emplace_back(format_token::Digit{c});
        ++i;
        break;
      case '.':
        tokens.emplace_back(format_token::DecimalPoint{});
        ++i;
        break;
      case ',':
        tokens.emplace_back(format_token::Comma{});
        ++i;
        break;
      case '%':
        tokens.emplace_back(format_token::Percent{});
        ++i;
        break;
      case '"': {
        const std::size_t close = section.find('"', i + 1);
        const std::size_t end = close == std::string_view::npos ? section.size() : close;
        tokens.emplace_back(format_token::Literal{std::string(section.substr(i + 1, end - i - 1))});
        i = close == std::string_view::npos ? section.size() : close + 1;
        break;
      }
      case '\\':
        ++i;
        if (i < section.size()) tokens.emplace_back(format_token::Literal{std::string(take_character(section, i))});
        break;
      case '_':
        // Space as wide as the next character: one space, the character dropped.
        tokens.emplace_back(format_token::Literal{" "});
        ++i;
        if (i < section.size()) take_character(section, i);
        break;
      case '*':
        // Repeat-to-fill: the fill character is dropped.
        ++i;
        if (i < section.size()) take_character(section, i);
        break;
      case '@':
        ++i;
        break;
      case '[': {
        const std::size_t close = section.find(']', i + 1);
        const std::size_t end = close == std::string_view::npos ? section.size() : close;
        const std::string_view inside = section.substr(i + 1, end - i - 1);
        // Only a currency bracket prints: its text after "$" up to the first "-".
        if (!inside.empty() && inside.front() == '$') {
          const std::string_view symbol = inside.substr(1, inside.find('-', 1) - 1);
          if (!symbol.empty()) tokens.emplace_back(format_token::Literal{std::string(symbol)});
        }
        i = close == std::string_view::npos ? section.size() : close + 1;
        break;
      }
      default:
        tokens.emplace_back(format_token::Literal{std::string(take_character(section, i))});
        break;
    }
  }
  return tokens;
}

FormatSection general_section() { return FormatSection{true, {}}; }

}  // namespace

ParsedNumberFormat parse_number_format(std::string_view code) {
  ParsedNumberFormat parsed;
  if (code.size() > MAX_NUMBER_FORMAT_CODE_BYTES) {
    parsed.sections.push_back(general_section());
    parsed.cut = true;
    return parsed;
  }
  const std::vector<std::string_view> sections = split_sections(code);
  for (std::size_t i = 0; i < sections.size() && i < USED_SECTIONS; ++i) {
    const std::string_view trimmed = core::trim_unicode_white_space(sections[i]);
    // A lone section that is blank means "General" too.
    if (core::ascii_iequals(trimmed, "General") || (sections.size() == 1 && trimmed.empty()))
      parsed.sections.push_back(general_section());
    else
      parsed.sections.push_back(FormatSection{false, tokenize(sections[i])});
  }
  return parsed;
}

}  // namespace vantrel::model
