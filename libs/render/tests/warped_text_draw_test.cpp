// Warped text drawn by hand-made layouts, recorded through the raster
// context's observer: solid paints only, bands bent with their lines, the
// reference height of a line, the cutting precision, hidden paragraphs, the
// caps of one bending, and the warp budget with its one warning.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "draw_recorder.hpp"
#include "text_draw/text_warp.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::render {
namespace {

using testing::DrawRecorder;
using testing::RecordedCall;

constexpr core::Rect kBox{0, 0, 200, 200};
constexpr model::PackedColor kRed = model::pack_rgba(255, 0, 0, 255);

// The fixture font is loaded into the given database. A null handle is returned when no face was
// added, which lets tests ASSERT on the face before drawing.
fonts::FaceHandle fixture_face(fonts::FontDb& db) {
  const std::filesystem::path path = std::filesystem::path(VANTREL_FONT_FIXTURES) / "text/gap.ttf";
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fonts::add_font_files(db, {std::move(bytes)});
  return db.faces.empty() ? nullptr : db.faces.front();
}

// The fixture holds the font database and the per-slide text, blur and warp budgets. resources()
// hands out references and pointers to these members, so every draw spends the fixture's budgets
// and sets its warned flags.
struct Fixture {
  std::unique_ptr<fonts::FontDb> db = fonts::new_font_db({});
  fonts::FaceHandle face = fixture_face(*db);
  text::TextBudget text_budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  core::WorkBudget blur_budget{SLIDE_BLUR_AREA_BUDGET};
  bool blur_warned = false;
  core::WorkBudget warp_budget{WARPED_TEXT_POINT_BUDGET};
  bool warp_warned = false;
  TextResources resources() {
    return TextResources{*db, text_budget, blur_budget, blur_warned, &warp_budget, &warp_warned};
  }
};

// One static fixture is shared by every test in the file. A test that changes the warp budget or
// its warned flag restores both before it ends.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// One line of "AB..." glyphs 12 points apart on baseline 100, in paragraph 0.
text::LaidOutText one_line(std::u32string letters, double size = 20) {
  Fixture& f = fixture();
  text::LaidOutText laid;
  text::GlyphRun run;
  run.face = f.face;
  run.size = size;
  run.color = kRed;
  // The glyphs start at x 80 and step 12 apart, so "AB" ends with x_end 104. The line spans top
  // 80, baseline 100 and bottom 105.
  double x = 80;
  for (const char32_t c : letters) {
    run.glyphs.push_back({x, fonts::glyph_id_for_char(*f.face, c), 100});
    x += 12;
  }
  laid.runs.push_back(run);
  text::TextLine line;
  line.top = 80;
  line.baseline = 100;
  line.bottom = 105;
  line.x_start = 80;
  line.x_end = x;
  laid.lines.push_back(line);
  // This entry gives paragraph 0 the single line. The hidden-paragraph test sets it to {0, 0} to
  // leave the paragraph without lines.
  laid.paragraph_lines = {{0, 1}};
  laid.content_box = kBox;
  return laid;
}

geom::MeasuredGuides warp_of(const char* name) { return *geom::build_text_warp(name, {}, kBox); }

std::vector<const RecordedCall*> draw(text::LaidOutText& laid, const char* warp,
                                      std::vector<ParagraphOverride> overrides, DrawRecorder& recorder,
                                      const core::Affine& transform = {}) {
  // The fill rule is set to EvenOdd first, so the check below proves that draw_warped_text leaves
  // the context in NonZero rather than merely inheriting it.
  RasterContext context(200, 200);
  context.set_fill_rule(FillRule::EvenOdd);
  recorder.attach(context);
  draw_warped_text(context, fixture().resources(), laid, kBox, transform, overrides, warp_of(warp));
  EXPECT_EQ(context.fill_rule(), FillRule::NonZero);
  std::vector<const RecordedCall*> out;
  // The pointers point into recorder.calls, so the caller's recorder must outlive them and get no
  // further calls appended.
  for (const RecordedCall& c : recorder.calls) out.push_back(&c);
  return out;
}

// The box is taken in canvas space by applying the transform recorded with the call.
core::Rect bounds(const RecordedCall& c) { return c.path->transformed(c.transform).bounding_box().value(); }

// Two glyphs give exactly two fills. The gradient run is drawn in its solid red, and the shadow
// and glow add no calls and no layers.
TEST(WarpedTextDraw, GradientRunsAreSolidAndEffectsAreNotDrawn) {
  ASSERT_TRUE(fixture().face);
  text::LaidOutText laid = one_line(U"AB");
  laid.runs[0].gradient = model::GradientFill{};
  laid.runs[0].gradient->stops.push_back({0.0, model::rgb_color(0x0000FFFFu)});
  laid.runs[0].shadow.kind = text::ShadowKind::Outer;
  laid.runs[0].shadow.color = kRed;
  laid.runs[0].glow = text::TextGlow{};
  DrawRecorder recorder;
  const auto calls = draw(laid, "textArchUp", {}, recorder);
  ASSERT_EQ(calls.size(), 2u);
  for (const RecordedCall* c : calls) {
    EXPECT_EQ(c->call, DrawCall::FillPath);
    EXPECT_EQ(c->color(), (ColorF{1, 0, 0, 1}));
    EXPECT_EQ(c->layer_depth, 0u);
  }
}

TEST(WarpedTextDraw, WavyUnderlineBecomesABentBandOfTheWaveWidth) {
  text::LaidOutText laid = one_line(U"A");
  text::TextDecoration wave;
  wave.kind = text::DecorationKind::Wavy;
  wave.wave_width = 2;
  wave.wavelength = 6;
  wave.left = 80;
  wave.right = 92;
  wave.top = 101;
  wave.bottom = 105;
  wave.color = kRed;
  laid.decorations.push_back(wave);
  DrawRecorder recorder;
  const auto calls = draw(laid, "textArchUp", {}, recorder);
  ASSERT_EQ(calls.size(), 2u);
  // The glyph fill comes first and the wavy band second.
  const RecordedCall& band = *calls[1];
  EXPECT_EQ(band.call, DrawCall::FillPath);
  // Bent along the arch about (100, 100): its points keep a radial spread of
  // the wave's width.
  double lo = INFINITY, hi = -INFINITY;
  for (const core::PathElement& e : band.path->elements()) {
    if (e.verb == core::PathVerb::Close) continue;
    const double r = core::distance(e.pts[0], core::Point{100, 100});
    lo = std::fmin(lo, r);
    hi = std::fmax(hi, r);
  }
  // The radial spread equals wave_width 2, not the 4-point top-to-bottom span of the decoration
  // box, and the band is cut into more than ten path elements as it bends.
  EXPECT_NEAR(hi - lo, 2.0, 0.01);
  EXPECT_GT(band.path->size(), 10u);
}

TEST(WarpedTextDraw, ReferenceHeightsOfFacesAndInklessLines) {
  // A face of a database of its own, given the metrics of the case.
  const std::unique_ptr<fonts::FontDb> own = fonts::new_font_db({});
  const fonts::FaceHandle face = fixture_face(*own);
  ASSERT_TRUE(face);
  // The metrics are edited through const_cast on a face from a database of its own, so the shared
  // fixture face keeps its real metrics.
  fonts::FaceMetrics& metrics = const_cast<fonts::FontFace&>(*face).metrics;
  metrics.units_per_em = 1000;
  metrics.ascender = 800;
  metrics.descender = 200;
  text::GlyphRun run;
  run.face = face;
  run.size = 20;
  EXPECT_NEAR(warp_reference_offset(run), 3.5, 1e-12);

  text::TextLine line;
  line.top = 80;
  line.baseline = 100;
  line.bottom = 110;
  const std::vector<WarpLineInk> none(1);
  const auto lines = warp_line_geometry(std::span<const text::TextLine>(&line, 1), none);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].has_ink);
  // A line without ink takes its reference 0.18 of its height above the baseline. The height is
  // 110 − 80 = 30, so the reference is 100 − 5.4 = 94.6.
  EXPECT_NEAR(lines[0].reference_y, 100 - 0.18 * 30, 1e-12);

  // A line of spaces draws nothing.
  text::LaidOutText spaces = one_line(U"   ");
  DrawRecorder recorder;
  // Spaces have no outlines, so nothing at all is recorded.
  EXPECT_TRUE(draw(spaces, "textArchUp", {}, recorder).empty());
}

