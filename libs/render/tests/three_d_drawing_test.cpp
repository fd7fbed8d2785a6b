// Drawing 3-D shapes: the bevel raster, the extrusion walls and contour rim,
// the camera the walk draws shapes through, and the slide's work budget that
// bevels and walls charge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "draw_recorder.hpp"
#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"
#include "slide/shape_draw.hpp"
#include "three_d/bevel.hpp"
#include "three_d/camera.hpp"
#include "three_d/extrusion.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

constexpr model::PackedColor GREY = model::pack_rgba(128, 128, 128, 255);

core::Path rect_outline(double x0, double y0, double x1, double y1) {
  core::Path path;
  path.move_to({x0, y0});
  path.line_to({x1, y0});
  path.line_to({x1, y1});
  path.line_to({x0, y1});
  path.close();
  return path;
}

// The straight colour a premultiplied canvas pixel shows.
std::array<int, 4> canvas_pixel(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {pixels.at(i), pixels.at(i + 1), pixels.at(i + 2), pixels.at(i + 3)};
}

BevelSettings bevel_of(std::string prst, double w, double h, std::string_view lighting = "") {
  BevelSettings bevel;
  bevel.prst = std::move(prst);
  bevel.width = w;
  bevel.height = h;
  bevel.lighting = parse_lighting(lighting);
  return bevel;
}

// Draws a bevel of the 80 x 80 square at (10, 10) on a 100 x 100 canvas.
std::vector<std::uint8_t> bevelled_square(const BevelSettings& bevel, std::optional<model::PackedColor> base,
                                          const core::Path& path = rect_outline(10, 10, 90, 90)) {
  RasterContext context(100, 100);
  core::WorkBudget budget{SLIDE_WORK_BUDGET};
  EXPECT_TRUE(rasterize_bevel(context, bevel, base, path, {0, 0, 100, 100}, core::Affine::identity(), 1.0, budget));
  return context.finish();
}

TEST(ThreeDBevel, RasterSize) {
  const core::Rect box{0, 0, 100, 50};
  const BevelRasterSize at2 = bevel_raster_size(box, core::Affine::scale(2, 2));
  EXPECT_EQ(at2.width, 200u);
  EXPECT_EQ(at2.height, 100u);
  const BevelRasterSize at20 = bevel_raster_size(box, core::Affine::scale(20, 20));
  EXPECT_EQ(at20.width, 512u);
  EXPECT_EQ(at20.height, 256u);
  const BevelRasterSize singular = bevel_raster_size({0, 0, 0.1, 0.1}, core::Affine::scale(0, 0));
  EXPECT_EQ(singular.width, 1u);
  EXPECT_EQ(singular.height, 1u);
}

TEST(ThreeDBevel, AngleIsOneSlopeOthersCurve) {
  const auto angle = bevelled_square(bevel_of("angle", 20, 20), GREY);
  EXPECT_EQ(canvas_pixel(angle, 100, 12, 50), canvas_pixel(angle, 100, 25, 50));
  for (const char* name : {"circle", "softRound", "noSuchPreset"}) {
    const auto curved = bevelled_square(bevel_of(name, 20, 20), GREY);
    EXPECT_NE(canvas_pixel(curved, 100, 12, 50), canvas_pixel(curved, 100, 25, 50)) << name;
  }
  // The lit left edge is brighter than the right one; the middle is flat.
  const auto lit = canvas_pixel(angle, 100, 12, 50), dark = canvas_pixel(angle, 100, 87, 50);
  EXPECT_GT(lit[0], dark[0]);
  EXPECT_EQ(canvas_pixel(angle, 100, 50, 50), (std::array<int, 4>{139, 139, 139, 255}));
  // Nothing outside the outline, though the raster covers the whole box.
  EXPECT_EQ(canvas_pixel(angle, 100, 5, 5)[3], 0);
  EXPECT_EQ(canvas_pixel(angle, 100, 95, 50)[3], 0);
}

