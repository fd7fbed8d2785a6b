/*
 * Drives RasterContext through its public calls and reads pixels back with finish(), which may be
 * called between draws because later draws still land. Each test sets state (transform, fill rule,
 * paint, paint transform, stroke), draws, and probes single pixels. Together they cover
 * transformed fills, fill rules, gradients, image extension, strokes, undrawable input, broken
 * paints, clip, opacity, mask and blend layers, layer-stack balance, failure handling and blur.
 * Expected colours are premultiplied RGBA bytes: half-transparent red reads {128, 0, 0, 128}.
 */
#include "vantrel/render/raster_context.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "vantrel/core/fault.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

using Px = std::array<int, 4>;

struct Canvas {
  RasterContext ctx;
  explicit Canvas(std::uint16_t w = 10, std::uint16_t h = 10) : ctx(w, h) {}
  // Finishes the whole canvas for every probe and indexes it row-major at (y * width + x) * 4, red
  // byte first.
  Px at(int x, int y) const {
    const std::vector<std::uint8_t> px = ctx.finish();
    const std::size_t i = (static_cast<std::size_t>(y) * ctx.width() + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  void fill(const core::Rect& r, ColorF c) {
    ctx.set_paint(SolidPaint{c});
    ctx.fill_rect(r);
  }
};

constexpr ColorF RED{1, 0, 0, 1};
constexpr ColorF BLUE{0, 0, 1, 1};
constexpr Px CLEAR{0, 0, 0, 0};
constexpr Px OPAQUE_RED{255, 0, 0, 255};
constexpr Px OPAQUE_BLUE{0, 0, 255, 255};

// With reversed set the same rectangle is traced the other way round, giving the opposite winding.
core::Path square(double x0, double y0, double x1, double y1, bool reversed = false) {
  core::Path p;
  p.move_to({x0, y0});
  if (reversed) {
    p.line_to({x0, y1});
    p.line_to({x1, y1});
    p.line_to({x1, y0});
  } else {
    p.line_to({x1, y0});
    p.line_to({x1, y1});
    p.line_to({x0, y1});
  }
  p.close();
  return p;
}

// Left open with no close, so a stroke of it gets a cap at each end.
core::Path segment(core::Point a, core::Point b) {
  core::Path p;
  p.move_to(a);
  p.line_to(b);
  return p;
}

TEST(RasterContext, FillsUnderTheCurrentTransform) {
  Canvas c;
  // x' = 2x + 1 and y' = 2y, so the rect (1, 1)-(3, 3) lands on (3, 2)-(7, 6); the probes sit just
  // inside and just outside its corners.
  c.ctx.set_transform(core::Affine{2, 0, 0, 2, 1, 0});
  c.fill({1, 1, 3, 3}, RED);  // device (3, 2)-(7, 6)
  EXPECT_EQ(c.at(3, 2), OPAQUE_RED);
  EXPECT_EQ(c.at(6, 5), OPAQUE_RED);
  EXPECT_EQ(c.at(2, 2), CLEAR);
  EXPECT_EQ(c.at(7, 5), CLEAR);
}

TEST(RasterContext, FillsPathsWithEveryElementAndTheFillRule) {
  core::Path curved;  // quadratic and cubic sides around (1, 1)-(9, 9)
  curved.move_to({1, 1});
  curved.quad_to({5, 1}, {9, 1});
  curved.cubic_to({9, 4}, {9, 6}, {9, 9});
  curved.line_to({1, 9});
  curved.close();
  Canvas c;
  c.ctx.set_paint(SolidPaint{BLUE});
  c.ctx.fill_path(curved);
  EXPECT_EQ(c.at(1, 1), OPAQUE_BLUE);
  EXPECT_EQ(c.at(8, 8), OPAQUE_BLUE);
  // Pixel 9 begins at x = 9 where the shape ends, so it stays clear.
  EXPECT_EQ(c.at(9, 9), CLEAR);

  // Both squares wind the same way, so the centre has winding 2: filled under non-zero, empty
  // under even-odd.
  core::Path nested = square(0, 0, 10, 10);
  nested.append(square(3, 3, 7, 7));
  for (auto [rule, centre] : {std::pair{FillRule::NonZero, OPAQUE_RED}, std::pair{FillRule::EvenOdd, CLEAR}}) {
    Canvas d;
    d.ctx.set_fill_rule(rule);
    d.ctx.set_paint(SolidPaint{RED});
    d.ctx.fill_path(nested);
    EXPECT_EQ(d.at(5, 5), centre);
    EXPECT_EQ(d.at(1, 1), OPAQUE_RED);
  }
}

TEST(RasterContext, LinearAndRadialGradientsFollowTheirStops) {
  const std::vector<ColorStop> stops{{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}};
  Canvas lin(20, 4);
  lin.ctx.set_paint(LinearGradient{{5, 0}, {15, 0}, stops, Extend::Pad});
  lin.ctx.fill_rect({0, 0, 20, 4});
  EXPECT_EQ(lin.at(1, 1), (Px{0, 0, 0, 255}));         // padded before the start
  EXPECT_EQ(lin.at(18, 1), (Px{255, 255, 255, 255}));  // padded after the end
  // t = (10.5 - 5) / 10 = 0.55, and 0.55 * 255 ≈ 140.
  EXPECT_NEAR(lin.at(10, 1)[0], 140, 10);               // middle: pixel centre 10.5 is 55 %

  // The paint transform moves the gradient: shifted by 5, the middle is dark.
  lin.ctx.set_paint_transform(core::Affine::translate(5, 0));
  lin.ctx.fill_rect({0, 0, 20, 4});
  // Shifted to run from 10 to 20, pixel 10 gets t = 0.05, and 0.05 * 255 ≈ 13.
  EXPECT_NEAR(lin.at(10, 1)[0], 13, 10);

  Canvas rad(21, 21);
  rad.ctx.set_paint(RadialGradient{{10.5, 10.5}, 0, {10.5, 10.5}, 10, {{0, RED}, {1, BLUE}}, Extend::Pad});
  rad.ctx.fill_rect({0, 0, 21, 21});
  EXPECT_GT(rad.at(10, 10)[0], 240);
  // The corner pixel centre lies about 14 from the centre, beyond radius 10, so it pads to the
  // last stop.
  EXPECT_EQ(rad.at(0, 0), OPAQUE_BLUE);
}

// Sets width and height apart from the bytes, four per colour in row-major order, so a caller can
// build a pixmap whose data does not match its size.
std::shared_ptr<const Pixmap> pixmap(std::uint32_t w, std::uint32_t h, std::vector<Px> colours) {
  auto p = std::make_shared<Pixmap>();
  p->width = w;
  p->height = h;
  for (const Px& c : colours)
    for (int v : c) p->data.push_back(static_cast<std::uint8_t>(v));
  return p;
}

TEST(RasterContext, ImagePaintsExtendEachAxisOnItsOwn) {
  // A 2 x 2 image: red, blue over blue, red; one image pixel is one device pixel.
  const auto image = pixmap(2, 2, {OPAQUE_RED, OPAQUE_BLUE, OPAQUE_BLUE, OPAQUE_RED});
  struct Case {
    Extend x, y;
    Px at_3_0, at_0_3, at_5_5;
  };
  // Column 3 under Pad clamps to column 1 (blue), under Repeat 3 mod 2 = 1 (blue), under Reflect
  // runs 0 1 1 0 and lands on 0 (red); rows work the same on y. At (5, 5) every mode reaches image
  // pixel (1, 1), which is red.
  const Case cases[] = {
      {Extend::Pad, Extend::Pad, OPAQUE_BLUE, OPAQUE_BLUE, OPAQUE_RED},
      {Extend::Repeat, Extend::Repeat, OPAQUE_BLUE, OPAQUE_BLUE, OPAQUE_RED},
      {Extend::Reflect, Extend::Reflect, OPAQUE_RED, OPAQUE_RED, OPAQUE_RED},
      {Extend::Reflect, Extend::Repeat, OPAQUE_RED, OPAQUE_BLUE, OPAQUE_RED},
      {Extend::Repeat, Extend::Reflect, OPAQUE_BLUE, OPAQUE_RED, OPAQUE_RED},
      {Extend::Pad, Extend::Repeat, OPAQUE_BLUE, OPAQUE_BLUE, OPAQUE_RED},
      {Extend::Reflect, Extend::Pad, OPAQUE_RED, OPAQUE_BLUE, OPAQUE_RED},
      {Extend::Pad, Extend::Reflect, OPAQUE_BLUE, OPAQUE_RED, OPAQUE_RED},
  };
  for (const Case& k : cases) {
    Canvas c(8, 8);
    c.ctx.set_paint(ImagePaint{image, k.x, k.y, ImageQuality::Low, 1});
    c.ctx.fill_rect({0, 0, 8, 8});
    // Keys the trace as x mode * 10 + y mode.
    SCOPED_TRACE(static_cast<int>(k.x) * 10 + static_cast<int>(k.y));
    EXPECT_EQ(c.at(0, 0), OPAQUE_RED);
    EXPECT_EQ(c.at(3, 0), k.at_3_0);
    EXPECT_EQ(c.at(0, 3), k.at_0_3);
    EXPECT_EQ(c.at(5, 5), k.at_5_5);
  }
}

TEST(RasterContext, ImagePaintsTakeTheirTransformQualityAndOpacity) {
  const auto image = pixmap(2, 1, {OPAQUE_RED, OPAQUE_BLUE});
  Canvas c(8, 4);
  c.ctx.set_paint_transform(core::Affine::scale(4, 4));  // image pixel u covers device 4u..4u+4
  c.ctx.set_paint(ImagePaint{image, Extend::Pad, Extend::Pad, ImageQuality::Low, 0.5f});
  c.ctx.fill_rect({0, 0, 8, 4});
  // Device x 3 maps to image u 0.75 (red) and x 4 to u 1 (blue); opacity 0.5 halves every
  // premultiplied byte, 255 to 128.
  EXPECT_EQ(c.at(3, 1), (Px{128, 0, 0, 128}));
  EXPECT_EQ(c.at(4, 1), (Px{0, 0, 128, 128}));

  Canvas smooth(8, 4);  // bilinear sampling blends across the pixel border
  smooth.ctx.set_paint_transform(core::Affine::scale(4, 4));
  smooth.ctx.set_paint(ImagePaint{image, Extend::Pad, Extend::Pad, ImageQuality::Medium, 1});
  smooth.ctx.fill_rect({0, 0, 8, 4});
  // Red and blue both above 40 at the border pixel show that both image pixels contributed.
  EXPECT_GT(smooth.at(4, 1)[0], 40);
  EXPECT_GT(smooth.at(4, 1)[2], 40);

  Canvas broken(4, 4);  // a pixmap shorter than its size draws nothing
  // A 2 x 2 image needs 16 bytes but this one holds 4.
  auto short_image = std::make_shared<Pixmap>(Pixmap{2, 2, {255, 0, 0, 255}});
  broken.ctx.set_paint(ImagePaint{short_image});
  broken.ctx.fill_rect({0, 0, 4, 4});
  EXPECT_EQ(broken.at(0, 0), CLEAR);
}

TEST(RasterContext, StrokesWithCapsJoinsAndDashes) {
  struct Case {
    LineCap start, end;
    Px before_start, after_end;
  };
  // A 4 wide line from x 6 to x 14 at y 10.5: caps reach 2 beyond each end.
  const Case cases[] = {
      {LineCap::Butt, LineCap::Butt, CLEAR, CLEAR},
      {LineCap::Square, LineCap::Square, OPAQUE_RED, OPAQUE_RED},
      {LineCap::Round, LineCap::Butt, OPAQUE_RED, CLEAR},
      {LineCap::Butt, LineCap::Square, CLEAR, OPAQUE_RED},
  };
  for (const Case& k : cases) {
    Canvas c(20, 20);
    c.ctx.set_paint(SolidPaint{RED});
    StrokeSettings s;
    // Half width 2 covers y 8.5..12.5, so row 13 stays clear; square and round caps reach x 4 and
    // 16, covering pixel 5 before the start and pixel 14 after the end.
    s.width = 4;
    s.start_cap = k.start;
    s.end_cap = k.end;
    c.ctx.set_stroke(s);
    c.ctx.stroke_path(segment({6, 10.5}, {14, 10.5}));
    // Keys the trace as start cap * 10 + end cap.
    SCOPED_TRACE(static_cast<int>(k.start) * 10 + static_cast<int>(k.end));
    EXPECT_EQ(c.at(10, 10), OPAQUE_RED);
    EXPECT_EQ(c.at(5, 10), k.before_start);
    EXPECT_EQ(c.at(14, 10), k.after_end);
    EXPECT_EQ(c.at(10, 13), CLEAR);
  }

  Canvas half(20, 20);  // two caps with a translucent paint cover each pixel once
  half.ctx.set_paint(SolidPaint{{1, 0, 0, 0.5f}});
  // Fields run width, join, miter limit, start cap, end cap, dashes, dash offset. Exactly 128 at
  // the start pixel shows cap and body did not paint it twice; a double hit would give about 191.
  half.ctx.set_stroke(StrokeSettings{4, LineJoin::Round, 4, LineCap::Round, LineCap::Square, {}, 0});
  half.ctx.stroke_path(segment({6, 10.5}, {14, 10.5}));
  EXPECT_EQ(half.at(6, 10), (Px{128, 0, 0, 128}));

  Canvas dashed(20, 4);
  dashed.ctx.set_paint(SolidPaint{RED});
  // Dashes of 2 on, 2 off put ink on x 0..2 and 4..6, so pixels 1 and 5 are red and 3 is clear;
  // width 2 around y 2 covers row 1.
  dashed.ctx.set_stroke(StrokeSettings{2, LineJoin::Miter, 4, LineCap::Butt, LineCap::Butt, {2, 2}, 0});
  dashed.ctx.stroke_path(segment({0, 2}, {20, 2}));
  EXPECT_EQ(dashed.at(1, 1), OPAQUE_RED);
  EXPECT_EQ(dashed.at(3, 1), CLEAR);
  EXPECT_EQ(dashed.at(5, 1), OPAQUE_RED);

  // A sharp corner: a miter reaches far, a bevel does not.
  core::Path corner;
  corner.move_to({4, 16});
  corner.line_to({10, 4});
  corner.line_to({16, 16});
  // The sides meet at (10, 4) with half angle atan(6/12) ≈ 26.6°, a miter ratio of 1/sin ≈ 2.24
  // under the limit 10. The miter tip reaches 2 * 2.24 ≈ 4.5 above the apex to y ≈ -0.5, through
  // pixel (9, 2), which a bevel leaves empty.
  for (auto [join, tip] : {std::pair{LineJoin::Miter, true}, std::pair{LineJoin::Bevel, false}}) {
    Canvas j(20, 20);
    j.ctx.set_paint(SolidPaint{RED});
    j.ctx.set_stroke(StrokeSettings{4, join, 10, LineCap::Butt, LineCap::Butt, {}, 0});
    j.ctx.stroke_path(corner);
    EXPECT_EQ(j.at(9, 2)[3] > 200, tip);
    EXPECT_EQ(j.at(9, 2)[3] == 0, !tip);
  }
}

TEST(RasterContext, UndrawableCallsDrawNothingAndTheNextCallDraws) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    core::Affine transform;
    core::Rect rect;
    StrokeSettings stroke;
  };
  const StrokeSettings plain{2, LineJoin::Miter, 4, LineCap::Butt, LineCap::Butt, {}, 0};
  // The singular transform has determinant 1 * 4 - 2 * 2 = 0; the beyond fixed point case uses a
  // coordinate of 9e9.
  const Case cases[] = {
      {"NaN transform", core::Affine{nan, 0, 0, 1, 0, 0}, {1, 1, 9, 9}, plain},
      {"singular transform", core::Affine{1, 2, 2, 4, 0, 0}, {1, 1, 9, 9}, plain},
      {"zero scale", core::Affine::scale(0, 1), {1, 1, 9, 9}, plain},
      {"NaN coordinate", core::Affine{}, {nan, 1, 9, 9}, plain},
      {"beyond fixed point", core::Affine{}, {1, 1, 9e9, 9}, plain},
      {"negative dash", core::Affine{}, {1, 1, 9, 9}, {2, LineJoin::Miter, 4, LineCap::Butt, LineCap::Butt, {-1, 2}, 0}},
      {"zero dashes", core::Affine{}, {1, 1, 9, 9}, {2, LineJoin::Miter, 4, LineCap::Butt, LineCap::Butt, {0, 0}, 0}},
      {"NaN dash offset", core::Affine{}, {1, 1, 9, 9}, {2, LineJoin::Miter, 4, LineCap::Butt, LineCap::Butt, {1, 1}, nan}},
      {"NaN width", core::Affine{}, {1, 1, 9, 9}, {nan, LineJoin::Miter, 4, LineCap::Butt, LineCap::Butt, {}, 0}},
  };
  // Each case tries a fill, a stroke and a clip layer with the same broken input; afterwards valid
  // state must draw again, so one bad call leaves no lasting harm.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Canvas c;
    c.ctx.set_transform(k.transform);
    c.ctx.set_stroke(k.stroke);
    c.ctx.set_paint(SolidPaint{RED});
    c.ctx.fill_rect(k.rect);
    c.ctx.stroke_path(square(k.rect.x0, k.rect.y0, k.rect.x1, k.rect.y1));
    c.ctx.push_layer(LayerSettings{square(k.rect.x0, k.rect.y0, k.rect.x1, k.rect.y1)});
    c.ctx.fill_rect({0, 0, 10, 10});
    c.ctx.pop_layer();
    // Dash and width faults break only the stroke, so the fill still shows; transform and
    // coordinate faults break every call.
    const bool fill_ok = std::string_view(k.name).find("dash") != std::string_view::npos ||
                         std::string_view(k.name) == "NaN width";
    EXPECT_EQ(c.at(5, 5), fill_ok ? OPAQUE_RED : CLEAR);
    c.ctx.set_transform(core::Affine{});
    c.ctx.set_stroke(plain);
    c.ctx.set_paint(SolidPaint{BLUE});
    // A width 2 stroke along y 1 covers row 0; the rect covers row 9.
    c.ctx.stroke_path(segment({0, 1}, {10, 1}));
    c.ctx.fill_rect({0, 8, 10, 10});
    EXPECT_EQ(c.at(5, 0), OPAQUE_BLUE);
    EXPECT_EQ(c.at(5, 9), OPAQUE_BLUE);
  }
}

