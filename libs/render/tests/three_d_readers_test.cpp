// The readers of a shape's raw 3-D markup (bevel, contour, extrusion, their
// colours, camera, lighting), the camera's planar fit and the lighting model.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "three_d/camera.hpp"
#include "three_d/lighting.hpp"
#include "three_d/raw_3d.hpp"
#include "three_d/raw_xml.hpp"

namespace vantrel::render {
namespace {

// An orthographicFront camera with no rot, for which parse_camera gives none, so the cases built
// on it exercise the sp3d readers alone.
constexpr std::string_view SCENE = "<a:scene3d><a:camera prst=\"orthographicFront\"/>"
                                   "<a:lightRig rig=\"threePt\" dir=\"t\"/></a:scene3d>";

// Putting the scene first means a reader that searched the whole text for prst would find the
// camera's value instead of the bevel's.
std::string with_scene(std::string_view sp3d) { return std::string(SCENE) + std::string(sp3d); }

// Expected results of parse_bevel, parse_contour and parse_extrusion for one text. Sizes are in
// points, and a none field means that reader must return none; the bevel sizes are checked only
// when a bevel is expected.
struct SettingsCase {
  std::string name;
  std::string text;
  std::optional<std::string> bevel_prst;  // none: no bevel
  double bevel_w = 0;
  double bevel_h = 0;
  std::optional<double> contour;
  std::optional<double> extrusion;
};

TEST(ThreeDReaders, SettingsTable) {
  // Worked cases: a bevelT with no attributes gives circle 6 by 6, and a self-closing sp3d gives
  // circle 0 by 0. A negative or NaN width drops the whole bevel, but a width that is not a number
  // falls back to 6 while h 25400 still gives 25400 / 12700 = 2. A width of 1e12 is capped at
  // 2000. Extrusion needs more than 127 EMU: 128 gives 128 / 12700. A depth of 1e9 caps at 4000
  // while the contour caps at 2000, and an infinite contour is none.
  const SettingsCase cases[] = {
      {"sp3d without attributes", with_scene("<a:sp3d><a:bevelT/></a:sp3d>"), "circle", 6, 6, {}, {}},
      {"self-closing sp3d", with_scene("<a:sp3d/>"), "circle", 0, 0, {}, {}},
      {"bevel angle only", with_scene("<a:sp3d><a:bevelT prst=\"angle\"/></a:sp3d>"), "angle", 6, 6, {}, {}},
      {"negative width", with_scene("<a:sp3d><a:bevelT w=\"-12700\"/></a:sp3d>"), {}, 0, 0, {}, {}},
      {"NaN width", with_scene("<a:sp3d><a:bevelT w=\"NaN\" h=\"12700\"/></a:sp3d>"), {}, 0, 0, {}, {}},
      {"width not a number", with_scene("<a:sp3d><a:bevelT w=\"wide\" h=\"25400\"/></a:sp3d>"), "circle", 6, 2, {}, {}},
      {"width with a leading space", with_scene("<a:sp3d><a:bevelT w=\" 25400\"/></a:sp3d>"), "circle", 6, 6, {}, {}},
      {"huge width", with_scene("<a:sp3d><a:bevelT w=\"1000000000000\" h=\"0\"/></a:sp3d>"), "circle", 2000, 0, {}, {}},
      {"sp3d alone", "<a:sp3d contourW=\"12700\" extrusionH=\"12700\"><a:bevelT/></a:sp3d>", {}, 0, 0, 1.0, {}},
      {"extrusion of 127 EMU", with_scene("<a:sp3d extrusionH=\"127\"/>"), "circle", 0, 0, {}, {}},
      {"extrusion of 128 EMU", with_scene("<a:sp3d extrusionH=\"128\"/>"), "circle", 0, 0, {}, 128 / 12700.0},
      {"huge extrusion and contour", with_scene("<a:sp3d extrusionH=\"1000000000\" contourW=\"1000000000\"/>"),
       "circle", 0, 0, 2000.0, 4000.0},
      {"contour width not finite", with_scene("<a:sp3d contourW=\"inf\"/>"), "circle", 0, 0, {}, {}},
      {"no scene3d, no sp3d", "<a:scene3d/>", {}, 0, 0, {}, {}},
  };
  // ASSERT_EQ on presence ends the case before an empty optional could be dereferenced, and
  // SCOPED_TRACE names the failing row.
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bevel = parse_bevel(c.text);
    ASSERT_EQ(bevel.has_value(), c.bevel_prst.has_value());
    if (bevel) {
      EXPECT_EQ(bevel->prst, *c.bevel_prst);
      EXPECT_DOUBLE_EQ(bevel->width, c.bevel_w);
      EXPECT_DOUBLE_EQ(bevel->height, c.bevel_h);
    }
    const auto contour = parse_contour(c.text);
    ASSERT_EQ(contour.has_value(), c.contour.has_value());
    if (contour) {
      EXPECT_DOUBLE_EQ(contour->width, *c.contour);
    }
    const auto extrusion = parse_extrusion(c.text);
    ASSERT_EQ(extrusion.has_value(), c.extrusion.has_value());
    if (extrusion) {
      EXPECT_DOUBLE_EQ(extrusion->depth, *c.extrusion);
    }
  }
}

// A none color means parse_3d_color must find nothing in the contourClr region.
struct ColorCase {
  std::string name;
  std::string text;
  std::optional<model::Color> color;
};

TEST(ThreeDReaders, ColorTable) {
  const model::Color red = model::rgb_color(model::pack_rgba(255, 0, 0, 255));
  // Wraps a value in an srgbClr inside contourClr, so each row varies only the hex text.
  const auto srgb = [](std::string_view value) {
    return "<a:sp3d contourW=\"12700\"><a:contourClr><a:srgbClr val=\"" + std::string(value) +
           "\"/></a:contourClr></a:sp3d>";
  };
  // An eight-digit value drops its top byte, so 80FF0000 reads as FF0000. A leading plus is
  // accepted, but a minus, an empty value or more than 32 bits gives none. A scheme colour is kept
  // without its lumMod. A bad srgbClr gives none even though a schemeClr follows. The region ends
  // at the a:contourClr end tag, but with the x: prefix the search runs on into extrusionClr and
  // finds its red.
  const ColorCase cases[] = {
      {"six digits", srgb("FF0000"), red},
      {"eight digits drop the top byte", srgb("80FF0000"), red},
      {"plus sign", srgb("+FF0000"), red},
      {"lower case", srgb("ff0000"), red},
      {"not hexadecimal", srgb("GG0000"), {}},
      {"empty", srgb(""), {}},
      {"lone plus", srgb("+"), {}},
      {"minus sign", srgb("-FF0000"), {}},
      {"above 32 bits", srgb("1FF0000FF"), {}},
      {"scheme colour without its transforms",
       "<a:contourClr><a:schemeClr val=\"accent2\"><a:lumMod val=\"75000\"/></a:schemeClr></a:contourClr>",
       model::scheme_color(model::SchemeColor::accent2)},
      {"unknown scheme name", "<a:contourClr><a:schemeClr val=\"accent9\"/></a:contourClr>", {}},
      {"a bad srgbClr hides the schemeClr",
       "<a:contourClr><a:srgbClr val=\"xyz\"/><a:schemeClr val=\"accent1\"/></a:contourClr>", {}},
      {"region ends at its end tag",
       "<a:contourClr><a:schemeClr val=\"accent1\"/></a:contourClr><a:extrusionClr><a:srgbClr val=\"00FF00\"/>"
       "</a:extrusionClr>",
       model::scheme_color(model::SchemeColor::accent1)},
      {"another prefix runs on to a later srgbClr",
       "<x:contourClr><x:schemeClr val=\"accent1\"/></x:contourClr><x:extrusionClr><x:srgbClr val=\"FF0000\"/>"
       "</x:extrusionClr>",
       red},
      {"no colour element", "<a:sp3d contourW=\"12700\"/>", {}},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing the optionals directly makes none against none a pass.
    EXPECT_EQ(parse_3d_color(c.text, "contourClr"), c.color);
  }
}

TEST(ThreeDReaders, FirstNeedleWinsUnlessNarrowedToATag) {
  const std::string text = "<a:scene3d><a:camera prst=\"perspectiveLeft\"/></a:scene3d>"
                           "<a:sp3d><a:bevelT prst=\"angle\"/></a:sp3d>";
  // An untargeted attribute lookup returns the first prst in the text, which is the camera's,
  // while parse_bevel narrows the search to the bevelT tag and gets angle.
  EXPECT_EQ(raw_xml_attr_value(text, "prst"), "perspectiveLeft");
  ASSERT_TRUE(parse_bevel(text));
  EXPECT_EQ(parse_bevel(text)->prst, "angle");
  const auto camera = parse_camera(text);
  ASSERT_TRUE(camera);
  EXPECT_DOUBLE_EQ(camera->p, 12.14);
  // A value without its closing quote is none; an empty value is empty.
  EXPECT_EQ(raw_xml_attr_value(" w=\"12", "w"), std::nullopt);
  EXPECT_EQ(raw_xml_attr_value(" w=\"\"", "w"), "");
  // A tag with no closing angle bracket gives none; from index 3, just past "<a:", the tag text
  // runs up to the bracket and keeps the self-closing slash.
  EXPECT_EQ(start_tag_at("<a:bevelT w=\"1\"", 0), std::nullopt);
  EXPECT_EQ(start_tag_at("<a:bevelT/>", 3), "bevelT/");
}

std::string camera_text(std::string_view preset, std::string_view rot) {
  std::string text = "<a:scene3d><a:camera prst=\"" + std::string(preset) + "\"";
  // An empty rot makes the camera self-closing; otherwise the rot is placed inside the camera
  // element.
  text += rot.empty() ? "/>" : ">" + std::string(rot) + "</a:camera>";
  return text + "<a:lightRig rig=\"threePt\" dir=\"t\"/></a:scene3d>";
}

TEST(ThreeDCamera, Presets) {
  // Front views give none: an orthographicFront with no rot or a zero rot, and obliqueTopLeft or
  // perspectiveFront with no rot.
  EXPECT_EQ(CAMERA_PRESETS.size(), 35u);
  EXPECT_FALSE(parse_camera(camera_text("orthographicFront", "")));
  EXPECT_FALSE(parse_camera(camera_text("orthographicFront", "<a:rot lat=\"0\" lon=\"0\" rev=\"0\"/>")));
  EXPECT_FALSE(parse_camera(camera_text("obliqueTopLeft", "")));
  EXPECT_FALSE(parse_camera(camera_text("perspectiveFront", "")));

  // Rot angles are in 60000ths of a degree: lat 600000 is 10 and lon 1200000 is 20, read back as a
  // = -10 and b = -20, and rev 60000 gives r = 1.
  const auto oblique = parse_camera(camera_text("obliqueTopLeft", "<a:rot lat=\"600000\" lon=\"1200000\" rev=\"60000\"/>"));
  ASSERT_TRUE(oblique);
  EXPECT_DOUBLE_EQ(oblique->a, -10);
  EXPECT_DOUBLE_EQ(oblique->b, -20);
  EXPECT_DOUBLE_EQ(oblique->r, 1);
  EXPECT_DOUBLE_EQ(oblique->p, 0);

  // With the same rot, the two perspective presets give different p values, 11 and 12.14.
  const auto front = parse_camera(camera_text("perspectiveFront", "<a:rot lat=\"600000\" lon=\"0\" rev=\"0\"/>"));
  ASSERT_TRUE(front);
  EXPECT_DOUBLE_EQ(front->p, 11);
  const auto left = parse_camera(camera_text("perspectiveLeft", "<a:rot lat=\"600000\" lon=\"0\" rev=\"0\"/>"));
  ASSERT_TRUE(left);
  EXPECT_DOUBLE_EQ(left->p, 12.14);

  // With no rot element, the isometric preset supplies its own values for a, b and r.
  const auto iso = parse_camera(camera_text("isometricTopUp", ""));
  ASSERT_TRUE(iso);
  EXPECT_DOUBLE_EQ(iso->a, 215.52);
  EXPECT_DOUBLE_EQ(iso->b, 134.75);
  EXPECT_DOUBLE_EQ(iso->r, 240.17);

  // Whole turns on every axis are the front view.
  EXPECT_FALSE(parse_camera(
      camera_text("orthographicFront", "<a:rot lat=\"21600000\" lon=\"21600000\" rev=\"-21600000\"/>")));
}

// The rot inside lightRig belongs to the light and must not be read as the camera's: the front
// camera stays none, and the isometric one keeps its preset r of 240.17 instead of taking rev.
TEST(ThreeDCamera, SelfClosingCameraNeverReadsALaterRot) {
  const std::string text = "<a:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"threePt\" "
                           "dir=\"t\"><a:rot lat=\"0\" lon=\"0\" rev=\"1200000\"/></a:lightRig></a:scene3d>";
  EXPECT_FALSE(parse_camera(text));
  const std::string iso = "<a:scene3d><a:camera prst=\"isometricTopUp\"/><a:lightRig rig=\"threePt\" "
                          "dir=\"t\"><a:rot lat=\"0\" lon=\"0\" rev=\"1200000\"/></a:lightRig></a:scene3d>";
  ASSERT_TRUE(parse_camera(iso));
  EXPECT_DOUBLE_EQ(parse_camera(iso)->r, 240.17);
}

TEST(ThreeDCamera, RotationFit) {
  // Without perspective the fit is exact: each corner lands on its projection.
  const Camera3D iso = parse_camera(camera_text("isometricTopUp", "")).value();
  // For a 120 by 60 box the centre is (60, 30); each corner is moved to the centre, rotated, moved
  // back, and must agree with the fitted affine to 1e-9.
  const auto m = camera_rotation(iso, 120, 60);
  ASSERT_TRUE(m);
  for (const core::Point corner : {core::Point{0, 0}, core::Point{120, 0}, core::Point{120, 60}, core::Point{0, 60}}) {
    const RotatedPoint r = rotate_by_camera(iso, corner.x - 60, corner.y - 30, 0);
    const core::Point mapped = m->apply(corner);
    EXPECT_NEAR(mapped.x, r.x + 60, 1e-9);
    EXPECT_NEAR(mapped.y, r.y + 30, 1e-9);
  }
  // Edge-on and empty boxes give no affine.
  EXPECT_FALSE(camera_rotation(Camera3D{-90, 0, 0, 0}, 100, 50));
  const auto edge_on = parse_camera(camera_text("orthographicFront", "<a:rot lat=\"5400000\" lon=\"0\" rev=\"0\"/>"));
  ASSERT_TRUE(edge_on);
  EXPECT_FALSE(camera_rotation(*edge_on, 100, 50));
  EXPECT_FALSE(camera_rotation(iso, 0, 50));
  EXPECT_FALSE(camera_rotation(iso, 100, NAN));
  // Perspective moves the centre and keeps the fit finite.
  const Camera3D left = parse_camera(camera_text("perspectiveLeft", "")).value();
  const auto p = camera_rotation(left, 100, 50);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->is_finite());
  // A roll alone is a plain rotation about the centre.
  const auto roll = camera_rotation(Camera3D{0, 0, 90, 0}, 100, 100);
  ASSERT_TRUE(roll);
  EXPECT_NEAR(std::fabs(roll->determinant()), 1, 1e-12);
}

