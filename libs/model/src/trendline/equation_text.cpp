// The texts printed beside a trendline: its equation, with coefficients in
// a short fixed or scientific form of their own, and its R² line. Numbers
// are cut to their decimals by std::to_chars, which gives the nearest
// decimal of the exact binary value (an exact tie goes to the even digit).
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "vantrel/model/trendline.hpp"

namespace vantrel::model {
namespace {

// Room for any finite f64 in fixed-point with a few decimals (up to 309
// integer digits): a badly missed fit has a hugely negative R².
std::string fixed(double v, int decimals) {
  std::array<char, 512> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed, decimals);
  return std::string(buffer.data(), result.ptr);
}

// Mantissa with 2 decimals, "e", and the exponent without "+" or leading zeros.
std::string scientific(double v) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::scientific, 2);
  const std::string text(buffer.data(), result.ptr);
  const std::size_t e = text.find('e');
  std::string out = text.substr(0, e + 1);
  std::size_t digits = e + 1;
  if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
    if (text[digits] == '-') out += '-';
    ++digits;
  }
  while (digits + 1 < text.size() && text[digits] == '0') ++digits;
  out += text.substr(digits);
  return out;
}

}  // namespace

std::string format_coefficient(double v) {
  const double a = std::fabs(v);
  if (!std::isfinite(a) || a == 0) return "0";
  if (a < 0.001 || a >= 1'000'000) return scientific(a);
  std::string text = fixed(a, a < 10 ? 3 : a < 100 ? 2 : 1);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

std::string x_power_text(double p) {
  if (std::fabs(p - 1) < 1e-6) return "x";
  if (std::fabs(p - 2) < 1e-6) return "x\u00B2";
  if (std::fabs(p - 3) < 1e-6) return "x\u00B3";
  return std::string("x^") + (p < 0 ? "-" : "") + format_coefficient(std::fabs(p));
}

std::string polynomial_text(std::span<const double> coefficients) {
  double largest = 0;
  for (double c : coefficients) largest = std::fmax(largest, std::fabs(c));
  std::string terms;
  bool first = true;
  for (std::size_t k = coefficients.size(); k-- > 0;) {
    const double c = coefficients[k];
    const double magnitude = std::fabs(c);
    // Terms that are negligible beside the largest one are not printed.
    if (magnitude <= largest * 1e-8) continue;
    const std::string x_part = k == 0 ? "" : k == 1 ? "x" : x_power_text(static_cast<double>(k));
    std::string term;
    if (k >= 1 && std::fabs(magnitude - 1) < std::fmax(largest, 1.0) * 1e-8)
      term = x_part;
    else
      term = format_coefficient(magnitude) + x_part;
    if (first)
      terms += c < 0 ? "-" : "";
    else
      terms += c < 0 ? " - " : " + ";
    terms += term;
    first = false;
  }
  if (first) terms = "0";
  return "y = " + terms;
}

std::optional<std::string> trendline_equation_text(const TrendlineFit& fit) {
  return std::visit(
      [](const auto& curve) -> std::optional<std::string> {
        using T = std::decay_t<decltype(curve)>;
        if constexpr (std::is_same_v<T, fitted_curve::Polynomial>) {
          return polynomial_text(curve.coefficients);
        } else if constexpr (std::is_same_v<T, fitted_curve::Exponential>) {
          return "y = " + format_coefficient(curve.scale) + "e^(" + (curve.rate < 0 ? "-" : "") +
                 format_coefficient(curve.rate) + "x)";
        } else if constexpr (std::is_same_v<T, fitted_curve::Logarithmic>) {
          const std::array<double, 2> coefficients{curve.intercept, curve.slope};
          std::string text = polynomial_text(coefficients);
          if (const std::size_t x = text.find('x'); x != std::string::npos) text.replace(x, 1, "ln(x)");
          return text;
        } else if constexpr (std::is_same_v<T, fitted_curve::Power>) {
          const double magnitude = std::fabs(curve.scale);
          return std::string("y = ") + (curve.scale < 0 ? "-" : "") +
                 (std::fabs(magnitude - 1) < 1e-6 ? std::string() : format_coefficient(magnitude)) +
                 x_power_text(curve.exponent);
        } else {
          return std::nullopt;
        }
      },
      fit.curve);
}

std::string trendline_label(const ChartTrendline& trendline, const TrendlineFit& fit) {
  std::string label;
  if (trendline.display_equation)
    if (auto equation = trendline_equation_text(fit)) label = std::move(*equation);
  if (trendline.display_r_squared && trendline.kind != TrendlineKind::MovingAverage) {
    const double r = std::isfinite(fit.r_squared) ? fit.r_squared : 0;
    const std::string line = std::fabs(r - 1) < 5e-4 ? "R\u00B2 = 1" : "R\u00B2 = " + fixed(r, 3);
    if (!label.empty()) label += '\n';
    label += line;
  }
  return label;
}

}  // namespace vantrel::model