TEST(WarpedTextDraw, PrecisionFollowsTheCanvasScale) {
  // At a canvas scale of 2, the tolerance is 0.05 and segments are 1.0. At a vanishing scale the
  // values are 2.0 and 50.0.
  const WarpPrecision p = warp_precision(core::Affine::scale(2, 2), 1);
  EXPECT_DOUBLE_EQ(p.tolerance, 0.05);
  EXPECT_DOUBLE_EQ(p.segment, 1.0);
  const WarpPrecision tiny = warp_precision(core::Affine::scale(1e-9, 1e-9), 1);
  EXPECT_DOUBLE_EQ(tiny.tolerance, 2.0);
  EXPECT_DOUBLE_EQ(tiny.segment, 50.0);
}

TEST(WarpedTextDraw, HiddenParagraphsAndParagraphsWithoutLinesDrawNothing) {
  text::LaidOutText laid = one_line(U"AB");
  text::TextDecoration under;
  under.left = 80;
  under.right = 100;
  under.top = 102;
  under.bottom = 104;
  laid.decorations.push_back(under);
  DrawRecorder recorder;
  // Marking paragraph 0 inactive removes its glyphs and also the underline that lies over its
  // line.
  ParagraphOverride inactive;
  inactive.paragraph = 0;
  inactive.active = false;
  EXPECT_TRUE(draw(laid, "textArchUp", {inactive}, recorder).empty());

  // A paragraph with no lines draws neither glyphs nor the decoration.
  laid.paragraph_lines = {{0, 0}};
  DrawRecorder none;
  EXPECT_TRUE(draw(laid, "textArchUp", {}, none).empty());
}

