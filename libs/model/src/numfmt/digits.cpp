// Decimal digits of a double: the exact binary value rounded once to the
// wanted number of decimals, through std::to_chars.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include "numfmt/numfmt_internal.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::model {
namespace {

// Room for the 309 integer digits of the largest double, a sign and a point.
constexpr std::size_t INTEGER_TEXT_BYTES = 320;

// Removes trailing "0" characters and then a trailing "." from a text that
// holds a ".".
void trim_fraction_zeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
}

void replace_points(std::string& text, std::string_view decimal_separator) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '.')
      out += decimal_separator;
    else
      out += c;
  }
  text = std::move(out);
}

}  // namespace

std::string fixed_digits(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  std::string buffer(INTEGER_TEXT_BYTES + static_cast<std::size_t>(decimals), '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, decimals);
  if (result.ec != std::errc{}) core::internal_fault("number text does not fit its buffer");
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
  return buffer;
}

std::string format_general(double x, std::string_view decimal_separator) {
  if (x == 0) return "0";
  std::string text;
  if (x >= 1e-9 && x < 1e11) {
    const double k = std::floor(std::log10(x));
    const int decimals = core::saturating_cast<int>(std::fmin(std::fmax(9 - k, 0.0), 10.0));
    text = fixed_digits(x, decimals);
    trim_fraction_zeros(text);
  } else {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, 5);
    if (result.ec != std::errc{}) core::internal_fault("number text does not fit its buffer");
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    if (e == std::string_view::npos) core::internal_fault("scientific number text without exponent");
    std::string mantissa(scientific.substr(0, e));
    trim_fraction_zeros(mantissa);
    // to_chars writes the exponent's sign and at least two digits.
    text = mantissa + "E" + std::string(scientific.substr(e + 1));
  }
  replace_points(text, decimal_separator);
  return text;
}

}  // namespace vantrel::model
