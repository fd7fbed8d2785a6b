// Drawing laid-out text: glyphs, the per-thread outline cache, decoration
// bands, the frame transform, shadows and glows with their blur budget, and
// gradient text, recorded through the raster context's observer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "draw_recorder.hpp"
#include "text_draw/decoration_draw.hpp"
#include "text_draw/glyph_draw.hpp"
#include "text_draw/outline_cache.hpp"
#include "text_draw/text_draw.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/render/gradient_paint.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/underline.hpp"
#include "vantrel/testsupport/allocation_counter.hpp"

namespace vantrel::render {
namespace {

using testing::DrawRecorder;
using testing::RecordedCall;

// Reads the whole file as raw bytes. If the path cannot be opened, the stream reads as empty and
// the result is an empty vector.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A database over the fixture faces the tests draw with.
struct FixtureFonts {
  // The database is built from default-constructed options. The constructor below adds the three
  // fixture files to it.
  std::unique_ptr<fonts::FontDb> db = fonts::new_font_db({});
  fonts::FaceHandle plain;   // 1000 units per em
  fonts::FaceHandle upem;    // 2048 units per em
  fonts::FaceHandle color;   // a colour face

  // Loads the three fixture files, then looks each face up by its family name. A family that is
  // not found leaves its handle empty, which the first glyph test catches with ASSERT_TRUE.
  FixtureFonts() {
    const std::filesystem::path root(VANTREL_FONT_FIXTURES);
    fonts::add_font_files(*db, {file_bytes(root / "text/gap.ttf"), file_bytes(root / "text/upem2048.ttf"),
                                file_bytes(root / "faces/emoji-svg.ttf")});
    // If two faces share a family name, the later one in the database's order is kept.
    for (const fonts::FaceHandle& face : db->faces) {
      if (face->family == "Fixture Gap") plain = face;
      if (face->family == "Fixture Upem") upem = face;
      if (face->family == "Fixture Emoji") color = face;
    }
  }
};

// A function-local static is built once, on first use, and then shared by every test in the
// process. The language makes that first construction thread-safe.
FixtureFonts& fixture_fonts() {
  static FixtureFonts fonts;
  return fonts;
}

std::uint32_t glyph_of(const fonts::FaceHandle& face, char32_t c) { return fonts::glyph_id_for_char(*face, c); }

// A run of the letters in the face, 12 points apart from x on the baseline y.
text::GlyphRun run_of(const fonts::FaceHandle& face, double size, std::u32string letters, double x = 10,
                      double y = 30) {
  text::GlyphRun run;
  run.face = face;
  run.size = size;
  // Each letter becomes one glyph, placed as {x, glyph id, y}. The pen moves a fixed 12 points
  // whatever the glyph's real advance, so "AO" from x = 10 puts its glyphs at 10 and 22.
  for (const char32_t c : letters) {
    run.glyphs.push_back({x, glyph_of(face, c), y});
    x += 12;
  }
  return run;
}

// Budgets of a slide of its own for each test.
struct TestResources {
  // Each TestResources holds its own text and blur budgets and its own warned flag, so spending in
  // one test cannot starve another. The budget test reads blur_budget back after drawing, which
  // shows that drawing spends from these members.
  text::TextBudget text_budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  core::WorkBudget blur_budget{SLIDE_BLUR_AREA_BUDGET};
  bool warned = false;
  TextResources get() { return TextResources{*fixture_fonts().db, text_budget, blur_budget, warned}; }
};

// ---- Glyphs ----

TEST(DrawGlyph, FillsOutlinesAndStrokesAsTheRunAsks) {
  FixtureFonts& f = fixture_fonts();
  // Every later test relies on all three fixture faces having been found.
  ASSERT_TRUE(f.plain && f.upem && f.color);
  // setup changes the run before drawing, override_opacity is passed straight to draw_glyph, and
  // calls is the exact sequence of call kinds expected.
  struct Case {
    const char* name;
    std::function<void(text::GlyphRun&)> setup;
    double override_opacity;
    std::vector<DrawCall> calls;
  };
  // An outline with zero fill opacity strokes only. A fill colour of alpha 0, or an override
  // opacity of 0, draws nothing. Synthetic bold and an outline each add a stroke after the fill.
  const std::vector<Case> cases = {
      {"no fill with an outline", [](text::GlyphRun& r) { r.opacity = 0, r.outline = text::TextOutline{}; }, 1.0,
       {DrawCall::StrokePath}},
      {"alpha 0 without outline", [](text::GlyphRun& r) { r.color = 0x00FF0000u; }, 1.0, {}},
      {"plain fill", [](text::GlyphRun&) {}, 1.0, {DrawCall::FillPath}},
      {"fill under a hiding opacity", [](text::GlyphRun&) {}, 0.0, {}},
      {"bold", [](text::GlyphRun& r) { r.synthetic_bold = true; }, 1.0, {DrawCall::FillPath, DrawCall::StrokePath}},
      {"fill and outline", [](text::GlyphRun& r) { r.outline = text::TextOutline{}; }, 1.0,
       {DrawCall::FillPath, DrawCall::StrokePath}},
  };
  // Every case gets a fresh run, context and recorder, so calls from one case never reach the
  // next.
  for (const Case& c : cases) {
    text::GlyphRun run = run_of(f.plain, 20, U"A");
    c.setup(run);
    RasterContext context(50, 50);
    DrawRecorder recorder;
    recorder.attach(context);
    draw_glyph(context, *f.db, run, run.glyphs[0].glyph_id, core::Affine{}, c.override_opacity, nullptr);
    std::vector<DrawCall> seen;
    // Only the kinds of call are compared here. Colours and geometry are checked by the tests that
    // follow.
    for (const RecordedCall& r : recorder.calls) seen.push_back(r.call);
    EXPECT_EQ(seen, c.calls) << c.name;
  }
}

TEST(DrawGlyph, NoFillOutlineShowsAtTheOutlineColoursFullAlpha) {
  FixtureFonts& f = fixture_fonts();
  text::GlyphRun run = run_of(f.plain, 20, U"A");
  run.opacity = 0;
  run.outline = text::TextOutline{model::pack_rgba(0, 0, 255, 255), 2.0};
  RasterContext context(50, 50);
  DrawRecorder recorder;
  recorder.attach(context);
  draw_glyph(context, *f.db, run, run.glyphs[0].glyph_id, core::Affine{}, 1.0, nullptr);
  ASSERT_EQ(recorder.calls.size(), 1u);
  const RecordedCall& stroke = recorder.calls[0];
  // The fill is hidden, yet the stroke keeps the outline colour's full alpha: blue at alpha 255
  // becomes {0, 0, 1, 1}.
  EXPECT_EQ(stroke.color(), (ColorF{0, 0, 1, 1}));
  // 2 points wide on the text: the width in font units times the font scale.
  EXPECT_NEAR(stroke.stroke.width * stroke.transform.a, 2.0, 1e-12);
  // The outline stroke has round joins and round caps at both ends, a miter limit of 4, and no
  // dash pattern.
  EXPECT_EQ(stroke.stroke.join, LineJoin::Round);
  EXPECT_EQ(stroke.stroke.start_cap, LineCap::Round);
  EXPECT_EQ(stroke.stroke.end_cap, LineCap::Round);
  EXPECT_EQ(stroke.stroke.miter_limit, 4);
  EXPECT_TRUE(stroke.stroke.dashes.empty());
}

// On the 2048-unit face the stroke is 2048 / 40 = 51.2 font units wide. At 20 points the scale is
// 20 / 2048, so it draws 0.5 points wide, a fortieth of 20. It uses the same colour as the fill.
TEST(DrawGlyph, SyntheticBoldStrokesAFortiethOfAnEm) {
  FixtureFonts& f = fixture_fonts();
  text::GlyphRun run = run_of(f.upem, 20, U"A");
  run.synthetic_bold = true;
  RasterContext context(50, 50);
  DrawRecorder recorder;
  recorder.attach(context);
  draw_glyph(context, *f.db, run, run.glyphs[0].glyph_id, core::Affine{}, 1.0, nullptr);
  const auto strokes = recorder.of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_NEAR(strokes[0]->stroke.width, 51.2, 1e-9);
  EXPECT_NEAR(strokes[0]->stroke.width * strokes[0]->transform.a, 0.5, 1e-12);
  EXPECT_EQ(strokes[0]->color(), recorder.of(DrawCall::FillPath)[0]->color());
}

TEST(DrawGlyph, SyntheticItalicLeansRightByAFifthOfTheHeight) {
  FixtureFonts& f = fixture_fonts();
  text::GlyphRun run = run_of(f.plain, 10, U"A");
  run.synthetic_italic = true;
  RasterContext context(50, 50);
  DrawRecorder recorder;
  recorder.attach(context);
  // The frame translation only moves the glyph. The shear check below compares two points, so the
  // translation cancels out.
  draw_glyph(context, *f.db, run, run.glyphs[0].glyph_id, core::Affine::translate(5, 30), 1.0, nullptr);
  ASSERT_EQ(recorder.calls.size(), 1u);
  const core::Affine& t = recorder.calls[0].transform;
  // A point 700 units above the baseline (7 points at 10 points) moves 1.4
  // points to the right of the baseline point below it.
  const core::Point base = t.apply({100, 0});
  const core::Point top = t.apply({100, -700});
  // The point 7 points up moves 0.2 × 7 = 1.4 points to the right, while its height above the
  // baseline stays 7: the glyph is sheared, not rotated.
  EXPECT_NEAR(top.x - base.x, 0.2 * 7.0, 1e-12);
  EXPECT_NEAR(base.y - top.y, 7.0, 1e-12);
}

TEST(DrawGlyph, ColourFaceWithAnOutlineIsDrawnAsOutlines) {
  FixtureFonts& f = fixture_fonts();
  // The face reports itself as a colour face. Even so, with an outline set, the glyph goes through
  // one fill and one stroke, like a plain face.
  ASSERT_TRUE(fonts::face_is_color(*f.color));
  text::GlyphRun run = run_of(f.color, 20, U"A");
  run.outline = text::TextOutline{};
  RasterContext context(50, 50);
  DrawRecorder recorder;
  recorder.attach(context);
  draw_glyph(context, *f.db, run, run.glyphs[0].glyph_id, core::Affine{}, 1.0, nullptr);
  EXPECT_EQ(recorder.count(DrawCall::FillPath), 1u);
  EXPECT_EQ(recorder.count(DrawCall::StrokePath), 1u);
}

TEST(DrawGlyph, OverrideOpacityScalesTheFillAlpha) {
  FixtureFonts& f = fixture_fonts();
  text::GlyphRun run = run_of(f.plain, 20, U"A");
  run.color = model::pack_rgba(10, 20, 30, 255);
  RasterContext context(50, 50);
  DrawRecorder recorder;
  recorder.attach(context);
  draw_glyph(context, *f.db, run, run.glyphs[0].glyph_id, core::Affine{}, 0.5, nullptr);
  ASSERT_EQ(recorder.calls.size(), 1u);
  // Alpha 255 times 0.5 is 127.5, recorded as 128.
  EXPECT_EQ(recorder.calls[0].alpha_byte(), 128);
}

// ---- The outline cache ----

TEST(OutlineCache, EmptiesAboveItsBoundAndRefillsFromTheDatabase) {
  FixtureFonts& f = fixture_fonts();
  // The cache is thread-local. Clearing it first makes the entry counts below exact for this
  // thread.
  outline_cache_tls().entries.clear();
  const std::uint32_t glyph = glyph_of(f.plain, U'A');
  // The database's own outline is the reference object. The checks below compare shared handles,
  // so a fetch must hand back this same outline.
  const fonts::GlyphOutline from_db = fonts::cached_glyph_outline(*f.db, f.plain, glyph);
  ASSERT_TRUE(from_db && !from_db->empty());
  // A miss in the thread cache fetches from the database and leaves the result stored under the
  // face id and glyph.
  EXPECT_EQ(fetch_glyph_outline(*f.db, f.plain, glyph), from_db);
  EXPECT_EQ(outline_cache_get(f.plain->face_id, glyph), from_db);

  // Up to 200,001 distinct keys, the first included, the cache holds them all.
  const auto other = std::make_shared<const core::Path>();
  constexpr std::uint32_t OTHER_FACE = 0xFFFFFFFFu;
  // This fills the cache with GLYPH_OUTLINE_CACHE_ENTRIES keys under a separate face id, all
  // sharing one empty path.
  for (std::uint32_t i = 0; i < GLYPH_OUTLINE_CACHE_ENTRIES; ++i) outline_cache_insert(OTHER_FACE, i, other);
  // The cache may go one entry past its bound before it reacts. The fixture glyph, inserted first,
  // is still present.
  EXPECT_EQ(outline_cache_tls().entries.size(), GLYPH_OUTLINE_CACHE_ENTRIES + 1);
  EXPECT_TRUE(outline_cache_get(f.plain->face_id, glyph));

  // The 200,002nd empties it first.
  outline_cache_insert(OTHER_FACE, GLYPH_OUTLINE_CACHE_ENTRIES, other);
  // The cache is emptied as a whole rather than losing its oldest entry, so only the key just
  // inserted remains.
  EXPECT_EQ(outline_cache_tls().entries.size(), 1u);
  EXPECT_FALSE(outline_cache_get(f.plain->face_id, glyph));
  // After the wipe, a fetch misses again, reloads the same shared outline from the database and
  // puts it back.
  EXPECT_EQ(fetch_glyph_outline(*f.db, f.plain, glyph), from_db);
  EXPECT_EQ(outline_cache_get(f.plain->face_id, glyph), from_db);
  // Leaving no entries behind keeps this test's large fill from reaching later tests on the same
  // thread.
  outline_cache_tls().entries.clear();
}

TEST(OutlineCache, AHitAllocatesNothing) {
  FixtureFonts& f = fixture_fonts();
  const std::uint32_t glyph = glyph_of(f.plain, U'O');
  // The first fetch may miss and allocate. The counter is read only after it, so only the later
  // hit and lookup are measured.
  const fonts::GlyphOutline first = fetch_glyph_outline(*f.db, f.plain, glyph);
  const std::size_t before = testsupport::allocations_so_far();
  const fonts::GlyphOutline again = fetch_glyph_outline(*f.db, f.plain, glyph);
  // Copying the shared outline handle into an optional only changes a reference count, so a hit
  // should show no new allocation.
  const std::optional<fonts::GlyphOutline> hit = outline_cache_get(f.plain->face_id, glyph);
  EXPECT_EQ(testsupport::allocations_so_far(), before);
  EXPECT_EQ(again, first);
  EXPECT_EQ(hit, first);
}

// ---- Decoration bands ----

text::TextDecoration band(text::DecorationKind kind, double left, double top, double right, double bottom,
                          std::uint8_t preset = 0) {
  // Builds a decoration band from its kind, dash preset (default 0) and the four edges of its
  // rectangle.
  text::TextDecoration d;
  d.kind = kind;
  d.dash_preset = preset;
  d.left = left;
  d.top = top;
  d.right = right;
  d.bottom = bottom;
  return d;
}

// Keeps only each rectangle's horizontal extent, which is all the dash checks compare.
std::vector<std::pair<double, double>> spans(const std::vector<core::Rect>& rects) {
  std::vector<std::pair<double, double>> out;
  for (const core::Rect& r : rects) out.emplace_back(r.x0, r.x1);
  return out;
}

TEST(DashSegments, DashesInUnitsOfTheBandHeight) {
  using Spans = std::vector<std::pair<double, double>>;
  // The band is 1 point high and 12 long. Dashes are 3 heights long with gaps of 2, giving 0–3,
  // 5–8 and 10–12, the last cut short at the band's end.
  EXPECT_EQ(spans(dash_segments(band(text::DecorationKind::Dashed, 0, 10, 12, 11, text::DASH_PRESET_DASH))),
            (Spans{{0, 3}, {5, 8}, {10, 12}}));
  // The dotted band is 0.05 high and 0.5 long. The dots fall at 0–0.1, 0.2–0.3 and 0.4–0.5, and
  // each keeps the band's top and bottom.
  const auto dotted = dash_segments(band(text::DecorationKind::Dashed, 0, 10, 0.5, 10.05, text::DASH_PRESET_DOTTED));
  ASSERT_EQ(dotted.size(), 3u);
  EXPECT_NEAR(dotted[1].x0, 0.2, 1e-12);
  EXPECT_NEAR(dotted[1].x1, 0.3, 1e-12);
  EXPECT_EQ(dotted[1].y0, 10);
  EXPECT_EQ(dotted[1].y1, 10.05);
  // A solid band is one rectangle over its whole length. A dashed band of zero length gives no
  // rectangles.
  EXPECT_EQ(spans(dash_segments(band(text::DecorationKind::Solid, 1, 2, 3, 4))), (Spans{{1, 3}}));
  EXPECT_TRUE(dash_segments(band(text::DecorationKind::Dashed, 5, 0, 5, 1, text::DASH_PRESET_DASH)).empty());
  // A band of absurd length stops at 10,000 dashes.
  EXPECT_EQ(dash_segments(band(text::DecorationKind::Dashed, 0, 0, 1e12, 1, text::DASH_PRESET_DASH)).size(),
            MAX_DECORATION_DASHES);
  // An infinite right edge is also stopped by the dash cap instead of looping forever.
  EXPECT_EQ(dash_segments(band(text::DecorationKind::Dashed, 0, 0, INFINITY, 1, text::DASH_PRESET_DASH)).size(),
            MAX_DECORATION_DASHES);
  // Warped text draws a wavy band as a straight strip of the wave's width.
  text::TextDecoration wavy = band(text::DecorationKind::Wavy, 0, 10, 12, 12);
  wavy.wave_width = 0.4;
  const auto strip = dash_segments(wavy);
  ASSERT_EQ(strip.size(), 1u);
  // The band runs from 10 to 12, so its centre is 11. A strip 0.4 wide about that centre runs from
  // 10.8 to 11.2.
  EXPECT_NEAR(strip[0].y0, 10.8, 1e-12);
  EXPECT_NEAR(strip[0].y1, 11.2, 1e-12);
}

TEST(FillDecorationBand, WavyUnderlineIsAZigzagOfHalfWavelengthSteps) {
  // These two underline styles are expected to give wave strokes 0.4 and 0.8 wide.
  for (const auto& [style, width] : {std::pair{text::UnderlineStyle{0x0006}, 0.4}, {text::UnderlineStyle{0x0106}, 0.8}}) {
    const std::vector<text::UnderlineBand> bands = text::underline_bands(style, 2.0, 1.0);
    ASSERT_EQ(bands.size(), 1u);
    // underline_bands gives offsets from the baseline, so adding 30 places the band under text
    // whose baseline is at y = 30.
    text::TextDecoration d = band(text::DecorationKind::Wavy, 0, 30 + bands[0].top, 12, 30 + bands[0].bottom);
    d.wave_width = bands[0].wave_width;
    d.wavelength = bands[0].wavelength;
    RasterContext context(50, 50);
    DrawRecorder recorder;
    recorder.attach(context);
    fill_decoration_band(context, d);
    ASSERT_EQ(recorder.calls.size(), 1u);
    const RecordedCall& stroke = recorder.calls[0];
    EXPECT_EQ(stroke.call, DrawCall::StrokePath);
    EXPECT_NEAR(stroke.stroke.width, width, 1e-12);
    EXPECT_EQ(stroke.stroke.join, LineJoin::Round);
    const auto& elements = stroke.path->elements();
    ASSERT_EQ(elements.size(), 8u);  // ceil(12 / 1.95) = 7 steps
    // Successive points are half a wavelength (1.95) apart. The y values of the first two points
    // show that the line alternates between two heights.
    EXPECT_NEAR(elements[1].pts[0].x - elements[0].pts[0].x, 1.95, 1e-12);
    EXPECT_NEAR(elements[0].pts[0].y, 30 + 2 - 0.6, 1e-12);
    EXPECT_NEAR(elements[1].pts[0].y, 30 + 2 + 1.1, 1e-12);
    EXPECT_EQ(elements.back().pts[0].x, 12);  // cut at the band's end
  }
  // An absurd length stops at 20,000 steps.
  text::TextDecoration long_wave = band(text::DecorationKind::Wavy, 0, 0, 1e12, 1);
  long_wave.wavelength = 1;
  RasterContext context(50, 50);
  DrawRecorder recorder;
  recorder.attach(context);
  fill_decoration_band(context, long_wave);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].path->size(), MAX_WAVE_STEPS + 1);
  // When the last argument is 0, the wave gives a single point.
  EXPECT_EQ(wavy_line_points(0, 0, 1, 1, 0.1, 0).size(), 1u);
}

