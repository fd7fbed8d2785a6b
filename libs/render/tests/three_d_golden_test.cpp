// The whole-slide golden of 3-D shapes, checked by eye before it was stored:
// bevelled and extruded shapes seen through two cameras.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using golden::expect_matches_golden;

// Opaque fill colours, one for each of the four shapes, so each cell of the grid can be told apart
// in the stored image.
constexpr model::PackedColor STEEL = model::pack_rgba(68, 114, 196, 255);
constexpr model::PackedColor ORANGE = model::pack_rgba(237, 125, 49, 255);
constexpr model::PackedColor OLIVE = model::pack_rgba(112, 173, 71, 255);
constexpr model::PackedColor GOLD = model::pack_rgba(255, 192, 0, 255);

// Puts a scene3d with the given camera preset and a threePt rig lit from the top in front of the
// shape's sp3d text, which is appended unchanged.
std::string scene(std::string_view camera, std::string_view sp3d) {
  return "<a:scene3d><a:camera prst=\"" + std::string(camera) +
         "\"/><a:lightRig rig=\"threePt\" dir=\"t\"/></a:scene3d>" + std::string(sp3d);
}

// Builds a box shape with a solid fill and the given geometry preset, then sets its effect list to
// one that holds only the raw 3-D markup.
model::Shape shape_3d(std::uint32_t id, double x, double y, double w, double h, model::PackedColor color,
                      std::string preset, std::string raw) {
  model::Shape shape = box_shape(id, x, y, w, h, solid(color), std::move(preset));
  shape.effects = model::EffectList{.scene3d_xml = std::move(raw)};
  return shape;
}

TEST(ThreeDGoldens, BevelsAndExtrusionsUnderTwoCameras) {
  constexpr std::string_view ISO = "isometricOffAxis1Right";
  constexpr std::string_view PERSPECTIVE = "perspectiveLeft";
  // Bevel and extrusion sizes are in EMU; the second bevel also names the angle preset, while the
  // first leaves the preset unset.
  const std::string bevel = "<a:sp3d><a:bevelT w=\"190500\" h=\"127000\"/></a:sp3d>";
  const std::string angle = "<a:sp3d><a:bevelT w=\"127000\" h=\"76200\" prst=\"angle\"/></a:sp3d>";
  // An extrusion with a contour, each with its own explicit sRGB colour, shared by the two shapes
  // that use the rect preset.
  const std::string extruded =
      "<a:sp3d extrusionH=\"381000\" contourW=\"25400\"><a:extrusionClr><a:srgbClr val=\"A05A20\"/>"
      "</a:extrusionClr><a:contourClr><a:srgbClr val=\"404040\"/></a:contourClr></a:sp3d>";
  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(model::pack_rgba(242, 242, 242, 255));
  // A two-by-two grid on the 480 by 270 slide: columns at x 30 and 270, rows at y 30 and 160. Each
  // camera shows one bevel and one extrusion, and the last shape is 80 high rather than 90.
  setup.slide_shapes = {
      shape_3d(1, 30, 30, 160, 90, STEEL, "ellipse", scene(ISO, bevel)),
      shape_3d(2, 270, 30, 160, 90, ORANGE, "rect", scene(ISO, extruded)),
      shape_3d(3, 30, 160, 160, 90, OLIVE, "roundRect", scene(PERSPECTIVE, angle)),
      shape_3d(4, 270, 160, 160, 80, GOLD, "rect", scene(PERSPECTIVE, extruded)),
  };
  const model::Presentation presentation = deck(std::move(setup), 480, 270);
  RenderOptions options;
  // The stored image was made at this scale, so changing it changes every pixel and the golden
  // comparison fails.
  options.scale = 2;
  expect_matches_golden("three_d_cameras", render(presentation, options));
}

}  // namespace
}  // namespace vantrel::render
