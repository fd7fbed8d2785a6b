// Fill elements: no fill, solid, gradient, picture, pattern and group fills.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "relative_rect.hpp"
#include "read/units.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

using model::Fill;
using shapes::read_relative_rect;

// A gradient's tile rectangle may reach ten boxes beyond each edge.
constexpr double kMaxTileRectInset = 10.0;

model::Color first_color_or(const XmlElement* element, model::PackedColor fallback) {
  // A null element, or one without a colour child, gives the fallback colour.
  if (element != nullptr) {
    if (auto color = read_first_color(*element)) return std::move(*color);
  }
  return model::rgb_color(fallback);
}

std::vector<model::GradientStop> collect_gradient_stops(const XmlElement& gs_lst) {
  std::vector<model::GradientStop> stops;
  for (const XmlElement& gs : children_named(gs_lst, "gs")) {
    // Stops beyond kMaxGradientStops are dropped in document order, before any sorting.
    if (stops.size() == limits::kMaxGradientStops) break;
    // A missing pos reads as 0. Positions become fractions clamped to 0 through 1, so a pos of
    // twice kPercentUnit becomes 1.
    const double position = std::clamp(attr_f64(gs, "pos").value_or(0.0) / kPercentUnit, 0.0, 1.0);
    stops.push_back({position, first_color_or(&gs, model::OPAQUE_BLACK)});
  }
  return stops;
}

model::GradientShading read_gradient_shading(const XmlElement& grad_fill) {
  // A lin child wins over a path child. With neither, the shading is an unscaled linear shade with
  // angle 90, in the unit that lin's ang is converted to.
  if (const XmlElement* lin = child(grad_fill, "lin")) {
    return model::LinearShade{attr_f64(*lin, "ang").value_or(0.0) / kAngleUnit,
                              attr_bool(*lin, "scaled").value_or(false)};
  }
  if (const XmlElement* path = child(grad_fill, "path")) {
    // The path kind defaults to circle, and read_relative_rect is called even when fillToRect is
    // absent and the pointer is null.
    return model::PathShade{std::string(attr(*path, "path").value_or("circle")),
                            read_relative_rect(child(*path, "fillToRect"))};
  }
  return model::LinearShade{90.0, false};
}

std::optional<model::TileFlip> parse_tile_flip(std::optional<std::string_view> keyword) {
  if (keyword == "none") return model::TileFlip::none;
  if (keyword == "x") return model::TileFlip::x;
  if (keyword == "y") return model::TileFlip::y;
  if (keyword == "xy") return model::TileFlip::xy;
  // A missing or unknown flip gives no value, which is distinct from an explicit none.
  return std::nullopt;
}

bool has_fill_mode(const XmlElement& blip_fill) {
  return child(blip_fill, "stretch") != nullptr || child(blip_fill, "tile") != nullptr;
}

}  // namespace

model::GradientFill read_gradient_fill(const XmlElement& grad_fill) {
  model::GradientFill fill;
  if (const XmlElement* gs_lst = child(grad_fill, "gsLst")) {
    fill.stops = collect_gradient_stops(*gs_lst);
    // stable_sort keeps stops that share a position in document order.
    std::stable_sort(fill.stops.begin(), fill.stops.end(),
                     [](const auto& a, const auto& b) { return core::total_less(a.position, b.position); });
  }
  fill.shading = read_gradient_shading(grad_fill);
  // Each tile rectangle inset is limited to kMaxTileRectInset boxes on either side.
  fill.tile_rect = read_relative_rect(child(grad_fill, "tileRect"), -kMaxTileRectInset, kMaxTileRectInset);
  fill.flip = parse_tile_flip(attr(grad_fill, "flip"));
  // rotWithShape is true when it is absent.
  fill.rot_with_shape = attr_bool(grad_fill, "rotWithShape").value_or(true);
  return fill;
}

model::PatternFill read_pattern_fill(const XmlElement& patt_fill) {
  model::PatternFill fill;
  fill.preset = std::string(attr(patt_fill, "prst").value_or("pct5"));
  fill.foreground = first_color_or(child(patt_fill, "fgClr"), model::OPAQUE_BLACK);
  fill.background = first_color_or(child(patt_fill, "bgClr"), model::OPAQUE_WHITE);
  return fill;
}

std::optional<Fill> read_fill_element(ReadContext& ctx, const PartContext& part, const XmlElement& element) {
  const std::string_view name = local_name(element.name);
  if (name == "noFill") return model::NoFill{};
  if (name == "grpFill") return model::GroupFill{};
  if (name == "solidFill") return model::SolidFill{first_color_or(&element, model::OPAQUE_BLACK)};
  if (name == "gradFill") return read_gradient_fill(element);
  if (name == "pattFill") return read_pattern_fill(element);
  if (name == "blipFill") {
    auto picture = read_blip_fill(ctx, part, element);
    // A blipFill whose picture cannot be read still counts as a fill. It gives no fill, so
    // read_fill does not look further.
    if (!picture) return model::NoFill{};
    // Without a fill mode the picture is drawn once at its own size from the top left.
    if (!has_fill_mode(element)) picture->mode = model::TileMode{};
    return std::move(*picture);
  }
  // An unrecognised element gives no value, so read_fill moves on to the next child.
  return std::nullopt;
}

std::optional<Fill> read_fill(ReadContext& ctx, const PartContext& part, const XmlElement& parent) {
  // The first child that is a recognised fill element decides the fill, and later children are not
  // looked at.
  for (const XmlNode& node : parent.children) {
    const auto* element = std::get_if<XmlElement>(&node);
    if (element == nullptr) continue;
    if (auto fill = read_fill_element(ctx, part, *element)) return fill;
  }
  return std::nullopt;
}

}  // namespace vantrel::pptx