TEST(DrawTextDecoration, ParagraphOverridesHideAndFadeBands) {
  text::TextDecoration d = band(text::DecorationKind::Solid, 0, 10, 20, 12);
  d.paragraph = 1;
  // The band's own alpha of 200 is the base that each case's override opacity scales.
  d.color = model::pack_rgba(0, 128, 0, 200);
  struct Case {
    std::vector<ParagraphOverride> overrides;
    std::optional<int> alpha;  // none: not drawn
  };
  // Alpha 200 × 0.001 is 0.2, so that band is dropped. An override whose last field is false hides
  // the band. At 0.5 the alpha is 100. Only overrides for paragraph 1 apply, and when two match,
  // the first one is used.
  const std::vector<Case> cases = {
      {{}, 200},
      {{{1, 0.001, 0, 0, true}}, std::nullopt},
      {{{1, 0.5, 0, 0, false}}, std::nullopt},
      {{{1, 0.5, 0, 0, true}}, 100},
      {{{0, 0.001, 0, 0, true}, {1, 0.5, 3, 4, true}}, 100},
      {{{1, 0.5, 0, 0, true}, {1, 1.0, 0, 0, true}}, 100},
  };
  for (const Case& c : cases) {
    RasterContext context(50, 50);
    DrawRecorder recorder;
    recorder.attach(context);
    draw_text_decoration(c.overrides, core::Affine::scale(2, 2), context, d);
    if (!c.alpha) {
      EXPECT_TRUE(recorder.calls.empty());
      continue;
    }
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].alpha_byte(), *c.alpha);
    // The band's rectangle is never moved. A paragraph offset goes into the transform instead.
    EXPECT_EQ(recorder.calls[0].rect, (core::Rect{0, 10, 20, 12}));
  }
  RasterContext context(50, 50);
  DrawRecorder recorder;
  recorder.attach(context);
  draw_text_decoration(cases[4].overrides, core::Affine::scale(2, 2), context, d);
  // An offset of (3, 4) is applied in text space before the scale of 2, which gives a translation
  // of (6, 8).
  EXPECT_EQ(recorder.calls[0].transform, (core::Affine{2, 0, 0, 2, 6, 8}));
}

