// Colour elements: the six DrawingML colour kinds with their transform
// children, kept symbolic for the document model to resolve at drawing time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "vantrel/core/numbers.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

using model::Color;
using model::ColorTransform;
using model::PackedColor;

// One linear-light scRGB channel (the file's 1/100000) as an sRGB byte.
std::uint8_t scrgb_channel(const XmlElement& element, const char* name) {
  // A missing channel reads as 0, and the value is clamped to 0..1. For example, 50000 gives 0.5
  // linear, encoded 1.055 × 0.5^(1/2.4) − 0.055 ≈ 0.735, byte 188.
  const double linear = std::clamp(attr_f64(element, name).value_or(0.0) / 100000.0, 0.0, 1.0);
  // This is the sRGB transfer curve: linear below the 0.0031308 knee, a power curve above it.
  const double encoded = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
  return core::saturating_cast<std::uint8_t>(std::round(std::clamp(encoded, 0.0, 1.0) * 255.0));
}

// The transform of one child element, none when its name is no transform kind.
std::optional<ColorTransform> color_transform_value(const XmlElement& element) {
  const auto kind = model::color_transform_kind(local_name(element.name));
  if (!kind) return std::nullopt;
  // A transform without val gets 0; the value saturates into int32.
  const std::int64_t value = attr_i64(element, "val").value_or(0);
  return ColorTransform{*kind, core::saturating_int_cast<std::int32_t>(value)};
}

// The transforms among the first child elements of a colour, in order.
std::vector<ColorTransform> collect_color_transforms(const XmlElement& element) {
  std::vector<ColorTransform> transforms;
  std::size_t looked_at = 0;
  for (const XmlNode& node : element.children) {
    const auto* child = std::get_if<XmlElement>(&node);
    if (child == nullptr) continue;
    // The limit counts every child element looked at, transform or not, so non-transform children
    // ahead of transforms use up the allowance.
    if (looked_at == limits::kMaxColorTransformChildren) break;
    ++looked_at;
    if (auto transform = color_transform_value(*child)) transforms.push_back(*transform);
  }
  return transforms;
}

std::optional<model::ColorKind> read_color_kind(const XmlElement& element) {
  const std::string_view name = local_name(element.name);
  if (name == "srgbClr") {
    // A missing val parses as 000000; a val that does not parse gives opaque black.
    const auto packed = model::parse_hex_color(attr(element, "val").value_or("000000"));
    return model::RgbColor{packed.value_or(model::OPAQUE_BLACK)};
  }
  if (name == "scrgbClr") {
    return model::RgbColor{model::pack_rgba(scrgb_channel(element, "r"), scrgb_channel(element, "g"),
                                            scrgb_channel(element, "b"), 255)};
  }
  if (name == "hslClr") {
    // Hue is in 60000ths of a degree, and sat and lum in 1/100000. For example, hue 7200000 gives
    // 120 and lum 50000 gives 0.5.
    const double hue = attr_f64(element, "hue").value_or(0.0) / 60000.0;
    const double saturation = attr_f64(element, "sat").value_or(0.0) / 100000.0;
    const double luminance = attr_f64(element, "lum").value_or(0.0) / 100000.0;
    return model::RgbColor{model::hsl_to_rgb(hue, saturation, luminance, 255)};
  }
  if (name == "schemeClr") {
    const auto slot = model::scheme_color_index(attr(element, "val").value_or(""));
    // A missing or unknown scheme name falls back to tx1.
    return slot.value_or(model::SchemeColor::tx1);
  }
  if (name == "prstClr") {
    return model::PresetColor{std::string(attr(element, "val").value_or("black"))};
  }
  if (name == "sysClr") {
    const std::string_view system_name = attr(element, "val").value_or("windowText");
    std::optional<PackedColor> last;
    if (const auto written = attr(element, "lastClr")) last = model::parse_hex_color(*written);
    // A parsable lastClr takes precedence; otherwise window gives opaque white and any other
    // system name gives opaque black.
    const PackedColor fallback = system_name == "window" ? model::OPAQUE_WHITE : model::OPAQUE_BLACK;
    return model::SystemColor{std::string(system_name), last.value_or(fallback)};
  }
  // Elements of any other name are not colours, so read_first_color moves on to the next child.
  return std::nullopt;
}

}  // namespace

std::optional<Color> read_color(const XmlElement& element) {
  auto kind = read_color_kind(element);
  if (!kind) return std::nullopt;
  return Color{std::move(*kind), collect_color_transforms(element)};
}

std::optional<Color> read_first_color(const XmlElement& element) {
  for (const XmlNode& node : element.children) {
    const auto* child = std::get_if<XmlElement>(&node);
    if (child == nullptr) continue;
    // Non-colour children are skipped; the first child that reads as a colour wins.
    if (auto color = read_color(*child)) return color;
  }
  return std::nullopt;
}

}  // namespace vantrel::pptx
