/*
 * Reads a shape's bevel, contour and extrusion from its raw 3-D markup by plain substring search,
 * without an XML parser. Each parser first looks for a marker (`scene3d`, `sp3d `, `bevelT`), cuts
 * the start tag from there to the next `>` with start_tag_at, and reads attributes from that tag
 * with raw_xml_number or raw_xml_attr_value. EMU lengths become points by dividing by 12700 and
 * are then cut to fixed caps. The bevel also carries the lighting parsed from the whole text.
 * Contour and extrusion colours come from the first srgbClr or schemeClr inside a named colour
 * element.
 */
#include "three_d/raw_3d.hpp"

#include <cmath>
#include <string>

#include "three_d/raw_xml.hpp"

namespace vantrel::render {
namespace {

// For example, 76200 EMU is 6 points and 12700 EMU is exactly 1 point.
constexpr double EMU_PER_POINT = 12700.0;
// The bevel size when its attribute is missing or not a number, in points.
constexpr double DEFAULT_BEVEL_SIZE = 6.0;
// Upper limits in points; longer lengths are cut down to these caps rather than rejected.
constexpr double MAX_BEVEL_SIZE = 2000.0;
constexpr double MAX_CONTOUR_WIDTH = 2000.0;
constexpr double MAX_EXTRUSION_DEPTH = 4000.0;
// Contour widths and extrusion heights up to this many points draw nothing.
constexpr double MIN_SP3D_LENGTH = 0.01;

// A negative size becomes 0 and a size above the cap becomes the cap, for example -5 gives 0 and
// 2500 gives 2000.
double clamp_size(double v) { return std::fmin(std::fmax(v, 0.0), MAX_BEVEL_SIZE); }

// A bevel size attribute in points before clamping; 6 when missing or not a
// number.
double bevel_size(std::string_view tag, std::string_view name) {
  const std::optional<double> emu = raw_xml_number(tag, name);
  return emu ? *emu / EMU_PER_POINT : DEFAULT_BEVEL_SIZE;
}

// The positive length attribute of the first `sp3d` start tag with attributes.
std::optional<double> sp3d_length(std::string_view text, std::string_view name) {
  // The trailing space skips an attribute-less `<sp3d>` and the closing `</sp3d>`. Only the first
  // match is read, so a later sp3d tag is never consulted, even when this one lacks the attribute.
  const std::size_t at = text.find("sp3d ");
  if (at == std::string_view::npos) return std::nullopt;
  const auto tag = start_tag_at(text, at);
  if (!tag) return std::nullopt;
  const std::optional<double> emu = raw_xml_number(*tag, name);
  if (!emu) return std::nullopt;
  const double points = *emu / EMU_PER_POINT;
  // The negated comparison also rejects NaN. For example, contourW="127" is 0.01 points and gives
  // none, while "12700" gives 1 point.
  if (!std::isfinite(points) || !(points > MIN_SP3D_LENGTH)) return std::nullopt;
  return points;
}

}  // namespace

std::optional<BevelSettings> parse_bevel(std::string_view text) {
  // Both markers only need to occur somewhere in the text as substrings; neither has to be a whole
  // tag name.
  if (!raw_xml_contains(text, "scene3d") || !raw_xml_contains(text, "sp3d")) return std::nullopt;
  BevelSettings bevel;
  // Without a `bevelT` the defaults stand: width and height 0 and preset "circle". The lighting is
  // still read, so the caller gets it either way.
  const std::size_t at = text.find("bevelT");
  if (at == std::string_view::npos) {
    bevel.lighting = parse_lighting(text);
    return bevel;
  }
  const auto tag = start_tag_at(text, at);
  // A `bevelT` with no `>` after it drops the whole bevel, unlike the case where `bevelT` is
  // missing.
  if (!tag) return std::nullopt;
  // Clamping takes a NaN size to 0, so a NaN width gives no bevel.
  bevel.width = clamp_size(bevel_size(*tag, "w"));
  bevel.height = clamp_size(bevel_size(*tag, "h"));
  // A zero width means no bevel even when the height is positive. A missing w attribute reads as
  // the 6-point default, so it still gives a bevel.
  if (!(bevel.width > 0)) return std::nullopt;
  // The preset is taken as written, even when it is empty; without a prst attribute it stays
  // "circle".
  if (const auto prst = raw_xml_attr_value(*tag, "prst")) bevel.prst = std::string(*prst);
  bevel.lighting = parse_lighting(text);
  return bevel;
}

std::optional<ContourSettings> parse_contour(std::string_view text) {
  const auto width = sp3d_length(text, "contourW");
  if (!width) return std::nullopt;
  // A contour without a contourClr element keeps an empty colour; the width alone decides whether
  // there is a contour.
  return ContourSettings{parse_3d_color(text, "contourClr"), std::fmin(*width, MAX_CONTOUR_WIDTH)};
}

std::optional<ExtrusionSettings> parse_extrusion(std::string_view text) {
  // Unlike the contour, an extrusion also needs `scene3d` somewhere in the text besides a positive
  // extrusionH.
  if (!raw_xml_contains(text, "scene3d")) return std::nullopt;
  const auto depth = sp3d_length(text, "extrusionH");
  if (!depth) return std::nullopt;
  return ExtrusionSettings{parse_3d_color(text, "extrusionClr"), std::fmin(*depth, MAX_EXTRUSION_DEPTH)};
}

std::optional<model::Color> parse_3d_color(std::string_view text, std::string_view name) {
  // `name>` matches the end of an opening tag such as `<a:contourClr>`. The region runs from there
  // to the first `/a:name`, or else `/name`, after it, or to the end of the text when neither is
  // found.
  const std::string open = std::string(name) + ">";
  const std::size_t start = text.find(open);
  if (start == std::string_view::npos) return std::nullopt;
  std::size_t end = text.find("/a:" + std::string(name), start);
  if (end == std::string_view::npos) end = text.find("/" + std::string(name), start);
  const std::string_view region = text.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                                   : end - start);
  // srgbClr is tried before schemeClr. A present but empty or non-hex val gives no colour, without
  // falling back to a scheme colour in the same region.
  if (const std::size_t rgb = region.find("srgbClr "); rgb != std::string_view::npos) {
    const auto value = raw_xml_attr_value(region.substr(rgb), "val");
    if (!value || value->empty()) return std::nullopt;
    const auto number = parse_raw_hex_u32(*value);
    if (!number) return std::nullopt;
    // Red is bits 16..23, green 8..15 and blue 0..7, so "FF8000" gives 255, 128, 0; the alpha is
    // always 255.
    const auto byte = [&](unsigned shift) { return static_cast<std::uint8_t>((*number >> shift) & 0xFF); };
    return model::rgb_color(model::pack_rgba(byte(16), byte(8), byte(0), 255));
  }
  if (const std::size_t scheme = region.find("schemeClr "); scheme != std::string_view::npos) {
    const auto value = raw_xml_attr_value(region.substr(scheme), "val");
    if (!value) return std::nullopt;
    // A scheme name that scheme_color_index does not know falls through to no colour.
    if (const auto slot = model::scheme_color_index(*value)) return model::scheme_color(*slot);
  }
  return std::nullopt;
}

}  // namespace vantrel::render
