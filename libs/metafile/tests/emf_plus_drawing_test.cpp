// The EMF+ drawing records: brushes and pens of records, the geometry
// builders, hatch, gradient and texture fills, Clear, bitmap and nested
// picture images (with the nested picture's clip rectangles), the abort flag
// inside rectangle lists, and the budget of drawings a clip drops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "emf_plus_playback.hpp"
#include "emfplus/emf_plus_drawing.hpp"
#include "objects/gdi_objects.hpp"
#include "records/emf_types.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/metafile/player.hpp"
#include "vantrel/testsupport/emf_plus_writer.hpp"

namespace vantrel::metafile {
namespace {

namespace ts = testsupport;
using Bytes = std::vector<std::uint8_t>;

// The pixel format written into the image objects that bitmap_object builds. Those objects store
// four bytes a pixel: blue, green, red, alpha.
constexpr std::uint32_t FORMAT_32BPP_ARGB = 0x26200A;
// The unit under which draw-image records use their source rectangle. BitmapImages shows unit 1
// drawing the whole bitmap instead.
constexpr std::uint16_t UNIT_PIXEL = 2;

// An object record that places, in slot id, a pen of the given width with a solid brush of argb,
// opaque black by default.
Bytes pen(std::uint8_t id, float width, std::uint32_t argb = 0xFF000000) {
  return ts::emf_plus_object(id, ts::EMF_PLUS_PEN_OBJECT, ts::emf_plus_pen(width, ts::emf_plus_solid_brush(argb)));
}
Bytes brush_object(std::uint8_t id, const Bytes& payload) {
  return ts::emf_plus_object(id, ts::EMF_PLUS_BRUSH_OBJECT, payload);
}
// An inline ARGB fill. The true flag marks the value as a colour rather than a slot number.
ts::EmfPlusFill color(std::uint32_t argb) { return {argb, true}; }
// A fill that names the brush object stored in slot id.
ts::EmfPlusFill slot(std::uint32_t id) { return {id, false}; }

// The segment kinds of a path, as "MLCZ" letters (move, line, cubic, close).
std::string kinds(const std::vector<PathSegment>& path) {
  std::string out;
  // Indexes the letters by the enum's value, so it relies on SegmentKind listing move, line, cubic
  // and close in that order.
  for (const PathSegment& s : path) out += "MLCZ"[static_cast<int>(s.kind)];
  return out;
}

// A cubic's end point is its third point. Every other segment holds a single point first.
core::Point end_point(const PathSegment& s) { return s.kind == SegmentKind::Cubic ? s.points[2] : s.points[0]; }

void expect_near(core::Point p, double x, double y, const char* what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
}

// An image object of RGBA pixels given top row first.
Bytes bitmap_object(std::uint8_t id, std::int32_t width, std::int32_t height, const Bytes& rgba) {
  Bytes bgra = rgba;
  // Swaps red and blue in each complete pixel. A trailing partial pixel is left as it is.
  for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  return ts::emf_plus_object(id, ts::EMF_PLUS_IMAGE_OBJECT,
                             ts::emf_plus_bitmap(width, height, width * 4, FORMAT_32BPP_ARGB, bgra));
}

TEST(EmfPlusDrawing, FillRectsBrushes) {
  EmfPlusPlayback blue;
  // Two rectangles give two drawings. The second, at x 20 with width 10 and height 5, has its far
  // corner at (30, 5).
  blue.play({ts::emf_plus_fill_rects(color(0xFF0000FF), {{0, 0, 10, 5}, {20, 0, 10, 5}})});
  ASSERT_EQ(blue.dc.drawings.size(), 2u);
  EXPECT_EQ(blue.path(0).fill, model::pack_rgba(0, 0, 255, 255));
  EXPECT_EQ(kinds(blue.path(0).segments), "MLLLZ");
  expect_near(blue.path(1).segments[2].points[0], 30, 5, "second rectangle's far corner");
  // Fills carry no stroke.
  EXPECT_FALSE(blue.path(0).stroke);

  EmfPlusPlayback object;
  object.play(
      {brush_object(3, ts::emf_plus_solid_brush(0xFF00FF00)), ts::emf_plus_fill_rects(slot(3), {{0, 0, 1, 1}})});
  ASSERT_EQ(object.dc.drawings.size(), 1u);
  EXPECT_EQ(object.path(0).fill, model::pack_rgba(0, 255, 0, 255));

  // Slot 64, slot 5 (which holds a pen) and 0xFFFFFFFF give no brush to fill with, so nothing is
  // drawn.
  for (const std::uint32_t id : {64u, 5u, 0xFFFFFFFFu}) {
    EmfPlusPlayback none;
    none.play({brush_object(3, ts::emf_plus_solid_brush(0xFF00FF00)), pen(5, 1),
               ts::emf_plus_fill_rects(slot(id), {{0, 0, 1, 1}})});
    EXPECT_TRUE(none.dc.drawings.empty()) << id;
  }
}

TEST(EmfPlusDrawing, FillPolygonCompressedPoints) {
  EmfPlusPlayback compressed;
  // The last argument writes the points as compressed 16-bit pairs, four bytes each.
  compressed.play({ts::emf_plus_fill_polygon(color(0xFF000000), {{0, 0}, {10, 0}, {10, 10}}, true)});
  ASSERT_EQ(compressed.dc.drawings.size(), 1u);
  const auto& path = compressed.path(0).segments;
  ASSERT_EQ(kinds(path), "MLLZ");
  expect_near(path[1].points[0], 10, 0, "second point");
  expect_near(path[2].points[0], 10, 10, "third point");

  // The same bytes without the flag are read as f32: three points need 24 bytes, and only 12 are there.
  Bytes as_float = ts::emf_plus_fill_polygon(color(0xFF000000), {{0, 0}, {10, 0}, {10, 10}}, true);
  // Bytes 2 and 3 hold the record's flags. Clearing the compression bit leaves only the colour
  // bit.
  as_float[2] = 0;
  as_float[3] = 0x80;  // colour brush flag only
  EmfPlusPlayback uncompressed;
  uncompressed.play({as_float});
  EXPECT_TRUE(uncompressed.dc.drawings.empty());
}

TEST(EmfPlusDrawing, ArcPath) {
  const EmfPlusRect box{0, 0, 100, 50};
  // The box centres on (50, 25) with radii 50 and 25. Angle 0 is the right-hand point, and a
  // positive sweep turns toward larger y, so 90 degrees ends at the bottom, (50, 50).
  const auto quarter = arc_path(box, 0, 90, false);
  ASSERT_EQ(kinds(quarter), "MC");
  expect_near(quarter[0].points[0], 100, 25, "start");
  expect_near(quarter[1].points[2], 50, 50, "end");

  // A full turn takes four cubics.
  EXPECT_EQ(kinds(arc_path(box, 0, 360, false)), "MCCCC");
  // A sweep of 400 degrees ends where 360 does, point for point.
  const auto over = arc_path(box, 0, 400, false), full = arc_path(box, 0, 360, false);
  for (std::size_t i = 0; i < full.size(); ++i) expect_near(end_point(over[i]), end_point(full[i]).x,
                                                            end_point(full[i]).y, "400 as 360");

  const auto backwards = arc_path(box, 0, -90, false);
  ASSERT_EQ(kinds(backwards), "MC");
  expect_near(backwards[1].points[2], 50, 0, "counter-clockwise end");
  // A negative sweep turns the other way and ends at the top, (50, 0).
  EXPECT_LT(backwards[1].points[0].y, 25);  // leaves the start upwards

  // A pie of sweep 0: centre, start, one degenerate cubic, close.
  EmfPlusPlayback pie;
  // The pie record takes pen 1, start 0, sweep 0 and the box.
  pie.play({pen(1, 1), ts::emf_plus_draw_arc(ts::EMF_PLUS_DRAW_PIE, 1, 0, 0, {0, 0, 100, 50})});
  ASSERT_EQ(pie.dc.drawings.size(), 1u);
  const auto& p = pie.path(0).segments;
  ASSERT_EQ(kinds(p), "MLCZ");
  expect_near(p[0].points[0], 50, 25, "centre");
  expect_near(p[1].points[0], 100, 25, "start");
  for (const core::Point& q : p[2].points) expect_near(q, 100, 25, "degenerate cubic");

  EmfPlusPlayback not_finite;
  // A NaN start angle and an infinite sweep each drop their record.
  not_finite.play({pen(1, 1), ts::emf_plus_draw_arc(ts::EMF_PLUS_DRAW_ARC, 1, NAN, 90, {0, 0, 100, 50}),
                   ts::emf_plus_fill_pie(color(0xFF000000), 0, INFINITY, {0, 0, 100, 50})});
  EXPECT_TRUE(not_finite.dc.drawings.empty());
}

TEST(EmfPlusDrawing, CardinalSplines) {
  const std::vector<core::Point> five{{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 10}};
  // Offset 1 and count 2 start at point 1 and draw two segments, ending at point 3.
  const auto two = cardinal_spline_path(five, 0.5, false, 1, 2);
  ASSERT_EQ(kinds(two), "MCC");
  expect_near(two[0].points[0], 10, 0, "from point 1");
  expect_near(two[2].points[2], 30, 0, "to point 3");
  // An offset past the list leaves a lone move.
  EXPECT_EQ(kinds(cardinal_spline_path(five, 0.5, false, 9, 2)), "M");
  // A closed curve uses every point whatever the count: five cubics and a close for five points.
  EXPECT_EQ(kinds(cardinal_spline_path(five, 0.5, true, 0, UINT64_MAX)), "MCCCCCZ");
  // A single point gives no path.
  EXPECT_TRUE(cardinal_spline_path(std::span(five).first(1), 0.5, false, 0, 1).empty());

  // Tension is clamped to 0..10: 20 acts as 10, a negative one as 0 (straight segments).
  const auto high = cardinal_spline_path(five, 20, false, 0, 4), ten = cardinal_spline_path(five, 10, false, 0, 4);
  for (std::size_t i = 1; i < high.size(); ++i) expect_near(high[i].points[0], ten[i].points[0].x,
                                                            ten[i].points[0].y, "20 as 10");
  // At tension 0 the control points sit on the segment ends, making straight cubics.
  const auto straight = cardinal_spline_path(five, -3, false, 0, 4);
  for (std::size_t i = 1; i < straight.size(); ++i) {
    expect_near(straight[i].points[0], five[i - 1].x, five[i - 1].y, "first control on the start");
    expect_near(straight[i].points[1], five[i].x, five[i].y, "second control on the end");
  }

  // Through the records: the offset past the list leaves only a move, which draws nothing.
  EmfPlusPlayback p;
  // Of the five records, the one with offset 9 yields only a move and the one with NaN tension is
  // dropped. That leaves the open curve, the closed curve and the filled closed curve.
  p.play({pen(1, 1), ts::emf_plus_draw_curve(1, 0.5, 1, 2, {{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 10}}),
          ts::emf_plus_draw_curve(1, 0.5, 9, 2, {{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 10}}),
          ts::emf_plus_draw_curve(1, NAN, 0, 2, {{0, 0}, {10, 0}, {20, 10}}),
          ts::emf_plus_draw_closed_curve(1, 0.5, {{0, 0}, {10, 0}, {10, 10}}),
          ts::emf_plus_fill_closed_curve(color(0xFF000000), 0.5, {{0, 0}, {10, 0}, {10, 10}})});
  ASSERT_EQ(p.dc.drawings.size(), 3u);
  EXPECT_EQ(kinds(p.path(0).segments), "MCC");
  EXPECT_EQ(kinds(p.path(1).segments), "MCCCZ");
  EXPECT_TRUE(p.path(2).fill);
}

TEST(EmfPlusDrawing, BeziersLinesAndEllipses) {
  EmfPlusPlayback p;
  // Six Bezier points make one cubic from points 0 to 3, and the two left over cannot form
  // another. The empty list draws nothing.
  p.play({pen(1, 2, 0xFFFF0000),
          ts::emf_plus_draw_beziers(1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}),
          ts::emf_plus_draw_beziers(1, {}),
          ts::emf_plus_draw_lines(1, {{0, 0}, {5, 0}, {5, 5}}, true),
          ts::emf_plus_draw_lines(1, {{0, 0}, {5, 0}}),
          ts::emf_plus_draw_ellipse(1, {0, 0, 20, 10}),
          ts::emf_plus_draw_rects(1, {{0, 0, 4, 4}})});
  // With the empty Bezier list drawing nothing, five drawings remain: the Beziers, closed lines,
  // open lines, ellipse and rectangle, in that order.
  ASSERT_EQ(p.dc.drawings.size(), 5u);
  EXPECT_EQ(kinds(p.path(0).segments), "MC");
  expect_near(p.path(0).segments[1].points[2], 3, 3, "points 1 to 3; 4 and 5 ignored");
  EXPECT_EQ(kinds(p.path(1).segments), "MLLZ");
  EXPECT_EQ(kinds(p.path(2).segments), "ML");
  EXPECT_EQ(kinds(p.path(3).segments), "MCCCCZ");
  // The ellipse in a 20 by 10 box starts at its right-hand point, (20, 5).
  expect_near(p.path(3).segments[0].points[0], 20, 5, "ellipse starts on the right");
  EXPECT_EQ(kinds(p.path(4).segments), "MLLLZ");
  for (std::size_t i = 0; i < 5; ++i) {
    ASSERT_TRUE(p.path(i).stroke);
    EXPECT_EQ(p.path(i).stroke->color, model::pack_rgba(255, 0, 0, 255));
    EXPECT_DOUBLE_EQ(p.path(i).stroke->width, 2);
    EXPECT_FALSE(p.path(i).fill);
  }
  // The pen and brush of the device context come back after every drawing.
  EXPECT_TRUE(p.dc.saved_states.empty());
  EXPECT_FALSE(p.dc.clip_polygon);

