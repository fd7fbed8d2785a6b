// build_shape_outline: a shape's custom or preset geometry at a size.
#include <cmath>

#include "vantrel/geom/outline.hpp"
#include "vantrel/geom/preset.hpp"

namespace vantrel::geom {
namespace {

// A path without a usable size of its own is taken as already in points.
double path_scale(double side, double path_side) {
  return path_side > 0 ? side / path_side : side / std::fmax(side, 1e-9);
}

BuiltGeometry custom_outline(const model::CustomGeometry& custom, double w, double h) {
  BuiltGeometry g;
  for (const model::GeometryPath& gp : custom.paths) {
    core::Path path = parse_path_data(gp.path_data);
    path.transform(core::Affine::scale(path_scale(w, gp.width), path_scale(h, gp.height)));
    g.paths.push_back(OutlinePath{std::move(path), gp.stroke, FillRule::evenodd, gp.fill_mode});
  }
  g.text_rect = core::Rect{0, 0, w, h};
  return g;
}

BuiltGeometry preset_outline(const model::PresetGeometry& preset, double w, double h) {
  if (auto built = build_preset_geometry(preset.name, w, h, preset.adjust_values)) return *built;
  if (auto rect = build_preset_geometry("rect", w, h, {})) return *rect;
  BuiltGeometry empty;
  empty.text_rect = core::Rect{0, 0, w, h};
  return empty;
}

}  // namespace

BuiltGeometry build_shape_outline(const model::Shape& shape, double w, double h) {
  if (const auto* custom = std::get_if<model::CustomGeometry>(&shape.geometry)) {
    return custom_outline(*custom, w, h);
  }
  return preset_outline(std::get<model::PresetGeometry>(shape.geometry), w, h);
}

}  // namespace vantrel::geom
