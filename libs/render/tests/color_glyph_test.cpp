// Colour glyphs from the fixture colour faces: layered glyphs and paint
// graphs drawn through the painter, recorded through the raster context's
// observer and probed by pixel; the painter's limits, glyph drawing's colour
// step, brushes past the rasterizer's range, and the slide's budget.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <source_location>

#include "draw_recorder.hpp"
#include "gradient_extension.hpp"
#include "text_draw/color_glyph.hpp"
#include "text_draw/color_glyph_painter.hpp"
#include "text_draw/glyph_draw.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using testing::DrawRecorder;
using testing::RecordedCall;
using Px = std::array<int, 4>;

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fixture colour face, at a weight when given one.
fonts::FaceHandle face_at(const std::string& file, const std::string& family, std::optional<float> weight = {}) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
      file_bytes(std::filesystem::path(VANTREL_FONT_FIXTURES) / "color" / file));
  fonts::UserCoordinates coords;
  if (weight) coords.push_back({{'w', 'g', 'h', 't'}, *weight});
  return fonts::build_font_face(fonts::SharedFontFile(bytes), 0, family, "Regular", coords);
}

// The fixture colour faces (1000 units per em), the variable one at its
// default and at its far end.
struct ColorFonts {
  std::unique_ptr<fonts::FontDb> db = fonts::new_font_db({});
  fonts::FaceHandle colr0 = face_at("colr0.ttf", "Fixture Colr0");
  fonts::FaceHandle nocpal = face_at("colr0_nocpal.ttf", "Fixture Colr0 NoCpal");
  fonts::FaceHandle colr1 = face_at("colr1.ttf", "Fixture Colr1");
  fonts::FaceHandle var_default = face_at("colr1_var.ttf", "Fixture Colr1 Var");
  fonts::FaceHandle var_900 = face_at("colr1_var.ttf", "Fixture Colr1 Var", 900);
};

ColorFonts& color_fonts() {
  static ColorFonts fonts;
  return fonts;
}

std::uint32_t glyph(const fonts::FaceHandle& face, char32_t c) { return fonts::glyph_id_for_char(*face, c); }

// Palette 0 of the fixtures, as straight bytes.
constexpr Px PALETTE_0{0x30, 0x20, 0x10, 0xFF};
constexpr Px GREEN{0, 255, 0, 255};
constexpr Px RED{255, 0, 0, 255};
constexpr Px CLEAR{0, 0, 0, 0};
constexpr model::PackedColor RUN = model::pack_rgba(200, 0, 100, 0x80);