  EmfPlusPlayback wrong_kind;
  // Slot 1 holds a brush where draw-lines wants a pen, so nothing is drawn.
  wrong_kind.play(
      {brush_object(1, ts::emf_plus_solid_brush(0xFF000000)), ts::emf_plus_draw_lines(1, {{0, 0}, {5, 0}})});
  EXPECT_TRUE(wrong_kind.dc.drawings.empty());
}

TEST(EmfPlusDrawing, PathsRegionsAndTransforms) {
  const std::vector<std::array<float, 2>> triangle{{0, 0}, {10, 0}, {10, 10}};
  // One type byte per point. Together they give the move, line, line and close that the MLLZ check
  // expects.
  const std::vector<std::uint8_t> types{0, 1, 0x81};
  EmfPlusPlayback p;
  // Slot 2 holds the triangle path and slot 3 a region of one 4 by 4 rectangle. The world
  // transform then scales x by 2 and y by 3 before the drawing records.
  p.play({pen(1, 1), ts::emf_plus_object(2, ts::EMF_PLUS_PATH_OBJECT, ts::emf_plus_path(triangle, types)),
          ts::emf_plus_object(3, ts::EMF_PLUS_REGION_OBJECT,
                              ts::emf_plus_region(ts::emf_plus_region_rect(0, 0, 4, 4))),
          ts::emf_plus_floats(ts::EMF_PLUS_SCALE_WORLD_TRANSFORM, 0, {2, 3}),
          ts::emf_plus_fill_path(color(0xFF000000), 2), ts::emf_plus_draw_path(1, 2),
          ts::emf_plus_fill_region(color(0xFF000000), 3), ts::emf_plus_fill_region(color(0xFF000000), 2),
          ts::emf_plus_draw_path(3, 2)});
  // Five drawing records make three drawings. Filling region slot 2, which holds a path, draws
  // nothing. Drawing path 2 with slot 3, a region, as the pen also draws nothing.
  ASSERT_EQ(p.dc.drawings.size(), 3u);
  EXPECT_EQ(kinds(p.path(0).segments), "MLLZ");
  // The point (10, 10), scaled by 2 and 3, becomes (20, 30).
  expect_near(p.path(0).segments[2].points[0], 20, 30, "world transform applied");
  EXPECT_TRUE(p.path(1).stroke);
  // The region's rectangle is drawn as a move, three lines and a close.
  EXPECT_EQ(kinds(p.path(2).segments), "MLLLZ");
  // The device context's own world transform is back.
  EXPECT_EQ(p.dc.mapping.world, XForm{});
}

TEST(EmfPlusDrawing, HatchFills) {
  EmfPlusPlayback p;
  // Slots 1 and 2 hold hatch brushes, blue on red, whose first arguments are 6 and 5. The first
  // fills with one averaged colour. The second gives an 8-pixel-wide tile equal to hatch_tile's.
  p.play({brush_object(1, ts::emf_plus_hatch_brush(6, 0xFF0000FF, 0xFFFF0000)),
          brush_object(2, ts::emf_plus_hatch_brush(5, 0xFF0000FF, 0xFFFF0000)),
          ts::emf_plus_fill_rects(slot(1), {{0, 0, 10, 10}}), ts::emf_plus_fill_rects(slot(2), {{0, 0, 10, 10}})});
  ASSERT_EQ(p.dc.drawings.size(), 2u);
  EXPECT_EQ(p.path(0).fill, model::pack_rgba(128, 0, 128, 255));  // (255 + 0) / 2 rounded
  const auto& pattern = std::get<PatternPathDraw>(p.dc.drawings[1]);
  ASSERT_TRUE(pattern.pattern);
  EXPECT_EQ(pattern.pattern->pixels, hatch_tile(5, model::pack_rgba(0, 0, 255, 255), model::pack_rgba(255, 0, 0, 255)));
  EXPECT_EQ(pattern.pattern->width, 8u);
}

TEST(EmfPlusDrawing, GradientAndTextureFills) {
  ts::EmfPlusLinearGradient gradient;
  gradient.rect = {0, 0, 100, 10};
  ts::EmfPlusLinearGradient singular = gradient;
  // This matrix has determinant 1 * 4 - 2 * 2 = 0, and the fill with this brush draws nothing.
  // Only brush 1's fill is drawn.
  singular.matrix = std::array<float, 6>{1, 2, 2, 4, 0, 0};
  EmfPlusPlayback p;
  p.play({brush_object(1, ts::emf_plus_linear_gradient_brush(gradient)),
          brush_object(2, ts::emf_plus_linear_gradient_brush(singular)),
          ts::emf_plus_fill_rects(slot(2), {{0, 0, 100, 10}}), ts::emf_plus_fill_rects(slot(1), {{0, 0, 100, 10}})});
  ASSERT_EQ(p.dc.drawings.size(), 1u);
  // Bytes 0 and (width - 2) * 4 are the red of the first and second-to-last pixels in the tile's
  // top row.
  const auto& tile = *std::get<PatternPathDraw>(p.dc.drawings[0]).pattern;
  EXPECT_EQ(tile.width, 129u);
  EXPECT_EQ(tile.height, 14u);
  EXPECT_LT(tile.pixels[0], 8);                      // black on the left
  EXPECT_GT(tile.pixels[(tile.width - 2) * 4], 245);  // white on the right

  // Sampling: wrap modes of the linear gradient, a path gradient, a texture.
  EmfPlusLinearGradientBrush linear{{{0, model::pack_rgba(0, 0, 0, 255)}, {1, model::pack_rgba(200, 0, 0, 255)}},
                                    0, 0, 100, 10, 0, {}};
  // The stops run from black at 0 to red 200 at 1 across a rectangle 100 wide, so x / 100 is the
  // position before wrapping.
  const auto red_at = [&](std::uint32_t wrap, double x) {
    linear.wrap_mode = wrap;
    return model::unpack_rgba(sample_brush_color(linear, XForm{}, {x, 0})).r;
  };
  EXPECT_EQ(red_at(0, 150), 100);  // tile
  EXPECT_EQ(red_at(1, 150), 100);  // flip: 1.5 mirrors to 0.5
  // Flip maps 1.75 to 0.25, giving a red of 50.
  EXPECT_EQ(red_at(1, 175), 50);
  EXPECT_EQ(red_at(4, 175), 200);  // clamp
  EXPECT_EQ(red_at(4, -50), 0);

  // Many stops (a repeated position among them) give the colours of gradient_color_at.
  EmfPlusLinearGradientBrush many{{}, 0, 0, 100, 10, 4, {}};
  // The sixth brush field, 4, is the wrap mode that red_at sets, so positions clamp to 0..1 as in
  // the expected value.
  for (const double position : {0.0, 0.1, 0.3, 0.3, 0.5, 0.9, 1.0})
    many.stops.push_back({position, model::pack_rgba(static_cast<std::uint8_t>(position * 250), 7, 9, 255)});
  // The second stop at the repeated 0.3 gets a different colour, so the check shows that sampling
  // picks the same stop gradient_color_at does.
  many.stops[3].color = model::pack_rgba(0, 200, 0, 128);
  // Steps of 0.5 from -5 to 105 cover both clamped ends.
  for (double x = -5; x <= 105; x += 0.5)
    EXPECT_EQ(sample_brush_color(many, XForm{}, {x, 0}),
              gradient_color_at(many.stops, std::fmin(std::fmax(x / 100, 0.0), 1.0))) << x;

  // Centre (50, 50) with radii 10 and 0: red at the centre, blue at the edge.
  const EmfPlusPathGradientBrush radial{{{0, model::pack_rgba(255, 0, 0, 255)}, {1, model::pack_rgba(0, 0, 255, 255)}},
                                        {50, 50}, {10, 0}, {}};
  EXPECT_EQ(model::unpack_rgba(sample_brush_color(radial, XForm{}, {50, 50})).r, 255);
  // Five of ten units along x is halfway, and 255 / 2 = 127.5 rounds to 128.
  EXPECT_EQ(model::unpack_rgba(sample_brush_color(radial, XForm{}, {55, 50})).r, 128);
  EXPECT_EQ(model::unpack_rgba(sample_brush_color(radial, XForm{}, {50, 51})).b, 255);  // radius 0 stands for 1e-9

  // A 2 by 1 image: (1, 2, 3), then (4, 5, 6).
  auto image = std::make_shared<const EmfPlusImage>(
      DibBitmap{{1, 2, 3, 255, 4, 5, 6, 255}, 2, 1, false});
  const EmfPlusTextureBrush tiled{image, {}, 0}, clamped{image, {}, 4};
  // Wrap mode 0 tiles the image. x 3.5 falls on column 1 and y 7 on row 0, and x -0.5 also falls
  // on column 1.
  EXPECT_EQ(sample_brush_color(tiled, XForm{}, {3.5, 7}), model::pack_rgba(4, 5, 6, 255));
  EXPECT_EQ(sample_brush_color(tiled, XForm{}, {-0.5, 0}), model::pack_rgba(4, 5, 6, 255));
  // Wrap mode 4 gives 0, fully transparent, outside the image.
  EXPECT_EQ(sample_brush_color(clamped, XForm{}, {3.5, 0}), 0u);
  EXPECT_EQ(sample_brush_color(clamped, XForm{}, {0.5, 0}), model::pack_rgba(1, 2, 3, 255));
  // The single colour of a texture brush is its first pixel.
  EXPECT_EQ(emf_plus_brush_color(tiled), model::pack_rgba(1, 2, 3, 255));
}

TEST(EmfPlusDrawing, Clear) {
  const auto played = [](bool bounds, std::uint32_t argb) {
    EmfPlusPlayback p;
    // With the first argument true, the Clear fill covers (10, 20) to (40, 60), that is, origin
    // plus size. With it false, nothing is drawn, as the last check shows.
    p.state = new_emf_plus_state(bounds, {10, 20}, {30, 40});
    p.play({ts::emf_plus_floats(ts::EMF_PLUS_SCALE_WORLD_TRANSFORM, 0, {5, 5}),
            ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, 0, {0, 0, 1, 1}), ts::emf_plus_clear(argb)});
    return p;
  };
  const EmfPlusPlayback cleared = played(true, 0xFF00FF00);
  ASSERT_EQ(cleared.dc.drawings.size(), 1u);
  const auto& path = cleared.path(0);
  EXPECT_EQ(path.fill, model::pack_rgba(0, 255, 0, 255));
  // The header bounds in device space, whatever the EMF+ transform and clip.
  expect_near(path.segments[0].points[0], 10, 20, "top left");
  expect_near(path.segments[2].points[0], 40, 60, "bottom right");

