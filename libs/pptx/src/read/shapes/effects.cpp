// Effect lists: glow, fill overlay, outer and inner shadow, reflection and
// soft edge. Other effects are not drawn and are passed over.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "read/units.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

double length_attr(const XmlElement& element, const char* name) {
  // A missing attribute reads as 0; the integer EMU value is divided by kEmuPerPoint to give
  // points.
  return static_cast<double>(attr_i64(element, name).value_or(0)) / kEmuPerPoint;
}

double radius_attr(const XmlElement& element, const char* name) {
  // A negative radius is raised to 0.
  return std::fmax(length_attr(element, name), 0.0);
}

model::Color first_color_or_black(const XmlElement& element) {
  // With no colour child, the colour is opaque black.
  return read_first_color(element).value_or(model::rgb_color(model::OPAQUE_BLACK));
}

model::Reflection read_reflection(const XmlElement& element) {
  model::Reflection reflection;
  reflection.blur_radius = length_attr(element, "blurRad");
  // Percentages become fractions: the start alpha defaults to 1, the end alpha to 0 and the end
  // position to 1.
  reflection.start_alpha = attr_f64(element, "stA").value_or(kPercentUnit) / kPercentUnit;
  reflection.end_alpha = attr_f64(element, "endA").value_or(0.0) / kPercentUnit;
  reflection.end_position = attr_f64(element, "endPos").value_or(kPercentUnit) / kPercentUnit;
  reflection.distance = length_attr(element, "dist");
  return reflection;
}

// The first gradient, or solid fill holding a colour, among the children.
std::optional<model::FillOverlay> read_fill_overlay(const XmlElement& element) {
  // Children are tried in order. A solidFill without a colour is passed over and the search goes
  // on, while a gradFill always yields a fill.
  for (const XmlNode& node : element.children) {
    const auto* child = std::get_if<XmlElement>(&node);
    if (child == nullptr) continue;
    std::optional<model::Fill> fill;
    const std::string_view name = local_name(child->name);
    if (name == "gradFill") {
      fill = read_gradient_fill(*child);
    } else if (name == "solidFill") {
      if (auto color = read_first_color(*child)) fill = model::SolidFill{std::move(*color)};
    }
    // The blend mode comes from the fillOverlay element itself and defaults to over.
    if (fill) return model::FillOverlay{std::move(*fill), std::string(attr(element, "blend").value_or("over"))};
  }
  return std::nullopt;
}

// A shadow whose alignment, when `alignment` is given, is that one whatever
// the element says.
model::Shadow read_aligned_shadow(const XmlElement& element, bool inner, std::optional<std::string_view> alignment) {
  model::Shadow shadow;
  shadow.color = first_color_or_black(element);
  shadow.blur_radius = radius_attr(element, "blurRad");
  shadow.distance = length_attr(element, "dist");
  // Direction and skews are divided by kAngleUnit and scales by kPercentUnit, so a missing sx or
  // sy gives a scale of 1.
  shadow.direction = attr_f64(element, "dir").value_or(0.0) / kAngleUnit;
  shadow.scale_x = attr_f64(element, "sx").value_or(kPercentUnit) / kPercentUnit;
  shadow.scale_y = attr_f64(element, "sy").value_or(kPercentUnit) / kPercentUnit;
  shadow.skew_x = attr_f64(element, "kx").value_or(0.0) / kAngleUnit;
  shadow.skew_y = attr_f64(element, "ky").value_or(0.0) / kAngleUnit;
  // Without algn, an outer shadow is aligned to b and an inner one gets an empty alignment.
  shadow.alignment = std::string(alignment ? *alignment : attr(element, "algn").value_or(inner ? "" : "b"));
  // rotWithShape is true when it is absent.
  shadow.rot_with_shape = attr_bool(element, "rotWithShape").value_or(true);
  shadow.inner = inner;
  return shadow;
}

}  // namespace

model::Shadow read_shadow(const XmlElement& element, bool inner) {
  return read_aligned_shadow(element, inner, std::nullopt);
}

model::EffectList read_effect_list(const XmlElement& effect_lst) {
  model::EffectList list;
  // Each effect kind has one slot, so a later element of the same kind replaces an earlier one;
  // children of other kinds are ignored.
  for (const XmlNode& node : effect_lst.children) {
    const auto* child = std::get_if<XmlElement>(&node);
    if (child == nullptr) continue;
    const std::string_view name = local_name(child->name);
    if (name == "glow") {
      list.glow = model::Glow{first_color_or_black(*child), radius_attr(*child, "rad")};
    } else if (name == "softEdge") {
      list.soft_edge = radius_attr(*child, "rad");
    } else if (name == "outerShdw") {
      // outerShdw and prstShdw fill the same slot, and whichever comes last in the list is kept.
      list.outer_shadow = read_shadow(*child, false);
    } else if (name == "innerShdw") {
      list.inner_shadow = read_shadow(*child, true);
    } else if (name == "prstShdw") {
      // A preset shadow is kept as an ordinary outer shadow hanging below the shape.
      list.outer_shadow = read_aligned_shadow(*child, false, "b");
    } else if (name == "reflection") {
      list.reflection = read_reflection(*child);
    } else if (name == "fillOverlay") {
      // A fillOverlay with no usable fill leaves the overlay empty, even when an earlier one was
      // read.
      list.fill_overlay = read_fill_overlay(*child);
    }
  }
  return list;
}

}  // namespace vantrel::pptx
