// Picture fills: the picture's media id, its colour effects, the artistic
// effect applied to it, the source crop and the stretch or tile mode.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "relative_rect.hpp"
#include "read/units.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

using model::BlipFill;
using shapes::read_relative_rect;

// Crops and fill rectangles may reach outside the box by ten boxes at most.
constexpr double kMinRectInset = -10.0;
// Insets are clamped to [-10, 1], where 1.0 is the whole box and -10 reaches ten boxes outside it.
constexpr double kMaxRectInset = 1.0;

std::optional<std::string> artistic_effect_name(const XmlElement& element) {
  const std::string_view name = local_name(element.name);
  // The name itself must start with "artistic", which is eight characters long, so the size test
  // is always met once the prefix matches. The local name is returned without its prefix.
  if (name.size() >= 8 && name.starts_with("artistic")) return std::string(name);
  return std::nullopt;
}

// The first artistic effect named inside the imgEffect children of an imgLayer.
std::optional<std::string> find_img_effect(const XmlElement& img_layer) {
  // Returns the first artistic child across all imgEffect elements in document order, and ignores
  // any later ones.
  for (const XmlElement& effect : children_named(img_layer, "imgEffect")) {
    for (const XmlNode& node : effect.children) {
      const auto* child = std::get_if<XmlElement>(&node);
      if (child == nullptr) continue;
      if (auto name = artistic_effect_name(*child)) return name;
    }
  }
  return std::nullopt;
}

std::optional<model::ArtisticEffect> read_artistic_effect(ReadContext& ctx, const PartContext& part,
                                                          const XmlElement& blip) {
  // Each step must succeed: extLst, then the first imgLayer anywhere below it, then a named
  // effect, then the media reference read from the imgLayer itself. Any failure gives no effect.
  const XmlElement* ext_lst = child(blip, "extLst");
  if (ext_lst == nullptr) return std::nullopt;
  const XmlElement* img_layer = first_descendant(*ext_lst, "imgLayer");
  if (img_layer == nullptr) return std::nullopt;
  auto name = find_img_effect(*img_layer);
  if (!name) return std::nullopt;
  const auto media = read_blip_reference(ctx, part, *img_layer);
  if (!media) return std::nullopt;
  return model::ArtisticEffect{std::move(*name), *media};
}

std::vector<model::Color> collect_effect_colors(const XmlElement& effect) {
  std::vector<model::Color> colors;
  for (const XmlNode& node : effect.children) {
    const auto* child = std::get_if<XmlElement>(&node);
    if (child == nullptr) continue;
    // Children that read_color cannot read are skipped, so the count can be less than the number
    // of children.
    if (auto color = read_color(*child)) colors.push_back(std::move(*color));
  }
  return colors;
}

double fraction_attr(const XmlElement& element, const char* name, double fallback, double lo, double hi) {
  const auto value = attr_f64(element, name);
  // The fallback is already a fraction and is not divided. For example, bright at -0.5 times
  // kPercentUnit reads as -0.5.
  return std::clamp(value ? *value / kPercentUnit : fallback, lo, hi);
}

// One colour effect child of a blip; other children change nothing.
void apply_blip_effect(BlipFill& fill, const XmlElement& effect) {
  const std::string_view name = local_name(effect.name);
  if (name == "alphaModFix") {
    // A missing amt reads as 1.0, which keeps the picture's alpha unchanged.
    fill.alpha_mod_fix = fraction_attr(effect, "amt", 1.0, 0.0, 1.0);
  } else if (name == "alphaInv") {
    fill.alpha_inverse = true;
  } else if (name == "lum") {
    fill.brightness = fraction_attr(effect, "bright", 0.0, -1.0, 1.0);
    fill.contrast = fraction_attr(effect, "contrast", 0.0, -1.0, 1.0);
  } else if (name == "grayscl") {
    fill.grayscale = true;
  } else if (name == "biLevel") {
    fill.bi_level = fraction_attr(effect, "thresh", 0.5, 0.0, 1.0);
  } else if (name == "duotone") {
    auto colors = collect_effect_colors(effect);
    // The duotone is set only when exactly two colours are readable; otherwise it is left as it
    // was.
    if (colors.size() == 2) fill.duotone = std::array{std::move(colors[0]), std::move(colors[1])};
  } else if (name == "clrChange") {
    const XmlElement* from = child(effect, "clrFrom");
    const auto color = from ? read_first_color(*from) : std::nullopt;
    if (color) {
      // Only an RGB from-colour is kept. Any other colour kind leaves color_change_from unchanged.
      if (const auto* rgb = std::get_if<model::RgbColor>(&color->kind)) fill.color_change_from = rgb->value;
    }
  }
}

model::BlipFillMode read_fill_mode(const XmlElement& blip_fill) {
  // A tile wins over a stretch. Offsets are converted from EMU to points, scales default to 1.0,
  // flip defaults to "none" and algn defaults to "tl".
  if (const XmlElement* tile = child(blip_fill, "tile")) {
    model::TileMode mode;
    mode.offset_x = static_cast<double>(attr_i64(*tile, "tx").value_or(0)) / kEmuPerPoint;
    mode.offset_y = static_cast<double>(attr_i64(*tile, "ty").value_or(0)) / kEmuPerPoint;
    mode.scale_x = attr_f64(*tile, "sx").value_or(kPercentUnit) / kPercentUnit;
    mode.scale_y = attr_f64(*tile, "sy").value_or(kPercentUnit) / kPercentUnit;
    mode.flip = std::string(attr(*tile, "flip").value_or("none"));
    mode.align = std::string(attr(*tile, "algn").value_or("tl"));
    return mode;
  }
  // Without a tile the fill stretches into the fillRect insets, which are all zero when stretch or
  // fillRect is absent.
  return model::StretchMode{read_relative_rect(child_path(blip_fill, {"stretch", "fillRect"}), kMinRectInset,
                                               kMaxRectInset)};
}

}  // namespace

std::optional<BlipFill> read_blip_fill(ReadContext& ctx, const PartContext& part, const XmlElement& blip_fill) {
  const XmlElement* blip = child(blip_fill, "blip");
  // Gives none when the blip or its media reference is missing; read_picture then tries media or
  // warns.
  if (blip == nullptr) return std::nullopt;
  const auto media = read_blip_reference(ctx, part, *blip);
  if (!media) return std::nullopt;

  BlipFill fill;
  fill.image = *media;
  // rotWithShape reads as true unless it is explicitly false, so an absent attribute counts as
  // true.
  fill.rot_with_shape = attr_bool(blip_fill, "rotWithShape") != std::optional<bool>(false);
  fill.artistic = read_artistic_effect(ctx, part, *blip);
  // Effects are applied in document order, so a later effect of the same kind overwrites an
  // earlier one.
  for (const XmlNode& node : blip->children) {
    if (const auto* effect = std::get_if<XmlElement>(&node)) apply_blip_effect(fill, *effect);
  }
  fill.source_rect = read_relative_rect(child(blip_fill, "srcRect"), kMinRectInset, kMaxRectInset);
  fill.mode = read_fill_mode(blip_fill);
  return fill;
}

}  // namespace vantrel::pptx