TEST(RasterContext, BrokenPaintsDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // An infinite end point, a NaN stop offset, a negative start radius and a default ImagePaint.
  const Paint paints[] = {
      LinearGradient{{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {{0, RED}}, Extend::Pad},
      LinearGradient{{0, 0}, {10, 0}, {{nan, RED}}, Extend::Pad},
      RadialGradient{{5, 5}, -1, {5, 5}, 5, {{0, RED}}, Extend::Pad},
      ImagePaint{},
  };
  for (const Paint& p : paints) {
    Canvas c;
    c.ctx.set_paint(p);
    c.ctx.fill_rect({0, 0, 10, 10});
    EXPECT_EQ(c.at(5, 5), CLEAR);
  }
  Canvas singular;  // a singular paint transform
  singular.ctx.set_paint_transform(core::Affine::scale(0, 0));
  singular.ctx.set_paint(LinearGradient{{0, 0}, {10, 0}, {{0, RED}}, Extend::Pad});
  singular.ctx.fill_rect({0, 0, 10, 10});
  EXPECT_EQ(singular.at(5, 5), CLEAR);
}

TEST(RasterContext, LayersClipAndFade) {
  Canvas c;
  c.ctx.set_transform(core::Affine::scale(0.5, 0.5));
  // The clip is fixed under the transform at the push; resetting the transform afterwards does not
  // move it, so x 5 falls outside.
  c.ctx.push_layer(LayerSettings{square(0, 0, 10, 20)});  // device (0, 0)-(5, 10)
  c.ctx.set_transform(core::Affine{});
  c.fill({0, 0, 10, 10}, RED);
  c.ctx.pop_layer();
  EXPECT_EQ(c.at(4, 5), OPAQUE_RED);
  EXPECT_EQ(c.at(5, 5), CLEAR);

  Canvas even;  // the clip is filled with the fill rule in force at the push
  core::Path ring = square(0, 0, 10, 10);
  ring.append(square(3, 3, 7, 7));
  even.ctx.set_fill_rule(FillRule::EvenOdd);
  // Switching to non-zero after the push leaves the even-odd hole in the clip.
  even.ctx.push_layer(LayerSettings{ring});
  even.ctx.set_fill_rule(FillRule::NonZero);
  even.fill({0, 0, 10, 10}, RED);
  even.ctx.pop_layer();
  EXPECT_EQ(even.at(5, 5), CLEAR);
  EXPECT_EQ(even.at(1, 1), OPAQUE_RED);

  Canvas faded;
  faded.ctx.push_layer(LayerSettings{std::nullopt, {}, 0.5f});
  faded.fill({0, 0, 10, 10}, RED);
  faded.fill({0, 0, 5, 10}, BLUE);  // inside one layer, the blue covers the red first
  faded.ctx.pop_layer();
  // Opacity applies once to the finished layer: blue replaced red on the left inside it, and both
  // halves fade to 128 with no mixing.
  EXPECT_EQ(faded.at(7, 5), (Px{128, 0, 0, 128}));
  EXPECT_EQ(faded.at(2, 5), (Px{0, 0, 128, 128}));

  Canvas masked;
  auto mask = std::make_shared<Mask>(Mask{10, 10, std::vector<std::uint8_t>(100, 0)});
  for (std::size_t y = 0; y < 10; ++y)
    for (std::size_t x = 0; x < 3; ++x) mask->alpha[y * 10 + x] = 255;
  masked.ctx.push_layer(LayerSettings{std::nullopt, {}, 0.5f, mask});
  masked.fill({0, 0, 10, 10}, RED);
  masked.ctx.pop_layer();
  EXPECT_EQ(masked.at(1, 5), (Px{128, 0, 0, 128}));
  EXPECT_EQ(masked.at(5, 5), CLEAR);
}

// A horizontal or vertical line has device bounds without area; its stroke
// still counts as the layer's content, so the layer shows it when popped.
TEST(RasterContext, AxisAlignedStrokesInsideALayerAreKept) {
  // A horizontal and a vertical segment; a width of 4 covers pixel (5, 5), and opacity 0.5 gives
  // 128.
  for (const auto& [a, b] : {std::pair<core::Point, core::Point>{{1, 5}, {9, 5}},
                             std::pair<core::Point, core::Point>{{5, 1}, {5, 9}}}) {
    Canvas c;
    c.ctx.push_layer(LayerSettings{std::nullopt, {}, 0.5f});
    c.ctx.set_paint(SolidPaint{RED});
    c.ctx.set_stroke(StrokeSettings{4});
    c.ctx.stroke_path(segment(a, b));
    c.ctx.pop_layer();
    EXPECT_EQ(c.at(5, 5), (Px{128, 0, 0, 128}));
  }
}

TEST(RasterContext, LayersComposeAndMix) {
  struct Case {
    const char* name;
    BlendMode blend;
    Px left, right;  // backdrop blue on the left half; the layer paints red on the middle band
  };
  // Pixel 4 has backdrop and layer, pixel 7 only the layer, and pixel 1 only the backdrop.
  // Source-in keeps red only over backdrop; destination-in keeps blue only under layer ink;
  // destination-out clears under ink.
  const Case cases[] = {
      {"source-over", {}, OPAQUE_RED, OPAQUE_RED},
      {"source-in", {MixMode::Normal, ComposeMode::SourceIn}, OPAQUE_RED, CLEAR},
      {"destination-in", {MixMode::Normal, ComposeMode::DestinationIn}, OPAQUE_BLUE, CLEAR},
      {"destination-out", {MixMode::Normal, ComposeMode::DestinationOut}, CLEAR, CLEAR},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Canvas c(12, 4);
    c.fill({0, 0, 6, 4}, BLUE);
    c.ctx.push_layer(LayerSettings{std::nullopt, k.blend});
    c.fill({3, 0, 9, 4}, RED);
    c.ctx.pop_layer();
    EXPECT_EQ(c.at(4, 1), k.left);
    EXPECT_EQ(c.at(7, 1), k.right);
    // Outside the red band the layer is transparent: the "in" modes clear the backdrop.
    const bool clears = k.blend.compose == ComposeMode::DestinationIn || k.blend.compose == ComposeMode::SourceIn;
    EXPECT_EQ(c.at(1, 1), clears ? CLEAR : OPAQUE_BLUE);
  }

  struct Mix {
    MixMode mode;
    Px result;  // mid grey backdrop, opaque red layer
  };
  // Over 128 grey, multiply gives 1 * 0.5 and 0 * 0.5, i.e. 128 and 0; screen gives 1 + 0.5 - 0.5
  // = 1 for red and 0 + 0.5 - 0 = 0.5 for the others.
  const Mix mixes[] = {
      {MixMode::Normal, OPAQUE_RED},
      {MixMode::Multiply, {128, 0, 0, 255}},
      {MixMode::Screen, {255, 128, 128, 255}},
      {MixMode::Darken, {128, 0, 0, 255}},
      {MixMode::Lighten, {255, 128, 128, 255}},
  };
  for (const Mix& m : mixes) {
    Canvas c(4, 4);
    c.fill({0, 0, 4, 4}, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1});
    c.ctx.push_layer(LayerSettings{std::nullopt, {m.mode, ComposeMode::SourceOver}});
    c.fill({0, 0, 4, 4}, RED);
    c.ctx.pop_layer();
    const Px got = c.at(1, 1);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], m.result[i], 1) << static_cast<int>(m.mode);
  }
}