Px bytes_of(const ColorF& c) {
  const auto b = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Px premultiplied(const Px& c) {
  const auto m = [&](int v) { return static_cast<int>(std::lround(v * c[3] / 255.0)); };
  return {m(c[0]), m(c[1]), m(c[2]), c[3]};
}

void expect_px(const Px& got, const Px& want, int tolerance = 1,
               std::source_location at = std::source_location::current()) {
  SCOPED_TRACE(::testing::Message() << "probe at line " << at.line());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
}

// One colour glyph drawn on a 100 x 100 canvas: font units (y up) map to
// the canvas by 0.1 from the bottom-left corner, so the glyphs' 1000-unit
// square fills it. The glyph is drawn inside a layer of the caller's, which
// must be the only layer open afterwards, whatever the outcome.
struct Drawn {
  bool result = false;
  std::vector<RecordedCall> calls;
  std::vector<std::uint8_t> pixels;
  std::size_t max_depth = 0;

  Px at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
  std::vector<const RecordedCall*> of(DrawCall call) const {
    std::vector<const RecordedCall*> out;
    for (const RecordedCall& r : calls)
      if (r.call == call) out.push_back(&r);
    return out;
  }
};

Drawn draw(const fonts::FaceHandle& face, std::uint32_t id, model::PackedColor color = RUN, double opacity = 1,
           double g = 0.1, const core::Affine& transform = core::Affine::translate(0, 100),
           const ColorGlyphBudget& budget = {}) {
  RasterContext context(100, 100);
  DrawRecorder recorder;
  context.push_layer({});
  recorder.attach(context);
  Drawn out;
  out.result = draw_color_glyph(context, *color_fonts().db, face, id, transform, g, color, opacity, budget);
  context.set_observer(nullptr);
  EXPECT_EQ(context.layer_depth(), 1u);
  context.pop_layer();
  out.calls = std::move(recorder.calls);
  for (const RecordedCall& r : out.calls) out.max_depth = std::max(out.max_depth, r.layer_depth);
  EXPECT_EQ(std::count_if(out.calls.begin(), out.calls.end(), [](auto& r) { return r.call == DrawCall::PushLayer; }),
            std::count_if(out.calls.begin(), out.calls.end(), [](auto& r) { return r.call == DrawCall::PopLayer; }));
  out.pixels = context.finish();
  return out;
}

// ---- Layered glyphs ----

TEST(ColorGlyph, LayersFillInRecordOrderInsideOneOuterLayer) {
  ColorFonts& f = color_fonts();
  ASSERT_TRUE(f.colr0 && f.nocpal);
  // Layers (left, palette 0), (mid, foreground), (right, an index past the palette).
  const Drawn d = draw(f.colr0, glyph(f.colr0, U'A'), RUN, 0.75);
  EXPECT_TRUE(d.result);
  std::vector<DrawCall> sequence;
  for (const RecordedCall& r : d.calls) sequence.push_back(r.call);
  using enum DrawCall;
  EXPECT_EQ(sequence, (std::vector{PushLayer, PushLayer, FillRect, PopLayer, PushLayer, FillRect, PopLayer, PushLayer,
                                   FillRect, PopLayer, PopLayer}));
  const RecordedCall& outer = d.calls.front();
  ASSERT_TRUE(outer.layer);
  EXPECT_FALSE(outer.layer->clip);
  EXPECT_EQ(outer.layer->opacity, 0.75f);
  const auto fills = d.of(FillRect);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(bytes_of(fills[0]->color()), PALETTE_0);  // stored blue 0x10, green 0x20, red 0x30
  EXPECT_EQ(bytes_of(fills[1]->color()), (Px{200, 0, 100, 0x80}));
  EXPECT_EQ(bytes_of(fills[2]->color()), (Px{200, 0, 100, 0x80}));
  for (const auto* push : d.of(PushLayer)) {
    if (push == &d.calls.front()) continue;
    EXPECT_TRUE(push->layer->clip);
    EXPECT_FALSE(push->layer->opacity);
  }
  // The layers' thirds of the canvas, under the run's opacity.
  const auto faded = [](Px c) { return premultiplied({c[0], c[1], c[2], int(std::lround(c[3] * 0.75))}); };
  expect_px(d.at(15, 50), faded(PALETTE_0));
  expect_px(d.at(50, 50), faded({200, 0, 100, 0x80}));
  expect_px(d.at(85, 50), faded({200, 0, 100, 0x80}));

  // Without a palette every reference paints in the run's colour.
  const Drawn plain = draw(f.nocpal, glyph(f.nocpal, U'A'));
  EXPECT_TRUE(plain.result);
  for (const auto* fill : plain.of(FillRect)) EXPECT_EQ(bytes_of(fill->color()), (Px{200, 0, 100, 0x80}));

  // A base record without layers paints nothing and succeeds.
  EXPECT_TRUE(draw(f.colr0, glyph(f.colr0, U'D')).result);
}

TEST(ColorGlyph, GlyphsWithoutADefinitionOrWithABrokenOneAreReported) {
  ColorFonts& f = color_fonts();
  // A plain outline of the colour face: nothing drawn, the caller draws it.
  const Drawn plain = draw(f.colr0, glyph(f.colr0, U'C'));
  EXPECT_FALSE(plain.result);
  EXPECT_TRUE(plain.calls.empty());
  // A layer range past the layer records: what was painted stays.
  const Drawn overrun = draw(f.colr0, glyph(f.colr0, U'B'));
  EXPECT_FALSE(overrun.result);
  EXPECT_EQ(overrun.of(DrawCall::FillRect).size(), 2u);
  expect_px(overrun.at(50, 75), GREEN);
  expect_px(overrun.at(50, 25), {0, 0, 255, 255});
}

// ---- Paint graphs ----

using gradient_test::extended;

Px red_to_blue(double t) {
  const int blue = static_cast<int>(std::lround(255 * t));
  return {255 - blue, 0, blue, 255};
}

TEST(ColorGlyph, GradientsExtendAsTheirExtendByteSays) {
  ColorFonts& f = color_fonts();
  ASSERT_TRUE(f.colr1);
  // Per kind: linear from x 400 to 600; radial from a point to radius 100
  // around (500, 500); sweep around (500, 500) from 0 to 90 degrees.
  struct Probe {
    int x, y;
    double (*t)(double fx, double fy);
  };
  const Probe probes[] = {
      {75, 50, [](double fx, double) { return (fx - 400) / 200; }},
      {66, 50, [](double fx, double fy) { return std::hypot(fx - 500, fy - 500) / 100; }},
      {39, 32,
       [](double fx, double fy) {
         double a = std::atan2(fy - 500, fx - 500);
         if (a < 0) a += 2 * M_PI;
         return a / (M_PI / 2);
       }},
  };
  const Extend extends[] = {Extend::Pad, Extend::Repeat, Extend::Reflect, Extend::Pad};  // bytes 0..3
  for (int kind = 0; kind < 3; ++kind) {
    for (int e = 0; e < 4; ++e) {
      const char32_t c = U'a' + char32_t(kind * 4 + e);
      SCOPED_TRACE(::testing::Message() << "glyph " << char(c));
      const Drawn d = draw(f.colr1, glyph(f.colr1, c));
      EXPECT_TRUE(d.result);
      const auto fills = d.of(DrawCall::FillRect);
      ASSERT_EQ(fills.size(), 1u);
      const Paint& paint = fills[0]->paint;
      ASSERT_EQ(paint.index(), std::size_t(kind == 0 ? 1 : kind == 1 ? 2 : 4));
      const Extend extend = std::visit(
          [](const auto& p) {
            if constexpr (requires { p.extend; }) return p.extend;
            return Extend::Pad;
          },
          paint);
      EXPECT_EQ(extend, extends[e]);
      const Probe& probe = probes[kind];
      const double fx = (probe.x + 0.5) * 10, fy = (100 - (probe.y + 0.5)) * 10;
      expect_px(d.at(probe.x, probe.y), red_to_blue(extended(probe.t(fx, fy), extends[e])), 3);
    }
  }
}

TEST(ColorGlyph, StopsAreClampedAndCompositesBlend) {
  ColorFonts& f = color_fonts();
  // Stops (-0.2, red), (0.5, green of alpha 1.5), (1, blue).
  const Drawn stops = draw(f.colr1, glyph(f.colr1, U'm'));
  ASSERT_EQ(stops.of(DrawCall::FillRect).size(), 1u);
  const auto* linear = std::get_if<LinearGradient>(&stops.of(DrawCall::FillRect)[0]->paint);
  ASSERT_TRUE(linear);
  ASSERT_EQ(linear->stops.size(), 3u);
  EXPECT_EQ(linear->stops[0].offset, 0.0f);
  EXPECT_EQ(linear->stops[1].offset, 0.5f);
  EXPECT_EQ(bytes_of(linear->stops[1].color), GREEN);
  expect_px(stops.at(50, 50), {0, 242, 13, 255}, 3);  // 0.05 of the way from green to blue

  // Multiply (mode 23): cyan on the left third over yellow on the lower half.
  const Drawn composite = draw(f.colr1, glyph(f.colr1, U'n'), RUN, 1.0);
  EXPECT_TRUE(composite.result);
  bool multiplied = false;
  for (const auto* push : composite.of(DrawCall::PushLayer))
    multiplied |= push->layer->blend == BlendMode{MixMode::Multiply, ComposeMode::SourceOver};
  EXPECT_TRUE(multiplied);
  expect_px(composite.at(15, 75), GREEN);            // cyan times yellow
  expect_px(composite.at(15, 25), {0, 255, 255, 255});  // cyan over nothing
  expect_px(composite.at(60, 75), {255, 255, 0, 255});  // yellow alone
  // A run opacity of 0.5 fades the composed glyph, not each layer.
  const Drawn faded = draw(f.colr1, glyph(f.colr1, U'n'), RUN, 0.5);
  expect_px(faded.at(15, 75), {0, 128, 0, 128});
  expect_px(faded.at(60, 75), {128, 128, 0, 128});
}

TEST(ColorGlyph, CompositeModesMapToOneBlendEach) {
  using C = ComposeMode;
  using M = MixMode;
  const BlendMode expected[] = {
      {M::Normal, C::Clear},           {M::Normal, C::Copy},          {M::Normal, C::Destination},
      {M::Normal, C::SourceOver},      {M::Normal, C::DestinationOver}, {M::Normal, C::SourceIn},
      {M::Normal, C::DestinationIn},   {M::Normal, C::SourceOut},     {M::Normal, C::DestinationOut},
      {M::Normal, C::SourceAtop},      {M::Normal, C::DestinationAtop}, {M::Normal, C::Xor},
      {M::Normal, C::Plus},            {M::Screen, C::SourceOver},    {M::Overlay, C::SourceOver},
      {M::Darken, C::SourceOver},      {M::Lighten, C::SourceOver},   {M::ColorDodge, C::SourceOver},
      {M::ColorBurn, C::SourceOver},   {M::HardLight, C::SourceOver}, {M::SoftLight, C::SourceOver},
      {M::Difference, C::SourceOver},  {M::Exclusion, C::SourceOver}, {M::Multiply, C::SourceOver},
      {M::Hue, C::SourceOver},         {M::Saturation, C::SourceOver}, {M::Color, C::SourceOver},
      {M::Luminosity, C::SourceOver},  {M::Normal, C::SourceOver},    {M::Normal, C::SourceOver},
  };
  const std::uint8_t modes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 255};
  for (std::size_t i = 0; i < std::size(modes); ++i)
    EXPECT_EQ(color_composite_blend(modes[i]), expected[i]) << int(modes[i]);
}

