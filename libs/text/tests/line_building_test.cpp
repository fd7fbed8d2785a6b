/*
 * Checks how a paragraph's shaped characters become positioned lines. prepare_paragraph_lines
 * turns a ParagraphLayout and a LineFrame (column width, wrapping, spacing reduction) into a
 * PreparedParagraph; its context drives line breaking and its values feed build_line. build_line
 * then places one LineRange, fills its record with top, baseline, bottom, extents, carets, visual
 * order, kashida widths and bullet, and moves the caller's y down to the line's bottom. The
 * fixture builds paragraphs whose characters are each 10 points wide, so expected positions are
 * plain sums. Tab advances, tab-stop alignment names and text measuring are checked on their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixture_font_db.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/text/line_building.hpp"

namespace vantrel::text {
namespace {

class LineBuilding : public ::testing::Test {
 protected:
  // The database comes from text_fixture_db and is only borrowed: the suite keeps the pointer and
  // never deletes it.
  static void SetUpTestSuite() { db_ = &text_fixture_db(); }
  static fonts::FaceHandle face(std::string_view family) {
    return fonts::resolve_face_for_family(*db_, family, "Regular");
  }

  // A paragraph of one 12-point run in Fixture Ascent; every character its
  // own grapheme and cluster, 10 points wide, at `level`.
  static ParagraphLayout paragraph(std::u32string_view text, std::uint8_t level = 0) {
    // The face and size go into the run style and also into the first and end face and size,
    // because empty lines take their height from those. Every character gets the same bidi level,
    // so right-to-left tests pass level 1 and set layout.rtl themselves.
    ParagraphLayout layout;
    RunStyle style;
    style.face = face("Fixture Ascent");
    style.size = 12.0;
    layout.run_styles.push_back(style);
    layout.faces.push_back(style.face);
    layout.first_face = layout.end_face = style.face;
    layout.first_size = layout.end_size = 12.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      ShapedChar ch;
      ch.code = text[i];
      ch.cluster = i;
      ch.advance = 10.0;
      ch.level = level;
      layout.chars.push_back(ch);
    }
    return layout;
  }

  // The default frame is a 100-point column with wrapping on and no spacing reduction. `index` and
  // `count` tell build_line which line of how many this is, which justification and soft hyphens
  // depend on. The last argument is the paragraph index stored in the record. The paragraph is
  // prepared afresh on every call and y starts at 0, so each result stands alone.
  static BuiltLine build(const ParagraphLayout& layout, LineRange range, std::uint64_t index = 0,
                         std::uint64_t count = 1, LineFrame frame = {100.0, true, 0.0}, double y = 0.0) {
    const PreparedParagraph prepared = prepare_paragraph_lines(layout, frame);
    return build_line(layout, prepared.values, range, index, count, y, frame, 0);
  }

  static fonts::FontDb* db_;
};

fonts::FontDb* LineBuilding::db_ = nullptr;

TEST_F(LineBuilding, HeightBaselineAndLineSpacing) {
  struct Case {
    const char* name;
    std::optional<model::TextSpacing> spacing;
    double reduction;
    double advance;
    double baseline;  // below the top
    double descent_slack;
  };
  // The reduction comes off the spacing factor: single spacing 1 − 0.1 gives 14.4 × 0.9 = 12.96,
  // and 1.5 − 0.2 gives 1.3. A factor that would drop below zero, 0.1 − 0.2, comes out as 0.01.
  // Fixed points shrink the same way, 20 × 0.9 = 18, with the baseline at 0.8 × 18 = 14.4.
  // descent_slack is then 3.6 − 2.88: 0.2 of the 18-point line less 0.2 of the single 14.4-point
  // line.
  const Case cases[] = {
      {"single", std::nullopt, 0.0, 14.4, 11.52, 0.0},
      {"single reduced", std::nullopt, 0.1, 12.96, 10.368, 0.0},
      {"150 % reduced by 0.2: factor 1.3", model::SpacingPercent{1.5}, 0.2, 1.3 * 14.4, 1.3 * 11.52, 0.0},
      {"10 % reduced by 0.2: factor 0.01", model::SpacingPercent{0.1}, 0.2, 0.01 * 14.4, 0.01 * 11.52, 0.0},
      {"20 points reduced by 0.1", model::SpacingPoints{20.0}, 0.1, 18.0, 14.4, 3.6 - 2.88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParagraphLayout layout = paragraph(U"ab");
    model::ParagraphProperties properties;
    properties.line_spacing = c.spacing;
    layout.properties = properties;
    const LineFrame frame{100.0, true, c.reduction};
    const PreparedParagraph prepared = prepare_paragraph_lines(layout, frame);
    double y = 5.0;
    // Starting at y = 5 with paragraph index 3 shows that top is the incoming y, bottom the
    // outgoing y, and that the index is copied into the record.
    const BuiltLine built = build_line(layout, prepared.values, {0, 2, 2}, 0, 1, y, frame, 3);
    EXPECT_DOUBLE_EQ(built.record.line.top, 5.0);
    EXPECT_NEAR(built.record.line.baseline - 5.0, c.baseline, 1e-9);
    EXPECT_NEAR(y - 5.0, c.advance, 1e-9);
    EXPECT_DOUBLE_EQ(built.record.line.bottom, y);
    EXPECT_NEAR(built.descent_slack, c.descent_slack, 1e-9);
    EXPECT_EQ(built.record.line.paragraph, 3u);
  }
}

TEST_F(LineBuilding, EmptyLinesTakeTheSizeOfWhatEndsThem) {
  // An empty paragraph: the end-of-paragraph size.
  ParagraphLayout empty = paragraph(U"");
  empty.end_size = 20.0;
  // An empty paragraph is 1.2 × end_size high, 1.2 × 20 = 24, and its only caret sits at 0.
  EXPECT_NEAR(build(empty, {0, 0, 0}).record.line.bottom, 24.0, 1e-9);
  EXPECT_EQ(build(empty, {0, 0, 0}).record.line.carets, std::vector<double>{0.0});

  // An empty line before a line break: the break's run size.
  ParagraphLayout breaks = paragraph(U"\u000Bab");
  RunStyle large = breaks.run_styles[0];
  large.size = 30.0;
  breaks.run_styles.push_back(large);
  breaks.chars[0].run = 1;
  EXPECT_NEAR(build(breaks, {0, 0, 1}, 0, 2).record.line.bottom, 36.0, 1e-9);
}

TEST_F(LineBuilding, FallbackFaceKeepsTheRunsLineHeight) {
  ParagraphLayout layout = paragraph(U"ab\u00E9");
  layout.faces.push_back(face("Fixture Tall"));  // ascent ratio 0.9
  layout.chars[2].face = 1;
  // The é is drawn in the taller fallback face, yet the line keeps 14.4 and 11.52: only the run's
  // own faces set the height.
  BuiltLine built = build(layout, {0, 3, 3});
  EXPECT_NEAR(built.record.line.bottom, 14.4, 1e-9);
  EXPECT_NEAR(built.record.line.baseline, 11.52, 1e-9);

  // A face the run names for east-Asian text counts.
  layout.run_styles[0].ea_typeface = "fixture tall";
  // The east-Asian name is given in lower case and still matches the tall face. The baseline
  // becomes 1.2 × 12 × 0.9 = 12.96, and the bottom adds 1.2 × 12 × 0.2 = 2.88.
  built = build(layout, {0, 3, 3});
  EXPECT_NEAR(built.record.line.baseline, 1.2 * 12 * 0.9, 1e-9);
  EXPECT_NEAR(built.record.line.bottom, 1.2 * 12 * 0.9 + 1.2 * 12 * 0.2, 1e-9);
}

// tab_advance returns how far a tab moves the pen from `pen`, given the characters after it, the
// stops with their alignment codes and the default tab. Codes 0 to 3 are left, centre, right and
// decimal, as tab_stop_alignments below maps them.
TEST(TabAdvance, StopsAlignmentsAndDefault) {
  ShapedChar ten;
  ten.advance = 10.0;
  ShapedChar point = ten;
  point.code = '.';
  ShapedChar tab = ten;
  tab.code = 0x09;
  const std::vector<ShapedChar> thirty{ten, ten, ten};
  const std::vector<ShapedChar> decimal{ten, ten, point, ten, tab, ten};
  struct Case {
    const char* name;
    double pen;
    std::vector<TabStopAlignment> stops;
    const std::vector<ShapedChar>* following;
    double default_tab;
    double advance;
  };
  // All cases start with 30 points of following text. From pen 10, a right stop at 100 ends that
  // text there (100 − 30 − 10 = 60), and a centre stop centres it (100 − 15 − 10 = 75). A decimal
  // stop puts the full stop at 100 after 20 points of text (70), and without a full stop it acts
  // as a right stop. An overrun right stop gives 0. A default step from 71.5 to 72 is raised to 1.
  // From pen 20 the next default stop is 72 (52), a default of 1 or less counts as 72, and with a
  // stop behind the pen and a default of 25 it goes to 25.
  const Case cases[] = {
      {"a stop within 0.5 is skipped", 10.0, {{10.3, 0}, {40.0, 0}}, &thirty, 72.0, 30.0},
      {"right stop", 10.0, {{100.0, 2}}, &thirty, 72.0, 60.0},
      {"centre stop", 10.0, {{100.0, 1}}, &thirty, 72.0, 75.0},
      {"decimal stop aligns the full stop", 10.0, {{100.0, 3}}, &decimal, 72.0, 70.0},
      {"decimal stop without a full stop", 10.0, {{100.0, 3}}, &thirty, 72.0, 60.0},
      {"right stop with too much text", 10.0, {{30.0, 2}}, &thirty, 72.0, 0.0},
      {"default never below 1", 71.5, {}, &thirty, 72.0, 1.0},
      {"default step", 20.0, {}, &thirty, 72.0, 52.0},
      {"default of 1 or less is 72", 20.0, {}, &thirty, 1.0, 52.0},
      {"set default", 20.0, {{10.0, 0}}, &thirty, 25.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(tab_advance(c.pen, *c.following, c.stops, c.default_tab), c.advance, 1e-9);
  }
  // Any alignment name other than l, ctr, r and dec maps to 0, like l.
  const std::vector<model::TabStop> tabs{{10, "l"}, {20, "ctr"}, {30, "r"}, {40, "dec"}, {50, "other"}};
  EXPECT_EQ(tab_stop_alignments(tabs),
            (std::vector<TabStopAlignment>{{10, 0}, {20, 1}, {30, 2}, {40, 3}, {50, 0}}));
}

TEST_F(LineBuilding, TabsInALineAreMeasuredFromTheStartOffset) {
  ParagraphLayout layout = paragraph(U"ab\tc");
  model::ParagraphProperties properties;
  properties.margin_left = 10.0;
  layout.properties = properties;
  const BuiltLine built = build(layout, {0, 4, 4});
  // The pen is at 30 when the tab comes: the default stop 72 is 42 away.
  EXPECT_NEAR(built.record.line.extents[2].first, 30.0, 1e-9);
  EXPECT_NEAR(built.record.line.extents[2].second, 72.0, 1e-9);
  // Positions include the 10-point margin, and the 10-point "c" after the stop ends the line at 72
  // + 10 = 82.
  EXPECT_NEAR(built.record.line.x_end, 82.0, 1e-9);
}

TEST_F(LineBuilding, JustifiedAndDistributedLines) {
  struct Case {
    const char* name;
    model::TextAlign align;
    LineRange range;
    std::uint64_t index;
    double x_start;
    double x_end;
  };
  // "ab cd" and "ef" in a 100-point column.
  const Case cases[] = {
      {"just stretches a line that is not the last", model::TextAlign::just, {0, 5, 6}, 0, 0.0, 100.0},
      {"just leaves the last line", model::TextAlign::just, {6, 8, 8}, 1, 0.0, 20.0},
      {"dist stretches every line", model::TextAlign::dist, {0, 5, 6}, 0, 0.0, 100.0},
      {"dist stretches the last line too", model::TextAlign::dist, {6, 8, 8}, 1, 0.0, 100.0},
      {"dist centres a single character", model::TextAlign::dist, {6, 7, 8}, 1, 45.0, 55.0},
  };
  // {0, 5, 6} holds "ab cd" and leaves the space at 5 between end and next. {6, 8, 8} is "ef", the
  // last of two lines. {6, 7, 8} holds only its "e", which dist centres at (100 − 10) / 2 = 45.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParagraphLayout layout = paragraph(U"ab cd ef");
    model::ParagraphProperties properties;
    properties.align = c.align;
    layout.properties = properties;
    const BuiltLine built = build(layout, c.range, c.index, 2);
    EXPECT_NEAR(built.record.line.x_start, c.x_start, 1e-9);
    EXPECT_NEAR(built.record.line.x_end, c.x_end, 1e-9);
    // natural_width stays the unstretched 10 points per character in the range, whatever the
    // alignment did.
    EXPECT_NEAR(built.record.natural_width, 10.0 * static_cast<double>(c.range.end - c.range.start), 1e-9);
  }
  // The space takes all the slack of a just line.
  ParagraphLayout layout = paragraph(U"ab cd ef");
  model::ParagraphProperties properties;
  properties.align = model::TextAlign::just;
  layout.properties = properties;
  // The line's natural width is 50, so the one space between "ab" and "cd" grows from 10 to 10 +
  // 50 = 60.
  const BuiltLine built = build(layout, {0, 5, 6}, 0, 2);
  EXPECT_NEAR(built.record.line.extents[2].second - built.record.line.extents[2].first, 60.0, 1e-9);
  // Without wrapping nothing is stretched.
  EXPECT_NEAR(build(layout, {0, 5, 6}, 0, 2, {100.0, false, 0.0}).record.line.x_end, 50.0, 1e-9);
}

TEST_F(LineBuilding, KashidaStretchesOneConnectionPerWord) {
  // beh lam meem, space, beh beh: all joining; a final letter on the next line.
  ParagraphLayout layout = paragraph(U"\u0628\u0644\u0645 \u0628\u0628\u0628", 1);
  // The paragraph runs right to left and is aligned justLow in a face that has a tatweel, so its
  // slack can go to kashida rather than spaces.
  layout.rtl = true;
  model::ParagraphProperties properties;
  properties.align = model::TextAlign::justLow;
  layout.properties = properties;
  layout.faces[0] = face("Fixture Kashida");
  layout.chars[3].level = 1;
  BuiltLine built = build(layout, {0, 6, 7}, 0, 2);
  // Slack 40 over two positions: lam (the last connection of the first word)
  // and the first beh of the second word, whose last letter is off the line.
  EXPECT_EQ(built.record.kashida_widths, (std::vector<double>{0, 20, 0, 0, 20, 0}));
  EXPECT_NEAR(built.record.line.x_start, 0.0, 1e-9);
  EXPECT_NEAR(built.record.line.x_end, 100.0, 1e-9);

  // An alef does not join to the next letter, and a face without a tatweel
  // has no kashida: both fall back to the spaces.
  ParagraphLayout alef = layout;
  alef.chars[0].code = 0x0627;
  alef.chars[1].code = 0x0627;
  alef.chars[4].code = 0x0627;
  ParagraphLayout plain = layout;
  plain.faces[0] = face("Fixture NoKashida");
  for (const ParagraphLayout* l : {&alef, &plain}) {
    built = build(*l, {0, 6, 7}, 0, 2);
    EXPECT_EQ(built.record.kashida_widths, std::vector<double>(6, 0.0));
    // Without kashida, all 40 points of slack go to the space at index 3, which grows from 10 to
    // 50.
    EXPECT_NEAR(built.record.line.extents[3].second - built.record.line.extents[3].first, 50.0, 1e-9);
  }
}

// Two Hebrew letters, 20 points, in a right-to-left paragraph. r puts them at 100 − 20 = 80 and
// ctr at 40. just leaves the only, and so last, line unstretched at the right edge.
TEST_F(LineBuilding, RightToLeftAlignment) {
  struct Case {
    const char* name;
    model::TextAlign align;
    double x_start;
  };
  const Case cases[] = {
      {"r at the right edge", model::TextAlign::r, 80.0},
      {"l at the left edge", model::TextAlign::l, 0.0},
      {"ctr", model::TextAlign::ctr, 40.0},
      {"unjustified just at the right", model::TextAlign::just, 80.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParagraphLayout layout = paragraph(U"\u05D0\u05D1", 1);
    layout.rtl = true;
    model::ParagraphProperties properties;
    properties.align = c.align;
    layout.properties = properties;
    const BuiltLine built = build(layout, {0, 2, 2});
    EXPECT_NEAR(built.record.line.x_start, c.x_start, 1e-9);
    // Right to left: the first letter on the right.
    EXPECT_EQ(built.record.visual_order, (std::vector<std::uint64_t>{1, 0}));
    // Letter 0 lies on the right, from x_start + 10. Caret 0, before it in logical order, is at
    // the right end of the text, and caret 2 is at its left end.
    EXPECT_NEAR(built.record.line.extents[0].first, c.x_start + 10.0, 1e-9);
    EXPECT_NEAR(built.record.line.carets[0], c.x_start + 20.0, 1e-9);
    EXPECT_NEAR(built.record.line.carets[2], c.x_start, 1e-9);
  }
}

// layout.rtl stays false, so the paragraph runs left to right. The trailing space gets level 0,
// the Hebrew pair is reversed on the left, and the space follows at 20 to 30.
TEST_F(LineBuilding, TrailingSpaceAfterRightToLeftTextEndsALeftToRightLine) {
  ParagraphLayout layout = paragraph(U"\u05D0\u05D1 ", 1);
  const BuiltLine built = build(layout, {0, 3, 3});
  EXPECT_EQ(built.record.line.levels, (std::vector<std::uint8_t>{1, 1, 0}));
  EXPECT_EQ(built.record.visual_order, (std::vector<std::uint64_t>{1, 0, 2}));
  EXPECT_EQ(built.record.line.extents[2], (std::pair<double, double>{20.0, 30.0}));
  EXPECT_EQ(built.record.line.extents[0], (std::pair<double, double>{10.0, 20.0}));
}

TEST_F(LineBuilding, FirstStartAndBulletPlacement) {
  // The bullet "-" is 600 units wide: 6 points at 10 points.
  struct Case {
    const char* name;
    double margin_left;
    double indent;
    model::TextAlign align;
    bool rtl;
    double first_start;
    double bullet_x;
  };
  // With margin 20 and indent −20, the 6-point bullet at 0 fits in the hang and the text starts at
  // 20; with only 4 points of hang the text moves to 9. With margin 10 and indent 5 the bullet
  // sits at 15 and the text at 15 + 6 = 21. Right to left, the bullet is at the right edge, 100 −
  // 6 = 94.
  const Case cases[] = {
      {"hanging bullet", 20.0, -20.0, model::TextAlign::l, false, 20.0, 0.0},
      {"bullet wider than the hang", 4.0, -4.0, model::TextAlign::l, false, 9.0, 0.0},
      {"positive indent", 10.0, 5.0, model::TextAlign::l, false, 21.0, 15.0},
      // Centred: "ab" lies in [50, 70] of the box [20, 100], the bullet
      // keeps its distance to the text.
      {"centred", 20.0, -20.0, model::TextAlign::ctr, false, 20.0, 30.0},
      {"right to left", 20.0, -20.0, model::TextAlign::r, true, 20.0, 94.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParagraphLayout layout = paragraph(U"ab", c.rtl ? 1 : 0);
    layout.rtl = c.rtl;
    model::ParagraphProperties properties;
    properties.margin_left = c.margin_left;
    properties.indent = c.indent;
    properties.align = c.align;
    layout.properties = properties;
    BulletLayout bullet;
    bullet.text = "-";
    bullet.style = layout.run_styles[0];
    bullet.style.size = 10.0;
    layout.bullet = bullet;
    const LineFrame frame{100.0, true, 0.0};
    const PreparedParagraph prepared = prepare_paragraph_lines(layout, frame);
    EXPECT_NEAR(prepared.values.bullet_width, 6.0, 1e-9);
    EXPECT_NEAR(prepared.values.first_start, c.first_start, 1e-9);
    EXPECT_NEAR(prepared.context.first_line_width, 100.0 - c.first_start, 1e-9);
    double y = 0.0;
    // Only the first line of the paragraph carries the bullet, on that line's baseline; the second
    // line's record has none.
    const BuiltLine first = build_line(layout, prepared.values, {0, 2, 2}, 0, 2, y, frame, 0);
    ASSERT_TRUE(first.record.bullet);
    EXPECT_EQ(first.record.bullet->text, "-");
    EXPECT_NEAR(first.record.bullet->x, c.bullet_x, 1e-9);
    EXPECT_DOUBLE_EQ(first.record.bullet->baseline, first.record.line.baseline);
    EXPECT_FALSE(build_line(layout, prepared.values, {2, 2, 2}, 1, 2, y, frame, 0).record.bullet);
  }
}

TEST_F(LineBuilding, LineContextWidths) {
  ParagraphLayout layout = paragraph(U"ab");
  model::ParagraphProperties properties;
  properties.margin_left = 15.0;
  properties.margin_right = -5.0;  // negative margins count as 0
  properties.indent = 10.0;
  properties.default_tab_size = 0.5;
  layout.properties = properties;
  const PreparedParagraph prepared = prepare_paragraph_lines(layout, {200.0, false, 0.0});
  EXPECT_NEAR(prepared.context.first_start, 25.0, 1e-9);
  EXPECT_NEAR(prepared.context.first_line_width, 175.0, 1e-9);
  EXPECT_NEAR(prepared.context.other_line_width, 185.0, 1e-9);
  EXPECT_NEAR(prepared.context.margin_left, 15.0, 1e-9);
  EXPECT_DOUBLE_EQ(prepared.context.default_tab, 0.5);
  EXPECT_DOUBLE_EQ(prepared.values.default_tab, 72.0);
  EXPECT_FALSE(prepared.context.wrap);
  // A column narrower than the margins still leaves a line 1 point wide.
  EXPECT_DOUBLE_EQ(prepare_paragraph_lines(layout, {10.0, true, 0.0}).context.other_line_width, 1.0);
}

// The soft hyphen has no advance of its own. At the end of the first of two lines it draws a "-",
// so the line ends at 20 + 7.2 = 27.2. Inside a line it adds nothing (four letters, 40), and at
// the end of the last line it adds nothing too (20).
TEST_F(LineBuilding, SoftHyphenShowsItsWidthOnlyWhereALineEnds) {
  ParagraphLayout layout = paragraph(U"ab\u00ADcd");
  layout.chars[2].advance = 0.0;
  // "-" is 600 units: 7.2 points at 12 points.
  EXPECT_NEAR(build(layout, {0, 3, 3}, 0, 2).record.line.x_end, 27.2, 1e-9);
  EXPECT_NEAR(build(layout, {0, 5, 5}, 0, 1).record.line.x_end, 40.0, 1e-9);
  EXPECT_NEAR(build(layout, {0, 3, 3}, 1, 2).record.line.x_end, 20.0, 1e-9);
}

// Each glyph's x is the sum of the advances before it, and with no face the width is 0.
TEST_F(LineBuilding, MeasureTextWidth) {
  // 1229 units of 2048 per letter at 20 points.
  const TextMeasure measure = measure_text_width(face("Fixture Upem"), 20.0, "ab");
  const double letter = 1229.0 * 20.0 / 2048.0;
  EXPECT_NEAR(measure.width, 2 * letter, 1e-9);
  ASSERT_EQ(measure.glyphs.size(), 2u);
  EXPECT_NEAR(measure.glyphs[0].x, 0.0, 1e-9);
  EXPECT_NEAR(measure.glyphs[1].x, letter, 1e-9);
  EXPECT_EQ(measure_text_width(nullptr, 20.0, "ab").width, 0.0);
}

// The range's end lies past the two characters. The line gets no extents and one caret, and still
// takes the run's single-spaced height of 14.4.
TEST_F(LineBuilding, RangesPastTheCharactersGiveEmptyLines) {
  const ParagraphLayout layout = paragraph(U"ab");
  const BuiltLine built = build(layout, {1, 9, 9});
  EXPECT_TRUE(built.record.line.extents.empty());
  EXPECT_EQ(built.record.line.carets.size(), 1u);
  EXPECT_NEAR(built.record.line.bottom, 14.4, 1e-9);
}

}  // namespace
}  // namespace vantrel::text
