// The lighting model of 3-D surfaces: directional lights from the scene's
// light rig and direction, ambient and diffuse terms and a highlight from its
// material, and the lit colour of a surface with a given normal. Axes: x to
// the right, y downwards, z towards the viewer.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "vantrel/model/color.hpp"

namespace vantrel::render {

// A unit vector from the surface towards the light, and its intensity.
struct LightVector {
  double x = 0, y = 0, z = 0;
  double intensity = 0;
};

struct LightingSetup {
  std::vector<LightVector> lights;
  double ambient = 0;   // the rig's ambient level times the material's factor
  double diffuse = 0;   // the material's diffuse coefficient
  double offset = 0;    // added to every channel (0..255)
  std::array<double, 3> tint{1, 1, 1};
  double specular = 0;  // highlight strength; 0 for none
  double shininess = 1;
  bool flat = false;    // surfaces keep their colour
};

// One light of a rig: azimuth and elevation in degrees, and intensity.
struct RigLight {
  double azimuth = 0;
  double elevation = 0;
  double intensity = 0;
};

// The lighting named by the raw 3-D text's light rig, direction and
// material; the three-point rig and warm matte material when absent.
LightingSetup parse_lighting(std::string_view text);
// Each rig light as a unit vector, its azimuth turned by `offset` degrees.
std::vector<LightVector> light_vectors(const std::vector<RigLight>& lights, double offset);
// The colour of a surface with the unit normal (nx, ny, nz); alpha kept.
model::PackedColor shade_color(const LightingSetup& setup, model::PackedColor color, double nx, double ny, double nz);
// The brightness factor of such a surface, without colour; 1 when flat.
double light_brightness(const LightingSetup& setup, double nx, double ny, double nz);

}  // namespace vantrel::render
