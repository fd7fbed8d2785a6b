// Rendering a run of digit placeholders: integer and fraction digits,
// grouping, scaling commas and percent, between the section's prefix and
// suffix texts.
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "numfmt/numfmt_internal.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/model/numfmt.hpp"

namespace vantrel::model {
namespace {

const format_token::Digit* as_digit(const FormatToken& token) { return std::get_if<format_token::Digit>(&token); }

// Literal texts and "%" for each Percent; commas and points print nothing.
void append_affix(std::string& out, std::span<const FormatToken> tokens) {
  for (const FormatToken& token : tokens) {
    if (const auto* literal = std::get_if<format_token::Literal>(&token))
      out += literal->text;
    else if (std::holds_alternative<format_token::Percent>(token))
      out += '%';
  }
}

// A separator goes before each digit whose count of remaining digits is a multiple of 3. For
// example, "1234567" becomes "1,234,567". The i > 0 test keeps "123456" from getting a leading
// separator.
std::string group_digits(std::string_view digits, std::string_view separator) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace

// The run from first_digit to last_digit must start and end on digit tokens inside tokens. Any
// other input raises internal_fault rather than formatting.
std::string format_custom_section(std::span<const FormatToken> tokens, std::size_t first_digit,
                                  std::size_t last_digit, double value, std::string_view group_separator,
                                  std::string_view decimal_separator) {
  if (first_digit > last_digit || last_digit >= tokens.size() || !as_digit(tokens[first_digit]) ||
      !as_digit(tokens[last_digit]))
    core::internal_fault("format_custom_section: digit run out of range");

  // point defaults to one past last_digit, which means no fraction part. Only the first
  // DecimalPoint inside the run counts.
  std::size_t point = last_digit + 1;
  for (std::size_t i = first_digit; i < last_digit; ++i)
    if (std::holds_alternative<format_token::DecimalPoint>(tokens[i])) {
      point = i;
      break;
    }

  // Only '0' placeholders set a minimum integer width. Other placeholders add no required digits.
  std::size_t min_integer_digits = 0;
  bool grouping = false;
  for (std::size_t i = first_digit; i < point; ++i) {
    if (const auto* digit = as_digit(tokens[i])) {
      if (digit->placeholder == '0') ++min_integer_digits;
    } else if (std::holds_alternative<format_token::Comma>(tokens[i])) {
      grouping = true;
    } else if (const auto* literal = std::get_if<format_token::Literal>(&tokens[i])) {
      // A blank literal between the integer placeholders groups as a comma does.
      if (core::trim_unicode_white_space(literal->text).empty()) grouping = true;
    }
  }
  std::size_t decimals = 0;
  std::size_t required_decimals = 0;
  // For "0.0#", decimals is 2 and required_decimals is 1. 1.5 renders as "1.50", and the trim loop
  // below cuts it to "1.5".
  for (std::size_t i = point + 1; i <= last_digit; ++i)
    if (const auto* digit = as_digit(tokens[i])) {
      ++decimals;
      if (digit->placeholder == '0') ++required_decimals;
    }

  // Only commas directly after the last placeholder scale the value, each by 1000. "0.0," turns
  // 12345 into 12.345, shown as "12.3".
  int scaling_commas = 0;
  for (std::size_t i = last_digit + 1; i < tokens.size() && std::holds_alternative<format_token::Comma>(tokens[i]); ++i)
    ++scaling_commas;
  // The sign belongs to the caller; this also writes -0 as 0.
  double v = std::fabs(value);
  // The value is multiplied by 100 once, however many Percent tokens appear. append_affix still
  // prints a "%" for each one.
  for (const FormatToken& token : tokens)
    if (std::holds_alternative<format_token::Percent>(token)) {
      v *= 100;
      break;
    }
  v /= std::pow(1000.0, scaling_commas);
  // The percent multiply can overflow to infinity. In that case the value prints as 0.
  if (!std::isfinite(v)) v = 0;

  // fixed_digits rounds the exact value once to the full count of fraction placeholders. Trimming
  // happens only afterwards.
  const std::string text = fixed_digits(v, static_cast<int>(decimals));
  const std::size_t dot = text.find('.');
  std::string_view integer = std::string_view(text).substr(0, dot);
  std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  while (fraction.size() > required_decimals && fraction.back() == '0') fraction.pop_back();

  while (!integer.empty() && integer.front() == '0') integer.remove_prefix(1);
  std::string integer_digits(min_integer_digits > integer.size() ? min_integer_digits - integer.size() : 0, '0');
  integer_digits += integer;

  std::string out;
  // Tokens strictly inside the run print nothing themselves. Only the prefix before first_digit
  // and the suffix after last_digit are written as text.
  append_affix(out, tokens.subspan(0, first_digit));
  out += grouping ? group_digits(integer_digits, group_separator) : integer_digits;
  if (!fraction.empty()) {
    out += decimal_separator;
    out += fraction;
  }
  // The suffix includes the scaling commas, which append_affix skips.
  append_affix(out, tokens.subspan(last_digit + 1));
  return out;
}

}  // namespace vantrel::model