  // An alpha of 0 draws nothing.
  EXPECT_TRUE(played(true, 0x0000FF00).dc.drawings.empty());
  EXPECT_TRUE(played(false, 0xFF00FF00).dc.drawings.empty());
}

TEST(EmfPlusDrawing, BitmapImages) {
  Bytes pixels;
  for (int i = 0; i < 20; ++i) pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i), 0, 0, 255});
  EmfPlusPlayback p;
  // A 10 by 2 bitmap in slot 4 whose pixel i has red i.
  p.play({bitmap_object(4, 10, 2, pixels), ts::emf_plus_draw_image(4, UNIT_PIXEL, {-10, 0, 20, 2}, {0, 0, 100, 20}),
          ts::emf_plus_draw_image(4, 1, {-10, 0, 20, 2}, {0, 0, 100, 20}),
          ts::emf_plus_draw_image_points(4, UNIT_PIXEL, {0, 0, 10, 2}, {{10, 10}, {60, 10}, {10, 30}}),
          ts::emf_plus_draw_image(4, UNIT_PIXEL, {NAN, 0, 20, 2}, {0, 0, 100, 20}),
          ts::emf_plus_draw_image(5, UNIT_PIXEL, {0, 0, 10, 2}, {0, 0, 100, 20})});
  // Five draw records give three drawings. The NaN source and the empty slot 5 are dropped.
  ASSERT_EQ(p.dc.drawings.size(), 3u);
  // Source x from -10 to 10 has its left half off the bitmap, so only the right half of the
  // 100-wide destination is drawn.
  const auto& half = std::get<BitmapDraw>(p.dc.drawings[0]);
  EXPECT_EQ(half.bitmap.width, 10u);
  EXPECT_DOUBLE_EQ(half.destination.x, 50);  // the right half of the destination
  EXPECT_DOUBLE_EQ(half.destination.width, 50);
  const auto& whole = std::get<BitmapDraw>(p.dc.drawings[1]);  // another unit: the whole bitmap
  EXPECT_DOUBLE_EQ(whole.destination.x, 0);
  EXPECT_DOUBLE_EQ(whole.destination.width, 100);
  // The points are top-left (10, 10), top-right (60, 10) and bottom-left (10, 30), giving width 50
  // and height 20.
  const auto& points = std::get<BitmapDraw>(p.dc.drawings[2]);
  EXPECT_DOUBLE_EQ(points.destination.x, 10);
  EXPECT_DOUBLE_EQ(points.destination.width, 50);
  EXPECT_DOUBLE_EQ(points.destination.height, 20);

  // 2.5 rounds to 3, -1e12 is clamped to -1,000,000,000, NaN becomes 0, and 3.4 rounds to 3.
  const DibSourceRect rounded = round_source_rect(2.5, -1e12, NAN, 3.4);
  EXPECT_EQ(rounded.x, 3);
  EXPECT_EQ(rounded.y, -1'000'000'000);
  EXPECT_EQ(rounded.width, 0);
  EXPECT_EQ(rounded.height, 3);
}