TEST(ColorGlyph, ClipBoxesTransformsAndVariations) {
  ColorFonts& f = color_fonts();
  ASSERT_TRUE(f.var_default && f.var_900);
  // Red square under the clip box 250..750.
  const Drawn clipped = draw(f.colr1, glyph(f.colr1, U'o'));
  expect_px(clipped.at(50, 50), RED);
  expect_px(clipped.at(70, 50), RED);
  expect_px(clipped.at(80, 50), CLEAR);
  expect_px(clipped.at(10, 90), CLEAR);
  // The small square (400..600) translated by (100, 200), and scaled by
  // (1.5, 0.5) around the centre.
  const Drawn moved = draw(f.colr1, glyph(f.colr1, U'q'));
  expect_px(moved.at(60, 30), RED);
  expect_px(moved.at(45, 45), CLEAR);
  const Drawn scaled = draw(f.colr1, glyph(f.colr1, U's'));
  expect_px(scaled.at(37, 50), RED);
  expect_px(scaled.at(50, 42), CLEAR);

  // Varied alpha and clip box: at the far end alpha 0.5 and x up to 500.
  const Drawn at_900 = draw(f.var_900, glyph(f.var_900, U'a'));
  EXPECT_TRUE(at_900.result);
  expect_px(at_900.at(25, 50), {128, 0, 0, 128});
  expect_px(at_900.at(75, 50), CLEAR);
  const Drawn at_default = draw(f.var_default, glyph(f.var_default, U'a'));
  expect_px(at_default.at(25, 50), RED);
  expect_px(at_default.at(75, 50), RED);
  // A start radius varied below 0 is taken as 0.
  for (const auto& [face, radius] : {std::pair{f.var_900, 0.0}, std::pair{f.var_default, 100.0}}) {
    const Drawn d = draw(face, glyph(face, U'b'));
    ASSERT_EQ(d.of(DrawCall::FillRect).size(), 1u);
    const auto* radial = std::get_if<RadialGradient>(&d.of(DrawCall::FillRect)[0]->paint);
    ASSERT_TRUE(radial);
    EXPECT_EQ(radial->start_radius, radius);
    EXPECT_EQ(radial->end_radius, 400.0);
  }
}