TEST(ThreeDBevel, FlatCases) {
  // Height 0: the flat lit colour with a base colour, nothing visible without.
  const auto flat_lit = bevelled_square(bevel_of("circle", 20, 0), GREY);
  EXPECT_EQ(canvas_pixel(flat_lit, 100, 12, 50), (std::array<int, 4>{139, 139, 139, 255}));
  const auto overlay = bevelled_square(bevel_of("circle", 20, 0), std::nullopt);
  EXPECT_EQ(canvas_pixel(overlay, 100, 12, 50)[3], 0);
  // Flat lighting keeps the base colour.
  const auto flat = bevelled_square(bevel_of("circle", 20, 20, "<a:lightRig rig=\"flat\" dir=\"t\"/>"), GREY);
  EXPECT_EQ(canvas_pixel(flat, 100, 12, 50), (std::array<int, 4>{128, 128, 128, 255}));
  // A zero-width bevel is a flat lit fill, or nothing without a colour.
  const auto zero = bevelled_square(bevel_of("circle", 0, 0), GREY);
  EXPECT_EQ(canvas_pixel(zero, 100, 50, 50), (std::array<int, 4>{139, 139, 139, 255}));
  EXPECT_EQ(canvas_pixel(bevelled_square(bevel_of("circle", 0, 0), std::nullopt), 100, 50, 50)[3], 0);
}

TEST(ThreeDBevel, WideBevelCoversEverything) {
  const auto wide = bevelled_square(bevel_of("angle", 60, 20), GREY);
  for (const int x : {15, 30, 49, 70, 85})
    EXPECT_NE(canvas_pixel(wide, 100, x, 20), (std::array<int, 4>{139, 139, 139, 255})) << x;
}

TEST(ThreeDBevel, SurfaceRisesTowardsAHole) {
  core::Path path = rect_outline(10, 10, 90, 90);
  path.move_to({40, 40});  // the hole runs the other way round
  path.line_to({40, 60});
  path.line_to({60, 60});
  path.line_to({60, 40});
  path.close();
  const auto pixels = bevelled_square(bevel_of("angle", 8, 8), std::nullopt, path);
  // White where the surface faces the upper-left light, black where it turns away.
  const auto white = [&](int x, int y) {
    const auto p = canvas_pixel(pixels, 100, x, y);
    return p[3] > 0 && p[0] == p[3];
  };
  const auto black = [&](int x, int y) {
    const auto p = canvas_pixel(pixels, 100, x, y);
    return p[3] > 0 && p[0] == 0;
  };
  EXPECT_TRUE(white(13, 50));  // outer left edge falls to the left
  EXPECT_TRUE(black(87, 50));  // outer right edge falls to the right
  EXPECT_TRUE(white(37, 50));  // left of the hole it rises towards the hole
  EXPECT_TRUE(black(63, 50));
  EXPECT_EQ(canvas_pixel(pixels, 100, 50, 50)[3], 0);  // the hole itself
}

TEST(ThreeDBevel, UnpaidBevelDrawsNothing) {
  RasterContext context(100, 100);
  core::WorkBudget budget{1000};
  EXPECT_FALSE(rasterize_bevel(context, bevel_of("circle", 6, 6), GREY, rect_outline(10, 10, 90, 90),
                               {0, 0, 100, 100}, core::Affine::identity(), 1.0, budget));
  EXPECT_EQ(budget.remaining, 1000u);
  EXPECT_EQ(canvas_pixel(context.finish(), 100, 50, 50)[3], 0);
}

// Which walls of the rectangle (0, 0)-(100, 50) are drawn under the camera.
std::set<std::string> drawn_walls(std::string_view preset) {
  const std::string text = "<a:camera prst=\"" + std::string(preset) + "\"/>";
  const Camera3D camera = parse_camera(text).value();
  const core::Affine m = camera_rotation(camera, 100, 50).value();
  const core::Affine back = m.inverse().value();
  RasterContext context(200, 200);
  testing::DrawRecorder recorder;
  recorder.attach(context);
  core::WorkBudget budget{SLIDE_WORK_BUDGET};
  EXPECT_TRUE(draw_extrusion_faces(context, rect_outline(0, 0, 100, 50), 100, 50, camera, 20,
                                   core::Affine::translate(50, 50), m, GREY, parse_lighting(""), budget));
  std::set<std::string> walls;
  for (const auto& call : recorder.calls) {
    if (call.call != DrawCall::FillPath) continue;
    const auto& el = call.path->elements();
    const core::Point a = back.apply(el.at(0).pts[0]), b = back.apply(el.at(1).pts[0]);
    const core::Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (std::fabs(mid.y) < 1e-6) walls.insert("top");
    else if (std::fabs(mid.y - 50) < 1e-6) walls.insert("bottom");
    else if (std::fabs(mid.x) < 1e-6) walls.insert("left");
    else if (std::fabs(mid.x - 100) < 1e-6) walls.insert("right");
  }
  return walls;
}

