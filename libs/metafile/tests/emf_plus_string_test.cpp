// EMF+ DrawString and DrawDriverString: the font record, line splitting and
// word wrapping, alignment of the line block in the layout rectangle, the
// clip to it, the length checks, glyph codes taken as characters, advances
// from glyph positions, the record's matrix, and the text colour of every
// brush kind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "emf_plus_playback.hpp"
#include "emfplus/emf_plus_state.hpp"
#include "emfplus/emf_plus_text.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/testsupport/emf_plus_text_writer.hpp"

namespace vantrel::metafile {
namespace {

namespace ts = testsupport;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::u16string>;

constexpr std::uint8_t FONT = 1;
constexpr std::uint8_t FORMAT = 2;

Bytes font(float em = 12, std::u16string_view family = u"Arial") {
  return ts::emf_plus_object(FONT, ts::EMF_PLUS_FONT_OBJECT, ts::emf_plus_font(em, family));
}
Bytes format(std::uint32_t flags, std::uint32_t alignment, std::uint32_t line_alignment) {
  return ts::emf_plus_object(FORMAT, ts::EMF_PLUS_STRING_FORMAT_OBJECT,
                             ts::emf_plus_string_format(flags, alignment, line_alignment));
}
ts::EmfPlusDrawString label(std::u16string text, std::array<float, 4> rect) {
  ts::EmfPlusDrawString s;
  s.font_id = FONT;
  s.format_id = FORMAT;
  s.rect = rect;
  s.text = std::move(text);
  return s;
}

// Runs of a DrawString in a 12-point font (16 world units, lines 19.2 apart).
std::vector<MetafileTextRun> draw_string(const ts::EmfPlusDrawString& s, const Bytes& string_format) {
  EmfPlusPlayback p;
  p.play({font(), string_format, ts::emf_plus_draw_string(s)});
  return p.runs();
}

TEST(EmfPlusString, TextFont) {
  struct Case {
    float em;
    std::uint32_t unit;
    double dpi;
    double page_factor;
    float height;
  };
  const Case cases[] = {
      {12, 3, 96, 1, -16},  // points
      {12, 3, 96, 2, -8},   // device pixels back to world units
      {10, 0, 96, 2, -10},  // world: not divided by the page factor
      {10, 1, 96, 2, -5},   // display
      {10, 2, 96, 1, -10},  // pixel
      {1, 4, 96, 1, -96},   // inch
      {300, 5, 96, 1, -96}, // document
      {25.4f, 6, 96, 1, -96}, // millimetre
      {10, 7, 96, 1, -10},  // unknown units count one pixel
      {-5, 3, 96, 1, 0},    // clamped to 0..1,000,000
      {1e30f, 3, 96, 1, -1e6f},
  };
  for (const Case& c : cases) {
    const LogFont f = emf_plus_text_font(c.dpi, c.page_factor, EmfPlusFont{"Arial", c.em, c.unit, 0});
    EXPECT_FLOAT_EQ(f.height, c.height) << c.em << " unit " << c.unit;
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.weight, 400);
    EXPECT_EQ(f.family, "Arial");
  }
  const LogFont styled = emf_plus_text_font(96, 1, EmfPlusFont{"Arial", 12, 3, 0xF});
  EXPECT_EQ(styled.weight, 700);
  EXPECT_TRUE(styled.italic && styled.underline && styled.strike_out);
  const LogFont italic = emf_plus_text_font(96, 1, EmfPlusFont{"Arial", 12, 3, 0x2});
  EXPECT_EQ(italic.weight, 400);
  EXPECT_TRUE(italic.italic);
  EXPECT_FALSE(italic.underline || italic.strike_out);

  // The record's font object reaches the run; lines are 1.2 x 16 apart.
  const auto runs = draw_string(label(u"a\nb", {0, 0, 100, 100}), format(0, 0, 0));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].height, -16);
  EXPECT_EQ(runs[0].family, "Arial");
  EXPECT_DOUBLE_EQ(runs[0].origin_y, 0);
  EXPECT_NEAR(runs[1].origin_y, 19.2, 1e-9);
}