// An EMF (no EMF+) that strokes a rectangle with a pen of the width, under a
// clip rectangle when `clip` holds one.
Bytes nested_emf(std::int32_t pen_width, std::optional<std::array<std::int32_t, 4>> clip = std::nullopt) {
  // Creates pen 1, then selects it and a stock brush, so the rectangle is stroked but not filled.
  std::vector<Bytes> records{ts::emr_create_pen(1, 0, pen_width, 0x0000FF), ts::emr_u32(EMR_SELECTOBJECT, 1),
                             ts::emr_u32(EMR_SELECTOBJECT, 0x80000005)};  // NULL_BRUSH
  // The optional clip comes before the rectangle, so the rectangle's drawing carries it.
  if (clip) records.push_back(ts::emr_rect(EMR_INTERSECTCLIPRECT, (*clip)[0], (*clip)[1], (*clip)[2], (*clip)[3]));
  records.push_back(ts::emr_rect(EMR_RECTANGLE, 10, 10, 90, 90));
  return ts::emf_file({}, records);
}

TEST(EmfPlusDrawing, NestedPictureStretched) {
  const Bytes emf = nested_emf(4);
  // Played alone, the picture yields one stroked path item, which serves as the reference for the
  // stretched copy.
  const auto alone = play_metafile(emf);
  ASSERT_TRUE(alone);
  ASSERT_EQ(alone->items.size(), 1u);
  const auto& item = std::get<PathItem>(alone->items[0]);
  ASSERT_TRUE(item.stroke);

  // Stretched to twice the width and eight times the height: the area grows 16 times, the stroke 4 times.
  const float w = alone->width, h = alone->height;
  EmfPlusPlayback p;
  p.play({ts::emf_plus_object(2, ts::EMF_PLUS_IMAGE_OBJECT, ts::emf_plus_metafile_image(emf)),
          ts::emf_plus_draw_image(2, UNIT_PIXEL, {0, 0, 1, 1}, {100, 0, 2 * w, 8 * h})});
  ASSERT_EQ(p.dc.drawings.size(), 1u);
  const PathDraw& drawn = p.path(0);
  ASSERT_TRUE(drawn.stroke);
  // The stroke width scales by the square root of the area factor: sqrt(2 * 8) = 4.
  EXPECT_NEAR(drawn.stroke->width, item.stroke->width * 4, 1e-4);
  // Points map as x' = 100 + 2x and y' = 8y.
  EXPECT_NEAR(drawn.segments[0].points[0].x, 100 + 2 * item.commands[0].points[0].x, 1e-4);
  EXPECT_NEAR(drawn.segments[0].points[0].y, 8 * item.commands[0].points[0].y, 1e-4);
  // The picture has no clip, so none is added.
  EXPECT_FALSE(drawn.clip);
}

