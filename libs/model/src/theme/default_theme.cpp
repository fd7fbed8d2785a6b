// The built-in theme and its format scheme.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/model/theme.hpp"

namespace vantrel::model {
namespace {

// Every colour in the format scheme is built here as the scheme colour phClr with optional
// transforms, so no style in this scheme names a fixed colour.
Color placeholder_color(std::vector<ColorTransform> transforms = {}) {
  return scheme_color(SchemeColor::phClr, std::move(transforms));
}

// A vertical two-stop gradient of the placeholder colour: lighter (and a
// little more saturated) at the top, darker at the bottom.
Fill placeholder_gradient(std::int32_t top_lum_mod, std::int32_t bottom_lum_mod) {
  GradientFill gradient;
  gradient.stops = {
      {0.0, placeholder_color({{ColorTransformKind::lumMod, top_lum_mod},
                               {ColorTransformKind::satMod, 103000}})},
      {1.0, placeholder_color({{ColorTransformKind::lumMod, bottom_lum_mod}})},
  };
  // An angle of 90 makes the two stops run vertically, and the next line makes the gradient turn
  // with the shape.
  gradient.shading = LinearShade{90.0, false};
  gradient.rot_with_shape = true;
  return gradient;
}

// The line styles differ only in width, and each one is a solid phClr fill.
Line placeholder_line(double width) {
  Line line;
  line.width = width;
  line.fill = SolidFill{placeholder_color()};
  return line;
}

}  // namespace

std::array<PackedColor, SCHEME_COLOR_SLOTS> parse_scheme_hex_colors(
    const std::array<std::string_view, SCHEME_COLOR_SLOTS>& colors) {
  // An entry that does not parse as a hex colour becomes OPAQUE_BLACK instead of failing the whole
  // scheme. Input entries map to slots one to one by index.
  std::array<PackedColor, SCHEME_COLOR_SLOTS> parsed{};
  for (std::size_t i = 0; i < colors.size(); ++i)
    parsed[i] = parse_hex_color(colors[i]).value_or(OPAQUE_BLACK);
  return parsed;
}

FormatScheme theme_with_default_format_scheme() {
  FormatScheme scheme;
  scheme.name = "Vantrel";
  // There are three fill styles: a plain phClr fill followed by two gradients that use different
  // lumMod pairs.
  scheme.fill_styles = {
      SolidFill{placeholder_color()},
      placeholder_gradient(110000, 92000),
      placeholder_gradient(105000, 80000),
  };
  scheme.line_styles = {placeholder_line(0.75), placeholder_line(1.0), placeholder_line(1.5)};
  Shadow shadow;
  shadow.blur_radius = 6.0;
  shadow.distance = 3.0;
  shadow.direction = 90.0;
  shadow.alignment = "t";
  shadow.rot_with_shape = false;
  // The shadow colour is black modified by an alpha transform.
  shadow.color = Color{RgbColor{OPAQUE_BLACK}, {{ColorTransformKind::alpha, 40000}}};
  EffectList shadowed;
  shadowed.outer_shadow = shadow;
  // Only the third effect style carries a shadow, and the first two are empty effect lists.
  scheme.effect_styles = {EffectList{}, EffectList{}, shadowed};
  scheme.background_fill_styles = {
      SolidFill{placeholder_color()},
      SolidFill{placeholder_color({{ColorTransformKind::tint, 95000},
                                   {ColorTransformKind::satMod, 170000}})},
      placeholder_gradient(102000, 85000),
  };
  return scheme;
}

Theme theme_from_builtin(std::string_view name,
                         const std::array<std::string_view, SCHEME_COLOR_SLOTS>& colors,
                         std::string_view major_latin, std::string_view minor_latin) {
  Theme theme;
  // The one name labels the theme, its colour scheme and its font scheme. Only the Latin faces of
  // the major and minor fonts are set.
  theme.name = std::string(name);
  theme.color_scheme = ColorScheme{std::string(name), parse_scheme_hex_colors(colors)};
  theme.font_scheme.name = std::string(name);
  theme.font_scheme.major.latin = std::string(major_latin);
  theme.font_scheme.minor.latin = std::string(minor_latin);
  theme.format_scheme = theme_with_default_format_scheme();
  return theme;
}

Theme default_theme() {
  // The colours fill the scheme slots in the order given, and the major and minor fonts both use
  // the same face.
  return theme_from_builtin("Vantrel",
                            {"000000", "FFFFFF", "1E2B3C", "EDEBE7", "2E6FD8", "F26B1D", "2EA36F",
                             "8A5CD8", "D83F6B", "E3B21C", "2E6FD8", "7A5BA6"},
                            "Inter", "Inter");
}

}  // namespace vantrel::model