TEST(EmfPlusString, WrapStringLine) {
  struct Case {
    std::u16string line;
    double width;
    double size;
    Lines lines;
  };
  const Case cases[] = {
      {u"a b", 6, 10, {u"a", u"b"}},                        // a word fits with its space, the next does not
      {u"a b c", 1, 10, {u"a", u"", u"b", u"", u"c"}},      // spaces carried over and closed empty
      {u"WWWW", 20, 10, {u"WW", u"WW"}},                    // 8.5 per W
      {u"a b", 100, 10, {u"a b"}},
      {u"ab  cd", 15, 10, {u"ab", u"cd"}},                  // trailing spaces removed
      {u"MMM", 1, 10, {u"M", u"M", u"M"}},                  // a character wider than the line stands alone
      {u"", 10, 10, {u""}},
      {u"a b", 1, 0, {u"a b"}},                             // no size: unchanged
      {u"a b", INFINITY, 10, {u"a b"}},                     // width not finite: unchanged
      {u"\u4E00\u4E00", 15, 10, {u"\u4E00", u"\u4E00"}},    // full-width from U+2E80
      {u"\u00E9\u00E9", 10.5, 10, {u"\u00E9\u00E9"}},       // 0.52 below U+2E80
      {u"\U0001F600", 10.5, 10, {u"\U0001F600"}},           // each surrogate counts as x
      {u"\U0001F600", 10.3, 10, {u"\xD83D", u"\xDE00"}},
      {u"11", 12, 10, {u"1", u"1"}},                        // digits 6.2
      {u"ll", 6.5, 10, {u"ll"}},                            // narrow letters 3
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrap_string_line(c.line, c.width, c.size), c.lines)
        << std::string(c.line.begin(), c.line.end()) << " in " << c.width;
  }
}

TEST(EmfPlusString, WrapTextLines) {
  EXPECT_EQ(wrap_text_lines(u"one\r\ntwo\n", false, 0, 10), (Lines{u"one", u"two", u""}));
  EXPECT_EQ(wrap_text_lines(u"", false, 0, 10), (Lines{u""}));
  EXPECT_EQ(wrap_text_lines(u"a\r\rb", false, 0, 10), (Lines{u"ab"}));
  EXPECT_EQ(wrap_text_lines(u"a b\nc", true, 6, 10), (Lines{u"a", u"b", u"c"}));
  EXPECT_EQ(wrap_text_lines(u"a b\nc", false, 6, 10), (Lines{u"a b", u"c"}));
  EXPECT_EQ(wrap_text_lines(u"\n\n", true, 6, 10), (Lines{u"", u"", u""}));
}

TEST(EmfPlusString, Alignment) {
  constexpr double LH = 16 * 1.2;
  struct Case {
    std::u16string text;
    std::uint32_t alignment;
    std::uint32_t line_alignment;
    std::vector<core::Point> origins;
    std::uint8_t horizontal;  // 0 left, 1 centre, 2 right
    std::uint8_t vertical;    // 0 top, 2 bottom
  };
  const Case cases[] = {
      {u"ab", 0, 0, {{10, 20}}, 0, 0},
      {u"ab", 1, 0, {{60, 20}}, 1, 0},
      {u"ab", 2, 0, {{110, 20}}, 2, 0},
      {u"ab", 7, 7, {{10, 20}}, 0, 0},  // unknown alignments are near
      // A single far-aligned line sits on the bottom edge.
      {u"ab", 0, 2, {{10, 70}}, 0, 2},
      {u"ab", 1, 2, {{60, 70}}, 1, 2},
      // Two far-aligned lines start 2 lh above the bottom, top-aligned.
      {u"ab\ncd", 0, 2, {{10, 70 - 2 * LH}, {10, 70 - LH}}, 0, 0},
      // Empty lines are not drawn but count in the block height.
      {u"one\r\ntwo\n", 0, 1, {{10, 20 + (50 - 3 * LH) / 2}, {10, 20 + (50 - 3 * LH) / 2 + LH}}, 0, 0},
      {u"\nab", 0, 0, {{10, 20 + LH}}, 0, 0},
  };
  for (const Case& c : cases) {
    const auto runs = draw_string(label(c.text, {10, 20, 100, 50}), format(0, c.alignment, c.line_alignment));
    ASSERT_EQ(runs.size(), c.origins.size()) << c.alignment << " " << c.line_alignment;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_NEAR(runs[i].origin_x, c.origins[i].x, 1e-9) << c.alignment << " " << c.line_alignment;
      EXPECT_NEAR(runs[i].origin_y, c.origins[i].y, 1e-9) << c.alignment << " " << c.line_alignment;
      EXPECT_EQ(runs[i].horizontal_align, c.horizontal);
      EXPECT_EQ(runs[i].vertical_align, c.vertical);
      EXPECT_FALSE(runs[i].background_opaque);
    }
  }
  // A single empty far-aligned line draws nothing.
  EXPECT_TRUE(draw_string(label(u"", {10, 20, 100, 50}), format(0, 0, 2)).empty());
}

