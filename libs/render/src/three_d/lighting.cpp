/*
 * Builds a LightingSetup from the rig, direction and material attributes of the raw 3-D text, and
 * shades colours with it. The rig gives ambient light, directional lights and a channel tint, and
 * the direction turns every light's azimuth. The material scales the ambient and sets the diffuse
 * and specular strength. light_brightness returns the ambient-plus-diffuse level, and shade_color
 * applies that level to a colour and adds a white highlight. For a flat setup both return fixed
 * results.
 */
#include "three_d/lighting.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "three_d/raw_xml.hpp"

namespace vantrel::render {
namespace {

constexpr double DEGREES = std::numbers::pi / 180.0;
// Added to every lit channel, so that no surface comes out pure black.
constexpr double CHANNEL_OFFSET = 14.7;

// An unknown rig name falls back to DEFAULT_RIG; the tint multiplies red, green and blue in that
// order.
struct RigRow {
  std::string_view name;
  double ambient;
  std::vector<RigLight> lights;
  std::array<double, 3> tint;
};

// ambient_factor scales the rig's ambient, diffuse scales the lights' sum, and specular and
// shininess shape the highlight.
struct MaterialRow {
  std::string_view name;
  double specular;
  double shininess;
  double ambient_factor;
  double diffuse;
};

const std::vector<RigRow>& rig_rows() {
  static const std::vector<RigRow> rows{
      {"soft", 0.58, {{270, 60, 0.6}}, {1, 1, 1}},
      {"glow", 0.68, {{270, 85, 0.55}}, {1, 1, 1}},
      {"harsh", 0.3, {{225, 30, 1.15}}, {1, 1, 1}},
      {"flood", 0.5, {{270, 70, 0.8}, {240, 40, 0.35}}, {1, 1, 1}},
      {"twoPt", 0.42, {{225, 45, 0.8}, {315, 45, 0.45}}, {1, 1, 1}},
      {"sunset", 0.42, {{340, 20, 0.95}}, {1, 0.82, 0.7}},
      {"chilly", 0.45, {{240, 45, 0.85}}, {0.88, 0.94, 1}},
      {"morning", 0.45, {{240, 35, 0.9}}, {1, 0.95, 0.85}},
      {"sunrise", 0.42, {{200, 20, 0.95}}, {1, 0.88, 0.75}},
      {"balanced", 0.47, {{240, 40, 0.75}, {300, 40, 0.35}, {90, 30, 0.25}}, {1, 1, 1}},
      {"freezing", 0.45, {{240, 45, 0.85}}, {0.8, 0.9, 1}},
      {"brightRoom", 0.75, {{270, 60, 0.45}}, {1, 1, 1}},
      {"contrasting", 0.33, {{210, 30, 1.05}, {30, 20, 0.3}}, {1, 1, 1}},
  };
  return rows;
}
const RigRow DEFAULT_RIG{"threePt", 0.453, {{240, 45, 1}}, {1, 1, 1}};

constexpr std::array<MaterialRow, 8> MATERIAL_ROWS{{
    {"metal", 0.7, 40, 0.9, 0.5848},
    {"clear", 0.6, 50, 1, 0.6579},
    {"powder", 0, 1, 1.12, 0.62135},
    {"translucentPowder", 0, 1, 1.12, 0.62135},
    {"dkEdge", 0.1, 8, 0.8, 0.81872},
    {"plastic", 0.45, 24, 1, 0.731},
    {"softEdge", 0.05, 6, 1.08, 0.6579},
    {"softmetal", 0.35, 12, 0.95, 0.6579},
}};
constexpr MaterialRow DEFAULT_MATERIAL{"warmMatte", 0, 1, 1, 0.731};

// Compass names turn every light by a multiple of 45 degrees; an unknown name turns none.
double direction_offset(std::string_view dir) {
  constexpr std::array<std::pair<std::string_view, double>, 8> OFFSETS{{
      {"t", 0}, {"tr", 45}, {"r", 90}, {"br", 135}, {"b", 180}, {"bl", 225}, {"l", 270}, {"tl", 315}}};
  for (const auto& [name, degrees] : OFFSETS)
    if (name == dir) return degrees;
  return 0;
}

const RigRow& rig_row(std::string_view name) {
  for (const RigRow& row : rig_rows())
    if (row.name == name) return row;
  return DEFAULT_RIG;
}

const MaterialRow& material_row(std::string_view name) {
  for (const MaterialRow& row : MATERIAL_ROWS)
    if (row.name == name) return row;
  return DEFAULT_MATERIAL;
}

double diffuse_sum(const LightingSetup& setup, double nx, double ny, double nz) {
  double sum = 0;
  // Lambert sum: lights behind the surface add nothing rather than darkening it.
  for (const LightVector& l : setup.lights) sum += std::fmax(0.0, nx * l.x + ny * l.y + nz * l.z) * l.intensity;
  return sum;
}

std::uint8_t lit_channel(double value) {
  return static_cast<std::uint8_t>(std::fmin(std::fmax(std::round(value), 0.0), 255.0));
}

}  // namespace

std::vector<LightVector> light_vectors(const std::vector<RigLight>& lights, double offset) {
  std::vector<LightVector> out;
  out.reserve(lights.size());
  for (const RigLight& light : lights) {
    const double az = (light.azimuth + offset) * DEGREES;
    const double el = light.elevation * DEGREES;
    // Unit vector towards the light: azimuth 270 with offset 90 and elevation 0 gives about (1, 0,
    // 0), and elevation 90 gives (0, 0, 1).
    out.push_back({std::cos(az) * std::cos(el), std::sin(az) * std::cos(el), std::sin(el), light.intensity});
  }
  return out;
}

LightingSetup parse_lighting(std::string_view text) {
  const std::string_view rig_name = raw_xml_value_after(text, "rig=\"").value_or("threePt");
  // The leading space keeps attributes merely ending in dir from matching.
  const std::string_view dir = raw_xml_value_after(text, " dir=\"").value_or("t");
  const std::string_view material_name = raw_xml_value_after(text, "prstMaterial=\"").value_or("warmMatte");
  const RigRow& rig = rig_row(rig_name);
  const MaterialRow& material = material_row(material_name);
  LightingSetup setup;
  setup.lights = light_vectors(rig.lights, direction_offset(dir));
  setup.ambient = rig.ambient * material.ambient_factor;
  setup.diffuse = material.diffuse;
  setup.offset = CHANNEL_OFFSET;
  setup.tint = rig.tint;
  setup.specular = material.specular;
  setup.shininess = material.shininess;
  // A rig or material named flat turns shading off; flat has no rig row, so its lights come from
  // DEFAULT_RIG, and light_brightness and shade_color ignore them.
  setup.flat = rig_name == "flat" || material_name == "flat";
  return setup;
}

double light_brightness(const LightingSetup& setup, double nx, double ny, double nz) {
  if (setup.flat) return 1;
  return setup.ambient + setup.diffuse * diffuse_sum(setup, nx, ny, nz);
}

model::PackedColor shade_color(const LightingSetup& setup, model::PackedColor color, double nx, double ny,
                               double nz) {
  if (setup.flat) return color;
  const double brightness = setup.ambient + setup.diffuse * diffuse_sum(setup, nx, ny, nz);
  double highlight = 0;
  if (setup.specular > 0) {
    for (const LightVector& l : setup.lights) {
      // Half-way vector between the light and the view direction (0,0,1); the division normalises
      // it, and 1e-9 guards a light pointing straight away.
      const double hx = l.x, hy = l.y, hz = l.z + 1;
      const double h = (nx * hx + ny * hy + nz * hz) / std::fmax(std::sqrt(hx * hx + hy * hy + hz * hz), 1e-9);
      highlight += std::pow(std::fmax(0.0, h), setup.shininess) * l.intensity;
    }
    // The highlight is in channel units and is added equally to all three channels, untinted.
    highlight = setup.specular * highlight * 255;
  }
  const model::Rgba8 c = model::unpack_rgba(color);
  const auto channel = [&](std::uint8_t value, double tint) {
    // Example: red 200 at brightness 0.5, tint 1 and no highlight gives 200*0.5 + 14.7 = 114.7,
    // stored as 115; alpha passes through unchanged.
    return lit_channel(value * brightness * tint + setup.offset + highlight);
  };
  return model::pack_rgba(channel(c.r, setup.tint[0]), channel(c.g, setup.tint[1]), channel(c.b, setup.tint[2]), c.a);
}

}  // namespace vantrel::render
