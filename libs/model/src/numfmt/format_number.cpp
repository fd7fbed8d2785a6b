// Formatting a value with a parsed code: separators by language, the
// section by sign, then "General", literal-only, scientific or plain
// rendering.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "numfmt/numfmt_internal.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/model/numfmt.hpp"

namespace vantrel::model {
namespace {

struct Separators {
  std::string_view group = ",";
  std::string_view decimal = ".";
};

constexpr std::array<std::string_view, 22> SPACE_GROUP_LANGUAGES = {
    "ru", "uk", "be", "kk", "fr", "pl", "cs", "sk", "sv", "fi", "nb",
    "nn", "no", "bg", "lt", "lv", "et", "hu", "uz", "hy", "ka", "az"};
constexpr std::array<std::string_view, 14> POINT_GROUP_LANGUAGES = {"de", "es", "it", "pt", "nl", "da", "tr",
                                                                   "el", "ro", "id", "sr", "hr", "sl", "vi"};

bool contains(std::span<const std::string_view> list, std::string_view code) {
  for (std::string_view entry : list)
    if (entry == code) return true;
  return false;
}

// By the primary language subtag: "de-DE" and "de_AT" both read as "de".
Separators separators_for(const std::optional<std::string>& language) {
  const std::string_view tag = language ? std::string_view(*language) : std::string_view("en");
  const std::string primary = core::ascii_lower(tag.substr(0, tag.find_first_of("-_")));
  if (contains(SPACE_GROUP_LANGUAGES, primary)) return {"\u00A0", ","};
  if (contains(POINT_GROUP_LANGUAGES, primary)) return {".", ","};
  return {};
}

const format_token::Digit* as_digit(const FormatToken& token) { return std::get_if<format_token::Digit>(&token); }

bool is_literal(const FormatToken& token, std::string_view a, std::string_view b) {
  const auto* literal = std::get_if<format_token::Literal>(&token);
  return literal && (literal->text == a || literal->text == b);
}

// The position of the exponent's "E" when the section is scientific: the
// first one-character "E" or "e" literal, with a digit placeholder somewhere
// before it and a sign and a digit placeholder right after it.
std::optional<std::size_t> scientific_marker(std::span<const FormatToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is_literal(tokens[i], "E", "e")) continue;
    bool digit_before = false;
    for (std::size_t j = 0; j < i; ++j) digit_before = digit_before || as_digit(tokens[j]);
    if (digit_before && i + 2 < tokens.size() && is_literal(tokens[i + 1], "+", "-") && as_digit(tokens[i + 2]))
      return i;
    return std::nullopt;
  }
  return std::nullopt;
}

// x = m x 10^e with 1 <= m < 10 once m is written with `precision` decimals.
void split_mantissa(double x, int precision, double& m, std::int64_t& e) {
  m = 0;
  e = 0;
  if (!(x > 0)) return;
  e = core::saturating_cast<std::int32_t>(std::floor(std::log10(x)));
  // Below 1e-300 the power of ten itself would underflow: scale x up first.
  m = e < -300 ? (x * 1e300) / std::pow(10.0, static_cast<double>(e + 300)) : x / std::pow(10.0, static_cast<double>(e));
  if (!std::isfinite(m)) {
    m = 0;
    e = 0;
  }
  if (m >= 10) {
    m /= 10;
    ++e;
  }
  if (m < 1) {
    m *= 10;
    --e;
  }
  const std::string text = fixed_digits(m, precision);
  if (text.size() > 1 && text.compare(0, 2, "10") == 0) {
    m /= 10;
    ++e;
  }
}

