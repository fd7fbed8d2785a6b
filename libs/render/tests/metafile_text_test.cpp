// Tests of metafile text drawing with the fixture fonts: face and style
// resolution, the em size, glyph positions from advances and stretching,
// alignment, synthetic italic and bold, decoration bands, fallback faces
// and the area budget paid glyph by glyph.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "metafile/metafile_text.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/fallback.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/text/script.hpp"

namespace vantrel::render {
namespace {

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A database over the fixture faces; faces of 1000 units per em unless named.
struct Fonts {
  std::unique_ptr<fonts::FontDb> db = fonts::new_font_db({});
  Fonts() {
    const std::filesystem::path root(VANTREL_FONT_FIXTURES);
    std::vector<std::vector<std::uint8_t>> files;
    for (const char* name : {"text/FixtureWeight-Regular.ttf", "text/winmetrics.ttf", "text/avgwidth.ttf",
                             "text/gap.ttf", "text/decor.ttf", "text/FixtureItalic-Regular.ttf",
                             "text/FixtureItalic-Italic.ttf", "families/Arial-Regular.ttf",
                             "families/FixtureSans-Regular.ttf", "families/FixtureSans-Bold.ttf"})
      files.push_back(file_bytes(root / name));
    fonts::add_font_files(*db, std::move(files));
  }
  fonts::FaceHandle face(std::string_view family, std::string_view style = "Regular") {
    return fonts::resolve_face_for_family(*db, family, style);
  }
};

Fonts& fixture_fonts() {
  static Fonts fonts;
  return fonts;
}

struct Drawn {
  std::vector<core::Rect> fills;  // bounds of every filled path, in order
  std::vector<double> strokes;    // width of every stroke
};

// Draws the run with an identity text transform from `origin`.
Drawn draw(const metafile::MetafileTextRun& run, core::Point origin = {100, 100},
           std::uint64_t budget = std::numeric_limits<std::uint64_t>::max()) {
  Drawn drawn;
  RasterObserver observer{[&](const DrawEvent& e) {
    if (e.call == DrawCall::FillPath && e.path) drawn.fills.push_back(e.path->bounding_box().value_or(core::Rect{}));
    if (e.call == DrawCall::StrokePath) drawn.strokes.push_back(e.stroke->width);
  }};
  RasterContext context(200, 200);
  context.set_observer(&observer);
  AreaBudget area = AreaBudget::for_canvas(200, 200, budget);
  draw_metafile_text(*fixture_fonts().db, context, run, {1, 0, 0, 1, origin.x, origin.y}, area);
  return drawn;
}

metafile::MetafileTextRun run_of(std::string family, std::string text, float height = -20) {
  metafile::MetafileTextRun run;
  run.family = std::move(family);
  run.text = std::move(text);
  run.height = height;
  run.weight = 400;
  run.vertical_align = 1;  // baseline
  return run;
}

constexpr double EPS = 1e-6;

TEST(MetafileText, FamilyAndStyle) {
  const std::tuple<std::uint16_t, bool, std::string_view> styles[] = {
      {0, false, "Regular"}, {599, false, "Regular"}, {600, false, "Bold"},
      {599, true, "Italic"},  {700, true, "Bold Italic"}};
  for (const auto& [weight, italic, style] : styles) EXPECT_EQ(metafile_text_style(weight, italic), style) << weight;

  // A blank family draws with "Arial" (the fixture's "A" is 400 x 700 units).
  metafile::MetafileTextRun blank = run_of(" \t ", "A", -1000);
  const Drawn drawn = draw(blank, {0, 1000});
  ASSERT_EQ(drawn.fills.size(), 1u);
  EXPECT_EQ(drawn.fills[0], (core::Rect{100, 300, 500, 1000}));
  EXPECT_EQ(draw(run_of("Arial", "A", -1000), {0, 1000}).fills, drawn.fills);
}

TEST(MetafileText, EmSize) {
  Fonts& f = fixture_fonts();
  const auto weight = f.face("Fixture Weight");
  const auto win = f.face("Fixture WinMetrics");
  ASSERT_EQ(win->family, "Fixture WinMetrics");
  EXPECT_DOUBLE_EQ(metafile_font_scale(*weight, -20).em, 20.0);
  EXPECT_DOUBLE_EQ(metafile_font_scale(*weight, 20).em, 20.0);
  EXPECT_NEAR(metafile_font_scale(*win, 20).em, 16.384, EPS);
  EXPECT_EQ(metafile_font_scale(*win, 20).ascent, 2000.0);
  EXPECT_DOUBLE_EQ(metafile_font_scale(*weight, 0).em, 12.0);
  EXPECT_DOUBLE_EQ(metafile_font_scale(*weight, std::numeric_limits<float>::quiet_NaN()).em, 12.0);
}

// Glyph boxes of the fixture text faces start 20 units into their advance.
TEST(MetafileText, AdvancesPlaceCharactersWhenOnePerCharacter) {
  metafile::MetafileTextRun run = run_of("Fixture Weight", "abcde");
  run.advances = {10, 10, 10, 10, 10};
  run.underline = true;
  Drawn drawn = draw(run, {0, 100});
  ASSERT_EQ(drawn.fills.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(drawn.fills[i].x0, 10.0 * i + 0.4, EPS) << i;
  EXPECT_NEAR(drawn.fills[5].x0, 0, EPS);  // the underline spans W = 50
  EXPECT_NEAR(drawn.fills[5].x1, 50, EPS);

  run.advances = {10, 10, 10, 10};  // ignored: natural advances of 12
  drawn = draw(run, {0, 100});
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(drawn.fills[i].x0, 12.0 * i + 0.4, EPS) << i;
  EXPECT_NEAR(drawn.fills[5].x1, 60, EPS);
}

TEST(MetafileText, WidthStretchesToTheAverageCharacterWidth) {
  // 2000 units per em, xAvgCharWidth 1000, em 20: natural advance 12.
  const std::pair<float, double> cases[] = {{10, 1}, {1000, 20}, {0.01f, 0.05}, {0, 1}};
  for (const auto& [width, stretch] : cases) {
    metafile::MetafileTextRun run = run_of("Fixture AvgWidth", "xx");
    run.width = width;
    const Drawn drawn = draw(run, {0, 100});
    ASSERT_EQ(drawn.fills.size(), 2u) << width;
    EXPECT_NEAR(drawn.fills[1].x0, 12.4 * stretch, 1e-4) << width;
  }
}

TEST(MetafileText, Alignment) {
  // "x" is 12 wide; its box spans 0.4..11.6 and 10 above the baseline.
  const struct {
    std::uint8_t horizontal, vertical;
    core::Point corner;  // x0, y1 of the glyph box
  } cases[] = {
      {0, 1, {100.4, 100}}, {1, 1, {94.4, 100}}, {2, 1, {88.4, 100}},
      {0, 0, {100.4, 116}},  // the baseline lies the ascent (800 units) below
      {0, 2, {100.4, 96}},   // and the descent (200 units) above
  };
  for (const auto& c : cases) {
    metafile::MetafileTextRun run = run_of("Fixture Weight", "x");
    run.horizontal_align = c.horizontal;
    run.vertical_align = c.vertical;
    const Drawn drawn = draw(run);
    ASSERT_EQ(drawn.fills.size(), 1u);
    EXPECT_NEAR(drawn.fills[0].x0, c.corner.x, EPS) << int(c.horizontal) << int(c.vertical);
    EXPECT_NEAR(drawn.fills[0].y1, c.corner.y, EPS) << int(c.horizontal) << int(c.vertical);
  }
}

TEST(MetafileText, SyntheticItalicAndBold) {
  metafile::MetafileTextRun italic = run_of("Fixture Weight", "x");
  italic.italic = true;
  EXPECT_NEAR(draw(italic, {0, 100}).fills.at(0).x1, 11.6 + 0.2 * 10, EPS);  // leans right by 0.2 of its height
  italic.family = "Fixture Italic";
  EXPECT_NEAR(draw(italic, {0, 100}).fills.at(0).x1, 11.6, EPS);

  metafile::MetafileTextRun bold = run_of("Fixture Weight", "xx");
  bold.weight = 700;
  EXPECT_EQ(draw(bold).strokes, (std::vector<double>{0.5, 0.5}));  // 0.025 em
  bold.weight = 599;
  EXPECT_TRUE(draw(bold).strokes.empty());
  bold.weight = 700;
  bold.family = "Fixture Sans";
  EXPECT_TRUE(draw(bold).strokes.empty());
}

TEST(MetafileText, DecorationBands) {
  const struct {
    const char* family;
    double under0, under1, strike0, strike1;
  } cases[] = {
      {"Fixture AvgWidth", 1.5, 2.5, -5.7, -4.7},  // no usable metrics: 0.1 em below, 0.26 em above, em / 20
      {"Fixture Decor", 2.2, 3.8, -7.7, -6.3},
  };
  for (const auto& c : cases) {
    metafile::MetafileTextRun run = run_of(c.family, "x");
    run.underline = run.strike_out = true;
    const Drawn drawn = draw(run, {0, 0});
    ASSERT_EQ(drawn.fills.size(), 3u) << c.family;
    EXPECT_NEAR(drawn.fills[1].y0, c.under0, EPS) << c.family;
    EXPECT_NEAR(drawn.fills[1].y1, c.under1, EPS) << c.family;
    EXPECT_NEAR(drawn.fills[2].y0, c.strike0, EPS) << c.family;
    EXPECT_NEAR(drawn.fills[2].y1, c.strike1, EPS) << c.family;
    EXPECT_NEAR(drawn.fills[2].x1, 12, EPS) << c.family;
  }
  // Empty text draws nothing, not even its bands.
  metafile::MetafileTextRun empty = run_of("Fixture Decor", "");
  empty.underline = empty.background_opaque = true;
  EXPECT_TRUE(draw(empty).fills.empty());
}

TEST(MetafileText, MissingCharacterUsesTheFallbackFaceAndItsAdvance) {
  Fonts& f = fixture_fonts();
  const auto gap = f.face("Fixture Gap");
  ASSERT_FALSE(fonts::face_has_glyph(*gap, U'\u00e9'));
  const char32_t e_acute[] = {U'\u00e9'};
  const fonts::FaceHandle candidates[] = {gap};
  const auto fallback = fonts::fallback_face_for_text(*f.db, e_acute, candidates, "Regular", text::script_of_char);
  ASSERT_NE(fallback->face_id, gap->face_id);
  const std::vector<char32_t> chars = {U'x', U'\u00e9', U' ', U'\n'};
  const auto faces = choose_metafile_text_faces(*f.db, chars, gap, "Regular");
  EXPECT_EQ(faces[0], gap);
  EXPECT_EQ(faces[1]->face_id, fallback->face_id);
  EXPECT_EQ(faces[2], gap);
  EXPECT_EQ(faces[3], gap);

  const double advance = fonts::glyph_advance(*fallback, fonts::glyph_id_for_char(*fallback, U'\u00e9')) * 20.0 /
                         std::fmax(fallback->metrics.units_per_em, 1.0);
  const Drawn drawn = draw(run_of("Fixture Gap", "x\u00e9x"), {0, 100});
  ASSERT_EQ(drawn.fills.size(), 3u);
  EXPECT_NEAR(drawn.fills[2].x0, 12 + advance + 0.4, 1e-3);
}

TEST(MetafileText, GlyphsPayTheirAreaOneByOne) {
  // Each glyph box is 11.2 x 10 pixels, 112 when rounded up: 1,000 pays for eight.
  const Drawn drawn = draw(run_of("Fixture Weight", "xxxxxxxxxxxx"), {0, 100}, 1000);
  EXPECT_EQ(drawn.fills.size(), 8u);
}

}  // namespace
}  // namespace vantrel::render
