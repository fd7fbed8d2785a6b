// Colour glyphs on whole slides: a golden of the fixture colour faces, a
// slide repeating the fixture's glyph of more than 16,383 paint records
// 10,000 times at the real budget, and the budget filled again for the next
// slide. The fixture faces join the process-wide font database, under
// family names no other test asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using golden::expect_matches_golden;
using testsupport::TextBodyBuilder;

constexpr const char* BUDGET_WARNING =
    "render: colour glyphs drawn as outlines: the slide's colour-glyph budget is spent";

void add_color_faces() {
  static const bool added = [] {
    std::vector<std::vector<std::uint8_t>> files;
    for (const char* name : {"colr0.ttf", "colr0_nocpal.ttf", "colr1.ttf", "colr1_var.ttf"}) {
      std::ifstream in(std::filesystem::path(VANTREL_FONT_FIXTURES) / "color" / name, std::ios::binary);
      files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return fonts::add_font_files(fonts::font_db(), std::move(files)) == 4;
  }();
  ASSERT_TRUE(added);
}

model::Shape text_shape(std::uint32_t id, double x, double y, double w, double h, model::TextBody body) {
  model::Shape shape = box_shape(id, x, y, w, h, std::nullopt);
  shape.text_box = true;
  shape.text = std::move(body);
  return shape;
}

model::TextBody line(std::string text, std::string family, double size, model::PackedColor color) {
  return TextBodyBuilder().run(std::move(text), {.latin = std::move(family), .size = size, .fill = solid(color)}).build();
}

constexpr model::PackedColor NAVY = model::pack_rgba(31, 56, 100, 255);
constexpr model::PackedColor PURPLE = model::pack_rgba(112, 48, 160, 255);

TEST(ColorGlyphSlides, GoldenOfTheFixtureFaces) {
  add_color_faces();
  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(model::pack_rgba(242, 242, 242, 255));
  setup.slide_shapes = {
      // Layers with palette and run colours, a plain outline, and the same
      // glyphs without a palette.
      text_shape(1, 16, 12, 220, 56, line("ACDA", "Fixture Colr0", 36, PURPLE)),
      text_shape(2, 250, 12, 220, 56, line("ACDA", "Fixture Colr0 NoCpal", 36, NAVY)),
      // Linear, radial and sweep gradients, each padded, repeated, reflected
      // and padded again.
      text_shape(3, 16, 76, 450, 56, line("abcdefghijkl", "Fixture Colr1", 30, NAVY)),
      // Clamped stops, a multiplying composite, a clip box, the transforms,
      // nested composites and a glyph drawn through another.
      text_shape(4, 16, 140, 450, 56, line("mnopqrstuvwxyRTU", "Fixture Colr1", 24, NAVY)),
      // The variable face at its default values.
      text_shape(5, 16, 204, 220, 56, line("abc", "Fixture Colr1 Var", 36, NAVY)),
  };
  expect_matches_golden("color_glyphs", render(deck(std::move(setup), 480, 270), {.scale = 2}));
}

TEST(ColorGlyphSlides, AHostileSlideStopsAtTheBudgetAndTheNextSlideStartsFull) {
  add_color_faces();
  testsupport::LogCapture log;
  SlideRenderState state;
  // 10,000 glyphs of more than 16,383 paint records each.
  testsupport::SlideSetup hostile;
  hostile.slide_shapes = {text_shape(1, 0, 0, 100, 100, line(std::string(10'000, 'S'), "Fixture Colr1", 1, NAVY))};
  const model::Presentation first = deck(std::move(hostile));
  render_slide_to_pixmap(state, first, *first.slides.at(0), 0, {});
  EXPECT_LT(state.color_glyph_budget.remaining, MAX_COLOR_GLYPH_RECORDS);
  EXPECT_TRUE(state.color_glyph_budget_warned);
  EXPECT_EQ(std::count(log.messages().begin(), log.messages().end(), BUDGET_WARNING), 1);

  // The next slide's glyph is drawn in colour again: palette 0's colour on
  // its left third, not the run's navy.
  testsupport::SlideSetup next;
  next.slide_shapes = {text_shape(1, 0, 0, 100, 100, line("A", "Fixture Colr0", 60, NAVY))};
  const model::Presentation second = deck(std::move(next));
  log.clear();
  const SlidePixels pixels = render_slide_to_pixmap(state, second, *second.slides.at(0), 0, {});
  EXPECT_FALSE(state.color_glyph_budget_warned);
  EXPECT_EQ(state.color_glyph_budget.remaining, COLOR_GLYPH_PAINT_BUDGET - 3);
  EXPECT_TRUE(log.messages().empty());
  EXPECT_EQ(pixel(pixels, 15, 40), (std::array<int, 4>{0x30, 0x20, 0x10, 255}));
}

}  // namespace
}  // namespace vantrel::render
