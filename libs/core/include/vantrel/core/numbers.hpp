// Numbers: saturating float-to-integer casts, the total order of floats, and
// parsing and formatting with one grammar for the whole program.
//
// parse_f64 accepts what a decimal float literal may be: an optional sign
// ("+" or "-"), digits with an optional fraction and exponent, or "inf",
// "infinity", "nan" in any case; overflow gives an infinity and underflow 0.
// No white space is skipped. The integer parsers accept an optional sign
// (a "-" only for signed types) and decimal digits, and fail on overflow.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vantrel::core {

// Float to integer with truncation toward zero; NaN gives 0 and values out of
// range clamp to the type's limits.
template <class T>
constexpr T saturating_cast(double v) {
  static_assert(std::is_integral_v<T>);
  if (std::isnan(v)) return T{0};
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// Integer to integer, clamping to the target's range.
template <class T, class U>
constexpr T saturating_int_cast(U v) {
  static_assert(std::is_integral_v<T> && std::is_integral_v<U>);
  if (std::cmp_less(v, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (std::cmp_greater(v, std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// Total order of doubles: -NaN < -inf < ... < -0 < +0 < ... < +inf < +NaN.
// Returns a negative number, 0 or a positive number.
int total_cmp(double a, double b);
inline bool total_less(double a, double b) { return total_cmp(a, b) < 0; }

std::optional<double> parse_f64(std::string_view text);
std::optional<std::int64_t> parse_i64(std::string_view text);
std::optional<std::uint64_t> parse_u64(std::string_view text);

// Any integer type, through parse_i64 / parse_u64 with a range check.
template <class T>
std::optional<T> parse_int(std::string_view text) {
  static_assert(std::is_integral_v<T>);
  if constexpr (std::is_signed_v<T>) {
    auto v = parse_i64(text);
    if (!v || std::cmp_less(*v, std::numeric_limits<T>::min()) ||
        std::cmp_greater(*v, std::numeric_limits<T>::max()))
      return std::nullopt;
    return static_cast<T>(*v);
  } else {
    auto v = parse_u64(text);
    if (!v || std::cmp_greater(*v, std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(*v);
  }
}

// Shortest text that reads back as the same double, written without an
// exponent ("1", "0.5", "1e21" as "1000000000000000000000"); "NaN", "inf", "-inf".
std::string format_f64(double v);

// Fixed notation with the given number of decimals, rounding halves to even as
// the C library does on the exact binary value ("{:.N}").
std::string format_fixed(double v, int decimals);

}  // namespace vantrel::core