TEST(EmfPlusDrawing, NestedPictureKeepsItsClipRectangles) {
  const Bytes emf = nested_emf(1, std::array<std::int32_t, 4>{0, 0, 50, 100});
  const auto alone = play_metafile(emf);
  ASSERT_TRUE(alone);
  const auto& item = std::get<PathItem>(alone->items.at(0));
  ASSERT_TRUE(item.clip && item.clip->size() == 1);
  const PictureClipRect inner = item.clip->front();
  const float w = alone->width, h = alone->height;
  const Bytes image = ts::emf_plus_object(2, ts::EMF_PLUS_IMAGE_OBJECT, ts::emf_plus_metafile_image(emf));

  // No rotation: the rectangle is mapped by the replay matrix.
  EmfPlusPlayback kept;
  // The destination sits at x 10, scaled by 2 both ways, so each clip side maps as 10 + 2x or 2y.
  kept.play({image, ts::emf_plus_draw_image(2, UNIT_PIXEL, {0, 0, 1, 1}, {10, 0, 2 * w, 2 * h})});
  ASSERT_EQ(kept.dc.drawings.size(), 1u);
  ASSERT_TRUE(kept.path(0).clip);
  ASSERT_EQ(kept.path(0).clip->size(), 1u);
  const DeviceRect r = kept.path(0).clip->front();
  EXPECT_NEAR(r.left, 10 + 2 * inner.left, 1e-4);
  EXPECT_NEAR(r.right, 10 + 2 * inner.right, 1e-4);
  EXPECT_NEAR(r.bottom, 2 * inner.bottom, 1e-4);

  // Inside an outer clip the two meet; disjoint ones drop the drawing.
  EmfPlusPlayback outer;
  // The device context clips to 0..30, and the nested rectangle is intersected with it.
  outer.dc.clip_rects = std::vector<DeviceRect>{{0, 0, 30, 30}};
  outer.play({image, ts::emf_plus_draw_image(2, UNIT_PIXEL, {0, 0, 1, 1}, {10, 0, 2 * w, 2 * h})});
  ASSERT_EQ(outer.dc.drawings.size(), 1u);
  const DeviceRect met = outer.path(0).clip->front();
  EXPECT_NEAR(met.left, std::fmax(0.0, 10 + 2 * inner.left), 1e-4);
  EXPECT_NEAR(met.right, 30, 1e-4);
  EXPECT_NEAR(met.bottom, 30, 1e-4);

  EmfPlusPlayback disjoint;
  disjoint.dc.clip_rects = std::vector<DeviceRect>{{1000, 1000, 1100, 1100}};
  disjoint.play({image, ts::emf_plus_draw_image(2, UNIT_PIXEL, {0, 0, 1, 1}, {10, 0, 2 * w, 2 * h})});
  EXPECT_TRUE(disjoint.dc.drawings.empty());
  // The dropped drawing is charged to dropped_bytes.
  EXPECT_GT(disjoint.dc.dropped_bytes, 0u);

  // A rotated replay cannot keep rectangles: the drawing comes without them.
  EmfPlusPlayback rotated;
  // A 30-degree world rotation turns the replay.
  rotated.play({image, ts::emf_plus_floats(ts::EMF_PLUS_ROTATE_WORLD_TRANSFORM, 0, {30}),
                ts::emf_plus_draw_image(2, UNIT_PIXEL, {0, 0, 1, 1}, {10, 0, 2 * w, 2 * h})});
  ASSERT_EQ(rotated.dc.drawings.size(), 1u);
  EXPECT_FALSE(rotated.path(0).clip);
}