TEST(ThreeDExtrusion, VisibleWalls) {
  EXPECT_EQ(drawn_walls("isometricTopUp"), (std::set<std::string>{"top", "right"}));
  EXPECT_EQ(drawn_walls("perspectiveLeft"), (std::set<std::string>{"top", "right", "bottom"}));
}

TEST(ThreeDExtrusion, NothingForTinyOffsetsRollsOrLongContours) {
  const Camera3D iso = parse_camera("<a:camera prst=\"isometricTopUp\"/>").value();
  const core::Affine m = camera_rotation(iso, 100, 50).value();
  const auto fills = [&](const core::Path& path, const Camera3D& camera, const core::Affine& affine, double depth) {
    RasterContext context(200, 200);
    testing::DrawRecorder recorder;
    recorder.attach(context);
    core::WorkBudget budget{SLIDE_WORK_BUDGET};
    draw_extrusion_faces(context, path, 100, 50, camera, depth, core::Affine::identity(), affine, GREY,
                         parse_lighting(""), budget);
    return recorder.count(DrawCall::FillPath);
  };
  EXPECT_GT(fills(rect_outline(0, 0, 100, 50), iso, m, 1), 0u);
  EXPECT_EQ(fills(rect_outline(0, 0, 100, 50), iso, m, 0.2), 0u);
  const Camera3D roll{0, 0, 30, 0};
  EXPECT_EQ(fills(rect_outline(0, 0, 100, 50), roll, camera_rotation(roll, 100, 50).value(), 50), 0u);
  core::Path long_contour;
  long_contour.move_to({0, 0});
  for (int i = 1; i <= 4100; ++i) long_contour.line_to({100.0 * i / 4100, 50.0 * (i % 2)});
  long_contour.close();
  EXPECT_EQ(fills(long_contour, iso, m, 20), 0u);
}

TEST(ThreeDExtrusion, FacesChargeTheBudget) {
  const Camera3D iso = parse_camera("<a:camera prst=\"isometricTopUp\"/>").value();
  const core::Affine m = camera_rotation(iso, 100, 50).value();
  RasterContext context(200, 200);
  testing::DrawRecorder recorder;
  recorder.attach(context);
  // Enough for one face's fixed cost and area, not for two: the face paid
  // for keeps its charge, and no wall is drawn.
  core::WorkBudget budget{EXTRUSION_FACE_COST + 3000};
  EXPECT_FALSE(draw_extrusion_faces(context, rect_outline(0, 0, 100, 50), 100, 50, iso, 20, core::Affine::identity(),
                                    m, GREY, parse_lighting(""), budget));
  EXPECT_EQ(recorder.count(DrawCall::FillPath), 0u);
  EXPECT_EQ(recorder.count(DrawCall::StrokePath), 0u);
  EXPECT_LT(budget.remaining, 3000u);
}

// A plain shape at (x, y) of w x h points whose effects carry raw 3-D text.
model::Shape shape_3d(std::uint32_t id, double x, double y, double w, double h, std::optional<model::Fill> fill,
                      std::string scene) {
  model::Shape shape = box_shape(id, x, y, w, h, std::move(fill));
  shape.effects = model::EffectList{.scene3d_xml = std::move(scene)};
  return shape;
}

const std::string ISO_EXTRUDED = "<a:scene3d><a:camera prst=\"isometricTopUp\"/><a:lightRig rig=\"threePt\" "
                                 "dir=\"t\"/></a:scene3d><a:sp3d extrusionH=\"254000\"/>";

// The walls' fill colours and the rim's stroke colour of a shape drawn
// through its camera, as the walk draws it.
struct Drawn3d {
  std::vector<ColorF> walls;
  std::optional<ColorF> rim;
};
Drawn3d draw_3d_shape(const std::optional<model::Fill>& fill) {
  CanvasFixture f;
  testing::DrawRecorder recorder;
  recorder.attach(f.canvas.context);
  const model::Shape shape = shape_3d(1, 0, 0, 40, 20, fill,
                                      ISO_EXTRUDED.substr(0, ISO_EXTRUDED.size() - 2) + " contourW=\"25400\"/>");
  const core::Affine camera = shape_camera(f.style, shape, 40, 20).value();
  draw_slide_shape(f.state, f.canvas.context, f.context, f.style, shape, core::Affine::translate(30, 30) * camera, 40,
                   20, {}, 0);
  Drawn3d drawn;
  for (const auto& call : recorder.calls) {
    if (call.call == DrawCall::StrokePath && call.stroke.width == 4) drawn.rim = call.color();
    if (call.call == DrawCall::FillPath && call.path->size() == 5 && !drawn.rim) drawn.walls.push_back(call.color());
  }
  return drawn;
}