// ---- Limits ----

TEST(ColorGlyph, PushesPastTheLayerLimitAreCountedButOpenNothing) {
  ColorFonts& f = color_fonts();
  RasterContext context(10, 10);
  ColorGlyphPainter painter = make_color_glyph_painter(context, *f.db, f.colr0, {}, core::Affine{}, RUN);
  for (int i = 0; i < 70; ++i) painter_push_clip_box(painter, 0, 0, 10, 10);
  EXPECT_EQ(context.layer_depth(), MAX_COLOR_GLYPH_LAYERS);
  EXPECT_EQ(painter.layer_flags.size(), 70u);
  painter_push_layer(painter, 23);
  EXPECT_EQ(context.layer_depth(), MAX_COLOR_GLYPH_LAYERS);
  for (int i = 0; i < 80; ++i) painter_pop_layer(painter);  // extra pops do nothing
  EXPECT_EQ(context.layer_depth(), 0u);
  EXPECT_TRUE(painter.layer_flags.empty());

  // A glyph 65 pushes deep: 64 layers open under the outer one at most.
  const Drawn nested = draw(f.colr1, glyph(f.colr1, U'T'));
  EXPECT_TRUE(nested.result);
  EXPECT_EQ(nested.max_depth, 1 + 1 + MAX_COLOR_GLYPH_LAYERS);  // the caller's, the outer, 64
}

