// Paragraph properties (pPr, lvl1pPr ... lvl9pPr) and list styles. Every
// field stays unset unless the element states it, so that levels,
// placeholders, masters and defaults merge field by field.
#include <algorithm>
#include <cstdint>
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

using model::ParagraphProperties;

// The spcPct fraction is clamped to at most 100.0, where 1.0 is one line, so spacing can reach a
// hundred lines.
constexpr double kMaxSpacingPercent = 100.0;     // fraction of the line
// spcPts is clamped to at most 1e6 hundredths of a point, which is 10000 points.
constexpr double kMaxSpacingHundredths = 1e6;    // 1/100 point
// buSzPct is read as val / kPercentUnit and clamped to [0.25, 4.0] of the text size, so a tenth
// reads as 0.25.
constexpr double kMinBulletSize = 0.25;          // fraction of the text size
constexpr double kMaxBulletSize = 4.0;
// startAt is clamped to [1, 32767], so the later cast to uint32 never sees a zero or negative
// value.
constexpr std::int64_t kMaxAutoNumberStart = 32767;
// The lvl attribute is clamped to [0, 8]: 12 reads as 8, and -1 reads as 0.
constexpr std::int64_t kMaxLevel = 8;
// A list style takes only lvl1pPr through lvl9pPr, which fill slots 0 through 8.
constexpr std::uint8_t kListStyleLevels = 9;

// Converts an integer EMU attribute to points. It gives none rather than 0 when attr_i64 gives
// nothing, so the field stays unset and the inherited value survives the merge.
std::optional<double> length_attr(const XmlElement& element, const char* name) {
  const auto value = attr_i64(element, name);
  if (!value) return std::nullopt;
  return static_cast<double>(*value) / kEmuPerPoint;
}

// spcPct wins over spcPts wherever each stands; neither leaves the spacing unset.
std::optional<model::TextSpacing> read_spacing(const XmlElement& element) {
  // spcPct is checked first, so it wins when both children stand. A missing val falls back to
  // kPercentUnit, which reads as 1.0 (one line), and negative values clamp to 0.
  if (const XmlElement* percent = child(element, "spcPct")) {
    const double fraction = attr_f64(*percent, "val").value_or(kPercentUnit) / kPercentUnit;
    return model::SpacingPercent{std::clamp(fraction, 0.0, kMaxSpacingPercent)};
  }
  if (const XmlElement* points = child(element, "spcPts")) {
    // spcPts is in hundredths of a point: 1200 reads as 12 points, a missing val reads as 0, and
    // negative values clamp to 0.
    const double hundredths = std::clamp(attr_f64(*points, "val").value_or(0.0), 0.0, kMaxSpacingHundredths);
    return model::SpacingPoints{hundredths / 100.0};
  }
  return std::nullopt;
}

model::CharBullet read_char_bullet(const XmlElement& element) {
  model::CharBullet bullet;
  // Without a char attribute the bullet keeps the text CharBullet starts with. With one, the text
  // is cut to kMaxBulletChars.
  if (const auto text = attr(element, "char")) bullet.text = truncate_chars(*text, limits::kMaxBulletChars);
  return bullet;
}

model::AutoNumber read_auto_number(const XmlElement& element) {
  model::AutoNumber bullet;
  // A missing type falls back to the scheme name "arabicPeriod", and a missing startAt falls back
  // to 1.
  bullet.scheme = std::string(attr(element, "type").value_or("arabicPeriod"));
  const std::int64_t start = std::clamp<std::int64_t>(attr_i64(element, "startAt").value_or(1), 1, kMaxAutoNumberStart);
  bullet.start_at = static_cast<std::uint32_t>(start);
  return bullet;
}

std::vector<model::TabStop> collect_tab_stops(const XmlElement& tab_lst) {
  std::vector<model::TabStop> stops;
  for (const XmlElement& tab : children_named(tab_lst, "tab")) {
    // Tab elements past kMaxTabStops are ignored. A missing pos reads as 0 points, and a missing
    // algn reads as "l".
    if (stops.size() == limits::kMaxTabStops) break;
    stops.push_back({length_attr(tab, "pos").value_or(0.0), std::string(attr(tab, "algn").value_or("l"))});
  }
  return stops;
}

void read_paragraph_attributes(ParagraphPropertiesRead& read, const XmlElement& element) {
  ParagraphProperties& props = read.properties;
  // align and fontAlgn are set only when the attribute is present. The other fields are assigned
  // every time, but their readers give unset when the attribute is absent, so nothing inherited is
  // overwritten with a default.
  if (const auto align = attr(element, "algn")) props.align = model::parse_text_align(*align);
  props.margin_left = length_attr(element, "marL");
  props.margin_right = length_attr(element, "marR");
  props.indent = length_attr(element, "indent");
  props.default_tab_size = length_attr(element, "defTabSz");
  props.rtl = attr_bool(element, "rtl");
  props.east_asian_line_break = attr_bool(element, "eaLnBrk");
  props.latin_line_break = attr_bool(element, "latinLnBrk");
  props.hanging_punctuation = attr_bool(element, "hangingPunct");
  if (const auto font_align = attr(element, "fontAlgn")) props.font_align = std::string(*font_align);
  // The level goes into read.level, not into the properties, so callers decide how to store it.
  if (const auto level = attr_i64(element, "lvl")) {
    read.level = static_cast<std::uint8_t>(std::clamp<std::int64_t>(*level, 0, kMaxLevel));
  }
}