TEST(ThreeDShapes, ExtrusionAndContourColours) {
  model::GradientFill gradient;
  gradient.stops = {{0, model::rgb_color(RED)}, {1, model::rgb_color(BLUE)}};
  const Drawn3d on_gradient = draw_3d_shape(model::Fill{gradient});
  ASSERT_FALSE(on_gradient.walls.empty());
  for (const ColorF& wall : on_gradient.walls) {
    EXPECT_EQ(wall.r, wall.g);  // grey, lit
    EXPECT_EQ(wall.g, wall.b);
  }
  ASSERT_TRUE(on_gradient.rim);
  EXPECT_EQ(*on_gradient.rim, (ColorF{1, 1, 1, 1}));

  const Drawn3d on_red = draw_3d_shape(solid(RED));
  ASSERT_FALSE(on_red.walls.empty());
  EXPECT_GT(on_red.walls[0].r, on_red.walls[0].g);
  ASSERT_TRUE(on_red.rim);
  EXPECT_EQ(*on_red.rim, (ColorF{1, 15 / 255.0f, 15 / 255.0f, 1}));
}

TEST(ThreeDShapes, ExtrusionPastTheWorkBudgetDrawsNoWall) {
  const model::Shape shape = shape_3d(7, 0, 0, 40, 20, solid(RED), ISO_EXTRUDED);
  // Draws the shape twice through its camera with `budget` left: the walls
  // (four-point fills) and all fills drawn, and what the first drawing spent.
  struct Drawn {
    std::size_t walls = 0;
    std::size_t fills = 0;
    std::uint64_t spent_once = 0;
  };
  const auto draw_twice = [&](std::uint64_t budget) {
    CanvasFixture f;
    f.state.work_budget = core::WorkBudget{budget};
    testing::DrawRecorder recorder;
    recorder.attach(f.canvas.context);
    const core::Affine transform = core::Affine::translate(30, 30) * shape_camera(f.style, shape, 40, 20).value();
    Drawn drawn;
    draw_slide_shape(f.state, f.canvas.context, f.context, f.style, shape, transform, 40, 20, {}, 0);
    drawn.spent_once = budget - f.state.work_budget.remaining;
    draw_slide_shape(f.state, f.canvas.context, f.context, f.style, shape, transform, 40, 20, {}, 0);
    for (const auto& call : recorder.calls) {
      if (call.call != DrawCall::FillPath) continue;
      ++drawn.fills;
      if (call.path->size() == 5) ++drawn.walls;
    }
    return drawn;
  };
  const Drawn paid = draw_twice(SLIDE_WORK_BUDGET);
  ASSERT_EQ(paid.walls, 2 * 2u);  // the top and right walls each time
  // One unit short of the walls: the first wall is paid for, the second is
  // not, and each shape keeps only its body.
  testsupport::LogCapture log;
  const Drawn unpaid = draw_twice(paid.spent_once - 1);
  EXPECT_EQ(unpaid.walls, 0u);
  EXPECT_EQ(unpaid.fills, paid.fills - paid.walls);
  EXPECT_GT(unpaid.spent_once, 0u);
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{"render: bevel or extrusion of shape 7 skipped: the slide's work budget is spent"});
}

TEST(ThreeDShapes, GroupsTablesAndChartsHaveNoCamera) {
  CanvasFixture f;
  const model::Shape plain = shape_3d(1, 0, 0, 40, 20, solid(RED), ISO_EXTRUDED);
  EXPECT_TRUE(shape_camera(f.style, plain, 40, 20));
  EXPECT_FALSE(shape_camera(f.style, plain, 0, 20));
  for (const model::ShapeKind& kind :
       {model::ShapeKind{model::shape_kind::Group{}}, model::ShapeKind{model::shape_kind::Table{}},
        model::ShapeKind{model::shape_kind::Chart{}}}) {
    model::Shape shape = plain;
    shape.kind = kind;
    EXPECT_FALSE(shape_camera(f.style, shape, 40, 20));
  }
}