TEST(ColorGlyph, GraphsTooDeepCyclicOrTooLongStopWhatWasPaintedStays) {
  ColorFonts& f = color_fonts();
  struct Case {
    char32_t c;
    bool completes;
    int x, y;
    Px shown;
  };
  const Case cases[] = {
      {U'z', false, 15, 50, GREEN},  // refers back to itself after a green layer
      {U'Q', false, 15, 50, GREEN},  // 70 levels deep after a green layer
      {U'R', true, 50, 50, RED},     // exactly 64 levels
      {U'S', false, 50, 50, RED},    // more than 16,383 records
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(char(k.c));
    const Drawn d = draw(f.colr1, glyph(f.colr1, k.c));
    EXPECT_EQ(d.result, k.completes);
    expect_px(d.at(k.x, k.y), k.shown);
  }
}

// ---- Glyph drawing and the square ----

text::GlyphRun color_run(const fonts::FaceHandle& face) {
  text::GlyphRun run;
  run.face = face;
  run.size = 100;  // 0.1 points per font unit
  run.color = model::pack_rgba(0, 0, 0, 255);
  return run;
}

TEST(ColorGlyph, GlyphDrawingPrefersColourOverGradientBoldAndItalic) {
  ColorFonts& f = color_fonts();
  const core::Affine pen = core::Affine::translate(0, 100);
  struct Case {
    const char* name;
    char32_t c;
    bool outline, styled, gradient;
    bool colour;  // drawn in colour (layers), else as the outline
  };
  const Case cases[] = {
      {"colour glyph", U'A', false, false, false, true},
      {"over a gradient, bold and italic", U'A', false, true, true, true},
      {"plain glyph of a colour face", U'C', false, false, false, false},
      {"with a text outline", U'A', true, false, false, false},
  };
  const Paint gradient_paint = LinearGradient{{0, 0}, {100, 0}, {{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    text::GlyphRun run = color_run(f.colr0);
    run.synthetic_bold = run.synthetic_italic = k.styled;
    if (k.outline) run.outline = text::TextOutline{};
    const GlyphGradient gradient{&gradient_paint, core::Affine{}};
    RasterContext context(100, 100);
    DrawRecorder recorder;
    recorder.attach(context);
    draw_glyph(context, *f.db, run, glyph(f.colr0, k.c), pen, 1.0, k.gradient ? &gradient : nullptr);
    EXPECT_EQ(recorder.count(DrawCall::PushLayer) > 0, k.colour);
    if (k.colour) {
      EXPECT_EQ(recorder.count(DrawCall::StrokePath), 0u);
      EXPECT_EQ(recorder.count(DrawCall::FillPath), 0u);
      for (const auto* fill : recorder.of(DrawCall::FillRect))
        EXPECT_TRUE(std::holds_alternative<SolidPaint>(fill->paint));
      // No slant: the clips lie under the glyph transform and the font scale alone.
      EXPECT_EQ(recorder.of(DrawCall::PushLayer)[1]->transform, pen * core::Affine::scale(0.1, -0.1));
    } else {
      // Only the plain glyph has an outline to fill; the colour glyph's is empty.
      EXPECT_EQ(recorder.count(DrawCall::FillPath), k.c == U'C' ? 1u : 0u);
    }
  }
}

TEST(ColorGlyph, BrushesPastTheRasterizersRangeStillPaintInsideTheClip) {
  // 4,000 points at 16 units per em: 250 points per unit, so the brush
  // square lies tens of millions of pixels out. The canvas shows the left
  // layer around font point (150, 500).
  ColorFonts& f = color_fonts();
  const Drawn d = draw(f.colr0, glyph(f.colr0, U'A'), RUN, 1.0, 250.0, core::Affine::translate(-37'450, 125'050));
  EXPECT_TRUE(d.result);
  expect_px(d.at(50, 50), PALETTE_0);
  for (const auto* fill : d.of(DrawCall::FillRect)) {
    EXPECT_EQ(fill->transform, core::Affine{});
    EXPECT_GE(fill->rect.x0, 0.0);
    EXPECT_LE(fill->rect.x1, 100.0);
  }
}

// ---- The slide's budget ----

TEST(ColorGlyph, TheBudgetCoversWholeGlyphsThenOutlinesTakeOver) {
  ColorFonts& f = color_fonts();
  // One glyph's reserve and a little more: two three-layer glyphs fit.
  core::WorkBudget budget{MAX_COLOR_GLYPH_RECORDS + 5};
  bool warned = false;
  testsupport::LogCapture log;
  std::vector<bool> coloured;
  for (int i = 0; i < 5; ++i) {
    const std::uint64_t before = budget.remaining;
    const Drawn d = draw(f.colr0, glyph(f.colr0, U'A'), RUN, 1, 0.1, core::Affine::translate(0, 100),
                         ColorGlyphBudget{&budget, &warned});
    coloured.push_back(d.result);
    EXPECT_LE(budget.remaining, before);
    EXPECT_EQ(d.result, !d.calls.empty());
  }
  EXPECT_EQ(coloured, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(budget.remaining, MAX_COLOR_GLYPH_RECORDS - 1);
  EXPECT_TRUE(warned);
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0], "render: colour glyphs drawn as outlines: the slide's colour-glyph budget is spent");
  EXPECT_EQ(log.targets()[0], "vantrel_render::renderer");
}

}  // namespace
}  // namespace vantrel::render