TEST(ThreeDLighting, DefaultRigAndMaterial) {
  // Empty text gives the default rig: one light at azimuth 240 degrees and 45 degrees up, so x and
  // y are cos 240 and sin 240 times the square root of 0.5, and z is the square root of 0.5.
  const LightingSetup setup = parse_lighting("");
  ASSERT_EQ(setup.lights.size(), 1u);
  const double c45 = std::sqrt(0.5);
  EXPECT_NEAR(setup.lights[0].x, std::cos(240 * M_PI / 180) * c45, 1e-12);
  EXPECT_NEAR(setup.lights[0].y, std::sin(240 * M_PI / 180) * c45, 1e-12);
  EXPECT_NEAR(setup.lights[0].z, c45, 1e-12);
  EXPECT_DOUBLE_EQ(setup.lights[0].intensity, 1);
  EXPECT_DOUBLE_EQ(setup.ambient, 0.453);
  EXPECT_DOUBLE_EQ(setup.diffuse, 0.731);
  EXPECT_DOUBLE_EQ(setup.specular, 0);
  EXPECT_FALSE(setup.flat);
  // Legacy names get the same values.
  const LightingSetup legacy = parse_lighting("<a:lightRig rig=\"legacyFlat1\" dir=\"t\"/><a:sp3d prstMaterial=\"legacyMetal\"/>");
  EXPECT_DOUBLE_EQ(legacy.ambient, 0.453);
  EXPECT_DOUBLE_EQ(legacy.diffuse, 0.731);
  EXPECT_FALSE(legacy.flat);
}