TEST(WarpedTextDraw, OneBendingIsCappedInPartsAndPoints) {
  const geom::TextWarpMap map = geom::build_text_warp_map(warp_of("textArchUp"), {}, kBox, 0);
  core::Path path;
  path.move_to({0, 0});
  path.line_to({1e6, 0});
  path.close();
  // The fine precision uses a 0.1 tolerance and 1.0 segments. A one-million-point edge would split
  // into far more parts at that rate, so each direction is capped at 512. Counting the move and
  // the close, the path has 1026 elements.
  const WarpPrecision fine{0.1, 1.0};
  // 512 parts out and 512 back.
  const core::Path once = bend_path(path, map, 0, fine);
  EXPECT_EQ(once.size(), 1u + 512u + 512u + 1u);
  EXPECT_EQ(count_bend_points(path, fine), 1024u);

  core::Path many;
  // There are a hundred closed strips. The line points across the whole path are capped at
  // MAX_WARP_BEND_POINTS, while every move and close is kept.
  for (int i = 0; i < 100; ++i) {
    many.move_to({0, i * 1.0});
    many.line_to({1e6, i * 1.0});
    many.close();
  }
  const core::Path capped = bend_path(many, map, 0, fine);
  std::size_t lines = 0, moves = 0, closes = 0;
  for (const core::PathElement& e : capped.elements()) {
    lines += e.verb == core::PathVerb::Line;
    moves += e.verb == core::PathVerb::Move;
    closes += e.verb == core::PathVerb::Close;
  }
  EXPECT_EQ(lines, MAX_WARP_BEND_POINTS);
  EXPECT_EQ(moves, 100u);
  EXPECT_EQ(closes, 100u);
  EXPECT_EQ(count_bend_points(many, fine), MAX_WARP_BEND_POINTS);
}

TEST(WarpedTextDraw, SpentBudgetDrawsUnwarpedWithOneWarning) {
  Fixture& f = fixture();
  text::LaidOutText laid = one_line(U"ABCDEFG");
  // What the first glyph costs, so that only it is bent.
  DrawRecorder probe;
  // A probe draw on a full budget measures what the seven glyphs cost. A quarter of that is then
  // given, so the budget runs out partway through the line.
  f.warp_budget = core::WorkBudget{WARPED_TEXT_POINT_BUDGET};
  draw(laid, "textArchUp", {}, probe);
  const std::uint64_t all = WARPED_TEXT_POINT_BUDGET - f.warp_budget.remaining;
  ASSERT_GT(all, 0u);

  testsupport::LogCapture log;
  const std::uint64_t small = all / 4;
  f.warp_budget = core::WorkBudget{small};
  f.warp_warned = false;
  DrawRecorder recorder;
  const auto calls = draw(laid, "textArchUp", {}, recorder);
  // Every glyph is still drawn, and those past the budget are drawn unwarped. The spend never
  // exceeds what was given.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_LE(small - f.warp_budget.remaining, small);
  // The last glyph is drawn where layout placed it, in its solid colour.
  const core::Rect last = bounds(*calls.back());
  // The last glyph sits at 80 + 6 × 12 = 152 and ends above baseline 100, allowing one point of
  // slack on each, so it was not bent by the arch.
  EXPECT_GE(last.x0, 80 + 6 * 12 - 1);
  EXPECT_LE(last.y1, 101);
  EXPECT_EQ(calls.back()->color(), (ColorF{1, 0, 0, 1}));
  std::size_t warnings = 0;
  for (const std::string& m : log.messages())
    warnings += m == "render: warped text drawn unwarped: the slide's warp budget is spent";
  // Several glyphs fall back, yet exactly one warning is logged and the flag is set.
  EXPECT_EQ(warnings, 1u);
  EXPECT_TRUE(f.warp_warned);
  // The shared fixture is restored for the tests that follow.
  f.warp_budget = core::WorkBudget{WARPED_TEXT_POINT_BUDGET};
  f.warp_warned = false;
}

}  // namespace
}  // namespace vantrel::render