// ---- The frame transform ----

void expect_near(core::Point a, core::Point b) {
  // Compares two points coordinate by coordinate, within 1e-9, so rounding in the transform
  // arithmetic does not fail a check.
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(TextFrameTransform, UnmirrorsFlipsAndTurnsAboutTheBoxCentre) {
  const core::Rect box{10, 0, 30, 20};
  // A horizontal flip: the text reads forwards within the flipped box.
  const core::Affine h_flip{-1, 0, 0, 1, 100, 0};
  // The flip maps the box's x range 10–30 to 90–70. The result does not mirror (a = 1) and runs
  // from 70 to 90, so the text reads forwards inside the flipped box.
  const core::Affine fh = text_frame_transform(h_flip, box, 0);
  EXPECT_EQ(fh.a, 1);
  expect_near(fh.apply({10, 0}), {70, 0});
  expect_near(fh.apply({30, 20}), {90, 20});
  // A vertical flip shows the text turned by 180 degrees.
  const core::Affine fv = text_frame_transform({1, 0, 0, -1, 0, 100}, box, 0);
  EXPECT_EQ(fv.a, -1);
  EXPECT_EQ(fv.d, -1);
  expect_near(fv.apply({20, 10}), {20, 90});
  // 90 degrees turns clockwise about the centre.
  const core::Affine f90 = text_frame_transform(core::Affine::scale(2, 2), box, 90);
  // With a scale of 2, the centre (20, 10) maps to (40, 20). A step of +1 in x moves +2 in canvas
  // y, that is downwards, which is a clockwise turn on a y-down canvas.
  expect_near(f90.apply({20, 10}), {40, 20});
  expect_near(f90.apply({21, 10}), {40, 22});
  // Nothing is added about a centre that is not finite, nor for a NaN angle.
  EXPECT_EQ(text_frame_transform(h_flip, {0, 0, INFINITY, 1}, 90), h_flip);
  EXPECT_EQ(text_frame_transform(core::Affine{}, box, NAN), core::Affine{});
}

// ---- Laid-out text ----

text::LaidOutText one_run(text::GlyphRun run) {
  text::LaidOutText laid;
  laid.runs.push_back(std::move(run));
  return laid;
}

// The context and recorder live on the heap so their addresses stay the same when a Drawn is
// returned from draw() by value.
struct Drawn {
  std::unique_ptr<RasterContext> context;
  std::unique_ptr<DrawRecorder> recorder = std::make_unique<DrawRecorder>();
};

// The default box is 100 × 60 on a 200 × 200 pixel canvas. The draw uses the resources' shared
// budgets and warned flag.
Drawn draw(const text::LaidOutText& laid, const core::Affine& transform, TestResources& resources,
           std::vector<ParagraphOverride> overrides = {}, const core::Rect& box = {0, 0, 100, 60},
           std::uint16_t size = 200) {
  Drawn d{std::make_unique<RasterContext>(size, size)};
  d.recorder->attach(*d.context);
  draw_laid_out_text(*d.context, resources.get(), laid, box, transform, overrides);
  // Every layer opened while drawing text must be closed before draw_laid_out_text returns.
  EXPECT_EQ(d.context->layer_depth(), 0u);
  return d;
}

TEST(DrawLaidOutText, GlowAndShadowBlurAndStrokeAtTheCanvasScale) {
  FixtureFonts& f = fixture_fonts();
  text::GlyphRun glowing = run_of(f.plain, 20, U"AO");
  glowing.shadow.kind = text::ShadowKind::GlowOnly;
  glowing.glow = text::TextGlow{model::pack_rgba(255, 0, 0, 128), 10};
  TestResources resources;
  const Drawn glow = draw(one_run(glowing), core::Affine::scale(2, 2), resources);
  const auto pushes = glow.recorder->of(DrawCall::PushLayer);
  ASSERT_EQ(pushes.size(), 1u);
  // The glow is drawn inside one blurred layer. The layer's opacity carries the glow colour's
  // alpha, 128 / 255.
  EXPECT_FLOAT_EQ(pushes[0]->blur(), 3.0f);
  EXPECT_NEAR(*pushes[0]->layer->opacity, 128 / 255.0, 1e-6);
  const auto strokes = glow.recorder->of(DrawCall::StrokePath);
  ASSERT_EQ(strokes.size(), 2u);
  // 0.02 is 20 points over 1000 units per em. It turns the stroke width from font units into
  // points.
  EXPECT_NEAR(strokes[0]->stroke.width * 0.02, 6.8, 1e-9);
  EXPECT_EQ(strokes[0]->color(), (ColorF{1, 0, 0, 1}));  // the layer carries the alpha
  // The glow strokes are recorded inside the one layer, not on the base canvas.
  EXPECT_EQ(strokes[0]->layer_depth, 1u);
  // Two glyphs in the layer, then two in the glyph pass.
  EXPECT_EQ(glow.recorder->count(DrawCall::FillPath), 4u);

  // A blur of 4 keeps a sigma of 4. A blur of 1e6 is clamped to a sigma of 500.
  for (const auto& [blur, sigma] : {std::pair{4.0, 4.0f}, {1e6, 500.0f}}) {
    text::GlyphRun shadowed = run_of(f.plain, 20, U"A");
    // The shadow's fields are given in order: kind, blur, two offsets and colour. A glow of radius
    // 0 is set as well.
    shadowed.shadow = {text::ShadowKind::Outer, blur, 3, 3, model::OPAQUE_BLACK};
    shadowed.glow = text::TextGlow{model::OPAQUE_BLACK, 0};
    TestResources r;
    const Drawn shadow = draw(one_run(shadowed), core::Affine::scale(2, 2), r);
    const auto layers = shadow.recorder->of(DrawCall::PushLayer);
    ASSERT_EQ(layers.size(), 2u);  // the shadow, then a glow of radius 0
    EXPECT_FLOAT_EQ(layers[0]->blur(), sigma);
    // Neither the shadow nor a zero-radius glow adds a stroke to the glyphs.
    EXPECT_EQ(shadow.recorder->count(DrawCall::StrokePath), 0u);
  }
}

TEST(DrawLaidOutText, ShadowOffsetDoesNotTurnWithTheText) {
  FixtureFonts& f = fixture_fonts();
  text::GlyphRun run = run_of(f.plain, 20, U"A");
  run.shadow = {text::ShadowKind::Outer, 2, 3, 3, model::OPAQUE_BLACK};
  text::LaidOutText laid = one_run(run);
  laid.angle = 90;
  TestResources resources;
  const Drawn d = draw(laid, core::Affine::scale(2, 2), resources);
  const auto fills = d.recorder->of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 2u);
  const core::Affine& shadow = fills[0]->transform;
  const core::Affine& glyph = fills[1]->transform;
  EXPECT_EQ(fills[0]->layer_depth, 1u);
  // The shadow offset of (3, 3), scaled by 2, moves the shadow by (6, 6) on the canvas. The offset
  // is not turned with the 90-degree text.
  EXPECT_NEAR(shadow.e - glyph.e, 6, 1e-9);
  EXPECT_NEAR(shadow.f - glyph.f, 6, 1e-9);
  // The shadow glyph shares the real glyph's rotated scale. Only its translation is held apart
  // from the turn.
  EXPECT_NEAR(shadow.a, glyph.a, 1e-12);
  // 0.04 is 20/1000 × 2, the font scale times the canvas scale, and it appears in b because of the
  // quarter turn.
  EXPECT_NEAR(glyph.b, 0.04, 1e-12);  // the glyphs turned by 90 degrees
}