TEST(EmfPlusString, ClipAndWrapSwitches) {
  const TextRunRect rect{10, 20, 110, 70};
  const auto clipped = draw_string(label(u"ab", {10, 20, 100, 50}), format(0, 0, 0));
  ASSERT_EQ(clipped.size(), 1u);
  EXPECT_EQ(clipped[0].clip_box, rect);
  const auto no_clip_flag = draw_string(label(u"ab", {10, 20, 100, 50}), format(0x4000, 0, 0));
  ASSERT_EQ(no_clip_flag.size(), 1u);
  EXPECT_FALSE(no_clip_flag[0].clip_box);
  const auto zero_height = draw_string(label(u"ab", {10, 20, 100, 0}), format(0, 0, 0));
  ASSERT_EQ(zero_height.size(), 1u);
  EXPECT_FALSE(zero_height[0].clip_box);

  // "a b c" in a width of 1 wraps into a, b and c (with empty lines between).
  EXPECT_EQ(draw_string(label(u"a b c", {0, 0, 1, 500}), format(0, 0, 0)).size(), 3u);
  const auto no_wrap_flag = draw_string(label(u"a b c", {0, 0, 1, 500}), format(0x1000, 0, 0));
  ASSERT_EQ(no_wrap_flag.size(), 1u);
  EXPECT_EQ(no_wrap_flag[0].text, "a b c");
  const auto zero_width = draw_string(label(u"a b c", {0, 0, 0, 500}), format(0, 0, 0));
  ASSERT_EQ(zero_width.size(), 1u);
  EXPECT_FALSE(zero_width[0].clip_box);
  // Without a string format: near alignments, wrapping and clipping.
  auto no_format = label(u"a b c", {0, 0, 1, 500});
  no_format.format_id = 64;
  const auto defaults = draw_string(no_format, format(0x5000, 2, 2));
  ASSERT_EQ(defaults.size(), 3u);
  EXPECT_EQ(defaults[0].horizontal_align, 0);
  EXPECT_TRUE(defaults[0].clip_box);
}

TEST(EmfPlusString, LengthAndSkips) {
  // A length that runs past the data skips the whole record.
  auto past_end = label(u"abc", {0, 0, 100, 100});
  past_end.length = 4;
  EXPECT_TRUE(draw_string(past_end, format(0, 0, 0)).empty());
  // 40000 reads 32768 units, which the record holds.
  auto capped = label(std::u16string(MAX_EMF_PLUS_STRING_UNITS, u'x'), {0, 0, 0, 0});
  capped.length = 40'000;
  const auto runs = draw_string(capped, format(0, 0, 0));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text.size(), MAX_EMF_PLUS_STRING_UNITS);

  auto no_font = label(u"ab", {0, 0, 100, 100});
  no_font.font_id = FORMAT;  // a string format, not a font
  EXPECT_TRUE(draw_string(no_font, format(0, 0, 0)).empty());
  auto empty_brush = label(u"ab", {0, 0, 100, 100});
  empty_brush.color_brush = false;
  empty_brush.brush = 9;
  EXPECT_TRUE(draw_string(empty_brush, format(0, 0, 0)).empty());
  EXPECT_TRUE(draw_string(label(u"ab", {0, NAN, 100, 100}), format(0, 0, 0)).empty());
  // Data too short for the rectangle.
  EmfPlusPlayback truncated;
  Bytes record = ts::emf_plus_draw_string(label(u"", {0, 0, 100, 100}));
  record.resize(record.size() - 4);
  record[4] -= 4;
  record[8] -= 4;
  truncated.play({font(), record});
  EXPECT_TRUE(truncated.runs().empty());
}

