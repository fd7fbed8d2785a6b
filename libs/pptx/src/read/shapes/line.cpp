// Line elements: width, cap, compound type, pen alignment, fill, dash, join
// with its miter limit, and the two line ends. Only what the element states
// is set, so that lines merge field by field along the style chain.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read/units.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

using model::Line;

// Widths above this many points are clamped down to it.
constexpr double kMaxLineWidth = 2000.0;  // points
// Dash and space lengths are written in 1/1000 percent of the line width. Dividing by this gives
// multiples of the width, so d="300000" becomes 3, and a missing d or sp counts as 1.
constexpr double kDashUnit = 100000.0;
// The largest miter limit kept, in 1/1000 percent.
constexpr std::uint32_t kMaxMiterLimit = std::numeric_limits<std::int32_t>::max();

// Strips spaces, tabs, CR and LF from both ends; a text made only of these becomes empty.
std::string_view trim_spaces(std::string_view text) {
  constexpr std::string_view kSpaces = " \t\r\n";
  const auto first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// A miter limit: a percentage ("800%") times 1000, or a whole number of
// 1/1000 percent ("800000", "+5"); none outside 0..kMaxMiterLimit.
std::optional<std::uint32_t> parse_miter_limit(std::string_view written) {
  const std::string_view text = trim_spaces(written);
  if (text.ends_with('%')) {
    const auto percent = core::parse_f64(trim_spaces(text.substr(0, text.size() - 1)));
    if (!percent) return std::nullopt;
    // "12.5%" gives 12500. Negative, infinite or NaN percentages, and values past kMaxMiterLimit,
    // give none.
    const double value = *percent * 1000.0;
    if (!std::isfinite(value) || value < 0.0 || value > kMaxMiterLimit) return std::nullopt;
    // Rounding applies only to the percentage form, so "0.0005%" becomes 1.
    return core::saturating_cast<std::uint32_t>(std::round(value));
  }
  // Without a '%', only one optional leading '+' and decimal digits are accepted. This means "-5",
  // "8e5" or "80 0" give none rather than a partial number.
  const std::string_view digits = text.starts_with('+') ? text.substr(1) : text;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const auto value = core::parse_int<std::uint32_t>(digits);
  if (!value || *value > kMaxMiterLimit) return std::nullopt;
  return value;
}

std::vector<model::DashStop> collect_dash_stops(const XmlElement& cust_dash) {
  std::vector<model::DashStop> stops;
  for (const XmlElement& ds : children_named(cust_dash, "ds")) {
    // Stops past limits::kMaxDashStops are ignored; the dash itself is still kept.
    if (stops.size() == limits::kMaxDashStops) break;
    stops.push_back({attr_f64(ds, "d").value_or(kDashUnit) / kDashUnit,
                     attr_f64(ds, "sp").value_or(kDashUnit) / kDashUnit});
  }
  return stops;
}

std::optional<model::LineCap> parse_cap(std::optional<std::string_view> keyword) {
  // An absent cap stays unset so the style chain can supply it. Any written value other than "rnd"
  // or "sq" reads as Flat.
  if (!keyword) return std::nullopt;
  if (*keyword == "rnd") return model::LineCap::Round;
  if (*keyword == "sq") return model::LineCap::Square;
  return model::LineCap::Flat;
}

std::optional<model::CompoundLine> parse_compound(std::optional<std::string_view> keyword) {
  // An absent cmpd stays unset; any unknown written value reads as Single.
  if (!keyword) return std::nullopt;
  if (*keyword == "dbl") return model::CompoundLine::Double;
  if (*keyword == "thickThin") return model::CompoundLine::ThickThin;
  if (*keyword == "thinThick") return model::CompoundLine::ThinThick;
  if (*keyword == "tri") return model::CompoundLine::Triple;
  return model::CompoundLine::Single;
}

std::optional<model::PenAlignment> parse_alignment(std::optional<std::string_view> keyword) {
  // Unlike cap and cmpd, an unknown alignment keyword is left unset; only "ctr" and "in" are kept.
  if (keyword == "ctr") return model::PenAlignment::Center;
  if (keyword == "in") return model::PenAlignment::Inset;
  return std::nullopt;
}

// One child of ln after the fill: line ends, dash and join.
void apply_line_child(Line& line, const XmlElement& element) {
  // Children are matched by local name, so the namespace prefix does not matter. Since they are
  // applied in document order, a later join or dash overwrites an earlier one.
  const std::string_view name = local_name(element.name);
  if (name == "headEnd") {
    line.head_end = read_line_end(element);
  } else if (name == "tailEnd") {
    line.tail_end = read_line_end(element);
  } else if (name == "prstDash") {
    // A prstDash without val reads as "solid"; the name is kept unchecked.
    line.dash = model::PresetDash{std::string(attr(element, "val").value_or("solid"))};
  } else if (name == "custDash") {
    line.dash = model::CustomDash{collect_dash_stops(element)};
  } else if (name == "round") {
    line.join = model::LineJoin::Round;
  } else if (name == "bevel") {
    line.join = model::LineJoin::Bevel;
  } else if (name == "miter") {
    line.join = model::LineJoin::Miter;
    const auto lim = attr(element, "lim");
    // A miter without lim, or with a lim that does not parse, clears any miter limit set earlier
    // on this line.
    line.miter_limit = lim ? parse_miter_limit(*lim) : std::nullopt;
  }
}

}  // namespace

model::LineEnd read_line_end(const XmlElement& element) {
  // Missing type, w and len default to "none", "med" and "med"; the texts are kept without
  // checking.
  return model::LineEnd{std::string(attr(element, "type").value_or("none")),
                        std::string(attr(element, "w").value_or("med")),
                        std::string(attr(element, "len").value_or("med"))};
}

Line read_line(ReadContext& ctx, const PartContext& part, const XmlElement& ln) {
  Line line;
  if (const auto w = attr_i64(ln, "w")) {
    // The EMU width is converted to points. Negative widths clamp to 0 and very large ones to
    // kMaxLineWidth. Without w, the width stays unset.
    line.width = std::clamp(static_cast<double>(*w) / kEmuPerPoint, 0.0, kMaxLineWidth);
  }
  line.cap = parse_cap(attr(ln, "cap"));
  line.compound = parse_compound(attr(ln, "cmpd"));
  line.alignment = parse_alignment(attr(ln, "algn"));
  // The fill is read from ln itself before the loop; apply_line_child ignores fill children.
  line.fill = read_fill(ctx, part, ln);
  for (const XmlNode& node : ln.children) {
    // Only element children are applied; other nodes are skipped.
    if (const auto* element = std::get_if<XmlElement>(&node)) apply_line_child(line, *element);
  }
  return line;
}

}  // namespace vantrel::pptx