TEST(DrawLaidOutText, RunsWithoutAVisibleEffectOpenNoLayer) {
  FixtureFonts& f = fixture_fonts();
  struct Case {
    const char* name;
    std::function<void(text::GlyphRun&)> setup;
    std::vector<ParagraphOverride> overrides;
  };
  const auto with_glow = [](text::GlyphRun& r) {
    r.shadow.kind = text::ShadowKind::GlowOnly;
    r.glow = text::TextGlow{model::OPAQUE_BLACK, 5};
  };
  // Each of these effects would be invisible: a glow colour of alpha 0, an override opacity too
  // small to show, and a None shadow kind, which also suppresses the glow. None of them may open a
  // layer.
  const std::vector<Case> cases = {
      {"glow of alpha 0",
       [&](text::GlyphRun& r) {
         with_glow(r);
         r.glow->color = 0x00FFFFFFu;
       },
       {}},
      {"paragraph override of opacity 0.0005", with_glow, {{0, 0.0005, 0, 0, true}}},
      {"shadow kind none",
       [&](text::GlyphRun& r) {
         with_glow(r);
         r.shadow.kind = text::ShadowKind::None;
       },
       {}},
  };
  for (const Case& c : cases) {
    text::GlyphRun run = run_of(f.plain, 20, U"A");
    c.setup(run);
    TestResources resources;
    const Drawn d = draw(one_run(run), core::Affine{}, resources, c.overrides);
    EXPECT_EQ(d.recorder->count(DrawCall::PushLayer), 0u) << c.name;
  }
}