TEST(ThreeDLighting, DirectionsAndFlat) {
  const auto azimuth = [](std::string_view dir) {
    const LightingSetup s = parse_lighting("<a:lightRig rig=\"threePt\" dir=\"" + std::string(dir) + "\"/>");
    return std::atan2(s.lights.at(0).y, s.lights.at(0).x) * 180 / M_PI;
  };
  // Direction t gives an azimuth of -120, which is 240 degrees, and b gives the opposite 60; ctr
  // and an empty direction fall back to the top.
  EXPECT_NEAR(azimuth("t"), -120, 1e-9);
  EXPECT_NEAR(azimuth("b"), 60, 1e-9);
  EXPECT_NEAR(azimuth("ctr"), -120, 1e-9);
  EXPECT_NEAR(azimuth(""), -120, 1e-9);

  const model::PackedColor teal = model::pack_rgba(0, 128, 128, 200);
  // A flat rig or a flat material each leaves the colour, alpha 200 included, unchanged and gives
  // a brightness of 1 for this normal.
  for (const char* text : {"<a:lightRig rig=\"flat\" dir=\"t\"/>", "<a:sp3d prstMaterial=\"flat\"/>"}) {
    const LightingSetup flat = parse_lighting(text);
    EXPECT_TRUE(flat.flat) << text;
    EXPECT_EQ(shade_color(flat, teal, 0.6, 0, 0.8), teal) << text;
    EXPECT_DOUBLE_EQ(light_brightness(flat, 0.6, 0, 0.8), 1) << text;
  }
}

