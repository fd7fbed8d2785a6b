#include "vantrel/core/format.hpp"

#include <string>

namespace vantrel::core {
namespace {

struct Spec {
  int zero_width = -1;  // "{:0N}"
  int precision = -1;   // "{:.N}"
};

Spec parse_spec(std::string_view spec) {
  Spec s;
  if (spec.size() >= 2 && spec[0] == '.') {
    if (auto p = parse_int<int>(spec.substr(1))) s.precision = *p;
  } else if (spec.size() >= 2 && spec[0] == '0') {
    if (auto w = parse_int<int>(spec.substr(1))) s.zero_width = *w;
  }
  return s;
}

std::string render(const FormatArg& a, const Spec& spec) {
  std::string text;
  switch (a.kind) {
    case FormatArg::Kind::Text: return std::string(a.text);
    case FormatArg::Kind::Bool: return a.b ? "true" : "false";
    case FormatArg::Kind::Float:
      return spec.precision >= 0 ? format_fixed(a.f, spec.precision) : format_f64(a.f);
    case FormatArg::Kind::Signed: text = std::to_string(a.i); break;
    case FormatArg::Kind::Unsigned: text = std::to_string(a.u); break;
  }
  if (spec.zero_width > 0) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    const auto width = static_cast<std::size_t>(spec.zero_width) - (negative ? 1 : 0);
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
      const auto close = pattern.find('}', i);
      if (close == std::string_view::npos) {
        out.append(pattern.substr(i));
        break;
      }
      auto inner = pattern.substr(i + 1, close - i - 1);
      Spec spec;
      if (!inner.empty() && inner[0] == ':') spec = parse_spec(inner.substr(1));
      if (next < args.size()) out += render(args[next], spec);
      ++next;
      i = close;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace vantrel::core