TEST(DrawLaidOutText, GradientSpansEachLineOfAParagraph) {
  FixtureFonts& f = fixture_fonts();
  text::GlyphRun run = run_of(f.plain, 16, U"");
  // The two glyphs sit on the two lines' baselines, 16 and 36. Each has its own fill, so each can
  // take its own line's gradient.
  run.glyphs = {{10, glyph_of(f.plain, U'A'), 16}, {20, glyph_of(f.plain, U'A'), 36}};
  model::GradientFill gradient;
  gradient.stops = {{0, model::rgb_color(model::pack_rgba(255, 0, 0, 255))},
                    {1, model::rgb_color(model::pack_rgba(0, 0, 255, 255))}};
  gradient.shading = model::LinearShade{0, false};
  run.gradient = gradient;
  text::LaidOutText laid = one_run(run);
  text::TextLine first;
  first.carets = {0, 25, 50};
  first.top = 0, first.baseline = 16, first.bottom = 20;
  text::TextLine second = first;
  // A NaN caret must be skipped when the line's extent is found.
  second.carets = {NAN, 80, 0};
  second.top = 20, second.baseline = 36, second.bottom = 40;
  laid.lines = {first, second};
  laid.paragraph_lines = {{0, 2}};
  TestResources resources;
  const core::Affine transform = core::Affine::translate(5, 5) * core::Affine::scale(2, 2);
  const Drawn d = draw(laid, transform, resources);
  const auto fills = d.recorder->of(DrawCall::FillPath);
  ASSERT_EQ(fills.size(), 2u);
  // The expected right edges are each line's largest finite caret: 50, and 80 once the NaN is
  // skipped.
  const double rights[] = {50, 80};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto* paint = std::get_if<LinearGradient>(&fills[i]->paint);
    ASSERT_TRUE(paint);
    const core::Rect line{0, laid.lines[i].top, rights[i], laid.lines[i].bottom};
    const auto expected = std::get<LinearGradient>(
        make_gradient_paint(gradient, {{0, model::pack_rgba(255, 0, 0, 255)}, {1, model::pack_rgba(0, 0, 255, 255)}}, line, 1.0));
    // The paint's points are in paint space. Applying the fill transform and the paint transform
    // takes them to the canvas, so they can be compared with the expected gradient mapped by the
    // frame transform.
    const core::Affine to_device = fills[i]->transform * fills[i]->paint_transform;
    expect_near(to_device.apply(paint->start), transform.apply(expected.start));
    expect_near(to_device.apply(paint->end), transform.apply(expected.end));
    EXPECT_EQ(paint->stops, expected.stops);
  }
}