std::string format_scientific(std::span<const FormatToken> tokens, std::size_t first_digit, std::size_t marker,
                              double x, const Separators& separators) {
  const std::span<const FormatToken> mantissa_tokens = tokens.subspan(0, marker);
  std::size_t integer_places = 0;
  std::size_t precision = 0;
  bool after_point = false;
  std::size_t last_mantissa_digit = first_digit;
  for (std::size_t i = 0; i < mantissa_tokens.size(); ++i) {
    if (std::holds_alternative<format_token::DecimalPoint>(mantissa_tokens[i])) after_point = true;
    if (!as_digit(mantissa_tokens[i])) continue;
    last_mantissa_digit = i;
    ++(after_point ? precision : integer_places);
  }

  std::size_t exponent_end = marker + 2;
  std::size_t min_exponent_digits = 0;
  while (exponent_end < tokens.size() && as_digit(tokens[exponent_end])) {
    if (as_digit(tokens[exponent_end])->placeholder == '0') ++min_exponent_digits;
    ++exponent_end;
  }

  double m = 0;
  std::int64_t e = 0;
  split_mantissa(x, static_cast<int>(precision), m, e);
  // Engineering notation: with n integer placeholders the shown exponent is
  // a multiple of n.
  const std::int64_t group = integer_places > 0 ? static_cast<std::int64_t>(integer_places) : 1;
  const std::int64_t shift = ((e % group) + group) % group;
  const double mantissa = m * std::pow(10.0, static_cast<double>(shift));
  const std::int64_t exponent = e - shift;

  std::string out = format_custom_section(mantissa_tokens, first_digit, last_mantissa_digit, mantissa,
                                          separators.group, separators.decimal);
  out += std::get<format_token::Literal>(tokens[marker]).text;
  if (exponent < 0)
    out += '-';
  else if (std::get<format_token::Literal>(tokens[marker + 1]).text == "+")
    out += '+';
  const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (digits.size() < min_exponent_digits) out.append(min_exponent_digits - digits.size(), '0');
  out += digits;
  for (std::size_t i = exponent_end; i < tokens.size(); ++i) {
    if (const auto* literal = std::get_if<format_token::Literal>(&tokens[i]))
      out += literal->text;
    else if (std::holds_alternative<format_token::Percent>(tokens[i]))
      out += '%';
  }
  return out;
}

// A custom section for the non-negative x, trimmed.
std::string format_custom(std::span<const FormatToken> tokens, double x, const Separators& separators) {
  std::optional<std::size_t> first_digit;
  std::size_t last_digit = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (as_digit(tokens[i])) {
      if (!first_digit) first_digit = i;
      last_digit = i;
    }
  std::string out;
  if (!first_digit) {
    // Without placeholders only the literal texts print; the value does not.
    for (const FormatToken& token : tokens)
      if (const auto* literal = std::get_if<format_token::Literal>(&token)) out += literal->text;
  } else if (const auto marker = scientific_marker(tokens)) {
    out = format_scientific(tokens, *first_digit, *marker, x, separators);
  } else {
    out = format_custom_section(tokens, *first_digit, last_digit, x, separators.group, separators.decimal);
  }
  return std::string(core::trim_unicode_white_space(out));
}

}  // namespace

std::string format_parsed_number(const ParsedNumberFormat& parsed, double value,
                                 const std::optional<std::string>& language) {
  const Separators separators = separators_for(language);
  if (!std::isfinite(value)) return "";

  static const FormatSection GENERAL{true, {}};
  const auto& sections = parsed.sections;
  const FormatSection* section = sections.empty() ? &GENERAL : &sections.front();
  // One section: the absolute value with a minus sign. Two or more: the
  // second for negative values and the third (if any) for zero, unsigned.
  bool minus = false;
  if (sections.size() <= 1)
    minus = value < 0;
  else if (value < 0)
    section = &sections[1];
  else if (value == 0 && sections.size() >= 3)
    section = &sections[2];
  const double x = std::fabs(value);

  if (section->general) {
    std::string text = format_general(x, separators.decimal);
    return minus ? "-" + text : text;
  }
  const bool has_digits = std::any_of(section->tokens.begin(), section->tokens.end(),
                                      [](const FormatToken& t) { return as_digit(t) != nullptr; });
  std::string text = format_custom(section->tokens, x, separators);
  if (minus && has_digits && !text.empty()) text = "-" + text;
  return text;
}

std::string format_number(std::string_view code, double value, const std::optional<std::string>& language) {
  return format_parsed_number(parse_number_format(code), value, language);
}

}  // namespace vantrel::model
