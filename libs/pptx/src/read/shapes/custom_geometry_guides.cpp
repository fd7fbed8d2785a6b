// Guide formulas of custom geometries: a fixed table of operators over at
// most three operands. Guide values are kept as computed (only a non-finite
// result becomes 0): formulas in a shape's own units multiply lengths, and a
// product of four EMU lengths lies far beyond the range path numbers are
// clamped to when they leave the evaluator.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include "custom_geometry_guides.hpp"
#include "shape_tree_readers.hpp"
#include "read/units.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/format.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::shapes {
namespace {

// The divisors of the built-in wdN, hdN and ssdN guides.
constexpr std::array<int, 10> kGuideDivisors = {2, 3, 4, 5, 6, 8, 10, 12, 16, 32};

// An angle constant's guide name and the value builtin_guides stores under that name.
struct AngleConstant {
  std::string_view name;
  double value;  // 1/60000 degree
};
// builtin_guides adds each entry after the size guides, and no name here matches w, h, l, t, r, b,
// hc, vc, ss, ls or a wdN, hdN or ssdN key, so every entry adds a key.
constexpr std::array<AngleConstant, 7> kAngleConstants = {{{"cd2", 10'800'000.0},
                                                          {"cd4", 5'400'000.0},
                                                          {"cd8", 2'700'000.0},
                                                          {"3cd4", 16'200'000.0},
                                                          {"3cd8", 8'100'000.0},
                                                          {"5cd8", 13'500'000.0},
                                                          {"7cd8", 18'900'000.0}}};

// The formula's operator and at most kMaxGuideOperands operands, split at
// runs of white space; further tokens are not looked at.
std::vector<std::string_view> formula_tokens(std::string_view formula) {
  // The tokens are views into the formula's text, so they are valid only while that text lives.
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  std::size_t start = 0;
  bool in_token = false;
  while (pos < formula.size() && tokens.size() <= limits::kMaxGuideOperands) {
    const std::size_t here = pos;
    // next_code_point advances pos; a position that gives no code point counts as part of a token,
    // not as a separator.
    const auto cp = core::next_code_point(formula, pos);
    const bool space = cp && core::is_unicode_white_space(*cp);
    if (space && in_token) {
      tokens.push_back(formula.substr(start, here - start));
      in_token = false;
    } else if (!space && !in_token) {
      start = here;
      in_token = true;
    }
  }
  // A token that runs to the end of the text is closed here, unless the operand limit is already
  // reached.
  if (in_token && tokens.size() <= limits::kMaxGuideOperands) tokens.push_back(formula.substr(start, pos - start));
  return tokens;
}

double evaluate_formula(std::string_view op, const std::vector<double>& operands) {
  // Missing operands read as 0, so "+- 5" gives 5.
  const auto at = [&](std::size_t i) { return i < operands.size() ? operands[i] : 0.0; };
  const double x = at(0);
  const double y = at(1);
  const double z = at(2);
  const bool three = operands.size() >= 3;
  // Division needs a real third operand: with fewer than three operands, or with z equal to 0, the
  // result is 0 rather than an infinity.
  if (op == "*/") return three && z != 0.0 ? x * y / z : 0.0;
  if (op == "+-") return x + y - z;
  if (op == "+/") return three && z != 0.0 ? (x + y) / z : 0.0;
  // y is picked only when x is strictly positive; a zero or negative x picks z.
  if (op == "?:") return x > 0.0 ? y : z;
  if (op == "abs") return std::fabs(x);
  // Angles go through kRadiansPerAngleUnit, so at2 returns an angle, and cos, sin and tan take
  // one, in the formula's angle unit rather than radians.
  if (op == "at2") return std::atan2(y, x) / kRadiansPerAngleUnit;
  if (op == "cat2") return x * std::cos(std::atan2(z, y));
  if (op == "cos") return x * std::cos(y * kRadiansPerAngleUnit);
  if (op == "max") return std::fmax(x, y);
  if (op == "min") return std::fmin(x, y);
  if (op == "mod") return std::sqrt(x * x + y * y + z * z);
  // pin keeps y within x and z, testing the lower bound first. pin 0 150 100 gives 100, and pin 50
  // 20 100 gives 50.
  if (op == "pin") return x > y ? x : (y > z ? z : y);
  if (op == "sat2") return x * std::sin(std::atan2(z, y));
  if (op == "sin") return x * std::sin(y * kRadiansPerAngleUnit);
  // A negative operand is taken as 0 instead of giving NaN.
  if (op == "sqrt") return std::sqrt(std::fmax(x, 0.0));
  if (op == "tan") return x * std::tan(y * kRadiansPerAngleUnit);
  if (op == "val") return x;
  // Any operator not in the table yields 0.
  return 0.0;
}

double finite_or_zero(double value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace

double clamp_guide(double value) {
  // Non-finite input becomes 0 first, because std::clamp would pass a NaN through unchanged.
  return std::clamp(finite_or_zero(value), -limits::kMaxGuideMagnitude, limits::kMaxGuideMagnitude);
}

GuideValues builtin_guides(double width, double height) {
  // ss is the shorter side and ls the longer. For 400 x 300, ss is 300 and ssd4 is 75.
  const double ss = std::fmin(width, height);
  GuideValues values = {{"w", width},        {"h", height},          {"l", 0.0},
                        {"t", 0.0},          {"r", width},           {"b", height},
                        {"hc", width / 2.0}, {"vc", height / 2.0},   {"ss", ss},
                        {"ls", std::fmax(width, height)}};
  for (const int n : kGuideDivisors) {
    // Keys join the name and the divisor, such as wd8, hd8 and ssd8; for a width of 400, wd8 is
    // 50.
    values[core::format("wd{}", n)] = width / n;
    values[core::format("hd{}", n)] = height / n;
    values[core::format("ssd{}", n)] = ss / n;
  }
  for (const AngleConstant& constant : kAngleConstants) values[std::string(constant.name)] = constant.value;
  return values;
}

double guide_value(const GuideValues& values, std::string_view operand) {
  const std::string_view text = core::trim_unicode_white_space(operand);
  // A name found in the map wins over reading the text as a number, and guide values come back
  // unclamped; only literal numbers are clamped.
  if (const auto found = values.find(text); found != values.end()) return found->second;
  const auto number = core::parse_f64(text);
  // Text that is neither a known guide nor a number reads as 0. This includes the name of a guide
  // that appears later in the list.
  return number ? clamp_guide(*number) : 0.0;
}

std::uint64_t guide_list_length(const XmlElement* list) {
  if (list == nullptr) return 0;
  std::uint64_t count = 0;
  for ([[maybe_unused]] const XmlElement& gd : children_named(*list, "gd")) {
    // This stops at the same cap eval_guide_list applies, so the count equals the number of gd
    // elements it processes.
    if (count == limits::kMaxGuidesPerList) break;
    ++count;
  }
  return count;
}

void eval_guide_list(GuideValues& values, const XmlElement* list) {
  if (list == nullptr) return;
  std::size_t evaluated = 0;
  for (const XmlElement& gd : children_named(*list, "gd")) {
    // The cap counts every gd, including those skipped below for lacking name or fmla, which
    // matches guide_list_length.
    if (evaluated++ == limits::kMaxGuidesPerList) break;
    const auto name = attr(gd, "name");
    const auto formula = attr(gd, "fmla");
    if (!name || !formula) continue;
    const std::vector<std::string_view> tokens = formula_tokens(*formula);
    std::vector<double> operands;
    // Operands are looked up in the map as it stands, so a formula sees the built-ins and the
    // guides evaluated before it.
    for (std::size_t i = 1; i < tokens.size(); ++i) operands.push_back(guide_value(values, tokens[i]));
    // An empty formula gives 0. Results are not clamped here; only non-finite ones become 0.
    const double value = tokens.empty() ? 0.0 : finite_or_zero(evaluate_formula(tokens[0], operands));
    // Once the map is full, any further guide is dropped, even one whose name is already in the
    // map.
    if (values.size() >= limits::kMaxGuideValues) continue;
    // A duplicate name replaces the earlier value, and later formulas see the new one.
    values.insert_or_assign(std::string(*name), value);
  }
}

}  // namespace vantrel::pptx::shapes