TEST(DrawLaidOutText, HighlightsBehindGlyphsAndUnderlinesOverThem) {
  FixtureFonts& f = fixture_fonts();
  text::LaidOutText laid = one_run(run_of(f.plain, 20, U"A"));
  text::TextDecoration underline = band(text::DecorationKind::Solid, 10, 32, 30, 33);
  text::TextDecoration highlight = band(text::DecorationKind::Solid, 10, 10, 30, 35);
  highlight.behind_text = true;
  highlight.color = model::pack_rgba(255, 255, 0, 255);
  // The underline is listed before the highlight, but the draw order below depends on behind_text,
  // not on list order.
  laid.decorations = {underline, highlight};
  TestResources resources;
  const Drawn d = draw(laid, core::Affine{}, resources);
  // The highlight is drawn first, then the glyph, then the underline.
  ASSERT_EQ(d.recorder->calls.size(), 3u);
  EXPECT_EQ(d.recorder->calls[0].call, DrawCall::FillRect);
  EXPECT_EQ(d.recorder->calls[0].rect, (core::Rect{10, 10, 30, 35}));
  EXPECT_EQ(d.recorder->calls[1].call, DrawCall::FillPath);
  EXPECT_EQ(d.recorder->calls[2].call, DrawCall::FillRect);
  EXPECT_EQ(d.recorder->calls[2].rect, (core::Rect{10, 32, 30, 33}));
}