ts::EmfPlusDrawDriverString driver(std::u16string codes, std::vector<std::array<float, 2>> positions,
                                   std::uint32_t options = ts::EMF_PLUS_DRIVER_CHARACTERS) {
  ts::EmfPlusDrawDriverString s;
  s.font_id = FONT;
  s.options = options;
  s.codes = std::move(codes);
  s.positions = std::move(positions);
  return s;
}

std::vector<MetafileTextRun> draw_driver(const ts::EmfPlusDrawDriverString& s, std::u16string_view family = u"Arial",
                                         const std::vector<Bytes>& before = {}) {
  EmfPlusPlayback p;
  std::vector<Bytes> records = before;
  records.push_back(font(12, family));
  records.push_back(ts::emf_plus_draw_driver_string(s));
  p.play(records);
  return p.runs();
}

TEST(EmfPlusString, DriverStringAdvances) {
  const auto runs = draw_driver(driver(u"abc", {{10, 20}, {18, 20}, {30, 99}}));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "abc");
  EXPECT_DOUBLE_EQ(runs[0].origin_x, 10);
  EXPECT_DOUBLE_EQ(runs[0].origin_y, 20);
  EXPECT_EQ(runs[0].advances, (std::vector<float>{8, 12, 12}));
  EXPECT_EQ(runs[0].vertical_align, 1);  // baseline
  EXPECT_EQ(runs[0].horizontal_align, 0);
  EXPECT_FALSE(runs[0].clip_box);

  const auto single = draw_driver(driver(u"a", {{10, 20}}));
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].advances, (std::vector<float>{8}));  // half of 16
  const auto realized = draw_driver(driver(u"ab", {{10, 20}, {18, 20}}, ts::EMF_PLUS_DRIVER_CHARACTERS | 0x4));
  ASSERT_EQ(realized.size(), 1u);
  EXPECT_TRUE(realized[0].advances.empty());
  EXPECT_TRUE(draw_driver(driver(u"", {})).empty());

  auto short_positions = driver(u"abc", {{10, 20}, {18, 20}});
  EXPECT_TRUE(draw_driver(short_positions).empty());
  auto non_finite = driver(u"ab", {{10, 20}, {INFINITY, 20}});
  EXPECT_TRUE(draw_driver(non_finite).empty());
  auto too_many = driver(u"ab", {{10, 20}, {18, 20}});
  too_many.count = 40'000;  // capped at 32768, still far past the data
  EXPECT_TRUE(draw_driver(too_many).empty());
}

TEST(EmfPlusString, DriverStringGlyphIndices) {
  const std::vector<std::array<float, 2>> two = {{0, 0}, {10, 0}};
  struct Case {
    std::u16string family;
    std::u16string codes;
    const char* text;  // nullptr: the record is skipped
  };
  const Case cases[] = {
      {u"times new roman", {43, 72}, "He"},
      {u"Times New Roman", {43, 72}, "He"},
      {u"Comic Sans MS", {3, 97}, " ~"},
      {u"Calibri", {43, 72}, nullptr},
      {u"times new roman", {2, 72}, nullptr},
      {u"times new roman", {43, 98}, nullptr},
  };
  for (const Case& c : cases) {
    const auto runs = draw_driver(driver(c.codes, two, 0), c.family);
    if (!c.text) {
      EXPECT_TRUE(runs.empty()) << std::string(c.family.begin(), c.family.end());
      continue;
    }
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, c.text);
  }
}

TEST(EmfPlusString, DriverStringMatrixBeforeWorldTransform) {
  auto shifted = driver(u"ab", {{10, 20}, {18, 20}});
  shifted.matrix = std::array<float, 6>{1, 0, 0, 1, 5, 7};
  const Bytes scale = ts::emf_plus_floats(ts::EMF_PLUS_SET_WORLD_TRANSFORM, 0, {2, 0, 0, 2, 0, 0});
  const auto runs = draw_driver(shifted, u"Arial", {scale});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_DOUBLE_EQ(runs[0].origin_x, 30);
  EXPECT_DOUBLE_EQ(runs[0].origin_y, 54);
  EXPECT_DOUBLE_EQ(runs[0].frame.a, 2);

  EmfPlusPlayback broken;
  Bytes record = ts::emf_plus_draw_driver_string(shifted);  // the matrix's last value cut off
  record.resize(record.size() - 4);
  record[4] -= 4;
  record[8] -= 4;
  broken.play({font(), record});
  EXPECT_TRUE(broken.runs().empty());
}