// Dispatches one child by local name, and unknown names change nothing. A later child of the same
// kind overwrites an earlier one. buNone, buChar, buAutoNum and buBlip share props.bullet, so the
// last of them wins.
void apply_paragraph_child(ReadContext& ctx, const PartContext& part, ParagraphPropertiesRead& read,
                           const XmlElement& element) {
  ParagraphProperties& props = read.properties;
  const std::string_view name = local_name(element.name);
  if (name == "lnSpc") {
    props.line_spacing = read_spacing(element);
  } else if (name == "spcBef") {
    props.space_before = read_spacing(element);
  } else if (name == "spcAft") {
    props.space_after = read_spacing(element);
  } else if (name == "buNone") {
    props.bullet = model::NoBullet{};
  } else if (name == "buChar") {
    props.bullet = read_char_bullet(element);
  } else if (name == "buAutoNum") {
    props.bullet = read_auto_number(element);
  } else if (name == "buBlip") {
    // A buBlip with no blip child, or whose reference does not resolve, leaves the bullet as it
    // was.
    const XmlElement* blip = child(element, "blip");
    const auto media = blip ? read_blip_reference(ctx, part, *blip) : std::nullopt;
    if (media) props.bullet = model::PictureBullet{*media};
  } else if (name == "buFont") {
    const auto typeface = attr(element, "typeface");
    // A buFont without a typeface resets bullet_font to unset rather than keeping an earlier one.
    props.bullet_font = typeface ? std::optional<std::string>(*typeface) : std::nullopt;
  } else if (name == "buClr") {
    props.bullet_color = read_first_color(element);
  } else if (name == "buSzPct") {
    const auto value = attr_f64(element, "val");
    // A buSzPct without a val clears bullet_size.
    props.bullet_size = value ? std::optional(std::clamp(*value / kPercentUnit, kMinBulletSize, kMaxBulletSize))
                              : std::nullopt;
  } else if (name == "buFontTx") {
    // The follows-text flags are only ever set to true here, never cleared.
    props.bullet_font_follows_text = true;
  } else if (name == "buClrTx") {
    props.bullet_color_follows_text = true;
  } else if (name == "buSzTx") {
    props.bullet_size_follows_text = true;
  } else if (name == "tabLst") {
    props.tab_stops = collect_tab_stops(element);
  } else if (name == "defRPr") {
    // defRPr is kept apart in read.default_run, so each caller picks its own fallback when it is
    // absent.
    read.default_run = read_run_properties(ctx, part, element);
  }
}

// N of an element named "lvl" N "pPr": one optional "+", then decimal digits
// with leading zeros allowed, read as an unsigned 8-bit number.
std::optional<std::uint8_t> list_level_number(std::string_view name) {
  // For example, "lvl3pPr" gives 3, "lvl+03pPr" gives 3, and "lvlpPr" gives none because the
  // number is empty.
  constexpr std::string_view kPrefix = "lvl";
  constexpr std::string_view kSuffix = "pPr";
  // The length check keeps the substr count below from going under zero.
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix) || name.size() < kPrefix.size() + kSuffix.size())
    return std::nullopt;
  std::string_view number = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (number.starts_with('+')) number.remove_prefix(1);
  if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // The caller range-checks the result against 1 to 9.
  return core::parse_int<std::uint8_t>(number);
}

}  // namespace

// Attributes are read first, then element children in document order. Text and other non-element
// nodes are skipped.
ParagraphPropertiesRead read_paragraph_properties(ReadContext& ctx, const PartContext& part,
                                                  const XmlElement& element) {
  ParagraphPropertiesRead read;
  // Attributes are read before children, but the two never write the same field, so this order
  // does not change the result.
  read_paragraph_attributes(read, element);
  for (const XmlNode& node : element.children) {
    if (const auto* child_element = std::get_if<XmlElement>(&node)) {
      apply_paragraph_child(ctx, part, read, *child_element);
    }
  }
  return read;
}

model::ListStyle read_list_style(ReadContext& ctx, const PartContext& part, const XmlElement& element) {
  model::ListStyle list;
  for (const XmlNode& node : element.children) {
    const auto* level_element = std::get_if<XmlElement>(&node);
    if (level_element == nullptr) continue;
    const auto number = list_level_number(local_name(level_element->name));
    // Skips every child that is not lvlNpPr with N from 1 to 9, such as defPPr or lvl10pPr. Level
    // N is stored in slot N - 1.
    if (!number || *number < 1 || *number > kListStyleLevels) continue;
    ParagraphPropertiesRead read = read_paragraph_properties(ctx, part, *level_element);
    // A level without a defRPr gets empty run properties, so its default_run is always set.
    read.properties.default_run = std::move(read.default_run).value_or(model::RunProperties{});
    model::set_list_style_level(list, static_cast<std::uint8_t>(*number - 1), std::move(read.properties));
  }
  return list;
}

}  // namespace vantrel::pptx
