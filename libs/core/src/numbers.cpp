/*
 * Floats are parsed by checking the grammar by hand and then passing the unsigned text to
 * std::from_chars, with strtod used only for out-of-range values. Both integer parsers go through
 * one unsigned digit loop that checks for overflow. format_f64 takes to_chars' shortest round-trip
 * digits and writes them out positionally.
 */
#include "vantrel/core/numbers.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

#include "vantrel/core/text.hpp"

namespace vantrel::core {

int total_cmp(double a, double b) {
  auto key = [](double v) {
    // For a negative value the arithmetic shift gives all ones, and shifting that as unsigned
    // gives 0x7FFF...F. -0.0 (0x8000...0) thus becomes -1, which sorts just below +0.0's key of 0.
    auto bits = std::bit_cast<std::int64_t>(v);
    // Flip the magnitude bits of negative numbers so that integer order is float order.
    bits ^= static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
    return bits;
  };
  const auto ka = key(a);
  const auto kb = key(b);
  return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

std::optional<double> parse_f64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  std::string_view body = text;
  // Both signs are removed here and applied at the end, because from_chars does not accept '+'.
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  if (ascii_iequals(body, "inf") || ascii_iequals(body, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  // A sign before "nan" is dropped, so "-nan" gives a positive quiet NaN.
  if (ascii_iequals(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
  // Only digits, one '.', and an exponent with an optional sign are allowed.
  bool digits = false;
  std::size_t i = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; digits = true; }
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; digits = true; }
  }
  // ".5" and "5." pass, but "." and "e5" fail because they have no mantissa digit.
  if (!digits) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    bool exp_digits = false;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') { ++i; exp_digits = true; }
    if (!exp_digits) return std::nullopt;
  }
  // Anything left over, such as trailing spaces or a suffix, rejects the whole text.
  if (i != body.size()) return std::nullopt;

  double value = 0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value untouched on overflow and underflow; strtod
    // gives the saturated result (an infinity, or 0 / a subnormal).
    std::string copy(body);
    errno = 0;
    value = std::strtod(copy.c_str(), nullptr);
  } else if (ec != std::errc() || ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  // The sign is applied after parsing, so "-0" gives -0.0.
  return negative ? -value : value;
}

namespace {

std::optional<std::uint64_t> parse_digits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // value * 10 + d stays within range exactly when value <= (max - d) / 10.
    // "18446744073709551615" passes, while a final 6 fails because (max - 6) / 10 is one less.
    if (value > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> parse_i64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  auto magnitude = parse_digits(text);
  if (!magnitude) return std::nullopt;
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    // A negative magnitude may reach 2^63. The unsigned 0 - 2^63 wraps to the bit pattern of
    // INT64_MIN, so "-9223372036854775808" parses.
    if (*magnitude > max + 1) return std::nullopt;
    return static_cast<std::int64_t>(0 - *magnitude);
  }
  if (*magnitude > max) return std::nullopt;
  return static_cast<std::int64_t>(*magnitude);
}

std::optional<std::uint64_t> parse_u64(std::string_view text) {
  // A '-' is left in place, so the digit loop rejects it.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return parse_digits(text);
}

std::string format_f64(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // Shortest round-trip digits in scientific form, then written out positionally.
  std::array<char, 64> buf{};
  // For example, 150 gives "1.5e+02": the mantissa is "15" and point = 3 >= 2, so the output is
  // "150". 0.05 gives "5e-02", point = -1, so the output is "0.05".
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
  std::string sci(buf.data(), end);
  std::string out;
  std::size_t pos = 0;
  if (sci[0] == '-') {
    out.push_back('-');
    pos = 1;
  }
  const auto e_pos = sci.find('e');
  std::string mantissa;
  for (std::size_t i = pos; i < e_pos; ++i)
    if (sci[i] != '.') mantissa.push_back(sci[i]);
  const int exponent = std::stoi(sci.substr(e_pos + 1));
  // mantissa = d1 d2 ... dn, value = 0.d1d2...dn * 10^(exponent + 1)
  const int point = exponent + 1;
  // -0.0 keeps its sign pushed above and gives "-0".
  if (mantissa == "0") {
    out += "0";
    return out;
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int n = static_cast<int>(mantissa.size());
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += mantissa;
  } else if (point >= n) {
    out += mantissa;
    out.append(static_cast<std::size_t>(point - n), '0');
  } else {
    out += mantissa.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += mantissa.substr(static_cast<std::size_t>(point));
  }
  return out;
}

std::string format_fixed(double v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  std::array<char, 400> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed,
                                 std::clamp(decimals, 0, 60));
  if (ec != std::errc()) return format_f64(v);
  return std::string(buf.data(), end);
}

}  // namespace vantrel::core
