/*
 * Checks that build_line_runs turns a hand-built ParagraphLayout and LineRecord into glyph runs
 * and decorations. The helpers fake shaping with 12-point cells, a baseline at 50 and a line box
 * from 0 to 60, so every expected position can be worked out by hand. It also checks
 * merge_decorations, find_mergeable_decoration and collect_char_flags. A second fixture loads the
 * installed script faces to check right-to-left bullet shaping and skips its tests when a face is
 * missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixture_font_db.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/text/glyph_runs.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/run_shaping.hpp"

namespace vantrel::text {
namespace {

constexpr UnderlineStyle SINGLE_UNDERLINE = 0x0002;

class GlyphRunsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = &text_fixture_db(); }
  // Looks up the regular face of a fixture family. The expectation fails the test if the lookup
  // fell back to another family.
  static fonts::FaceHandle face(std::string_view family) {
    fonts::FaceHandle f = fonts::query_face_with_fallbacks(*db_, family, "Regular");
    EXPECT_EQ(f->family, family);
    return f;
  }
  static fonts::FontDb* db_;
};
fonts::FontDb* GlyphRunsTest::db_ = nullptr;

// The 20-point default is the size behind the worked numbers in the tests below.
RunStyle style_in(const fonts::FaceHandle& face, double size = 20.0) {
  RunStyle style;
  style.face = face;
  style.size = size;
  return style;
}

// One run in one face; every character is its own cluster with the glyph
// its face maps, `width` points wide.
ParagraphLayout paragraph(const fonts::FaceHandle& face, std::u32string_view text, RunStyle style) {
  // Only one face is registered, at index 0. A character pointing past it is skipped, as the
  // face-index test shows.
  ParagraphLayout layout;
  layout.faces.push_back(face);
  layout.run_styles.push_back(std::move(style));
  for (std::size_t i = 0; i < text.size(); ++i) {
    ShapedChar ch;
    ch.code = text[i];
    ch.cluster = i;
    ch.advance = 12.0;
    ch.glyphs.push_back({0.0, fonts::glyph_id_for_char(*face, text[i]), 0.0});
    layout.chars.push_back(ch);
  }
  return layout;
}

// The whole paragraph on one line in logical order, 12 points per character
// from x 0, top 0, baseline 50, bottom 60.
LineRecord line_of(const ParagraphLayout& layout) {
  // Character i spans 12i to 12i + 12; for example, the third character spans 24 to 36. Kashida
  // widths start at zero, so nothing is stretched unless a test sets a width.
  LineRecord record;
  record.line.end = layout.chars.size();
  record.line.top = 0.0;
  record.line.baseline = 50.0;
  record.line.bottom = 60.0;
  for (std::size_t i = 0; i < layout.chars.size(); ++i) {
    record.visual_order.push_back(i);
    record.line.extents.emplace_back(12.0 * static_cast<double>(i), 12.0 * static_cast<double>(i + 1));
    record.kashida_widths.push_back(0.0);
  }
  return record;
}

LaidOutText runs_of(const LineRecord& record, const ParagraphLayout& layout) {
  LaidOutText laid;
  // Passes 0.0 as the x shift and sends any bullet to the ordinary run list.
  build_line_runs(record, layout, 0.0, BulletDestination::Runs, laid);
  return laid;
}

TEST_F(GlyphRunsTest, SuperscriptGlyphsAreSmallerAndRaisedButTheUnderlineStaysOnTheBaseline) {
  RunStyle style = style_in(face("Fixture Decor"));
  style.baseline = 0.3;
  style.underline = SINGLE_UNDERLINE;
  const ParagraphLayout layout = paragraph(style.face, U"Ab", style);
  const LaidOutText laid = runs_of(line_of(layout), layout);
  ASSERT_EQ(laid.runs.size(), 1u);
  // A 20-point run with baseline 0.3 is expected to shrink to 13.2 points.
  EXPECT_DOUBLE_EQ(laid.runs[0].size, 13.2);
  // Glyphs rise by 0.3 × 20 = 6 points, from baseline 50 to y 44.
  for (const PositionedGlyph& g : laid.runs[0].glyphs) EXPECT_DOUBLE_EQ(g.y, 50.0 - 0.3 * 20.0);
  ASSERT_FALSE(laid.decorations.empty());
  const fonts::FaceMetrics& m = style.face->metrics;
  // The underline offset is the face's underline position scaled to 20 points. It must be
  // positive, so the band sits below the unraised baseline at 50 + position instead of rising with
  // the glyphs.
  const double position = 20.0 / m.units_per_em * m.underline_position;
  EXPECT_GT(position, 0.0);
  EXPECT_DOUBLE_EQ(laid.decorations[0].top, 50.0 + position);
}

TEST_F(GlyphRunsTest, SmallCapitalsSplitUpperAndLowerCaseIntoRuns) {
  RunStyle style = style_in(face("Fixture Decor"));
  style.caps = model::TextCaps::small;
  const ParagraphLayout layout = paragraph(style.face, U"Ab", style);
  const LaidOutText laid = runs_of(line_of(layout), layout);
  // Upper-case A keeps 20 points, while lower-case b forms a second run at 16 points (0.8 of the
  // size) covering only character 1.
  ASSERT_EQ(laid.runs.size(), 2u);
  EXPECT_DOUBLE_EQ(laid.runs[0].size, 20.0);
  EXPECT_DOUBLE_EQ(laid.runs[1].size, 16.0);
  EXPECT_EQ(laid.runs[1].char_start, 1u);
  EXPECT_EQ(laid.runs[1].char_end, 2u);
}

TEST_F(GlyphRunsTest, SoftHyphenShowsAHyphenOnlyWhenItHasWidth) {
  const fonts::FaceHandle decor = face("Fixture Decor");
  ParagraphLayout layout = paragraph(decor, U"a\u00AD", style_in(decor));
  // With no shaped glyph for the soft hyphen, only the width of its line extent decides whether a
  // hyphen is drawn.
  layout.chars[1].glyphs.clear();
  for (const double width : {0.0, 7.0}) {
    SCOPED_TRACE(width);
    LineRecord record = line_of(layout);
    record.line.extents[1] = {12.0, 12.0 + width};
    const LaidOutText laid = runs_of(record, layout);
    ASSERT_EQ(laid.runs.size(), 1u);
    const auto& glyphs = laid.runs[0].glyphs;
    if (width == 0.0) {
      EXPECT_EQ(glyphs.size(), 1u);
    } else {
      ASSERT_EQ(glyphs.size(), 2u);
      // With 7 points of width, a hyphen glyph appears at the soft hyphen's start x of 12 and is
      // traced back to character 1 with code 0xAD.
      EXPECT_EQ(glyphs[1].glyph_id, fonts::glyph_id_for_char(*decor, U'-'));
      EXPECT_DOUBLE_EQ(glyphs[1].x, 12.0);
      EXPECT_EQ(laid.runs[0].sources[1], (std::pair<std::uint64_t, std::uint32_t>{1, 0xAD}));
    }
  }
}

TEST_F(GlyphRunsTest, KashidaWidthIsFilledWithTatweelsBeforeTheLetter) {
  const fonts::FaceHandle kashida = face("Fixture Kashida");
  const ParagraphLayout layout = paragraph(kashida, U"\u0628", style_in(kashida));
  LineRecord record = line_of(layout);
  // The letter beh gets a 22-point cell from x 100, and 10 of those points are kashida.
  record.line.extents[0] = {100.0, 122.0};
  record.kashida_widths[0] = 10.0;
  const LaidOutText laid = runs_of(record, layout);
  ASSERT_EQ(laid.runs.size(), 1u);
  const auto& glyphs = laid.runs[0].glyphs;
  const std::uint32_t tatweel = fonts::glyph_id_for_char(*kashida, 0x0640);
  ASSERT_EQ(glyphs.size(), 4u);
  // Three tatweels (U+0640) start at 100, 104 and 106, and the letter starts 10 points in, at 110.
  // Each glyph gets its own source entry.
  const double expected_x[] = {100.0, 104.0, 106.0, 110.0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(glyphs[i].x, expected_x[i]) << i;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(glyphs[i].glyph_id, tatweel);
  EXPECT_EQ(glyphs[3].glyph_id, fonts::glyph_id_for_char(*kashida, 0x0628));
  EXPECT_EQ(laid.runs[0].sources.size(), 4u);
}

TEST_F(GlyphRunsTest, FaceWithoutTatweelOnlyShiftsTheLetter) {
  const fonts::FaceHandle plain = face("Fixture NoKashida");
  const ParagraphLayout layout = paragraph(plain, U"\u0628", style_in(plain));
  LineRecord record = line_of(layout);
  record.line.extents[0] = {100.0, 122.0};
  record.kashida_widths[0] = 10.0;
  const LaidOutText laid = runs_of(record, layout);
  ASSERT_EQ(laid.runs.size(), 1u);
  ASSERT_EQ(laid.runs[0].glyphs.size(), 1u);
  // Without a tatweel glyph the 10 points stay empty and only the letter moves, to 100 + 10.
  EXPECT_DOUBLE_EQ(laid.runs[0].glyphs[0].x, 110.0);
}

TEST_F(GlyphRunsTest, UnderlinedWordAndSpaceMergeAndStrikeSkipsSpaces) {
  const fonts::FaceHandle decor = face("Fixture Decor");
  RunStyle underlined = style_in(decor);
  underlined.underline = SINGLE_UNDERLINE;
  const ParagraphLayout under = paragraph(decor, U"ab ", underlined);
  // An underlined "ab " gives one merged band over all three 12-point cells, from 0 to 36,
  // trailing space included.
  const std::vector<TextDecoration> merged = merge_decorations(runs_of(line_of(under), under).decorations);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_DOUBLE_EQ(merged[0].left, 0.0);
  EXPECT_DOUBLE_EQ(merged[0].right, 36.0);

  RunStyle struck = style_in(decor);
  struck.strike = StrikeKind::Single;
  const ParagraphLayout strike = paragraph(decor, U"a b", struck);
  // A struck "a b" gives two bands. The first ends at 12 and the second begins at 24, so the
  // space's cell from 12 to 24 is not struck.
  const std::vector<TextDecoration> bands = merge_decorations(runs_of(line_of(strike), strike).decorations);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_DOUBLE_EQ(bands[0].right, 12.0);
  EXPECT_DOUBLE_EQ(bands[1].left, 24.0);
  const fonts::FaceMetrics& m = decor->metrics;
  // The strike lies above the baseline by the strikeout position scaled to 20 points.
  EXPECT_DOUBLE_EQ(bands[0].top, 50.0 - 20.0 / m.units_per_em * m.strikeout_position);
}

TEST_F(GlyphRunsTest, HighlightSpansTheLineBox) {
  const fonts::FaceHandle decor = face("Fixture Decor");
  RunStyle style = style_in(decor);
  style.highlight = 0xFFFFFF00u;
  const ParagraphLayout layout = paragraph(decor, U"a", style);
  const LaidOutText laid = runs_of(line_of(layout), layout);
  ASSERT_EQ(laid.decorations.size(), 1u);
  // A highlight is drawn behind the text and covers the whole line box, from top 0 to bottom 60,
  // rather than the glyph heights.
  EXPECT_TRUE(laid.decorations[0].behind_text);
  EXPECT_DOUBLE_EQ(laid.decorations[0].top, 0.0);
  EXPECT_DOUBLE_EQ(laid.decorations[0].bottom, 60.0);
}

TEST_F(GlyphRunsTest, CharacterWithAFaceIndexPastTheFacesIsSkipped) {
  const fonts::FaceHandle decor = face("Fixture Decor");
  RunStyle style = style_in(decor);
  style.highlight = 0xFFFFFF00u;
  ParagraphLayout layout = paragraph(decor, U"ab", style);
  // Index 7 is past the single face, so character 0 is dropped. What remains is one run starting
  // at character 1, with one glyph and one decoration.
  layout.chars[0].face = 7;
  const LaidOutText laid = runs_of(line_of(layout), layout);
  ASSERT_EQ(laid.runs.size(), 1u);
  EXPECT_EQ(laid.runs[0].char_start, 1u);
  EXPECT_EQ(laid.runs[0].glyphs.size(), 1u);
  EXPECT_EQ(laid.decorations.size(), 1u);
}

TEST_F(GlyphRunsTest, BulletRunHasNoEffectsAndGoesWhereItIsSent) {
  const fonts::FaceHandle decor = face("Fixture Decor");
  RunStyle style = style_in(decor);
  style.outline = TextOutline{};
  style.shadow = TextShadow{};
  ParagraphLayout layout = paragraph(decor, U"", style);
  // An empty paragraph with a "-" bullet whose style has an outline and a shadow, to show that the
  // bullet run drops both.
  layout.bullet = BulletLayout{"-", style};
  LineRecord record = line_of(layout);
  record.bullet = LineBullet{"-", 5.0, 50.0};
  for (const auto destination : {BulletDestination::Runs, BulletDestination::EmptyParagraphRuns}) {
    LaidOutText laid;
    // The 100.0 argument shifts the bullet along x, so its glyph is expected at 100 + 5 = 105, on
    // the line bullet's y of 50.
    build_line_runs(record, layout, 100.0, destination, laid);
    // Runs puts the bullet in laid.runs and EmptyParagraphRuns puts it in
    // laid.empty_paragraph_runs. Either way, exactly one run is produced in total.
    const auto& list = destination == BulletDestination::Runs ? laid.runs : laid.empty_paragraph_runs;
    EXPECT_EQ(laid.runs.size() + laid.empty_paragraph_runs.size(), 1u);
    ASSERT_EQ(list.size(), 1u);
    const GlyphRun& bullet = list[0];
    // A bullet maps to no source characters and covers the empty range from 0 to 0.
    EXPECT_TRUE(bullet.sources.empty());
    EXPECT_FALSE(bullet.outline);
    EXPECT_EQ(bullet.shadow.kind, ShadowKind::None);
    EXPECT_FALSE(bullet.gradient);
    EXPECT_EQ(bullet.char_start, 0u);
    EXPECT_EQ(bullet.char_end, 0u);
    ASSERT_EQ(bullet.glyphs.size(), 1u);
    EXPECT_DOUBLE_EQ(bullet.glyphs[0].x, 105.0);
    EXPECT_DOUBLE_EQ(bullet.glyphs[0].y, 50.0);
  }
}

TEST(DecorationMergeTest, OnlyContinuationsOfTheSameBandMerge) {
  const TextDecoration base{.left = 0.0, .top = 10.0, .right = 10.0, .bottom = 11.0, .color = 0xFF000000u};
  struct Case {
    const char* name;
    TextDecoration next;
    bool merges;
  };
  // The next band starts 0.3 points right of base's end and 0.005 points lower, and both still
  // count as a continuation. The rows below show that a 0.6 gap or a 0.02 shift in top keeps the
  // bands apart.
  const TextDecoration next{.left = 10.3, .top = 10.005, .right = 20.0, .bottom = 11.0, .color = 0xFF000000u};
  auto with = [&](auto change) {
    TextDecoration d = next;
    change(d);
    return d;
  };
  const Case cases[] = {
      {"continuation", next, true},
      {"other colour", with([](TextDecoration& d) { d.color = 0xFFFF0000u; }), false},
      {"other kind", with([](TextDecoration& d) { d.kind = DecorationKind::Dashed; }), false},
      {"behind text", with([](TextDecoration& d) { d.behind_text = true; }), false},
      {"other top", with([](TextDecoration& d) { d.top = 10.02; }), false},
      {"gap", with([](TextDecoration& d) { d.left = 10.6; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TextDecoration> bands{base, c.next};
    EXPECT_EQ(merge_decorations(bands).size(), c.merges ? 1u : 2u);
  }

  TextDecoration dashed = base;
  dashed.kind = DecorationKind::Dashed;
  // Two dashed bands stay apart when their dash presets differ.
  TextDecoration other_preset = with([](TextDecoration& d) { d.kind = DecorationKind::Dashed; });
  other_preset.dash_preset = 2;
  EXPECT_EQ(merge_decorations(std::vector{dashed, other_preset}).size(), 2u);
}

TEST(DecorationMergeTest, LooksBackAtMostFourBands) {
  std::vector<TextDecoration> output;
  // Index 0 is the only band that next could extend; the four bands after it each have another
  // colour.
  output.push_back({.left = 0.0, .top = 0.0, .right = 10.0, .bottom = 1.0, .color = 1});
  for (std::uint32_t k = 2; k <= 5; ++k) output.push_back({.top = 0.0, .bottom = 1.0, .color = k});
  const TextDecoration next{.left = 10.0, .top = 0.0, .right = 20.0, .bottom = 1.0, .color = 1};
  // With five bands, the lookback reaches only the last four (indices 1 to 4), so index 0 is not
  // found. After one band is popped, index 0 falls within the last four and is returned.
  EXPECT_FALSE(find_mergeable_decoration(output, next, DECORATION_MERGE_LOOKBACK));
  output.pop_back();
  EXPECT_EQ(find_mergeable_decoration(output, next, DECORATION_MERGE_LOOKBACK), 0u);
}

TEST(CharFlagsTest, FirstAndLastEntriesAreAlwaysSet) {
  std::vector<ParagraphLayout> layouts(2);
  for (const bool start : {false, false, true}) {
    ShapedChar ch;
    ch.grapheme_start = start;
    layouts[1].chars.push_back(ch);
  }
  // Each layout gets one more flag than it has characters, and an empty layout gets {1}. For
  // grapheme starts false, false, true, the first entry is still 1 and the extra last entry is 1.
  const auto flags = collect_char_flags(layouts);
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_EQ(flags[0], (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(flags[1], (std::vector<std::uint8_t>{1, 0, 1, 1}));
}

// Bullets of right-to-left paragraphs, with the installed script faces.
class BulletGlyphsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite owns the pointer that release() hands over and deletes it in TearDownTestSuite.
    db_ = testsupport::font_db_with_fonts(testsupport::installed_script_fonts()).release();
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static fonts::FaceHandle face(std::string_view family) {
    fonts::FaceHandle f = fonts::query_face_with_fallbacks(*db_, family, "Regular");
    // Returns nullptr when the family is not installed and the query fell back, so each test can
    // skip.
    if (f->family != family) return nullptr;
    return f;
  }
  // The glyph of one character in the face; 0 when it has none.
  static std::uint32_t glyph(const fonts::FaceHandle& f, char32_t c) { return fonts::glyph_id_for_char(*f, c); }
  static fonts::FontDb* db_;
};
fonts::FontDb* BulletGlyphsTest::db_ = nullptr;

double advance_sum(const fonts::FaceHandle& f, double size, std::string_view text, bool rtl) {
  ShapeRequest request;
  request.rtl = rtl;
  double sum = 0.0;
  for (const ShapedGlyph& g : shape_text_segment(*f, text, 0, text.size(), request)) sum += g.x_advance;
  // Sums the shaper's advances in font units and scales them to points. For example, 1200 units at
  // 20 points in a 1000-unit em gives 24 points.
  return sum * size / f->metrics.units_per_em;
}

TEST_F(BulletGlyphsTest, NumberBulletFollowsTheLanguageOfTheParagraphsFirstRun) {
  const fonts::FaceHandle arabic = face("Noto Sans Arabic");
  if (!arabic) GTEST_SKIP() << "Noto Sans Arabic is not installed";
  // With both flags true, "." is expected left of "1", the right-to-left order. With the last flag
  // false, the digit comes first.
  const TextMeasure in_arabic = shape_bullet_glyphs(arabic, 20.0, "1.", true, true);
  ASSERT_EQ(in_arabic.glyphs.size(), 2u);
  EXPECT_EQ(in_arabic.glyphs[0].glyph_id, glyph(arabic, U'.'));
  EXPECT_EQ(in_arabic.glyphs[1].glyph_id, glyph(arabic, U'1'));
  EXPECT_LT(in_arabic.glyphs[0].x, in_arabic.glyphs[1].x);

  const TextMeasure in_english = shape_bullet_glyphs(arabic, 20.0, "1.", true, false);
  ASSERT_EQ(in_english.glyphs.size(), 2u);
  EXPECT_EQ(in_english.glyphs[0].glyph_id, glyph(arabic, U'1'));
  EXPECT_EQ(in_english.glyphs[1].glyph_id, glyph(arabic, U'.'));
  for (const TextMeasure* m : {&in_arabic, &in_english}) {
    // Reordering leaves the width unchanged: in both cases it equals the left-to-right advance
    // sum.
    EXPECT_NEAR(m->width, advance_sum(arabic, 20.0, "1.", false), 1e-9);
  }
}

TEST_F(BulletGlyphsTest, BulletRunTakesItsDirectionFromTheParagraphAndTheBulletLanguage) {
  const fonts::FaceHandle arabic = face("Noto Sans Arabic");
  if (!arabic) GTEST_SKIP() << "Noto Sans Arabic is not installed";
  // The paragraph is right-to-left in both cases. Only the bullet style's language decides which
  // glyph comes first: "." for ar-SA and "1" for en-US.
  for (const char* language : {"ar-SA", "en-US"}) {
    SCOPED_TRACE(language);
    ParagraphLayout layout;
    layout.rtl = true;
    RunStyle style = style_in(arabic);
    style.language = language;
    layout.bullet = BulletLayout{"1.", style};
    LineRecord record;
    record.bullet = LineBullet{"1.", 0.0, 10.0};
    LaidOutText laid;
    build_line_runs(record, layout, 0.0, BulletDestination::Runs, laid);
    ASSERT_EQ(laid.runs.size(), 1u);
    ASSERT_EQ(laid.runs[0].glyphs.size(), 2u);
    const char32_t first = std::string_view(language) == "ar-SA" ? U'.' : U'1';
    EXPECT_EQ(laid.runs[0].glyphs[0].glyph_id, glyph(arabic, first));
  }
}

TEST_F(BulletGlyphsTest, HyphenAfterAHebrewLetterLiesLeftOfIt) {
  const fonts::FaceHandle hebrew = face("Noto Sans Hebrew");
  if (!hebrew) GTEST_SKIP() << "Noto Sans Hebrew is not installed";
  // Alef (U+05D0) comes before the hyphen in logical order, and the hyphen is expected to be the
  // leftmost glyph.
  const TextMeasure m = shape_bullet_glyphs(hebrew, 20.0, "\u05D0-", true, true);
  ASSERT_EQ(m.glyphs.size(), 2u);
  EXPECT_EQ(m.glyphs[0].glyph_id, glyph(hebrew, U'-'));
  EXPECT_EQ(m.glyphs[1].glyph_id, glyph(hebrew, 0x05D0));
  EXPECT_NEAR(m.width, advance_sum(hebrew, 20.0, "\u05D0-", true), 1e-9);
}

TEST_F(BulletGlyphsTest, JoiningArabicLettersKeepTheShapersVisualOrder) {
  const fonts::FaceHandle arabic = face("Noto Sans Arabic");
  if (!arabic) GTEST_SKIP() << "Noto Sans Arabic is not installed";
  const std::string text = "\u0628\u0644";
  ShapeRequest request;
  request.rtl = true;
  const std::vector<ShapedGlyph> shaped = shape_text_segment(*arabic, text, 0, text.size(), request);
  const TextMeasure m = shape_bullet_glyphs(arabic, 20.0, text, true, true);
  // The bullet glyphs must match right-to-left shaping glyph for glyph and in the same order,
  // without being reversed again.
  ASSERT_EQ(m.glyphs.size(), shaped.size());
  for (std::size_t i = 0; i < shaped.size(); ++i) EXPECT_EQ(m.glyphs[i].glyph_id, shaped[i].glyph_id) << i;
  // Joined forms, not the letters' isolated glyphs.
  EXPECT_NE(m.glyphs.back().glyph_id, glyph(arabic, 0x0628));
  EXPECT_NE(m.glyphs.front().glyph_id, glyph(arabic, 0x0644));
  // The width equals the right-to-left advance sum of the joined forms.
  EXPECT_NEAR(m.width, advance_sum(arabic, 20.0, text, true), 1e-9);
}

}  // namespace
}  // namespace vantrel::text
