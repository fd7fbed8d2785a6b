/*
 * Checks the stages of text-body layout, from box to placed lines. text_frame turns body
 * properties and a box into a content area with an angle, a vertical mode, columns and wrapping.
 * distribute_columns moves stacked lines into columns, place_lines finds the anchoring offset, the
 * overflow and the horizontal origin, and move_line applies them to one line. The BodyTest fixture
 * then runs whole passes and checks the runs, lines, grapheme boundaries and text-budget charges
 * they produce.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "body/line_placement.hpp"
#include "body/text_frame.hpp"
#include "body_test_fixture.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::text {
namespace {

using testsupport::TextBodyBuilder;

TEST(TextFrameTest, VerticalKindsTurnTheBoxAndSetTheAngle) {
  struct Case {
    const char* name;
    std::optional<model::TextVertical> vert;
    std::optional<double> rot;
    core::Rect content;
    double angle;
    VerticalMode mode;
  };
  const core::Rect box{0.0, 0.0, 100.0, 50.0};
  // turned is the 100 × 50 box turned a quarter about its centre (50, 25), so it is 50 wide and
  // 100 tall. A rot of 90 turns the box like vert, but -90 does not. With vert the angles add: 90
  // + 90 = 180 leaves the box unturned, and 90 + 180 = 270 turns it.
  const core::Rect turned{25.0, -25.0, 75.0, 75.0};
  const Case cases[] = {
      {"unset", std::nullopt, std::nullopt, box, 0.0, VerticalMode::Horizontal},
      {"vert", model::TextVertical::vert, std::nullopt, turned, 90.0, VerticalMode::Horizontal},
      {"vert270", model::TextVertical::vert270, std::nullopt, turned, 270.0, VerticalMode::Horizontal},
      {"eaVert", model::TextVertical::eaVert, std::nullopt, turned, 90.0, VerticalMode::EastAsian},
      {"wordArtVert", model::TextVertical::wordArtVert, std::nullopt, turned, 90.0, VerticalMode::Stacked},
      {"wordArtVertRtl", model::TextVertical::wordArtVertRtl, std::nullopt, turned, 90.0, VerticalMode::Stacked},
      {"rot -90", std::nullopt, -90.0, box, -90.0, VerticalMode::Horizontal},
      {"rot 90", std::nullopt, 90.0, turned, 90.0, VerticalMode::Horizontal},
      {"vert and rot 180", model::TextVertical::vert, 180.0, turned, 270.0, VerticalMode::Horizontal},
      {"vert and rot 90", model::TextVertical::vert, 90.0, box, 180.0, VerticalMode::Horizontal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::BodyProperties properties = no_insets();
    properties.vertical = c.vert;
    properties.rotation = c.rot;
    const TextFrame frame = text_frame(properties, box);
    EXPECT_EQ(frame.content, c.content);
    EXPECT_DOUBLE_EQ(frame.angle, c.angle);
    EXPECT_EQ(frame.vertical_mode, c.mode);
  }
}

TEST(TextFrameTest, InsetsShrinkToTheBoxUnlessNegative) {
  model::BodyProperties properties;
  properties.left_inset = 10.0;
  properties.right_inset = 10.0;
  // The 10 + 10 insets are larger than the 12-point width, so they shrink to 6 each and the
  // content collapses onto x = 6. Top and bottom take the default 3.6.
  const TextFrame fitted = text_frame(properties, {0.0, 0.0, 12.0, 100.0});
  EXPECT_DOUBLE_EQ(fitted.content.x0, 6.0);
  EXPECT_DOUBLE_EQ(fitted.content.x1, 6.0);
  EXPECT_DOUBLE_EQ(fitted.content.y0, 3.6);
  EXPECT_DOUBLE_EQ(fitted.content.y1, 96.4);

  // A negative inset is kept and reaches outside the box: x0 is -4, and x1 is 12 − 10 = 2.
  properties.left_inset = -4.0;
  const TextFrame negative = text_frame(properties, {0.0, 0.0, 12.0, 100.0});
  EXPECT_DOUBLE_EQ(negative.content.x0, -4.0);
  EXPECT_DOUBLE_EQ(negative.content.x1, 2.0);

  // Insets of 30 + 30 leave no width in a 50-point box, but the column width is held at 1.
  properties.left_inset = 30.0;
  properties.right_inset = 30.0;
  const TextFrame empty = text_frame(properties, {0.0, 0.0, 50.0, 100.0});
  EXPECT_DOUBLE_EQ(empty.content_width(), 0.0);
  EXPECT_DOUBLE_EQ(empty.column_width, 1.0);
}

TEST(TextFrameTest, ColumnsAndWrapping) {
  struct Case {
    const char* name;
    model::BodyProperties properties;
    std::uint32_t columns;
    double width;
    bool wrap;
    bool rtl_columns;
  };
  auto props = [](auto change) {
    model::BodyProperties p = no_insets();
    change(p);
    return p;
  };
  // A column count of 0 reads as 1, and 20 is capped at 16, giving 100 / 16 = 6.25. Three columns
  // with 5-point gaps give (100 − 2 × 5) / 3 = 30, a negative gap counts as none, and rtlCol has
  // no effect with a single column. textCircle turns wrapping off, while textWave1 keeps it.
  const Case cases[] = {
      {"unset", no_insets(), 1, 100.0, true, false},
      {"numCol 0", props([](auto& p) { p.column_count = 0; }), 1, 100.0, true, false},
      {"numCol 20", props([](auto& p) { p.column_count = 20; }), 16, 6.25, true, false},
      {"three columns", props([](auto& p) { p.column_count = 3; p.column_spacing = 5.0; }), 3, 30.0, true, false},
      {"negative gap", props([](auto& p) { p.column_count = 2; p.column_spacing = -5.0; }), 2, 50.0, true, false},
      {"rtlCol", props([](auto& p) { p.column_count = 2; p.rtl_columns = true; }), 2, 50.0, true, true},
      {"rtlCol one column", props([](auto& p) { p.rtl_columns = true; }), 1, 100.0, true, false},
      {"wrap none", props([](auto& p) { p.wrap = false; }), 1, 100.0, false, false},
      {"textCircle", props([](auto& p) { p.warp_preset = "textCircle"; }), 1, 100.0, false, false},
      {"textWave1", props([](auto& p) { p.warp_preset = "textWave1"; }), 1, 100.0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextFrame frame = text_frame(c.properties, {0.0, 0.0, 100.0, 50.0});
    EXPECT_EQ(frame.columns, c.columns);
    EXPECT_DOUBLE_EQ(frame.column_width, c.width);
    EXPECT_EQ(frame.wrap, c.wrap);
    EXPECT_EQ(frame.rtl_columns, c.rtl_columns);
  }
}

// Lines `height` tall stacked from y 0, each holding one 40-point character.
std::vector<LineRecord> stacked_lines(std::vector<double> heights) {
  std::vector<LineRecord> records;
  double y = 0.0;
  for (const double h : heights) {
    LineRecord record;
    record.line.top = y;
    // The baseline sits 80 % down each line, so a 10-point line has it 8 below its top.
    record.line.baseline = y + 0.8 * h;
    record.line.bottom = y + h;
    record.line.end = 1;
    record.line.x_start = 0.0;
    record.line.x_end = 40.0;
    record.line.carets = {0.0, 40.0};
    record.line.extents = {{0.0, 40.0}};
    records.push_back(record);
    y += h;
  }
  return records;
}

TextFrame frame_of(model::BodyProperties properties) {
  // The insets are removed, so the content is the whole 100 × 30 box.
  return text_frame(no_insets(std::move(properties)), {0.0, 0.0, 100.0, 30.0});
}

TEST(LinePlacementTest, LinesPastTheContentHeightStartTheNextColumn) {
  model::BodyProperties two;
  two.column_count = 2;
  two.column_spacing = 10.0;
  // The third line ends at 30.005, just past the 30-point height, and stays in column 0. The
  // fourth would reach 40, so it moves to column 1 at top 0. Columns are (100 − 10) / 2 = 45 wide,
  // so the second one starts at 45 + 10 = 55.
  std::vector<LineRecord> records = stacked_lines({10.0, 10.0, 10.005, 10.0});
  distribute_columns(records, frame_of(two));
  EXPECT_EQ(records[2].line.column, 0u);
  EXPECT_EQ(records[3].line.column, 1u);
  EXPECT_DOUBLE_EQ(records[3].line.top, 0.0);
  EXPECT_DOUBLE_EQ(records[3].line.x_start, 55.0);
  EXPECT_DOUBLE_EQ(records[3].line.extents[0].first, 55.0);

  two.rtl_columns = true;
  // With rtlCol the first column is the right one, at 55. The 25-point second line would end at
  // 35, so it goes to the left column at x 0.
  records = stacked_lines({10.0, 25.0});
  distribute_columns(records, frame_of(two));
  EXPECT_EQ(records[1].line.column, 1u);
  EXPECT_DOUBLE_EQ(records[0].line.x_start, 55.0);
  EXPECT_DOUBLE_EQ(records[1].line.x_start, 0.0);
}

TEST(LinePlacementTest, LineTallerThanTheBoxLeavesTheFirstColumnEmpty) {
  model::BodyProperties two;
  two.column_count = 2;
  // The 40-point first line cannot fit the 30-point height, so it goes to column 1 and leaves
  // column 0 empty. The next line follows it there at top 40 and does not start another column.
  std::vector<LineRecord> records = stacked_lines({40.0, 10.0});
  distribute_columns(records, frame_of(two));
  EXPECT_EQ(records[0].line.column, 1u);
  EXPECT_EQ(records[1].line.column, 1u);
  EXPECT_DOUBLE_EQ(records[1].line.top, 40.0);
}

TEST(LinePlacementTest, AnchoringAndOverflow) {
  struct Case {
    const char* name;
    std::optional<model::TextAnchor> anchor;
    double used;
    double dy;
    bool overflow;
  };
  // The content is 30 tall and the text 10. ctr moves the text by (30 − 10) / 2 = 10, and b, just
  // and dist move this one line by 20. Overflowing bottom-anchored text moves up by 30 − 40 = −10.
  // Overflow allows half a point, so 30.5 fits and 30.51 does not.
  const Case cases[] = {
      {"unset", std::nullopt, 10.0, 0.0, false},
      {"t", model::TextAnchor::t, 10.0, 0.0, false},
      {"ctr", model::TextAnchor::ctr, 10.0, 10.0, false},
      {"b", model::TextAnchor::b, 10.0, 20.0, false},
      {"just", model::TextAnchor::just, 10.0, 20.0, false},
      {"dist", model::TextAnchor::dist, 10.0, 20.0, false},
      {"b, overflowing", model::TextAnchor::b, 40.0, -10.0, true},
      {"half a point over", model::TextAnchor::t, 30.5, 0.0, false},
      {"just over half a point", model::TextAnchor::t, 30.51, 0.0, true},
  };
  const std::vector<LineRecord> records = stacked_lines({10.0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinePlacement placement = place_lines(records, frame_of({}), c.used, c.anchor, false);
    EXPECT_DOUBLE_EQ(placement.dy, c.dy);
    EXPECT_EQ(placement.overflow, c.overflow);
  }

  model::BodyProperties two;
  two.column_count = 2;
  std::vector<LineRecord> columns = stacked_lines({20.0, 20.0});
  distribute_columns(columns, frame_of(two));
  // Each column holds one 20-point line, so the bottom anchor gives 30 − 20 = 10 and there is no
  // overflow, even though 40 is passed as the used height.
  const LinePlacement in_columns = place_lines(columns, frame_of(two), 40.0, model::TextAnchor::b, false);
  EXPECT_FALSE(in_columns.overflow);
  EXPECT_DOUBLE_EQ(in_columns.dy, 10.0);
}

TEST(LinePlacementTest, AnchorCenterCentresOnlyUnrotatedSingleColumnText) {
  const std::vector<LineRecord> records = stacked_lines({10.0});
  // The last argument centres the text: the 40-point line in a 100-point width starts at (100 −
  // 40) / 2 = 30. With two columns or a vertical frame, the origin stays at the content's left
  // edge.
  EXPECT_DOUBLE_EQ(place_lines(records, frame_of({}), 10.0, std::nullopt, true).origin_x, 30.0);
  EXPECT_DOUBLE_EQ(place_lines(records, frame_of({}), 10.0, std::nullopt, false).origin_x, 0.0);
  model::BodyProperties two;
  two.column_count = 2;
  EXPECT_DOUBLE_EQ(place_lines(records, frame_of(two), 10.0, std::nullopt, true).origin_x, 0.0);
  model::BodyProperties vertical;
  vertical.vertical = model::TextVertical::eaVert;
  const TextFrame turned = text_frame(no_insets(vertical), {0.0, 0.0, 100.0, 30.0});
  EXPECT_DOUBLE_EQ(place_lines(records, turned, 10.0, std::nullopt, true).origin_x, turned.content.x0);
}

TEST(LinePlacementTest, MongolianVertReversesTheLinesAndVertDoesNot) {
  for (const auto vert : {model::TextVertical::vert, model::TextVertical::mongolianVert}) {
    model::BodyProperties properties = no_insets();
    properties.vertical = vert;
    const TextFrame frame = text_frame(properties, {0.0, 0.0, 30.0, 100.0});
    std::vector<LineRecord> records = stacked_lines({10.0, 10.0});
    // For vert the lines stack down from content.y0. mongolianVert stacks them up from y1, so the
    // first line's top is y1 − 10 and its baseline is y1 − 10 + 8 = y1 − 2.
    const LinePlacement placement = place_lines(records, frame, 20.0, std::nullopt, false);
    for (LineRecord& record : records) move_line(record, frame, placement);
    const double top = frame.content.y0;
    if (vert == model::TextVertical::vert) {
      EXPECT_DOUBLE_EQ(records[0].line.top, top);
      EXPECT_DOUBLE_EQ(records[1].line.top, top + 10.0);
    } else {
      EXPECT_DOUBLE_EQ(records[0].line.top, frame.content.y1 - 10.0);
      EXPECT_DOUBLE_EQ(records[0].line.baseline, frame.content.y1 - 2.0);
      EXPECT_DOUBLE_EQ(records[1].line.top, frame.content.y1 - 20.0);
    }
  }
}

using BodyLayoutTest = BodyTest;

TEST_F(BodyLayoutTest, BodyWithoutParagraphsIsEmpty) {
  // An empty paragraph still gets a line, but a body without paragraphs lays out nothing at all.
  const LaidOutText laid = pass(model::TextBody{}, {0.0, 0.0, 100.0, 50.0});
  EXPECT_TRUE(laid.runs.empty());
  EXPECT_TRUE(laid.lines.empty());
  EXPECT_TRUE(laid.paragraph_lines.empty());
  EXPECT_TRUE(laid.grapheme_boundaries.empty());
  EXPECT_DOUBLE_EQ(laid.height, 0.0);
  EXPECT_FALSE(laid.overflow);
}

TEST_F(BodyLayoutTest, EmptyParagraphHasOneLineOfItsEndSize) {
  // The line's height comes from the end-of-paragraph size, 1.2 × 12 = 14.4. Its grapheme-boundary
  // list holds a single 1 even though there is no text.
  const model::TextBody body = TextBodyBuilder().body(no_insets()).paragraph().end_paragraph_props(sized(12.0)).build();
  const LaidOutText laid = pass(body, {0.0, 0.0, 100.0, 50.0});
  ASSERT_EQ(laid.paragraph_lines.size(), 1u);
  EXPECT_EQ(laid.paragraph_lines[0], (std::pair<std::uint64_t, std::uint64_t>{0, 1}));
  EXPECT_EQ(laid.lines.size(), 1u);
  EXPECT_EQ(laid.grapheme_boundaries, (std::vector<std::vector<std::uint8_t>>{{1}}));
  EXPECT_NEAR(laid.height, 14.4, 1e-9);
}

TEST_F(BodyLayoutTest, LinesAreStackedAnchoredAndTurnedIntoRuns) {
  const model::TextBody body = TextBodyBuilder()
                                   .body(no_insets({.anchor = model::TextAnchor::b}))
                                   .paragraph()
                                   .run("ab", sized(12.0))
                                   .paragraph()
                                   .run("c", sized(12.0))
                                   .build();
  // Bottom anchoring in a box 100 tall starting at y 20 puts the 28.8 points of text at 120 −
  // 28.8. The second line's baseline is 0.8 × 14.4 = 11.52 below its top at 120 − 14.4. Glyphs
  // start at the box's left edge, 10.
  const LaidOutText laid = pass(body, {10.0, 20.0, 110.0, 120.0});
  ASSERT_EQ(laid.lines.size(), 2u);
  EXPECT_NEAR(laid.height, 28.8, 1e-9);
  EXPECT_NEAR(laid.lines[0].top, 120.0 - 28.8, 1e-9);
  EXPECT_NEAR(laid.lines[1].baseline, 120.0 - 14.4 + 11.52, 1e-9);
  EXPECT_DOUBLE_EQ(laid.lines[0].x_start, 10.0);
  ASSERT_EQ(laid.runs.size(), 2u);
  EXPECT_EQ(laid.runs[0].glyphs.size(), 2u);
  EXPECT_DOUBLE_EQ(laid.runs[0].glyphs[0].x, 10.0);
  EXPECT_DOUBLE_EQ(laid.runs[0].glyphs[0].y, laid.lines[0].baseline);
  EXPECT_EQ(laid.runs[1].paragraph, 1u);
  EXPECT_EQ(laid.content_box, (core::Rect{10.0, 20.0, 110.0, 120.0}));
}

TEST_F(BodyLayoutTest, SpaceAroundTheBodyCountsOnlyWithSpaceFirstLastPara) {
  model::ParagraphProperties spaced;
  spaced.space_before = model::SpacingPoints{10.0};
  spaced.space_after = model::SpacingPercent{0.5};  // half of 1.2 x 12 points
  for (const bool first_last : {false, true}) {
    SCOPED_TRACE(first_last);
    const model::TextBody body = TextBodyBuilder()
                                     .body(no_insets({.space_first_last_para = first_last}))
                                     .paragraph(spaced)
                                     .run("a", sized(12.0))
                                     .paragraph(spaced)
                                     .run("b", sized(12.0))
                                     .build();
    // The gap between the paragraphs always holds the first one's 7.2 after and the second one's
    // 10 before, giving 14.4 + 7.2 + 10. The first paragraph's space before and the last one's
    // space after count only with the flag.
    const LaidOutText laid = pass(body, {0.0, 0.0, 100.0, 100.0});
    ASSERT_EQ(laid.lines.size(), 2u);
    const double before_first = first_last ? 10.0 : 0.0;
    const double after_last = first_last ? 7.2 : 0.0;
    EXPECT_NEAR(laid.lines[0].top, before_first, 1e-9);
    EXPECT_NEAR(laid.lines[1].top, before_first + 14.4 + 7.2 + 10.0, 1e-9);
    EXPECT_NEAR(laid.height, laid.lines[1].bottom + after_last, 1e-9);
  }
}

TEST_F(BodyLayoutTest, BulletsOfEmptyParagraphsAreKeptApartUnlessColoured) {
  model::ParagraphProperties bulleted;
  bulleted.bullet = model::CharBullet{"-"};
  const model::TextBody body = TextBodyBuilder()
                                   .body(no_insets())
                                   .paragraph(bulleted)
                                   .run("a", sized(12.0))
                                   .paragraph(bulleted)
                                   .end_paragraph_props(sized(12.0))
                                   .build();
  // The first paragraph's bullet is a run of its own: no sources, an empty character range, no
  // outline, no shadow, placed on the line's baseline. The bullet of the empty second paragraph
  // goes to empty_paragraph_runs. With the extra colour argument it joins the regular runs, which
  // makes three.
  const LaidOutText plain = pass(body, {0.0, 50.0, 100.0, 150.0});
  ASSERT_EQ(plain.runs.size(), 2u);
  const GlyphRun& bullet = plain.runs[0];
  EXPECT_TRUE(bullet.sources.empty());
  EXPECT_FALSE(bullet.outline);
  EXPECT_EQ(bullet.shadow.kind, ShadowKind::None);
  EXPECT_EQ(bullet.char_start, 0u);
  EXPECT_EQ(bullet.char_end, 0u);
  ASSERT_FALSE(bullet.glyphs.empty());
  EXPECT_DOUBLE_EQ(bullet.glyphs[0].y, plain.lines[0].baseline);
  EXPECT_EQ(plain.runs[1].sources.size(), 1u);
  ASSERT_EQ(plain.empty_paragraph_runs.size(), 1u);
  EXPECT_EQ(plain.empty_paragraph_runs[0].paragraph, 1u);

  const LaidOutText coloured = pass(body, {0.0, 0.0, 100.0, 100.0}, 1.0, 0.0, 0xFF595959u);
  EXPECT_EQ(coloured.runs.size(), 3u);
  EXPECT_TRUE(coloured.empty_paragraph_runs.empty());
}

TEST_F(BodyLayoutTest, WrapNoneAndCircleWarpKeepALongParagraphOnOneLine) {
  struct Case {
    const char* name;
    model::BodyProperties properties;
    bool one_line;
  };
  const Case cases[] = {
      {"wrap", no_insets(), false},
      {"wrap none", no_insets({.wrap = false}), true},
      {"textCircle", no_insets({.warp_preset = "textCircle"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const model::TextBody body =
        TextBodyBuilder().body(c.properties).paragraph().run("aaaa bbbb cccc dddd", sized(12.0)).build();
    const LaidOutText laid = pass(body, {0.0, 0.0, 50.0, 100.0});
    EXPECT_EQ(laid.lines.size() == 1, c.one_line) << laid.lines.size();
  }
}

TEST_F(BodyLayoutTest, TwoColumnsShareTheLinesAndRtlColStartsOnTheRight) {
  for (const bool rtl_columns : {false, true}) {
    SCOPED_TRACE(rtl_columns);
    TextBodyBuilder builder;
    builder.body(no_insets({.column_count = 2u, .column_spacing = 10.0, .rtl_columns = rtl_columns}));
    for (const char* text : {"a", "b", "c"}) builder.paragraph().run(text, sized(12.0));
    // A 110-wide box with a 10-point gap gives columns 50 wide, the second one at 60. Two
    // 14.4-point lines fill 28.8 of the 30, so the third starts column 1 at top 0; rtlCol swaps
    // the x positions.
    const LaidOutText laid = pass(builder.build(), {0.0, 0.0, 110.0, 30.0});
    ASSERT_EQ(laid.lines.size(), 3u);
    EXPECT_EQ(laid.lines[1].column, 0u);
    EXPECT_EQ(laid.lines[2].column, 1u);
    EXPECT_DOUBLE_EQ(laid.lines[2].top, 0.0);
    EXPECT_DOUBLE_EQ(laid.lines[0].x_start, rtl_columns ? 60.0 : 0.0);
    EXPECT_DOUBLE_EQ(laid.lines[2].x_start, rtl_columns ? 0.0 : 60.0);
    EXPECT_FALSE(laid.overflow);
  }
}

TEST_F(BodyLayoutTest, SpentTextBudgetLaysOutLaterParagraphsEmptyAndWarnsOnce) {
  testsupport::LogCapture log;
  // "abc" in full, then two paragraphs laid out empty; nothing is left for
  // the fourth.
  budget_.characters.remaining = (PARAGRAPH_TEXT_COST + 3) + 2 * PARAGRAPH_TEXT_COST + 5;
  const model::TextBody body = TextBodyBuilder()
                                   .body(no_insets())
                                   .paragraph()
                                   .run("abc", sized(12.0))
                                   .paragraph()
                                   .run(std::string(40, 'd'), sized(12.0))
                                   .paragraph()
                                   .run("i", sized(12.0))
                                   .paragraph()
                                   .run("j", sized(12.0))
                                   .build();
  // Once the 40-character paragraph is cut, later paragraphs are laid out empty at
  // PARAGRAPH_TEXT_COST each. That includes "i", whose text would fit in the remaining
  // PARAGRAPH_TEXT_COST + 5. The 5 left is not enough for the fourth paragraph, which gets no
  // line.
  const LaidOutText laid = pass(body, {0.0, 0.0, 100.0, 100.0});
  ASSERT_EQ(laid.paragraph_lines.size(), 3u);
  EXPECT_EQ(laid.lines.size(), 3u);
  ASSERT_EQ(laid.runs.size(), 1u);
  EXPECT_EQ(laid.runs[0].paragraph, 0u);
  EXPECT_EQ(laid.grapheme_boundaries[1], (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(laid.grapheme_boundaries[2], (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(budget_.characters.remaining, 5u);
  // The second pass logs nothing more, so the log still holds only the one warning.
  pass(body, {0.0, 0.0, 100.0, 100.0});
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0], "text: text of shape 7 cut short: the slide's text budget is spent");
  EXPECT_EQ(log.targets()[0], "vantrel_text::layout");
}

TEST_F(BodyLayoutTest, ManyEmptyParagraphsStopAtTheTextBudget) {
  TextBodyBuilder builder;
  builder.body(no_insets());
  for (int i = 0; i < 3'000; ++i) builder.paragraph();
  const model::Shape shape = shape_with(builder.build());
  TextLayoutRequest request;
  request.box = {0.0, 0.0, 100.0, 100.0};
  // Each empty paragraph costs PARAGRAPH_TEXT_COST, so a budget worth 1000 of them lays out
  // exactly 1000 of the 3000 and spends all of it.
  budget_.characters.remaining = 1'000 * PARAGRAPH_TEXT_COST;
  const LaidOutText laid = layout_text_body_pass(*db_, context_, shape, *shape.text, shape.text->body, request, 1.0,
                                                 0.0, budget_);
  EXPECT_EQ(laid.paragraph_lines.size(), 1'000u);
  EXPECT_EQ(budget_.characters.remaining, 0u);
}

TEST_F(BodyLayoutTest, FiftyMegabyteRunStopsAtTheTextBudget) {
  testsupport::LogCapture log;
  model::Shape shape = shape_with(TextBodyBuilder()
                                      .body(no_insets({.autofit = model::NormalAutofit{1.0, 0.0}}))
                                      .paragraph()
                                      .run(std::string(50'000'000, 'a'), sized(12.0))
                                      .paragraph()
                                      .run("b", sized(12.0))
                                      .build());
  TextLayoutRequest request;
  request.box = {0.0, 0.0, 100.0, 100.0};
  // Each body is charged for two empty paragraphs and no text. The 50-million-character run is
  // never laid out, "b" after it is laid out empty, and a single pass per body means autofit does
  // no search. The warning appears once across all 50 bodies.
  for (int body = 0; body < 50; ++body) {
    const LaidOutText laid = layout_text_body_autofit(*db_, context_, shape, *shape.text, request, budget_);
    EXPECT_TRUE(laid.runs.empty());
    EXPECT_EQ(laid.lines.size(), 2u);
  }
  EXPECT_EQ(charged(), 50u * 2u * PARAGRAPH_TEXT_COST) << "two empty paragraphs per body";
  EXPECT_EQ(log.messages().size(), 1u);
}

}  // namespace
}  // namespace vantrel::text
