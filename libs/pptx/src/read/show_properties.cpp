// The slide show settings of the presentation properties part (showPr).
#include <algorithm>
#include <cstdint>

#include "read/reader_steps.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx {
namespace {

// An attr_i64 value clamped to 0 .. 4294967295 and raised to at least 1; 1 when missing.
std::uint32_t range_end(const XmlElement& range, std::string_view name) {
  const auto value = attr_i64(range, name);
  if (!value) return 1;
  // The saturating cast keeps huge values at the uint32 maximum, and max raises 0 to 1, so st="0"
  // reads as slide 1.
  return std::max<std::uint32_t>(core::saturating_int_cast<std::uint32_t>(*value), 1);
}

model::ShowProperties read_show_pr(const ReadContext& ctx, const XmlElement& show) {
  model::ShowProperties properties;
  // loop defaults to false and useTimings to true. The narration and animation flags are set,
  // inverted, only when their attribute is present.
  properties.loop = attr_bool(show, "loop").value_or(false);
  if (const auto narration = attr_bool(show, "showNarration")) properties.narration_off = !*narration;
  if (const auto animation = attr_bool(show, "showAnimation")) properties.animation_off = !*animation;
  properties.use_timings = attr_bool(show, "useTimings").value_or(true);
  // browse is checked before kiosk, so a showPr with both reads as browsed; with neither,
  // show_type keeps the model's default.
  if (child(show, "browse") != nullptr) properties.show_type = "browsed";
  else if (child(show, "kiosk") != nullptr) properties.show_type = "kiosk";
  if (const XmlElement* range = child(show, "sldRg"))
    properties.slide_range = model::SlideRange{range_end(*range, "st"), range_end(*range, "end")};
  if (const XmlElement* custom = child(show, "custShow")) {
    const std::string id(attr(*custom, "id").value_or(""));
    // A known custom show id is replaced by its name, and an unknown id is kept as written.
    const auto it = ctx.custom_show_names.find(id);
    properties.custom_show = it != ctx.custom_show_names.end() ? it->second : id;
  }
  if (const XmlElement* pen = child(show, "penClr"))
    if (const auto color = read_first_color(*pen))
      if (const auto* rgb = std::get_if<model::RgbColor>(&color->kind)) properties.pen_color = rgb->value;
  return properties;
}

}  // namespace

void read_show_properties(ReadContext& ctx, const PartContext& part, model::Presentation& presentation) {
  // Only the first presProps relationship is read. A missing relationship, a part that fails to
  // parse or a missing showPr leaves show_properties untouched.
  const auto rel = std::find_if(part.relationships.begin(), part.relationships.end(),
                                [](const Relationship& r) { return r.type_name == "presProps"; });
  if (rel == part.relationships.end()) return;
  const auto root = parse_xml_part(ctx.package, rel->target_part);
  if (!root) return;
  if (const XmlElement* show = child(*root, "showPr")) presentation.show_properties = read_show_pr(ctx, *show);
}

}  // namespace vantrel::pptx
