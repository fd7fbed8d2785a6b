// Number formats: renders a number with a spreadsheet number-format code and
// a language tag, the one formatter of every number a chart writes. Supports
// sections, "General", the digit placeholders 0 # ?, grouping and scaling
// commas, percent, scientific and engineering exponents, quoted and escaped
// literals and the literal part of currency brackets. Conditions, colours,
// dates and times are not interpreted: their letters print as text.
//
// A code is parsed once (parse_number_format) and can then format any number
// of values (format_parsed_number); format_number does both.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrel::model {

namespace format_token {
// "0", "#" or "?": "0" sets a minimum digit count, "#" and "?" do not.
struct Digit {
  char placeholder = '0';
  friend bool operator==(const Digit&, const Digit&) = default;
};
struct DecimalPoint {
  friend bool operator==(const DecimalPoint&, const DecimalPoint&) = default;
};
// Grouping inside the integer placeholders, scaling right after the last one.
struct Comma {
  friend bool operator==(const Comma&, const Comma&) = default;
};
// Multiplies by 100 and prints "%".
struct Percent {
  friend bool operator==(const Percent&, const Percent&) = default;
};
// Text printed unchanged.
struct Literal {
  std::string text;
  friend bool operator==(const Literal&, const Literal&) = default;
};
}  // namespace format_token

using FormatToken = std::variant<format_token::Digit, format_token::DecimalPoint, format_token::Comma,
                                 format_token::Percent, format_token::Literal>;

// One section of a code: "General" or a token list.
struct FormatSection {
  bool general = false;
  std::vector<FormatToken> tokens;
  friend bool operator==(const FormatSection&, const FormatSection&) = default;
};

// A code split into sections and tokenised. Only the first three sections
// count, so at most three are kept. `cut` is set when the code was longer
// than MAX_NUMBER_FORMAT_CODE_BYTES and was read as "General".
struct ParsedNumberFormat {
  std::vector<FormatSection> sections;
  bool cut = false;
  friend bool operator==(const ParsedNumberFormat&, const ParsedNumberFormat&) = default;
};

ParsedNumberFormat parse_number_format(std::string_view code);

// The value written with a parsed code; an absent language means "en". A
// value that is not finite gives "".
std::string format_parsed_number(const ParsedNumberFormat& parsed, double value,
                                 const std::optional<std::string>& language);

// parse_number_format and format_parsed_number in one call.
std::string format_number(std::string_view code, double value, const std::optional<std::string>& language);

// Renders tokens holding digit placeholders (the first and last Digit token
// at the given positions) for a non-negative value: the tokens before the
// first digit, the number, the tokens after the last digit.
std::string format_custom_section(std::span<const FormatToken> tokens, std::size_t first_digit,
                                  std::size_t last_digit, double value, std::string_view group_separator,
                                  std::string_view decimal_separator);

}  // namespace vantrel::model
