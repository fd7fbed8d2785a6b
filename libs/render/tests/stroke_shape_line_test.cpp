/*
 * Tests how a shape's outline is stroked: whether line ends appear, how a head shortens and
 * overlaps the stroke, where a picture border lies, which presets default to miter joins, how
 * group scaling and per-sub-path morph opacities act, and how big each line-end kind and size is.
 * Each case builds sub-paths with `polyline` and `sub_path`, wraps them in a shape, and passes
 * both to `draw`. `draw` fills in a `ShapeLineRequest`, calls `draw_shape_line` on a fresh square
 * canvas, and notes the layer depth before the canvas is finished. The assertions then read single
 * pixels or the extent of the covered pixels.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "stroke_test_canvas.hpp"
#include "vantrel/render/line_ends.hpp"
#include "vantrel/render/shape_line.hpp"

namespace vantrel::render {
namespace {

using core::Affine;
using core::Path;
using core::Point;
using stroke_test::Canvas;
using stroke_test::plain_style;
using stroke_test::solid_line;

// The first point starts the path and each later one adds a straight segment; `closed` adds a
// close element after the last point.
Path polyline(std::initializer_list<Point> points, bool closed = false) {
  Path p;
  bool first = true;
  for (Point pt : points) {
    if (first) p.move_to(pt);
    else p.line_to(pt);
    first = false;
  }
  if (closed) p.close();
  return p;
}

// By default the sub-path fills with the normal mode and is stroked; passing `stroke = false`
// gives a sub-path that counts as unstroked in the line-end cases.
geom::OutlinePath sub_path(Path elements, model::PathFillMode fill = model::PathFillMode::norm, bool stroke = true) {
  geom::OutlinePath p;
  p.elements = std::move(elements);
  p.fill_mode = fill;
  p.stroke = stroke;
  return p;
}

// A shape holding only a kind and a geometry, so that only these two can steer how its line is
// drawn.
model::Shape shape_of(model::ShapeKind kind, model::Geometry geometry) {
  model::Shape shape;
  shape.kind = std::move(kind);
  shape.geometry = std::move(geometry);
  return shape;
}

model::Shape plain_preset(const char* name) {
  return shape_of(model::shape_kind::Plain{}, model::PresetGeometry{name, {}});
}

// Custom geometry with no content: the sub-paths handed to `draw` are what gets stroked.
model::Shape plain_custom() { return shape_of(model::shape_kind::Plain{}, model::CustomGeometry{}); }

// `layers_after` is read before `finish`, so a layer that `draw_shape_line` pushed and never
// popped shows as a nonzero depth.
struct Drawn {
  Canvas canvas;
  std::size_t layers_after;
};

// The request's transform is `base * local`, with `base` and `local` also passed apart; the shape
// size is always 40 x 30 and the canvas is `size` pixels square.
Drawn draw(std::uint16_t size, const model::Shape& shape, const geom::BuiltGeometry& geometry,
           const model::Line& line, const Affine& base, const Affine& local = Affine{},
           const model::EffectList* effects = nullptr, std::span<const double> opacities = {}) {
  Drawn d{Canvas(size, size), 0};
  ShapeLineRequest request;
  request.shape = &shape;
  request.geometry = &geometry;
  request.line = &line;
  request.effects = effects;
  request.morph_opacities = opacities;
  request.transform = base * local;
  request.base = base;
  request.local = local;
  request.width = 40;
  request.height = 30;
  draw_shape_line(d.canvas.context, plain_style(), request);
  d.layers_after = d.canvas.context.layer_depth();
  d.canvas.finish();
  return d;
}

// A canvas is empty only if the alpha sum of every row is zero.
bool canvas_is_empty(const Canvas& canvas) {
  for (int y = 0; y < canvas.context.height(); ++y)
    if (canvas.row_alpha_sum(y) != 0) return false;
  return true;
}

TEST(ShapeLine, LineWithoutFillDrawsNothing) {
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.tail_end = model::LineEnd{"triangle", "lg", "lg"};
  geom::BuiltGeometry g{{sub_path(polyline({{5, 5}, {30, 5}}))}};
  const model::Shape connector = shape_of(model::shape_kind::Connector{}, model::PresetGeometry{"line", {}});
  // Both an absent fill and an explicit NoFill must draw neither the stroke nor the large tail
  // triangle, and must leave no layer open.
  for (std::optional<model::Fill> fill : {std::optional<model::Fill>{}, std::optional<model::Fill>{model::NoFill{}}}) {
    line.fill = fill;
    const Drawn d = draw(40, connector, g, line, Affine{});
    EXPECT_TRUE(canvas_is_empty(d.canvas));
    EXPECT_EQ(d.layers_after, 0u);
  }
}

TEST(ShapeLine, LineEndsOnlyWhereTheyApply) {
  // Every outline's first stroked sub-path ends at (10, 40) coming down from
  // (10, 20); a medium triangle on a 1-point line is 6 wide there. At scale 4
  // the probe pixel (46, 140) lies in that head and clear of the stroke.
  const Path open = polyline({{10, 20}, {10, 40}});
  const Path closed = polyline({{60, 40}, {60, 20}, {10, 20}, {10, 40}}, true);
  using FM = model::PathFillMode;
  struct Case {
    const char* label;
    model::Shape shape;
    std::vector<geom::OutlinePath> paths;
    bool head;
  };
  // Expected heads: on connectors whatever their path, on the presets line and bentConnector3, on
  // a rect whose only sub-path fills nothing, and on custom geometry whose first stroked sub-path
  // is open. Filled presets get none, even with an open sub-path, and so does custom geometry with
  // no stroked sub-path.
  const Case cases[] = {
      {"connector", shape_of(model::shape_kind::Connector{}, model::PresetGeometry{"rect", {}}),
       {sub_path(closed)}, true},
      {"open-path preset", plain_preset("line"), {sub_path(open)}, true},
      {"bent connector preset", plain_preset("bentConnector3"), {sub_path(open)}, true},
      {"filled preset", plain_preset("ellipse"), {sub_path(closed)}, false},
      {"filled preset, open sub-path", plain_preset("rect"), {sub_path(open)}, false},
      {"nothing filled, closed", plain_preset("rect"), {sub_path(closed, FM::none)}, true},
      {"custom open and filled", plain_custom(), {sub_path(open)}, true},
      {"custom closed and filled", plain_custom(), {sub_path(closed)}, false},
      {"custom, first stroked is open", plain_custom(),
       {sub_path(closed, FM::norm, false), sub_path(open), sub_path(closed)}, true},
      {"custom without a stroked sub-path", plain_custom(), {sub_path(open, FM::norm, false)}, false},
  };
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.width = 1;
  line.tail_end = model::LineEnd{"triangle", "med", "med"};
  for (const Case& c : cases) {
    const geom::BuiltGeometry g{c.paths};
    const Drawn d = draw(260, c.shape, g, line, Affine::scale(4, 4));
    // In points the probe is (11.5, 35), 5 back from the tip. It is 1.5 off the axis: outside the
    // 0.5 half-width of the stroke, but inside the triangle, which is 5 wide at that depth.
    EXPECT_EQ(d.canvas.at(46, 140), c.head ? 255 : 0) << c.label;
  }
}

TEST(ShapeLine, OnePointLineStopsAtTheBaseOfAMediumTriangle) {
  // Head triangle at (5, 10) pointing left, 6 long: the stroke starts at x = 11.
  // Just behind the tip, half a point off the axis, only an unshortened
  // stroke would paint.
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.width = 1;
  line.head_end = model::LineEnd{"triangle", "med", "med"};
  const geom::BuiltGeometry g{{sub_path(polyline({{5, 10}, {45, 10}}))}};
  const Drawn d = draw(400, shape_of(model::shape_kind::Connector{}, model::PresetGeometry{"straightConnector1", {}}),
                       g, line, Affine::scale(8, 8));
  // At scale 8 these probes are, in points, (5.25, 10.375), (11.875, 10.375), (8.75, 11.25) and
  // (8.75, 12.25). The head is 3.75 wide at x 8.75, so 1.25 off the axis is inside it and 2.25 off
  // is outside.
  EXPECT_EQ(d.canvas.at(42, 83), 0);
  EXPECT_EQ(d.canvas.at(95, 83), 255);  // the stroke, past the base
  EXPECT_EQ(d.canvas.at(70, 90), 255);  // the head, wider than the stroke
  EXPECT_EQ(d.canvas.at(70, 98), 0);
}

TEST(ShapeLine, TranslucentLineWithHeadIsCompositedOnce) {
  // A diamond head sits on the end of the stroke; where they overlap the
  // colour stays the line's own 50 %. At 45 degrees the 20-point diamond
  // covers the square (32.9, 32.9)-(47.1, 47.1).
  model::Line line = solid_line(model::pack_rgba(0, 0, 255, 128));
  line.width = 4;
  line.tail_end = model::LineEnd{"diamond", "lg", "lg"};
  const geom::BuiltGeometry g{{sub_path(polyline({{5, 5}, {40, 40}}))}};
  const Drawn d = draw(60, shape_of(model::shape_kind::Connector{}, model::PresetGeometry{"line", {}}), g, line,
                       Affine{});
  // No layer may stay open after the stroke and the head are drawn together.
  EXPECT_EQ(d.layers_after, 0u);
  // (20, 20) is on the stroke only, (36, 36) on both stroke and diamond, and (45, 35) on the
  // diamond only, about 7 points off the line. All three must read 128 in the default channel and
  // in channel 2, so the overlap is not painted twice.
  for (Point probe : {Point{20, 20}, Point{36, 36}, Point{45, 35}}) {
    EXPECT_NEAR(d.canvas.at(static_cast<int>(probe.x), static_cast<int>(probe.y)), 128, 1) << probe.x;
    EXPECT_NEAR(d.canvas.at(static_cast<int>(probe.x), static_cast<int>(probe.y), 2), 128, 1) << probe.x;
  }
}

struct Extent {
  // The bounds start inverted, so a canvas with no pixel of alpha 128 or more yields infinite
  // bounds.
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

// Bounds, in points, of the pixels a drawing covers at least half.
Extent covered_extent(const Canvas& canvas, double scale) {
  Extent e;
  for (int y = 0; y < canvas.context.height(); ++y)
    for (int x = 0; x < canvas.context.width(); ++x) {
      if (canvas.at(x, y) < 128) continue;
      e.x0 = std::fmin(e.x0, x / scale);
      e.y0 = std::fmin(e.y0, y / scale);
      // `x + 1` and `y + 1` take the far edge of the pixel, so one covered pixel at scale 8 spans
      // 0.125 points.
      e.x1 = std::fmax(e.x1, (x + 1) / scale);
      e.y1 = std::fmax(e.y1, (y + 1) / scale);
    }
  return e;
}

TEST(LineEnds, EveryKindAndSizeCoversItsOwnExtent) {
  // A 1-point line ending at (30, 20) heading right: e = 2, so W = L = 4, 6, 10.
  const double scale = 8;
  const geom::BuiltGeometry g{{sub_path(polyline({{0, 20}, {30, 20}}))}};
  for (const char* size : {"sm", "med", "lg"}) {
    for (const char* kind : {"triangle", "stealth", "diamond", "oval", "arrow"}) {
      model::Line line = solid_line(model::OPAQUE_BLACK);
      line.tail_end = model::LineEnd{kind, size, size};
      // `s` is 2 times 2, 3 or 5, giving 4, 6 and 10 for sm, med and lg.
      const double s = 2.0 * (std::string(size) == "sm" ? 2 : std::string(size) == "lg" ? 5 : 3);
      Extent want{30 - s, 20 - s / 2, 30, 20 + s / 2};
      double tolerance = 0.15;
      // Diamonds and ovals are centred on the end point, so they reach s / 2 past x = 30. The open
      // arrow is stroked, so it reaches back by the inset plus half the 1-point width, with a
      // looser tolerance.
      if (std::string(kind) == "diamond" || std::string(kind) == "oval") {
        want.x0 = 30 - s / 2;
        want.x1 = 30 + s / 2;
      } else if (std::string(kind) == "arrow") {
        const double i = line_end_inset(1, 0, line.tail_end);
        want = {30 - s - i - 0.5, 20 - s / 2 - 0.5, 30, 20 + s / 2 + 0.5};
        tolerance = 0.25;
      }
      Canvas canvas(400, 400);
      // Only the ends are drawn here, not the line, so an extent reaching back toward x = 0 would
      // mean the line itself was painted.
      draw_line_ends(canvas.context, plain_style(), line, std::nullopt, g.paths, Affine{},
                     Affine::scale(scale, scale), 1);
      canvas.finish();
      const Extent got = covered_extent(canvas, scale);
      const std::string label = std::string(kind) + " " + size;
      EXPECT_NEAR(got.x0, want.x0, tolerance) << label;
      EXPECT_NEAR(got.x1, want.x1, tolerance) << label;
      EXPECT_NEAR(got.y0, want.y0, tolerance) << label;
      EXPECT_NEAR(got.y1, want.y1, tolerance) << label;
    }
  }
}

TEST(ShapeLine, PictureBorderLiesOutsideThePicture) {
  // A 40 x 30 picture at (10, 10) with a 4-point black line.
  const geom::BuiltGeometry g{{sub_path(polyline({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, true))}};
  const model::Shape picture = shape_of(model::shape_kind::Picture{}, model::PresetGeometry{"rect", {}});
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.width = 4;
  const Affine at = Affine::translate(10, 10);

  const Drawn border = draw(60, picture, g, line, at);
  EXPECT_EQ(border.layers_after, 0u);
  // A picture's 4-point line lies wholly outside the left edge at x = 10, covering x 6 to 10. A
  // plain shape's line covers 8 to 12, so x = 11 is painted and x = 7 is not.
  EXPECT_EQ(border.canvas.at(10, 25), 0);  // just inside the left edge
  EXPECT_EQ(border.canvas.at(9, 25), 255);
  EXPECT_EQ(border.canvas.at(6, 25), 255);
  EXPECT_EQ(border.canvas.at(5, 25), 0);   // 4 points out and beyond

  // A plain shape's line is centred on the edge.
  const Drawn centred = draw(60, plain_preset("rect"), g, line, at);
  EXPECT_EQ(centred.canvas.at(11, 25), 255);
  EXPECT_EQ(centred.canvas.at(7, 25), 0);

  // A double line, and a picture with a bevel in a 3-D scene, keep the centred stroke.
  model::Line dbl = line;
  dbl.compound = model::CompoundLine::Double;
  // A double compound line keeps the centred stroke on a picture. A bevel does too when the scene
  // XML holds both scene3d and sp3d, but not with sp3d alone, where x = 11 is clear again.
  EXPECT_EQ(draw(60, picture, g, dbl, at).canvas.at(11, 25), 255);
  model::EffectList bevel;
  bevel.bevel_preset = "circle";
  bevel.scene3d_xml = "<a:scene3d/><a:sp3d/>";
  EXPECT_EQ(draw(60, picture, g, line, at, Affine{}, &bevel).canvas.at(11, 25), 255);
  bevel.scene3d_xml = "<a:sp3d/>";
  EXPECT_EQ(draw(60, picture, g, line, at, Affine{}, &bevel).canvas.at(11, 25), 0);
}

TEST(ShapeLine, MiterPresetsGetMiterJoinsWhenTheLineHasNone) {
  // An acute corner at (30, 10): a miter reaches 3.6 points above it, a round
  // or bevel join at most 2.
  const geom::BuiltGeometry g{{sub_path(polyline({{10, 40}, {30, 10}, {50, 40}}))}};
  struct Case {
    model::Shape shape;
    std::optional<model::LineJoin> join;
    bool miter;
  };
  const Case cases[] = {
      {plain_preset("star5"), std::nullopt, true},
      {plain_preset("rightArrow"), std::nullopt, true},
      {plain_preset("actionButtonHome"), std::nullopt, true},
      {plain_preset("star5"), model::LineJoin::Bevel, false},
      {plain_preset("rightArrowCallout"), std::nullopt, false},
      {plain_preset("rect"), std::nullopt, false},
      {plain_custom(), std::nullopt, false},
  };
  for (const Case& c : cases) {
    model::Line line = solid_line(model::OPAQUE_BLACK);
    line.width = 4;
    line.join = c.join;
    const Drawn d = draw(60, c.shape, g, line, Affine{});
    // The probe at (30, 7) is 3 points above the corner: inside the 3.6-point miter tip, beyond
    // the 2-point reach of a round or bevel join.
    EXPECT_EQ(d.canvas.at(30, 7) > 128, c.miter) << std::get<model::PresetGeometry>(c.shape.geometry).name;
  }
}

TEST(ShapeLine, GroupScalingChangesPlacementNotWidth) {
  // Stretched 3:1 by its group, a 10 x 10 box becomes 30 x 10; the 2-point
  // line stays 4 device pixels wide on every side at scale 2.
  const geom::BuiltGeometry g{{sub_path(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true))}};
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.width = 2;
  // The box maps to x 5..35 and y 5..15 in points, which is 10..70 and 10..30 in pixels. Each
  // 2-point edge should cover pixels 8..12: 4 pixels, where a width scaled by the group would give
  // 12 across the left edge.
  const Affine local = Affine::translate(5, 5) * Affine::scale(3, 1);
  const Drawn d = draw(100, plain_preset("rect"), g, line, Affine::scale(2, 2), local);
  int left = 0;
  int top = 0;
  for (int x = 0; x < 40; ++x) left += d.canvas.at(x, 20) > 128;
  for (int y = 0; y < 20; ++y) top += d.canvas.at(50, y) > 128;
  EXPECT_EQ(left, 4);
  EXPECT_EQ(top, 4);
}

TEST(ShapeLine, MorphOpacitiesFadeOrSkipSubPaths) {
  const geom::BuiltGeometry g{{sub_path(polyline({{0, 10}, {40, 10}})), sub_path(polyline({{0, 30}, {40, 30}}))}};
  model::Line line = solid_line(model::OPAQUE_BLACK);
  line.width = 4;
  // An opacity of 0 skips the first sub-path entirely; 0.5 halves the second's alpha to about 128.
  const std::vector<double> opacities{0.0, 0.5};
  const Drawn d = draw(40, plain_preset("rect"), g, line, Affine{}, Affine{}, nullptr, opacities);
  EXPECT_EQ(d.canvas.at(20, 10), 0);
  EXPECT_NEAR(d.canvas.at(20, 30), 128, 1);
}

}  // namespace
}  // namespace vantrel::render
