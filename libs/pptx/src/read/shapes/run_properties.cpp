// Run properties (rPr, endParaRPr, defRPr): only what the element states is
// set, so that runs merge field by field along the level, placeholder,
// master and theme chain.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "shape_tree_readers.hpp"
#include "read/units.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

using model::RunProperties;

// sz, spc and kern are in hundredths of a point: sz 1800 reads as 18 points.
constexpr double kHundredths = 100.0;
constexpr double kMinFontSize = 1.0;       // points
constexpr double kMaxFontSize = 4000.0;    // points
// baseline is divided by kPercentUnit and clamped to ±10 font sizes.
constexpr double kMaxBaseline = 10.0;      // font sizes up or down
constexpr double kMaxSpacing = 4000.0;     // points either way
constexpr double kMaxKerning = 4000.0;     // points

// A number attribute divided by `unit` and clamped; none when absent or not a number.
std::optional<double> scaled_attr(const XmlElement& element, const char* name, double unit, double lo, double hi) {
  // Absent attributes stay unset, so merging keeps the inherited value. Present values are
  // clamped: sz 50 reads as 1 point, and a negative kern reads as 0.
  const auto value = attr_f64(element, name);
  if (!value) return std::nullopt;
  return std::clamp(*value / unit, lo, hi);
}

// Any keyword other than the two strike values reads as noStrike, not as unset.
std::optional<model::TextStrike> parse_strike(std::optional<std::string_view> keyword) {
  if (!keyword) return std::nullopt;
  if (*keyword == "sngStrike") return model::TextStrike::sngStrike;
  if (*keyword == "dblStrike") return model::TextStrike::dblStrike;
  return model::TextStrike::noStrike;
}

// Any keyword other than small or all reads as none, not as unset.
std::optional<model::TextCaps> parse_caps(std::optional<std::string_view> keyword) {
  if (!keyword) return std::nullopt;
  if (*keyword == "small") return model::TextCaps::small;
  if (*keyword == "all") return model::TextCaps::all;
  return model::TextCaps::none;
}

std::optional<std::string> optional_text(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  return std::string(*text);
}

std::optional<std::string> read_typeface(const XmlElement& element) {
  const auto typeface = attr(element, "typeface");
  // An empty typeface counts as absent, so it never overrides an inherited font.
  if (!typeface || typeface->empty()) return std::nullopt;
  return truncate_chars(*typeface, limits::kMaxTypefaceChars);
}

// The run's language when the reading has kept it or may still keep another;
// past kMaxRunLanguages distinct languages a new one is dropped with one warning.
std::optional<std::string> kept_language(ReadContext& ctx, std::optional<std::string_view> language) {
  // The language set lives in ctx and is shared across the whole reading. A language already kept
  // is still returned after the set is full.
  if (!language) return std::nullopt;
  std::string text(*language);
  if (ctx.run_languages.contains(text)) return text;
  if (ctx.run_languages.size() < limits::kMaxRunLanguages) {
    ctx.run_languages.insert(text);
    return text;
  }
  // The flag is set after the first overflow, so the warning fires only once per reading.
  if (!ctx.run_languages_full) {
    core::warn(shapes::kShapesLogTarget, "pptx: more than {} run languages; further ones read as unset",
               limits::kMaxRunLanguages);
  }
  ctx.run_languages_full = true;
  return std::nullopt;
}

void read_run_attributes(ReadContext& ctx, RunProperties& run, const XmlElement& element) {
  // Every field is assigned, but each reader gives unset for an absent attribute.
  run.language = kept_language(ctx, attr(element, "lang"));
  run.size = scaled_attr(element, "sz", kHundredths, kMinFontSize, kMaxFontSize);
  run.bold = attr_bool(element, "b");
  run.italic = attr_bool(element, "i");
  run.underline = optional_text(attr(element, "u"));
  run.strike = parse_strike(attr(element, "strike"));
  run.baseline = scaled_attr(element, "baseline", kPercentUnit, -kMaxBaseline, kMaxBaseline);
  run.caps = parse_caps(attr(element, "cap"));
  run.spacing = scaled_attr(element, "spc", kHundredths, -kMaxSpacing, kMaxSpacing);
  run.kerning = scaled_attr(element, "kern", kHundredths, 0.0, kMaxKerning);
  run.no_proof = attr_bool(element, "noProof");
}

// A later child of the same kind overwrites an earlier one.
void apply_run_child(ReadContext& ctx, const PartContext& part, RunProperties& run, const XmlElement& element) {
  const std::string_view name = local_name(element.name);
  if (name == "ln") {
    run.line = read_line(ctx, part, element);
  } else if (name == "latin") {
    run.latin = read_typeface(element);
  } else if (name == "ea") {
    run.east_asian = read_typeface(element);
  } else if (name == "cs") {
    run.complex_script = read_typeface(element);
  } else if (name == "sym") {
    run.symbol = read_typeface(element);
  } else if (name == "effectLst") {
    // effectLst overwrites all five effect fields, including with unset values when the list lacks
    // an effect.
    model::EffectList effects = read_effect_list(element);
    run.outer_shadow = std::move(effects.outer_shadow);
    run.inner_shadow = std::move(effects.inner_shadow);
    run.glow = std::move(effects.glow);
    run.reflection = effects.reflection;
    run.soft_edge = effects.soft_edge;
  } else if (name == "highlight") {
    run.highlight = read_first_color(element);
  } else if (name == "uFill") {
    const XmlElement* solid = child(element, "solidFill");
    // Only a solidFill inside uFill is read; any other fill leaves underline_color unset.
    run.underline_color = solid ? read_first_color(*solid) : std::nullopt;
  } else if (name == "hlinkClick") {
    run.hyperlink_click = read_hyperlink_action(ctx, part, element);
  } else if (name == "hlinkMouseOver") {
    run.hyperlink_hover = read_hyperlink_action(ctx, part, element);
  } else if (auto fill = read_fill_element(ctx, part, element)) {
    run.fill = std::move(fill);
  }
}

}  // namespace

RunProperties read_run_properties(ReadContext& ctx, const PartContext& part, const XmlElement& element) {
  RunProperties run;
  read_run_attributes(ctx, run, element);
  for (const XmlNode& node : element.children) {
    // Attributes are read first, then the element children in document order.
    if (const auto* child_element = std::get_if<XmlElement>(&node)) apply_run_child(ctx, part, run, *child_element);
  }
  return run;
}

}  // namespace vantrel::pptx
