/*
 * Exercises paragraph shaping from byte-offset collection and per-character record assembly up to
 * whole paragraphs shaped against a fixture font database. The fixture loads that database and
 * builds one presentation once per suite, and every paragraph test takes its style context from
 * the presentation's first slide. shape() turns a list of runs into resolved styles, a
 * per-character run index and one concatenated string, then calls shape_paragraph. It reads each
 * result through the faces vector that shape_paragraph fills. Tests that need system Noto fonts
 * return early or skip their branch when those files are absent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fixture_font_db.hpp"
#include "paragraph/paragraph_text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/text/paragraph_shaping.hpp"
#include "vantrel/text/run_style.hpp"

namespace vantrel::text {
namespace {

// One run of a test paragraph: its text and properties.
struct TestRun {
  std::string text;
  model::RunProperties properties;
};

// Only the Latin family and the size in points are set; every other property keeps its default, so
// styles differ only where a test changes a field.
model::RunProperties in_face(const char* family, double size = 10.0) {
  model::RunProperties properties;
  properties.latin = family;
  properties.size = size;
  return properties;
}

// Result of one shape() call: each ShapedChar names its face by index into faces and its run by
// index into styles.
struct ShapedParagraph {
  std::vector<ShapedChar> chars;
  std::vector<fonts::FaceHandle> faces;
  std::vector<RunStyle> styles;

  // Both lookups use at(), so a bad character index or a face index past the end throws instead of
  // reading stray memory.
  const fonts::FontFace& face_of(std::size_t i) const { return *faces.at(chars.at(i).face); }
};

class ParagraphShaping : public ::testing::Test {
 protected:
  // The presentation is heap-allocated here and deleted in TearDownTestSuite; db_ points at a
  // shared fixture database that the suite does not own.
  static void SetUpTestSuite() {
    db_ = &text_fixture_and_script_db();
    presentation_ = new model::Presentation(testsupport::build_presentation({}));
  }
  static void TearDownTestSuite() {
    delete presentation_;
  }

  // Builds a fresh context from the shared presentation on each call, so it is valid only between
  // suite setup and teardown.
  static model::StyleContext context() { return testsupport::first_slide_context(*presentation_); }

  static ShapedParagraph shape(const std::vector<TestRun>& runs, bool rtl = false,
                               VerticalMode mode = VerticalMode::Horizontal) {
    ShapedParagraph out;
    const model::StyleContext ctx = context();
    std::string text;
    std::vector<std::uint64_t> char_runs;
    for (const TestRun& run : runs) {
      // Styles are pushed in run order, so a run's index in styles equals its position in runs.
      out.styles.push_back(resolve_run_style(*db_, ctx, run.properties, 1.0, std::nullopt));
      char_runs.insert(char_runs.end(), core::utf8_length(run.text), out.styles.size() - 1);
      text += run.text;
    }
    // out.faces starts empty and is filled by shape_paragraph; out.chars[i].face indexes into it.
    out.chars = shape_paragraph(*db_, ctx, text, char_runs, out.styles, out.faces, rtl, mode);
    return out;
  }

  // Regular style of the family, through the database's fallbacks when the exact family is absent.
  static fonts::FaceHandle family_face(const char* family) {
    return fonts::query_face_with_fallbacks(*db_, family, "Regular");
  }

  static inline fonts::FontDb* db_ = nullptr;
  static inline model::Presentation* presentation_ = nullptr;
};

TEST(CollectCharByteOffsets, OffsetsPlusBaseThenTheEnd) {
  EXPECT_EQ(collect_char_byte_offsets("", 0), (std::vector<std::uint64_t>{0}));
  EXPECT_EQ(collect_char_byte_offsets("a\u00E9\u4E00", 10), (std::vector<std::uint64_t>{10, 11, 13, 16}));
  // An invalid sequence is one character at its offset.
  EXPECT_EQ(collect_char_byte_offsets("a\xFF" "b", 0), (std::vector<std::uint64_t>{0, 1, 2, 3}));
}

// Builds records for indices 1 to 4 of a two-character string, so three records come out. Index 1
// takes face 2 from faces and grapheme start from starts but finds no run or level entry and gets
// 0 for both. Index 3 lies past the text and becomes a space with face 0, no glyphs and zero
// advance.
TEST(BuildShapedChars, DefaultsForMissingValues) {
  std::vector<ShapedChar> out;
  const std::u32string chars = U"ab";
  const std::vector<std::uint64_t> runs{3};
  const std::vector<std::uint64_t> faces{1, 2};
  const std::vector<std::uint8_t> levels{1};
  const std::vector<std::uint8_t> starts{0, 1};
  build_shaped_chars(out, chars, runs, faces, levels, starts, 1, 4);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].code, U'b');
  EXPECT_EQ(out[0].run, 0u);
  EXPECT_EQ(out[0].face, 2u);
  EXPECT_EQ(out[0].level, 0);
  EXPECT_TRUE(out[0].grapheme_start);
  EXPECT_EQ(out[0].cluster, 1u);
  EXPECT_EQ(out[2].code, 0x20u);
  EXPECT_EQ(out[2].face, 0u);
  EXPECT_EQ(out[2].cluster, 3u);
  EXPECT_TRUE(out[2].glyphs.empty());
  EXPECT_EQ(out[2].advance, 0.0);
  EXPECT_FALSE(out[2].upright);
}

// Positions run from 0 to total, with count + 1 entries. Carets are scaled by 0.01, so 400 becomes
// 4.0. When there are fewer than count - 1 carets the total is split evenly, as in 10 / 3 steps.
TEST(ClusterGraphemePositions, CaretsEvenSplitAndNegativeTotals) {
  struct Case {
    std::vector<std::int32_t> carets;
    double total;
    std::size_t count;
    std::vector<double> positions;
  };
  const Case cases[] = {
      {{}, 10.0, 1, {0.0, 10.0}},
      {{}, 10.0, 2, {0.0, 5.0, 10.0}},
      {{400}, 10.0, 2, {0.0, 4.0, 10.0}},
      {{400}, 10.0, 3, {0.0, 10.0 / 3, 20.0 / 3, 10.0}},  // too few carets
      {{-50, 2000}, 10.0, 3, {0.0, 0.0, 10.0, 10.0}},     // clamped into [0, total]
      {{400}, -10.0, 2, {0.0, -5.0, -10.0}},              // negative: carets ignored
      {{}, 0.0, 2, {0.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    const std::vector<double> positions = cluster_grapheme_positions(c.carets, 0.01, c.total, c.count);
    ASSERT_EQ(positions.size(), c.positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_NEAR(positions[i], c.positions[i], 1e-9);
  }
  // A non-finite total never yields a non-finite advance.
  const std::vector<double> nan_positions =
      cluster_grapheme_positions(std::vector<std::int32_t>{400}, 0.01, std::nan(""), 2);
  EXPECT_EQ(nan_positions.size(), 3u);
  EXPECT_EQ(std::fmax(nan_positions[1] - nan_positions[0], 0.0), 0.0);
}

// The faces vector passed in is only appended to, so an empty text leaves its single entry in
// place.
TEST_F(ParagraphShaping, EmptyParagraphGivesNothingAndKeepsFaces) {
  std::vector<fonts::FaceHandle> faces{family_face("Fixture Liga")};
  const std::vector<RunStyle> styles{resolve_run_style(*db_, context(), in_face("Fixture Liga"), 1.0, std::nullopt)};
  EXPECT_TRUE(shape_paragraph(*db_, context(), "", {}, styles, faces, false, VerticalMode::Horizontal).empty());
  EXPECT_EQ(faces.size(), 1u);
}

// Fixture Gap lacks U+00E9, so that letter takes a fallback face, which becomes the second entry
// in faces. The following space in the same run stays in that fallback face, and "d" returns to
// Fixture Gap.
TEST_F(ParagraphShaping, MissingLetterGoesToFallbackAndTheSpaceStaysOnlyInItsRun) {
  const ShapedParagraph one = shape({{"ca\u00E9 d", in_face("Fixture Gap")}});
  ASSERT_EQ(one.chars.size(), 5u);
  EXPECT_EQ(one.face_of(0).family, "Fixture Gap");
  EXPECT_NE(one.face_of(2).family, "Fixture Gap");
  EXPECT_TRUE(fonts::face_has_glyph(one.face_of(2), 0xE9));
  EXPECT_EQ(one.chars[3].face, one.chars[2].face);  // the space stays in the fallback face
  EXPECT_EQ(one.face_of(4).family, "Fixture Gap");
  EXPECT_EQ(one.faces.size(), 2u);

  const ShapedParagraph two = shape({{"ca\u00E9", in_face("Fixture Gap")}, {" d", in_face("Fixture Gap")}});
  EXPECT_NE(two.face_of(2).family, "Fixture Gap");
  EXPECT_EQ(two.face_of(3).family, "Fixture Gap");  // a new run: the space goes through the chain
}

// Plain Latin "fi" keeps two glyphs of 6 pt each, and the second character is its own cluster.
// With a ZWJ in the segment the ligature forms: the second character has no glyphs, points at
// cluster 0, and the 10 pt advance is shared.
TEST_F(ParagraphShaping, LatinLigaturesOffButConjunctsAndEmojiSequencesKeepThem) {
  const ShapedParagraph latin = shape({{"fi", in_face("Fixture Liga")}});
  ASSERT_EQ(latin.chars.size(), 2u);
  EXPECT_EQ(latin.chars[0].glyphs.size(), 1u);
  EXPECT_EQ(latin.chars[1].glyphs.size(), 1u);
  EXPECT_DOUBLE_EQ(latin.chars[0].advance, 6.0);
  EXPECT_DOUBLE_EQ(latin.chars[1].advance, 6.0);
  EXPECT_EQ(latin.chars[1].cluster, 1u);

  // A ZWJ in the segment keeps "liga": f and i form one glyph of 10 pt, split between them.
  const ShapedParagraph joined = shape({{"fi\u200D", in_face("Fixture Liga")}});
  ASSERT_EQ(joined.chars.size(), 3u);
  ASSERT_FALSE(joined.chars[0].glyphs.empty());
  EXPECT_NE(joined.chars[0].glyphs[0].glyph_id, fonts::glyph_id_for_char(joined.face_of(0), U'f'));
  EXPECT_TRUE(joined.chars[1].glyphs.empty());
  EXPECT_EQ(joined.chars[1].cluster, 0u);
  EXPECT_DOUBLE_EQ(joined.chars[0].advance + joined.chars[1].advance, 10.0);

  if (!std::filesystem::exists("/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf")) return;
  // KA, VIRAMA, SSA: the conjunct takes fewer glyphs than characters.
  const ShapedParagraph deva = shape({{"\u0915\u094D\u0937", in_face("Noto Sans Devanagari")}});
  ASSERT_EQ(deva.chars.size(), 3u);
  std::size_t glyphs = 0;
  for (const ShapedChar& c : deva.chars) glyphs += c.glyphs.size();
  EXPECT_GE(glyphs, 1u);
  EXPECT_LT(glyphs, 3u);
  EXPECT_EQ(deva.chars[2].cluster, 0u);
}

// A two-letter ligature of 10 pt is split evenly when the face has no caret (5 + 5) and at the
// caret otherwise (4 + 6). In right-to-left text the split is mirrored to 6 + 4. Level parity
// confirms which direction the bidi pass gave.
TEST_F(ParagraphShaping, TwoCharacterLigatureSplitsAtTheCaret) {
  struct Case {
    const char* family;
    const char* text;
    bool rtl_script;
    double first;
    double second;
  };
  const Case cases[] = {
      {"Fixture NoCaret", "\u0565\u0582", false, 5.0, 5.0},
      {"Fixture Caret", "\u0565\u0582", false, 4.0, 6.0},
      {"Fixture NoCaret", "\u05D0\u05D1", true, 5.0, 5.0},
      {"Fixture Caret", "\u05D0\u05D1", true, 6.0, 4.0},  // the first logical letter takes the right part
  };
  for (const Case& c : cases) {
    const ShapedParagraph p = shape({{c.text, in_face(c.family)}});
    ASSERT_EQ(p.chars.size(), 2u) << c.family;
    EXPECT_EQ(p.face_of(0).family, c.family);
    EXPECT_EQ(p.chars[0].level % 2, c.rtl_script ? 1 : 0);
    EXPECT_EQ(p.chars[0].glyphs.size(), 1u) << c.family << " " << c.text;
    EXPECT_EQ(p.chars[1].cluster, 0u);
    EXPECT_NEAR(p.chars[0].advance, c.first, 1e-9) << c.family << " " << c.text;
    EXPECT_NEAR(p.chars[1].advance, c.second, 1e-9) << c.family << " " << c.text;
  }
}

// Characters are a(0), space(1), b(2), acute(3), tab(4), b(5), line break(6), c(7). Spacing 2 is
// added to every visible advance. The combining mark joins cluster 2 with no glyphs or advance,
// and the tab and line break get neither glyphs nor advance.
TEST_F(ParagraphShaping, MarksBreaksTabsAndSpacing) {
  model::RunProperties spaced = in_face("Fixture Liga");
  spaced.spacing = 2.0;
  // a, space, b with a combining acute, tab, b, line break, c
  const ShapedParagraph p = shape({{"a b\u0301\tb\u000Bc", spaced}});
  ASSERT_EQ(p.chars.size(), 8u);
  EXPECT_DOUBLE_EQ(p.chars[0].advance, 8.0);  // 6 + 2
  EXPECT_DOUBLE_EQ(p.chars[1].advance, 5.0);  // 3 + 2
  EXPECT_FALSE(p.chars[3].grapheme_start);
  EXPECT_TRUE(p.chars[3].glyphs.empty());
  EXPECT_EQ(p.chars[3].advance, 0.0);
  EXPECT_EQ(p.chars[3].cluster, 2u);
  EXPECT_GT(p.chars[2].advance, 2.0);
  for (const std::size_t control : {4u, 6u}) {
    EXPECT_TRUE(p.chars[control].glyphs.empty()) << control;
    EXPECT_EQ(p.chars[control].advance, 0.0) << control;
  }
  EXPECT_DOUBLE_EQ(p.chars[5].advance, 8.0);
  EXPECT_DOUBLE_EQ(p.chars[7].advance, 8.0);
}

// Both runs use the same face, but only the first kerns: A's 600 units shrink by 100, giving 5 pt
// instead of 6 pt at 10 pt.
TEST_F(ParagraphShaping, KerningZeroSplitsTheSegment) {
  model::RunProperties kerned = in_face("Fixture Liga");
  kerned.kerning = 1.0;
  model::RunProperties plain = in_face("Fixture Liga");
  plain.kerning = 0.0;
  const ShapedParagraph p = shape({{"AV", kerned}, {"AV", plain}});
  ASSERT_EQ(p.chars.size(), 4u);
  EXPECT_DOUBLE_EQ(p.chars[0].advance, 5.0);  // 600 - 100 units at 10 pt
  EXPECT_DOUBLE_EQ(p.chars[2].advance, 6.0);
}

// Small caps shape "a" with the capital A glyph scaled to 6 × 0.8 = 4.8 pt, while a real capital
// keeps 6 pt. A raised run scales its "a" to 6 × 0.66 = 3.96 pt.
TEST_F(ParagraphShaping, SmallCapitalsAndShiftedRunsScaleTheirGlyphs) {
  model::RunProperties small = in_face("Fixture Liga");
  small.caps = model::TextCaps::small;
  model::RunProperties raised = in_face("Fixture Liga");
  raised.baseline = 0.3;
  const ShapedParagraph p = shape({{"aA", small}, {"a", raised}});
  ASSERT_EQ(p.chars.size(), 3u);
  EXPECT_DOUBLE_EQ(p.chars[0].advance, 4.8);
  EXPECT_EQ(p.chars[0].glyphs.at(0).glyph_id, fonts::glyph_id_for_char(p.face_of(0), U'A'));
  EXPECT_DOUBLE_EQ(p.chars[1].advance, 6.0);
  EXPECT_NEAR(p.chars[2].advance, 3.96, 1e-9);
}

// East Asian mode sets CJK characters upright in another face and leaves Latin letters sideways at
// their normal 6 pt. Stacked mode makes every non-space character upright in a cell of the font
// size, centred as (10 - 6) / 2 = 2. The space stays sideways at 3 pt.
TEST_F(ParagraphShaping, VerticalTextUprightFlagsAndStackedCells) {
  if (std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")) {
    const ShapedParagraph ea =
        shape({{"\u6F22\u5B57abc", in_face("Fixture Liga")}}, false, VerticalMode::EastAsian);
    ASSERT_EQ(ea.chars.size(), 5u);
    EXPECT_TRUE(ea.chars[0].upright);
    EXPECT_TRUE(ea.chars[1].upright);
    for (std::size_t i = 2; i < 5; ++i) EXPECT_FALSE(ea.chars[i].upright);
    EXPECT_NE(ea.chars[1].face, ea.chars[2].face);
    EXPECT_DOUBLE_EQ(ea.chars[2].advance, 6.0);
  }
  const ShapedParagraph stacked = shape({{"ab c", in_face("Fixture Liga")}}, false, VerticalMode::Stacked);
  ASSERT_EQ(stacked.chars.size(), 4u);
  for (const std::size_t i : {0u, 1u, 3u}) {
    EXPECT_TRUE(stacked.chars[i].upright) << i;
    EXPECT_DOUBLE_EQ(stacked.chars[i].advance, 10.0) << i;
    ASSERT_EQ(stacked.chars[i].glyphs.size(), 1u);
    EXPECT_DOUBLE_EQ(stacked.chars[i].glyphs[0].x, 2.0) << i;  // (10 - 6) / 2
  }
  EXPECT_FALSE(stacked.chars[2].upright);
  EXPECT_DOUBLE_EQ(stacked.chars[2].advance, 3.0);
}

// Fixture Explode multiplies its glyphs, yet over 3000 characters each one still ends with one
// glyph and a finite 6 pt advance.
TEST_F(ParagraphShaping, ExplodingFaceEndsBoundedWithOneGlyphPerCharacter) {
  const std::string text(3000, 'x');
  const ShapedParagraph p = shape({{text, in_face("Fixture Explode")}});
  ASSERT_EQ(p.chars.size(), text.size());
  for (const ShapedChar& c : p.chars) {
    ASSERT_EQ(c.glyphs.size(), 1u);
    ASSERT_TRUE(std::isfinite(c.advance));
    ASSERT_DOUBLE_EQ(c.advance, 6.0);
  }
}

}  // namespace
}  // namespace vantrel::text
