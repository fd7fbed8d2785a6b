// Message templates: format("slide {} of {}", 3, 10). Each "{}" takes the next
// argument; "{:0N}" pads an integer with zeros to N digits and "{:.N}" writes a
// float with N decimals. "{{" and "}}" are literal braces. Strings are written
// as they are, integers in decimal, bools as "true"/"false", floats by
// format_f64. Missing arguments leave the placeholder empty; extra ones are ignored.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vantrel/core/numbers.hpp"

namespace vantrel::core {

// One argument, already classified.
struct FormatArg {
  enum class Kind { Text, Signed, Unsigned, Float, Bool } kind;
  std::string_view text;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double f = 0;
  bool b = false;
};

template <class T>
FormatArg to_format_arg(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return {FormatArg::Kind::Bool, {}, 0, 0, 0, v};
  } else if constexpr (std::is_same_v<T, char>) {
    return {FormatArg::Kind::Text, std::string_view(&v, 1)};
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return {FormatArg::Kind::Signed, {}, static_cast<std::int64_t>(v)};
  } else if constexpr (std::is_integral_v<T>) {
    return {FormatArg::Kind::Unsigned, {}, 0, static_cast<std::uint64_t>(v)};
  } else if constexpr (std::is_floating_point_v<T>) {
    return {FormatArg::Kind::Float, {}, 0, 0, static_cast<double>(v)};
  } else if constexpr (std::is_enum_v<T>) {
    return to_format_arg(static_cast<std::underlying_type_t<T>>(v));
  } else {
    return {FormatArg::Kind::Text, std::string_view(v)};
  }
}

std::string format_args(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
  return format_args(pattern, {to_format_arg(args)...});
}

}  // namespace vantrel::core
