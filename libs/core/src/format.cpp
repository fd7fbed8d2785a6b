/*
 * Fills a pattern's "{}" placeholders in order from a list of arguments, with "{{" and "}}" giving
 * literal braces. A placeholder may carry ":.N", which gives N fixed decimals for floats, or
 * ":0N", which zero-pads integers to width N. Any other option text is ignored. format_args scans
 * the pattern, parse_options reads the option text, and render turns one argument into text.
 */
#include "vantrel/core/format.hpp"

#include <string>

namespace vantrel::core {
namespace {

struct PlaceholderOptions {
  int zero_width = -1;  // "{:0N}"
  int precision = -1;   // "{:.N}"
};

PlaceholderOptions parse_options(std::string_view text) {
  PlaceholderOptions options;
  // At least one character must follow the '.' or '0'. If it does not parse as an int, the option
  // keeps -1, which means it is off, so "{:0}" and "{:.x}" have no effect.
  if (text.size() >= 2 && text[0] == '.') {
    if (auto p = parse_int<int>(text.substr(1))) options.precision = *p;
  } else if (text.size() >= 2 && text[0] == '0') {
    if (auto w = parse_int<int>(text.substr(1))) options.zero_width = *w;
  }
  return options;
}

std::string render(const FormatArg& a, const PlaceholderOptions& options) {
  std::string text;
  switch (a.kind) {
    // Text and Bool return here, and Float returns below, so zero padding applies only to Signed
    // and Unsigned.
    case FormatArg::Kind::Text: return std::string(a.text);
    case FormatArg::Kind::Bool: return a.b ? "true" : "false";
    case FormatArg::Kind::Float:
      return options.precision >= 0 ? format_fixed(a.f, options.precision) : format_f64(a.f);
    case FormatArg::Kind::Signed: text = std::to_string(a.i); break;
    case FormatArg::Kind::Unsigned: text = std::to_string(a.u); break;
  }
  if (options.zero_width > 0) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    // The minus sign counts toward the width: -42 with "{:05}" pads "42" to 4 digits, giving
    // "-0042".
    const auto width = static_cast<std::size_t>(options.zero_width) - (negative ? 1 : 0);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    text = negative ? "-" + digits : digits;
  }
  return text;
}

}  // namespace

std::string format_args(std::string_view pattern, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(pattern.size() + 16 * args.size());
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      ++i;
    } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out.push_back('}');
      ++i;
    } else if (c == '{') {
      // An unmatched '{' copies the rest of the pattern verbatim.
      const auto close = pattern.find('}', i);
      if (close == std::string_view::npos) {
        out.append(pattern.substr(i));
        break;
      }
      auto inner = pattern.substr(i + 1, close - i - 1);
      PlaceholderOptions options;
      if (!inner.empty() && inner[0] == ':') options = parse_options(inner.substr(1));
      // A placeholder with no argument left renders nothing but still uses up an index. Arguments
      // left over once the pattern ends are dropped, and a lone '}' is copied as it stands.
      if (next < args.size()) out += render(args[next], options);
      ++next;
      i = close;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace vantrel::core