TEST(EmfPlusDrawing, RectangleListStopsAtAbort) {
  ts::EmfPlusRects rects(MAX_EMF_PLUS_RECTS + 10, {0, 0, 1, 1});
  EmfPlusPlayback p;
  // Room for ten rectangle paths of five segments.
  p.dc.estimated_bytes = MAX_RECORDED_BYTES - 10 * 5 * 56;
  // The first record stops with the abort flag after ten drawings, and the second adds none. State
  // pushed for the fill is popped even so.
  p.play({ts::emf_plus_fill_rects(color(0xFF000000), rects), ts::emf_plus_fill_rects(color(0xFF000000), rects)});
  EXPECT_TRUE(p.dc.abort);
  EXPECT_EQ(p.dc.drawings.size(), 10u);
  EXPECT_TRUE(p.dc.saved_states.empty());

  // At most 50,000 rectangles are read.
  EXPECT_EQ(read_emf_plus_rects(ts::emf_plus_fill_rects(color(0), rects), 20, rects.size(), false)->size(),
            MAX_EMF_PLUS_RECTS);
}

TEST(EmfPlusDrawing, DroppedDrawingBudget) {
  ts::EmfPlusLinearGradient gradient;
  // Stops at i / 255 for i from 0 to 255, each colour one step apart in its low byte.
  for (int i = 0; i < 256; ++i) {
    gradient.positions.push_back(static_cast<float>(i) / 255);
    gradient.colors.push_back(0xFF000000u | static_cast<std::uint32_t>(i));
  }
  const Bytes brush = brush_object(1, ts::emf_plus_linear_gradient_brush(gradient));
  const Bytes fills = ts::emf_plus_fill_rects(slot(1), ts::EmfPlusRects(100, {0, 0, 10, 10}));
  const Bytes empty_clip = ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, 0, {0, 0, 0, 0});
  const Bytes hiding_clip = ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, 0, {500, 500, 10, 10});
  const std::uint64_t budget = 3 * 129 * 129 * 4;  // about three gradient tiles

  EmfPlusPlayback rects;  // an empty clip list of the device context
  // An empty clip list on the device context leaves nothing visible, so every fill is dropped and
  // charged. Once past the budget, playback aborts, and the charge never exceeds the budget.
  rects.dc.clip_rects = std::vector<DeviceRect>{};
  rects.dc.dropped_budget = budget;
  rects.play({brush, fills});
  EXPECT_TRUE(rects.dc.abort);
  EXPECT_TRUE(rects.dc.drawings.empty());
  EXPECT_LE(rects.dc.dropped_bytes, budget);

  // An empty EMF+ clip rectangle, or one away from the 10 by 10 fills, hides everything in the
  // same way.
  for (const Bytes& clip : {empty_clip, hiding_clip}) {
    EmfPlusPlayback region;  // an EMF+ clip that hides everything
    region.dc.dropped_budget = budget;
    region.play({brush, clip, fills});
    EXPECT_TRUE(region.dc.abort);
    EXPECT_TRUE(region.dc.drawings.empty());
  }

  // Kept drawings are not charged; the full budget lets the same drops through.
  EmfPlusPlayback full;
  full.dc.clip_rects = std::vector<DeviceRect>{};
  // With the budget left at its default, all 100 dropped fills pass without an abort.
  full.play({brush, fills});
  EXPECT_FALSE(full.dc.abort);
  EmfPlusPlayback kept;
  // A zero budget with visible fills: kept drawings cost nothing against it, so all 100 are drawn.
  kept.dc.dropped_budget = 0;
  kept.play({ts::emf_plus_fill_rects(color(0xFF000000), ts::EmfPlusRects(100, {0, 0, 10, 10}))});
  EXPECT_FALSE(kept.dc.abort);
  EXPECT_EQ(kept.dc.drawings.size(), 100u);
}

}  // namespace
}  // namespace vantrel::metafile