TEST(ThreeDLighting, ShadedColours) {
  // Shades a colour whose surface faces straight out along (0, 0, 1), then unpacks it for
  // per-channel checks.
  const auto facing = [](std::string_view text, model::PackedColor c) {
    return model::unpack_rgba(shade_color(parse_lighting(text), c, 0, 0, 1));
  };
  const model::Rgba8 grey = facing("", model::pack_rgba(128, 128, 128, 77));
  // The grey becomes 139 and keeps its alpha of 77.
  EXPECT_EQ(grey, (model::Rgba8{139, 139, 139, 77}));
  // Under brightRoom, white stays at 255.
  EXPECT_EQ(facing("<a:lightRig rig=\"brightRoom\" dir=\"t\"/>", model::OPAQUE_WHITE).r, 255);
  // The harsh rig dims white to 198, and black still lifts to 15 under the default rig.
  EXPECT_EQ(facing("<a:lightRig rig=\"harsh\" dir=\"t\"/>", model::OPAQUE_WHITE), (model::Rgba8{198, 198, 198, 255}));
  EXPECT_EQ(facing("", model::OPAQUE_BLACK), (model::Rgba8{15, 15, 15, 255}));
  // A shiny material adds a highlight towards the light.
  const model::Rgba8 metal = facing("<a:sp3d prstMaterial=\"metal\"/>", model::OPAQUE_BLACK);
  EXPECT_GT(metal.r, 15);
  // The tint of a coloured rig.
  const model::Rgba8 sunset = facing("<a:lightRig rig=\"sunset\" dir=\"t\"/>", model::OPAQUE_WHITE);
  // The sunset rig tints white so that red is above green and green is above blue.
  EXPECT_GT(sunset.r, sunset.g);
  EXPECT_GT(sunset.g, sunset.b);
}

}  // namespace
}  // namespace vantrel::render