TEST(ThreeDShapes, LengthScaleTakesOutTheCamera) {
  CanvasFixture f;
  f.state.current_transform = core::Affine::scale(2, 2);
  const model::Shape through_camera = shape_3d(1, 0, 0, 40, 20, solid(RED), ISO_EXTRUDED);
  const model::Shape front = shape_3d(2, 0, 0, 40, 20, solid(RED), "<a:scene3d/><a:sp3d extrusionH=\"254000\"/>");
  const core::Affine nested = core::Affine::scale(2, 2) * core::Affine::scale(3, 3);
  const core::Affine camera = shape_camera(f.style, through_camera, 40, 20).value();
  const auto k3 = [&](const model::Shape& shape, const core::Affine& transform, unsigned depth) {
    ShapeDrawing drawing{f.state, f.canvas.context, f.context, f.style, shape, {}, transform, 40, 20, depth};
    drawing.effects = shape.effects.to_optional();
    return three_d_length_scale(drawing);
  };
  EXPECT_NEAR(k3(through_camera, nested * camera, 1), 1.0 / 3, 1e-12);
  EXPECT_NEAR(k3(front, nested, 1), 1.0 / 3, 1e-12);
  EXPECT_DOUBLE_EQ(k3(front, nested, 0), 1);  // top-level shapes are in points already
  EXPECT_DOUBLE_EQ(k3(front, core::Affine::scale(2, 2) * core::Affine::scale(0, 0), 1), 1);
}

// A rectangle of w x h points whose outline holds `per_side` segments on
// each side.
model::Geometry segmented_rectangle(double w, double h, int per_side) {
  std::string data = "M 0 0";
  const auto edge = [&](double x0, double y0, double x1, double y1) {
    for (int i = 1; i <= per_side; ++i) {
      const double t = static_cast<double>(i) / per_side;
      data += " L " + std::to_string(x0 + (x1 - x0) * t) + " " + std::to_string(y0 + (y1 - y0) * t);
    }
  };
  edge(0, 0, w, 0);
  edge(w, 0, w, h);
  edge(w, h, 0, h);
  edge(0, h, 0, 0);
  data += " Z";
  return model::CustomGeometry{{model::GeometryPath{data, w, h}}};
}

TEST(ThreeDShapes, BevelsPastTheWorkBudgetKeepTheirFlatFill) {
  // 100 bevelled shapes of 400 x 200 points with 2,000 segments each on a
  // 1920-pixel slide: 512 x 256 raster pixels times 2,000 segments, about
  // 2.6e8 units a bevel, so the budget pays for seven.
  const std::string scene = "<a:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"threePt\" "
                            "dir=\"t\"/></a:scene3d><a:sp3d><a:bevelT w=\"76200\" h=\"76200\"/></a:sp3d>";
  testsupport::SlideSetup setup;
  const model::Geometry geometry = segmented_rectangle(400, 200, 500);
  for (std::uint32_t i = 0; i < 100; ++i) {
    model::Shape shape = shape_3d(i + 1, (i % 10) * 96.0, (i / 10) * 54.0, 400, 200, solid(GREY), scene);
    shape.geometry = geometry;
    setup.slide_shapes.push_back(std::move(shape));
  }
  const model::Presentation presentation = deck(std::move(setup), 960, 540);
  RenderOptions options;
  options.scale = 2;
  testsupport::LogCapture log;
  const SlidePixels pixels = render(presentation, options);
  ASSERT_EQ(pixels.width, 1920u);
  const std::uint32_t paid = SLIDE_WORK_BUDGET / (512u * 256u * 2000u);
  ASSERT_EQ(paid, 7u);
  // A probe in each shape's own uncovered corner, outside the bevel band:
  // the lit flat colour where bevelled, the plain fill past the budget.
  for (std::uint32_t i = 0; i < 100; ++i) {
    const int x = static_cast<int>(((i % 10) * 96.0 + 48) * 2), y = static_cast<int>(((i / 10) * 54.0 + 27) * 2);
    const int expected = i < paid ? 139 : 128;
    EXPECT_EQ(pixel(pixels, x, y), (std::array<int, 4>{expected, expected, expected, 255})) << "shape " << i;
  }
  const std::string warning = "render: bevel or extrusion of shape 8 skipped: the slide's work budget is spent";
  EXPECT_TRUE(log.contains(warning));
  EXPECT_EQ(std::count_if(log.messages().begin(), log.messages().end(),
                          [](const std::string& m) { return m.find("work budget") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace vantrel::render