TEST(GlyphPlacement, VerticalGlyphsTurnAboutAPivotAboveTheBaseline) {
  FixtureFonts& f = fixture_fonts();
  text::GlyphRun run = run_of(f.plain, 20, U"A", 10, 30);
  run.vertical = true;
  const core::Affine g = glyph_placement(run, run.glyphs[0]);
  // Advance 600 of 1000 units at 20 points: 6 points to the pivot.
  const core::Point pivot{10 + 6, 30 - 7.6};
  // The glyph-local point at the pivot's offset lands on the pivot itself, so the pivot stays
  // fixed while the glyph turns about it.
  expect_near(g.apply(pivot - core::Point{10, 30}), pivot);
  // The glyph's x axis points up the canvas.
  expect_near(g.apply({1, 0}) - g.apply({0, 0}), {0, -1});
  run.vertical = false;
  // A horizontal glyph is only moved to its origin.
  EXPECT_EQ(glyph_placement(run, run.glyphs[0]), core::Affine::translate(10, 30));
}

// ---- The blur budget ----

text::LaidOutText many_effect_runs(const fonts::FaceHandle& face, int count) {
  text::LaidOutText laid;
  for (int i = 0; i < count; ++i) {
    // Runs are laid out in rows of five, 15 points apart in x and 30 in y. Each run has a shadow
    // and a glow, so it asks for two blurred layers.
    text::GlyphRun run = run_of(face, 20, U"AO", 10 + 15 * (i % 5), 30 + 30 * (i / 5));
    run.shadow = {text::ShadowKind::Outer, 40, 2, 2, model::pack_rgba(0, 0, 0, 160)};
    run.glow = text::TextGlow{model::pack_rgba(255, 200, 0, 200), 25};
    laid.runs.push_back(std::move(run));
  }
  return laid;
}

