// Fuzz target for the 3-D readers and drawing: the input is taken as a
// shape's raw scene3d and sp3d markup and goes through every reader (search
// primitives, bevel, contour, extrusion, colours, camera, lighting), the
// camera fit at a few box sizes, then the bevel raster and the extrusion
// walls of a rectangle on a 64 x 64 canvas.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "three_d/bevel.hpp"
#include "three_d/camera.hpp"
#include "three_d/extrusion.hpp"
#include "three_d/lighting.hpp"
#include "three_d/raw_3d.hpp"
#include "three_d/raw_xml.hpp"
#include "vantrel/core/path.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/raster_context.hpp"

namespace {

using namespace vantrel;

constexpr double SIZES[][2] = {{100, 50}, {1, 1}, {1e-6, 3}, {1e9, 2}};

core::Path rectangle(double w, double h) {
  core::Path path;
  path.move_to({0, 0});
  path.line_to({w, 0});
  path.line_to({w, h});
  path.line_to({0, h});
  path.close();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  render::raw_xml_contains(text, "scene3d");
  render::raw_xml_attr_value(text, "prst");
  render::raw_xml_value_after(text, "rig=\"");
  for (std::size_t at = 0; at <= text.size() && at < 64; at += 7) render::start_tag_at(text, at);
  render::parse_camera_rot(text, text.find("rot "));
  const render::LightingSetup lighting = render::parse_lighting(text);
  const auto bevel = render::parse_bevel(text);
  const auto contour = render::parse_contour(text);
  const auto extrusion = render::parse_extrusion(text);
  render::parse_3d_color(text, "contourClr");
  render::parse_3d_color(text, "extrusionClr");
  const auto camera = render::parse_camera(text);

  std::optional<core::Affine> affine;
  if (camera) {
    for (const auto& [w, h] : SIZES) render::camera_rotation(*camera, w, h);
    affine = render::camera_rotation(*camera, 40, 20);
  }

  render::RasterContext context(64, 64);
  const core::Path outline = rectangle(40, 20);
  const core::Affine place = core::Affine::translate(10, 20);
  core::WorkBudget budget{render::SLIDE_WORK_BUDGET};
  if (bevel) {
    render::rasterize_bevel(context, *bevel, model::pack_rgba(90, 120, 200, 255), outline, {0, 0, 40, 20}, place,
                            1.0, budget);
    render::rasterize_bevel(context, *bevel, std::nullopt, outline, {0, 0, 40, 20}, place, 0.5, budget);
  }
  if (extrusion && camera && affine)
    render::draw_extrusion_faces(context, outline, 40, 20, *camera, extrusion->depth, place, *affine,
                                 model::pack_rgba(128, 128, 128, 255), lighting, budget);
  if (contour)
    render::shaded_face_paint(context, outline, place, contour->width, model::OPAQUE_WHITE, lighting);
  render::shade_color(lighting, model::pack_rgba(10, 200, 30, 128), 0.6, 0, 0.8);
  context.finish();
  return 0;
}