TEST(RasterContext, LayerStackMustBalance) {
  Canvas c;
  c.ctx.push_layer({});
  // An open layer makes finish throw; a pop with nothing pushed also throws.
  EXPECT_THROW(c.ctx.finish(), core::InternalFault);
  c.ctx.pop_layer();
  EXPECT_NO_THROW(c.ctx.finish());
  EXPECT_THROW(c.ctx.pop_layer(), core::InternalFault);

  // Pushes past the depth limit still pair with their pops and still draw.
  Canvas deep;
  // The stack still counts back to zero, and the fill made under every layer still reaches the
  // canvas.
  for (std::size_t i = 0; i < MAX_LAYER_DEPTH + 5; ++i) deep.ctx.push_layer({});
  deep.fill({0, 0, 10, 10}, RED);
  for (std::size_t i = 0; i < MAX_LAYER_DEPTH + 5; ++i) deep.ctx.pop_layer();
  EXPECT_EQ(deep.ctx.layer_depth(), 0u);
  EXPECT_EQ(deep.at(5, 5), OPAQUE_RED);
}

TEST(RasterContext, RasterizerFailuresFaultOrAreReported) {
  // An image of 204 x 204 pixels filling 0.31 x 0.0032 pixels in a clipped
  // layer: cairo cannot hold the reduction and fails out of memory.
  const auto draw = [](RasterContext& ctx) {
    LayerSettings layer;
    layer.clip = square(0, 0, 1, 64);
    ctx.push_layer(layer);
    const core::Rect r{0.0045248868778280547, 0.0051916327539723011, 0.31221719457013575, 0.0083531046399733452};
    ctx.set_paint(ImagePaint{pixmap(204, 204, std::vector<Px>(204 * 204, OPAQUE_RED))});
    // Maps the 204 x 204 image onto r.
    ctx.set_paint_transform({r.width() / 204, 0, 0, r.height() / 204, r.x0, r.y0});
    ctx.fill_rect(r);
    ctx.set_paint_transform(core::Affine::identity());
  };
  RasterContext faulting(1, 64);
  // By default a rasterizer failure throws InternalFault.
  EXPECT_THROW(draw(faulting), core::InternalFault);

  RasterContext reporting(1, 64, RasterFailures::Report);
  EXPECT_TRUE(reporting.failure().empty());
  draw(reporting);
  // In Report mode the failure is kept as a message, empty until something fails.
  EXPECT_EQ(reporting.failure(), "raster context: out of memory");
  // Nothing more is drawn, and the canvas still finishes.
  reporting.set_paint(SolidPaint{RED});
  reporting.fill_rect({0, 0, 1, 64});
  // The pop is still accepted, so the stack balances and finish succeeds.
  reporting.pop_layer();
  const std::vector<std::uint8_t> pixels = reporting.finish();
  // Byte 4 * 32 + 3 is the alpha of pixel (0, 32) on this one-wide canvas, which the later red
  // fill would have covered.
  EXPECT_EQ(pixels[4 * 32 + 3], 0);
}