double clip_area(const RecordedCall& push) {
  // A layer clip without a bounding box counts as zero area.
  const std::optional<core::Rect> box = push.layer->clip->bounding_box();
  return box ? box->width() * box->height() : 0;
}

TEST(DrawLaidOutText, BlurredLayersChargeTheSlidesBlurBudget) {
  FixtureFonts& f = fixture_fonts();
  const text::LaidOutText laid = many_effect_runs(f.plain, 10);
  TestResources resources;
  constexpr std::uint64_t BUDGET = 100'000;
  // This budget is too small for all 20 layers.
  resources.blur_budget = core::WorkBudget{BUDGET};
  testsupport::LogCapture log;
  const Drawn d = draw(laid, core::Affine{}, resources);
  const auto pushes = d.recorder->of(DrawCall::PushLayer);
  ASSERT_FALSE(pushes.empty());
  // Ten runs with two layers each would push 20 layers, so fewer than 20 shows that the budget ran
  // out partway.
  EXPECT_LT(pushes.size(), 20u);  // the runs past the budget are drawn without effects
  double charged = 0;
  for (const RecordedCall* push : pushes) {
    EXPECT_EQ(push->transform, core::Affine{});
    charged += clip_area(*push);
  }
  EXPECT_LE(charged, double(BUDGET));
  // The area charged to the budget is exactly the sum of the layer clip areas, and never more than
  // the budget.
  EXPECT_EQ(charged, double(BUDGET - resources.blur_budget.remaining));
  // Every run's glyphs are still drawn.
  std::size_t glyphs = 0;
  for (const RecordedCall* fill : d.recorder->of(DrawCall::FillPath)) glyphs += fill->layer_depth == 0 ? 1 : 0;
  // Ten runs of two glyphs each give 20 fills on the base canvas, with or without their effects.
  EXPECT_EQ(glyphs, 20u);
  ASSERT_EQ(log.messages().size(), 1u);
  // When the budget runs out, one message is logged under the renderer's log target.
  EXPECT_EQ(log.messages()[0], "render: text shadows and glows skipped: the slide's blur budget is spent");
  EXPECT_EQ(log.targets()[0], "vantrel_render::renderer");
  // A later body of the same slide logs nothing more.
  draw(laid, core::Affine{}, resources);
  // The warned flag in the shared resources stops a second message for the same slide.
  EXPECT_EQ(log.messages().size(), 1u);
}

TEST(DrawLaidOutText, ClippedEffectLayersMatchUnclippedOnes) {
  FixtureFonts& f = fixture_fonts();
  const text::LaidOutText laid = many_effect_runs(f.plain, 2);
  TestResources resources;
  Drawn clipped = draw(laid, core::Affine::scale(1.5, 1.5), resources, {}, {0, 0, 100, 60}, 160);
  // Two runs with two effect layers each give four layers.
  ASSERT_EQ(clipped.recorder->count(DrawCall::PushLayer), 4u);
  RasterContext unclipped(160, 160);
  // The recorded calls are replayed onto a fresh context of the same size, with the last argument
  // set to true.
  testing::replay(clipped.recorder->calls, unclipped, true);
  const std::vector<std::uint8_t> a = clipped.context->finish();
  const std::vector<std::uint8_t> b = unclipped.finish();
  ASSERT_EQ(a.size(), b.size());
  int worst = 0;
  bool inked = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    worst = std::max(worst, std::abs(int{a[i]} - int{b[i]}));
    // At least one non-zero byte is required, so two blank images cannot pass the comparison.
    inked = inked || a[i] != 0;
  }
  EXPECT_TRUE(inked);
  // The pixel bytes of the two renderings may differ by at most 1.
  EXPECT_LE(worst, 1);
}

}  // namespace
}  // namespace vantrel::render