TEST(EmfPlusString, TextColorFromBrush) {
  const std::uint8_t bgra[] = {0x10, 0x20, 0x30, 0xFF};
  ts::EmfPlusLinearGradient gradient;  // opaque black to opaque white
  struct Case {
    Bytes brush;
    PackedColor color;
  };
  const Case cases[] = {
      {ts::emf_plus_solid_brush(0x80FF0000), model::pack_rgba(255, 0, 0, 128)},
      {ts::emf_plus_hatch_brush(3, 0xFF0000FF, 0xFFFFFFFF), model::pack_rgba(0, 0, 255, 255)},
      {ts::emf_plus_linear_gradient_brush(gradient), model::pack_rgba(128, 128, 128, 255)},
      {ts::emf_plus_texture_brush(ts::emf_plus_bitmap(1, 1, 4, 0x26200A, bgra)),
       model::pack_rgba(0x30, 0x20, 0x10, 0xFF)},
  };
  for (const Case& c : cases) {
    auto s = label(u"ab", {0, 0, 100, 100});
    s.color_brush = false;
    s.brush = 5;
    EmfPlusPlayback p;
    p.play({font(), ts::emf_plus_object(5, ts::EMF_PLUS_BRUSH_OBJECT, c.brush), ts::emf_plus_draw_string(s)});
    const auto runs = p.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text_color, c.color);
  }
  auto argb = label(u"ab", {0, 0, 100, 100});
  argb.brush = 0xFF0000FF;
  const auto runs = draw_string(argb, format(0, 0, 0));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text_color, model::pack_rgba(0, 0, 255, 255));
}

TEST(EmfPlusString, DrawingFrameAndRestoredContext) {
  // The page transform scales the world; the EMF+ clip cuts the text; the
  // device context gets its own state back after each line.
  EmfPlusPlayback p;
  p.dc.text_color = model::pack_rgba(1, 2, 3, 255);
  p.dc.text_align = 0x18;
  p.play({font(), format(0, 0, 0), ts::emf_plus_floats(ts::EMF_PLUS_SET_PAGE_TRANSFORM, 2, {2}),
          ts::emf_plus_draw_string(label(u"ab", {10, 20, 100, 50}))});
  auto runs = p.runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_DOUBLE_EQ(runs[0].origin_x, 20);
  EXPECT_DOUBLE_EQ(runs[0].origin_y, 40);
  EXPECT_EQ(runs[0].height, -8);  // 16 pixels are 8 world units under a page factor of 2
  EXPECT_EQ(runs[0].clip_box, (TextRunRect{20, 40, 220, 140}));
  EXPECT_EQ(p.dc.text_color, model::pack_rgba(1, 2, 3, 255));
  EXPECT_EQ(p.dc.text_align, 0x18u);
  EXPECT_TRUE(p.dc.background_opaque);
  EXPECT_FALSE(p.dc.font);
  EXPECT_FALSE(p.dc.clip_polygon);
  EXPECT_TRUE(p.dc.saved_states.empty());

  EmfPlusPlayback clipped;
  clipped.play({font(), format(0, 0, 0), ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, 0, {0, 0, 30, 30}),
                ts::emf_plus_draw_string(label(u"ab", {10, 20, 100, 50}))});
  runs = clipped.runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].clip_box, (TextRunRect{10, 20, 30, 30}));

  EmfPlusPlayback hidden;
  hidden.play({font(), format(0, 0, 0), ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, 0, {500, 500, 10, 10}),
               ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, 0x100, {0, 0, 10, 10}),
               ts::emf_plus_draw_string(label(u"ab", {10, 20, 100, 50}))});
  EXPECT_TRUE(hidden.runs().empty());
}

TEST(EmfPlusString, GlyphAdvancesFromPositions) {
  const std::vector<core::Point> three = {{10, 20}, {18, 0}, {30, 5}};
  EXPECT_EQ(glyph_advances_from_positions(three, 16), (std::vector<float>{8, 12, 12}));
  const std::vector<core::Point> one = {{10, 20}};
  EXPECT_EQ(glyph_advances_from_positions(one, 16), (std::vector<float>{8}));
  EXPECT_TRUE(glyph_advances_from_positions({}, 16).empty());
}

}  // namespace
}  // namespace vantrel::metafile