std::uint64_t total_alpha(const std::vector<std::uint8_t>& px) {
  std::uint64_t sum = 0;
  // Alpha is every fourth byte starting at offset 3.
  for (std::size_t i = 3; i < px.size(); i += 4) sum += px[i];
  return sum;
}

TEST(RasterContext, BlurredLayersSpreadAndKeepTheirAlpha) {
  for (double sigma : {0.7, 3.0, 8.0}) {
    SCOPED_TRACE(sigma);
    Canvas sharp(100, 100);
    sharp.fill({30, 30, 70, 70}, RED);
    Canvas blurred(100, 100);
    blurred.ctx.push_layer(LayerSettings{std::nullopt, {}, std::nullopt, nullptr, make_blur_filter(sigma)});
    blurred.fill({30, 30, 70, 70}, RED);
    blurred.ctx.pop_layer();
    const double before = static_cast<double>(total_alpha(sharp.ctx.finish()));
    const double after = static_cast<double>(total_alpha(blurred.ctx.finish()));
    // Blur only moves alpha, so the total stays within 1 %.
    EXPECT_NEAR(after / before, 1.0, 0.01);
    // Pixel 28 lies outside the square and gains alpha, pixel 30 on its edge loses some, and the
    // centre stays nearly opaque with red equal to alpha.
    EXPECT_GT(blurred.at(28, 50)[3], 0);
    EXPECT_LT(blurred.at(30, 50)[3], 255);
    EXPECT_GT(blurred.at(50, 50)[3], 240);
    EXPECT_EQ(blurred.at(50, 50)[0], blurred.at(50, 50)[3]);
  }

  Canvas plain(20, 20);
  Canvas zero(20, 20);
  zero.ctx.push_layer(LayerSettings{std::nullopt, {}, std::nullopt, nullptr, make_blur_filter(0)});
  for (Canvas* c : {&plain, &zero}) {
    c->ctx.set_paint(SolidPaint{{0.2f, 0.6f, 1, 0.7f}});
    c->ctx.fill_path(square(3.3, 4.1, 15.7, 12.2));
  }
  zero.ctx.pop_layer();
  // A blur of sigma 0 must give the same bytes as drawing with no layer at all.
  EXPECT_EQ(plain.ctx.finish(), zero.ctx.finish());
}

}  // namespace
}  // namespace vantrel::render
