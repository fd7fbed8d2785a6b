/*
 * Checks how build_paragraph_layout turns one paragraph of a model text body into a
 * ParagraphLayout: code points tagged with run indices, run styles, the face and size that start
 * and end the paragraph, direction, level and bullet. The suite loads a font database from the
 * text fixtures and a default presentation once, shares them through static pointers and frees
 * both after the last test. Automatic numbering is tested through NumberingCounters and
 * next_paragraph_number, whose count a bullet shows as start value plus count minus one. Bullet
 * face fallback and very long input come last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shaping/shape_cache.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/autonumber.hpp"
#include "vantrel/text/paragraph_layout.hpp"

namespace vantrel::text {
namespace {

using testsupport::TextBodyBuilder;

// VANTREL_FONT_FIXTURES is a path macro supplied by the build; the text fonts are in its "text"
// folder.
const std::filesystem::path TEXT_FIXTURES = std::filesystem::path(VANTREL_FONT_FIXTURES) / "text";

// Passing std::nullopt as size leaves the run without a size of its own.
model::RunProperties in_face(const char* family, std::optional<double> size = 10.0) {
  model::RunProperties properties;
  properties.latin = family;
  properties.size = size;
  return properties;
}

class ParagraphBuilder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The database is released from its owning pointer and the presentation built on the heap, so
    // that TearDownTestSuite can delete both.
    db_ = testsupport::font_db_with_fonts({TEXT_FIXTURES}).release();
    presentation_ = new model::Presentation(testsupport::build_presentation({}));
  }
  static void TearDownTestSuite() {
    delete db_;
    delete presentation_;
  }

  // Every layout is built for shape 1 on the first slide, horizontally. `number` is the count
  // handed to an automatic number bullet.
  static ParagraphLayout build(const model::TextBody& body, std::size_t index = 0,
                               const TextLayoutRequest& request = {}, std::optional<std::uint32_t> number = {}) {
    const model::Shape shape = testsupport::shape_with_id(1);
    return build_paragraph_layout(*db_, testsupport::first_slide_context(*presentation_), shape, body, index, 1.0,
                                  request, number, VerticalMode::Horizontal);
  }

  // Resolution goes through the fallbacks, so a family missing from the database still yields a
  // face.
  static fonts::FaceHandle family_face(const char* family) {
    return fonts::query_face_with_fallbacks(*db_, family, "Regular");
  }

  static std::u32string codes(const ParagraphLayout& layout) {
    std::u32string out;
    for (const ShapedChar& c : layout.chars) out.push_back(static_cast<char32_t>(c.code));
    return out;
  }

  static inline fonts::FontDb* db_ = nullptr;
  static inline model::Presentation* presentation_ = nullptr;
};

// With no paragraph at index 1, the layout is empty. It takes the presentation's default text,
// Inter at 18 points, and default paragraph properties.
TEST_F(ParagraphBuilder, IndexPastTheLastParagraphGivesTheEmptyLayout) {
  const model::TextBody body = TextBodyBuilder().paragraph().run("a", in_face("Fixture Liga")).build();
  const ParagraphLayout layout = build(body, 1);
  EXPECT_EQ(layout.first_face, family_face("Inter"));
  EXPECT_EQ(layout.end_face, layout.first_face);
  EXPECT_EQ(layout.first_size, 18.0);
  EXPECT_EQ(layout.end_size, 18.0);
  EXPECT_TRUE(layout.chars.empty());
  EXPECT_TRUE(layout.run_styles.empty());
  EXPECT_TRUE(layout.faces.empty());
  EXPECT_FALSE(layout.bullet);
  EXPECT_FALSE(layout.rtl);
  EXPECT_EQ(*layout.properties, model::ParagraphProperties{});
}

TEST_F(ParagraphBuilder, ParagraphWithoutRunsTakesItsEndMark) {
  model::ParagraphProperties properties;
  properties.rtl = true;
  const model::TextBody body =
      TextBodyBuilder().paragraph(properties, 3).end_paragraph_props(in_face("Fixture Liga", 24.0)).build();
  // A paragraph with no runs takes its first and end face and size from the end-of-paragraph
  // properties, and its direction and level from the paragraph properties.
  const ParagraphLayout layout = build(body);
  EXPECT_EQ(layout.first_face->family, "Fixture Liga");
  EXPECT_EQ(layout.end_face, layout.first_face);
  EXPECT_EQ(layout.first_size, 24.0);
  EXPECT_EQ(layout.end_size, 24.0);
  EXPECT_TRUE(layout.chars.empty());
  EXPECT_TRUE(layout.rtl);
  EXPECT_EQ(layout.level, 3);
}

TEST_F(ParagraphBuilder, RunsBreaksAndFieldsMakeTheText) {
  const model::TextBody body = TextBodyBuilder()
                                   .paragraph()
                                   .run("ab", in_face("Fixture Liga", 12.0))
                                   .line_break(in_face("Fixture Gap"))
                                   .field("slidenum", "7", in_face("Fixture Gap"))
                                   .end_paragraph_props(in_face("Fixture Gap", 20.0))
                                   .build();
  // The line break becomes U+000B and the field its stored text "7". The run, the break and the
  // field each get their own run style, and the end face and size come from the end-of-paragraph
  // properties rather than the last run.
  const ParagraphLayout layout = build(body);
  EXPECT_EQ(codes(layout), U"ab\u000B7");
  ASSERT_EQ(layout.run_styles.size(), 3u);
  EXPECT_EQ(layout.chars[1].run, 0u);
  EXPECT_EQ(layout.chars[2].run, 1u);
  EXPECT_EQ(layout.chars[3].run, 2u);
  EXPECT_EQ(layout.first_face->family, "Fixture Liga");
  EXPECT_EQ(layout.first_size, 12.0);
  EXPECT_EQ(layout.end_face->family, "Fixture Gap");
  EXPECT_EQ(layout.end_size, 20.0);

  // A resolver that knows the field replaces the stored text.
  TextLayoutRequest request;
  // The resolver answers only "slidenum"; for other field types it gives nothing, and their stored
  // text stays.
  request.fields.field_text_for_language = [](const void*, std::string_view type,
                                              std::optional<std::string_view>) -> std::optional<std::string> {
    if (type == "slidenum") return "42";
    return std::nullopt;
  };
  EXPECT_EQ(codes(build(body, 0, request)), U"ab\u000B42");
}

TEST_F(ParagraphBuilder, InvalidUtf8StaysWithItsRun) {
  // A truncated sequence at the end of one run must not join the next run's bytes.
  const model::TextBody body = TextBodyBuilder()
                                   .paragraph()
                                   .run("a\xE2\x82", in_face("Fixture Gap"))
                                   .run("\xAC" "b", in_face("Fixture Gap"))
                                   .build();
  // The cut-off sequence ending run 0 and the lone continuation byte opening run 1 become two
  // U+FFFD characters, each in its own run.
  const ParagraphLayout layout = build(body);
  ASSERT_EQ(layout.chars.size(), 4u);
  EXPECT_EQ(layout.chars[1].code, 0xFFFDu);
  EXPECT_EQ(layout.chars[1].run, 0u);
  EXPECT_EQ(layout.chars[2].code, 0xFFFDu);
  EXPECT_EQ(layout.chars[2].run, 1u);
  EXPECT_EQ(layout.chars[3].run, 1u);
}

// One paragraph of a numbering sequence: its level, whether it has text and
// the start value of its automatic number (none: no number bullet).
struct NumberingStep {
  std::uint8_t level;
  bool text;
  // Set only when the paragraph has an automatic number bullet, with this as its start value.
  std::optional<std::uint32_t> start;
  std::optional<std::uint32_t> shown;  // the number the bullet shows
};

// Each case runs a fresh set of counters through its paragraphs in order, since a paragraph's
// number depends on those before it.
TEST(NumberingCounters, SequencesOfParagraphs) {
  using Steps = std::vector<NumberingStep>;
  const std::optional<std::uint32_t> none;
  const Steps cases[] = {
      // start value 5
      {{0, true, 5, 5}, {0, true, 5, 6}, {0, true, 5, 7}},
      // an empty numbered paragraph shows the next number without taking it
      {{0, true, 1, 1}, {0, false, 1, 2}, {0, true, 1, 2}, {0, true, 1, 3}},
      // a level-1 list starts at its own value; level 0 then continues
      {{0, true, 1, 1}, {1, true, 3, 3}, {1, true, 3, 4}, {0, true, 1, 2}},
      // an unnumbered paragraph with text restarts its level and every deeper one
      {{0, true, 1, 1}, {1, true, 1, 1}, {0, true, none, none}, {1, true, 1, 1}, {0, true, 1, 1}},
      // ... but not a shallower one
      {{0, true, 1, 1}, {1, true, none, none}, {0, true, 1, 2}},
      // an empty unnumbered paragraph changes nothing
      {{0, true, 1, 1}, {0, false, none, none}, {0, true, 1, 2}},
      // two start values in a row each start over
      {{0, true, 1, 1}, {0, true, 5, 5}, {0, true, 1, 1}},
      // levels past 8 count as 8
      {{12, true, 1, 1}, {8, true, 1, 2}},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    NumberingCounters counters;
    for (std::size_t i = 0; i < cases[k].size(); ++i) {
      const NumberingStep& step = cases[k][i];
      model::Paragraph paragraph;
      paragraph.level = step.level;
      if (step.text) paragraph.runs.push_back(model::TextRun{{}, model::run_kind::Run{}, "x"});
      std::optional<model::Bullet> bullet;
      if (step.start) bullet = model::AutoNumber{"arabicPeriod", *step.start};
      // The count starts from 1 within a list, so the shown value is count + start − 1: the third
      // paragraph with start 5 shows 3 + 5 − 1 = 7.
      const std::optional<std::uint32_t> number = next_paragraph_number(counters, paragraph, bullet);
      std::optional<std::uint32_t> shown;
      if (number) shown = *number + *step.start - 1;
      EXPECT_EQ(shown, step.shown) << "case " << k << " step " << i;
    }
  }
}

// A run with empty text does not count as text, while a break does, even with empty text.
TEST(NumberingCounters, BreaksCountAsTextAndEmptyRunsDoNot) {
  model::Paragraph paragraph;
  paragraph.runs.push_back(model::TextRun{{}, model::run_kind::Run{}, ""});
  EXPECT_FALSE(paragraph_has_text(paragraph));
  paragraph.runs.push_back(model::TextRun{{}, model::run_kind::Break{}, ""});
  EXPECT_TRUE(paragraph_has_text(paragraph));
}

TEST_F(ParagraphBuilder, NumberBulletShowsNumberPlusStartValue) {
  model::ParagraphProperties properties;
  properties.bullet = model::AutoNumber{"arabicPeriod", 5};
  const model::TextBody body = TextBodyBuilder().paragraph(properties).run("a", in_face("Fixture Liga")).build();
  // With start 5, count 2 shows 2 + 5 − 1 = 6, no count shows the start value itself, and the
  // largest count stays 0xFFFFFFFF instead of wrapping around.
  ASSERT_TRUE(build(body, 0, {}, 2).bullet);
  EXPECT_EQ(build(body, 0, {}, 2).bullet->text, autonumber_text("arabicPeriod", 6));
  EXPECT_EQ(build(body, 0, {}, std::nullopt).bullet->text, autonumber_text("arabicPeriod", 5));
  EXPECT_EQ(build(body, 0, {}, 0xFFFFFFFFu).bullet->text, autonumber_text("arabicPeriod", 0xFFFFFFFFu));
}

TEST_F(ParagraphBuilder, BulletStylesFromTheFirstRun) {
  model::RunProperties loud = in_face("Fixture Liga", 10.0);
  loud.bold = true;
  loud.italic = true;
  loud.strike = model::TextStrike::sngStrike;
  loud.highlight = model::Color{};
  loud.underline = "sng";
  loud.baseline = 0.3;

  model::ParagraphProperties character;
  character.bullet = model::CharBullet{"-"};
  // A character bullet uses the Regular style and drops the first run's strike, highlight and
  // baseline shift.
  const ParagraphLayout char_layout = build(TextBodyBuilder().paragraph(character).run("a", loud).build());
  ASSERT_TRUE(char_layout.bullet);
  const RunStyle& char_style = char_layout.bullet->style;
  EXPECT_EQ(char_layout.bullet->text, "-");
  EXPECT_EQ(char_style.style_name, "Regular");
  EXPECT_EQ(char_style.strike, StrikeKind::None);
  EXPECT_FALSE(char_style.highlight);
  EXPECT_EQ(char_style.underline & 0xFF, 0xFF);
  EXPECT_EQ(char_style.baseline, 0.0);

  model::ParagraphProperties numbered;
  numbered.bullet = model::AutoNumber{};
  // A number bullet keeps them: bold and italic give "Bold Italic", along with the run's single
  // strike, highlight and 0.3 baseline shift.
  const ParagraphLayout number_layout = build(TextBodyBuilder().paragraph(numbered).run("a", loud).build());
  ASSERT_TRUE(number_layout.bullet);
  const RunStyle& number_style = number_layout.bullet->style;
  EXPECT_EQ(number_style.style_name, "Bold Italic");
  EXPECT_EQ(number_style.strike, StrikeKind::Single);
  EXPECT_TRUE(number_style.highlight);
  EXPECT_EQ(number_style.underline & 0xFF, 0xFF);
  EXPECT_EQ(number_style.baseline, 0.3);

  // A no-bullet or picture bullet, like a paragraph without bullet properties, yields no bullet.
  for (const auto& [kind, expected] : std::vector<std::pair<model::Bullet, bool>>{
           {model::NoBullet{}, false}, {model::PictureBullet{}, false}}) {
    model::ParagraphProperties properties;
    properties.bullet = kind;
    EXPECT_EQ(build(TextBodyBuilder().paragraph(properties).run("a", loud).build()).bullet.has_value(), expected);
  }
  EXPECT_FALSE(build(TextBodyBuilder().paragraph().run("a", loud).build()).bullet);
}

TEST_F(ParagraphBuilder, BulletSizeColourFontAndFallback) {
  struct Case {
    std::optional<double> run_size;
    std::optional<double> percent;
    double bullet_size;
  };
  // Bullet size is the run size times the percentage: 18 × 0.5 = 9 and 10 × 2 = 20. A run with no
  // size also gives 9, the default 18 points halved. Without a percentage the bullet takes the run
  // size.
  const Case cases[] = {{18.0, 0.5, 9.0}, {std::nullopt, 0.5, 9.0}, {24.0, std::nullopt, 24.0}, {10.0, 2.0, 20.0}};
  for (const Case& c : cases) {
    model::ParagraphProperties properties;
    properties.bullet = model::CharBullet{"-"};
    properties.bullet_size = c.percent;
    const ParagraphLayout layout =
        build(TextBodyBuilder().paragraph(properties).run("a", in_face("Fixture Liga", c.run_size)).build());
    ASSERT_TRUE(layout.bullet);
    EXPECT_DOUBLE_EQ(layout.bullet->style.size, c.bullet_size);
  }

  model::ParagraphProperties styled;
  styled.bullet = model::CharBullet{"-"};
  // The bullet font picks the face by family; the colour is set but not checked here.
  styled.bullet_font = "Fixture Gap";
  styled.bullet_color = model::Color{};
  const ParagraphLayout layout =
      build(TextBodyBuilder().paragraph(styled).run("a", in_face("Fixture Liga")).build());
  ASSERT_TRUE(layout.bullet);
  EXPECT_EQ(layout.bullet->style.face->family, "Fixture Gap");

  // A character no face shows becomes "•".
  model::ParagraphProperties unseen;
  unseen.bullet = model::CharBullet{"\U000F0041"};
  const ParagraphLayout fallback = build(TextBodyBuilder().paragraph(unseen).run("a", in_face("Fixture Gap")).build());
  ASSERT_TRUE(fallback.bullet);
  EXPECT_EQ(fallback.bullet->text, "\u2022");
}

TEST_F(ParagraphBuilder, FaceForBulletTextFallsBackOnlyWhenUncovered) {
  RunStyle style;
  style.face = family_face("Fixture Gap");
  // The face changes only when it lacks a character of the text: empty text and "1." keep Fixture
  // Gap, while é moves the face elsewhere.
  face_for_bullet_text(*db_, style, "");
  EXPECT_EQ(style.face->family, "Fixture Gap");
  face_for_bullet_text(*db_, style, "1.");
  EXPECT_EQ(style.face->family, "Fixture Gap");
  face_for_bullet_text(*db_, style, "\u00E9");
  EXPECT_NE(style.face->family, "Fixture Gap");
}

TEST_F(ParagraphBuilder, TenThousandRunsShapeWithoutError) {
  TextBodyBuilder builder;
  builder.paragraph();
  // Ten thousand runs of three characters, alternating two faces and five sizes, must give one run
  // style each and finite, positive advances for all 30000 characters.
  for (int i = 0; i < 10000; ++i) {
    builder.run(i % 2 == 0 ? "ab " : "cd ", in_face(i % 3 == 0 ? "Fixture Liga" : "Fixture Gap", 8.0 + i % 5));
  }
  const ParagraphLayout layout = build(builder.get());
  ASSERT_EQ(layout.run_styles.size(), 10000u);
  ASSERT_EQ(layout.chars.size(), 30000u);
  EXPECT_EQ(layout.chars.back().run, 9999u);
  for (const ShapedChar& c : layout.chars) ASSERT_TRUE(std::isfinite(c.advance) && c.advance > 0.0);
}

TEST_F(ParagraphBuilder, MillionCharacterRunShapes) {
  std::string text;
  // Each repetition is ten characters, so 100000 of them make a million.
  for (int i = 0; i < 100'000; ++i) text += "word abc\u00E9 ";
  const model::TextBody body = TextBodyBuilder().paragraph().run(text, in_face("Fixture Liga")).build();
  // Without the shaping cache, whose hits on the repeated words would hide the shaping work.
  set_shape_cache_enabled(false);
  const ParagraphLayout layout = build(body);
  // The cache switch is shared by the whole process, so it is turned back on for the tests that
  // follow.
  set_shape_cache_enabled(true);
  ASSERT_EQ(layout.chars.size(), 1'000'000u);
  for (const ShapedChar& c : layout.chars) ASSERT_TRUE(std::isfinite(c.advance));
}

}  // namespace
}  // namespace vantrel::text
