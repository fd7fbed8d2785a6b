// The bevel, contour and extrusion of a shape, read from the raw scene3d and
// sp3d markup the model keeps as text. Lengths are in points (the file's EMU
// divided by 12700); colours are unresolved, without transforms.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "three_d/lighting.hpp"
#include "vantrel/model/color.hpp"

namespace vantrel::render {

struct BevelSettings {
  std::string prst = "circle";  // as written; only "angle" draws differently
  LightingSetup lighting;
  double width = 0;
  double height = 0;
};

struct ContourSettings {
  std::optional<model::Color> color;
  double width = 0;
};

struct ExtrusionSettings {
  std::optional<model::Color> color;
  double depth = 0;
};

// The top bevel; a scene without `bevelT` gives a zero-size "circle" bevel.
std::optional<BevelSettings> parse_bevel(std::string_view text);
std::optional<ContourSettings> parse_contour(std::string_view text);
std::optional<ExtrusionSettings> parse_extrusion(std::string_view text);
// The RGB or scheme colour inside the colour element `name` (contourClr,
// extrusionClr); its transforms are not read.
std::optional<model::Color> parse_3d_color(std::string_view text, std::string_view name);

}  // namespace vantrel::render
