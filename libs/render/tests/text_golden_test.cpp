// Whole-slide goldens of text, each checked by eye before it was stored: a
// text-heavy slide (a title from the master, lists, mixed runs, Arabic, East
// Asian vertical text, two columns), a slide of text effects, and a slide of
// fields and numbering rendered at a fixed date and time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "golden_support.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using golden::expect_matches_golden;
using testsupport::TextBodyBuilder;

constexpr model::PackedColor NAVY = model::pack_rgba(31, 56, 100, 255);
constexpr model::PackedColor DARK_RED = model::pack_rgba(192, 0, 0, 255);
constexpr model::PackedColor DARK_BLUE = model::pack_rgba(0, 84, 166, 255);
constexpr model::PackedColor ORANGE = model::pack_rgba(237, 125, 49, 255);
constexpr model::PackedColor YELLOW = model::pack_rgba(255, 255, 0, 255);
constexpr model::PackedColor GREY = model::pack_rgba(64, 64, 64, 255);

// A text box: its text hangs from the top of the box.
model::Shape text_shape(std::uint32_t id, double x, double y, double w, double h, model::TextBody body) {
  // Starts from box_shape with std::nullopt for its last argument, then marks the shape as a text
  // box and moves the body into it.
  model::Shape shape = box_shape(id, x, y, w, h, std::nullopt);
  shape.text_box = true;
  shape.text = std::move(body);
  return shape;
}

// Wraps a packed colour as a model colour for the properties that take one.
model::Color rgb(model::PackedColor color) { return model::rgb_color(color); }

// An outline for text: a line with a solid fill of the given colour and width.
model::Line text_outline(model::PackedColor color, double width) {
  model::Line line;
  line.fill = solid(color);
  line.width = width;
  return line;
}

model::ParagraphProperties bulleted() {
  // A left margin of 22 with a first-line indent of -22 hangs the bullet at the box's left edge,
  // with the text wrapping 22 points in.
  return {.margin_left = 22, .indent = -22, .bullet = model::CharBullet{"\u2022"}};
}

model::ParagraphProperties numbered(std::string scheme, double hanging = 22) {
  // Sets up the same hanging layout with a numbering scheme that starts at 1. The hang defaults to
  // 22 points.
  return {.margin_left = hanging, .indent = -hanging, .bullet = model::AutoNumber{std::move(scheme), 1}};
}

// Sets the master's title style to one level.
void set_title_style(model::Presentation& p, model::ParagraphProperties level) {
  // Copies the first master, edits the copy and swaps it in, so the object the old pointer
  // referred to is not changed.
  auto master = std::make_shared<model::SlideMaster>(*p.masters.at(0));
  master->title_style.levels = {level};
  p.masters[0] = master;
}

SlidePixels render_at_scale_2(const model::Presentation& p, RenderOptions options = {}) {
  // Any scale in the options passed in is overwritten with 2.
  options.scale = 2;
  return render(p, options);
}

TEST(TextGoldens, TextHeavySlide) {
  testsupport::SlideSetup setup;
  model::Shape master_title = testsupport::placeholder_shape(model::PlaceholderType::title);
  // The master's title placeholder sets the box and centre anchor. The slide's title below sets
  // only its text, so it takes its placement from the master.
  master_title.transform = model::Transform2D{24, 10, 432, 44};
  master_title.text = TextBodyBuilder().body({.anchor = model::TextAnchor::ctr}).build();
  setup.master_shapes = {master_title};

  model::Shape title = testsupport::placeholder_shape(model::PlaceholderType::title);
  title.text = TextBodyBuilder().run("Quarterly review").build();

  const model::RunProperties base{.latin = "Carlito", .size = 14.0};
  // Lays each run's own properties over the shared base, so every variant keeps the base font and
  // size.
  auto with = [&](model::RunProperties props) {
    model::merge_run_properties(props, base);
    return props;
  };
  // Three bulleted paragraphs mix weights, slants, colours, an underline, a strike, a highlight
  // and a raised "2". Three numbered paragraphs follow, the second long enough to wrap.
  model::TextBody lists =
      TextBodyBuilder()
          .paragraph(bulleted())
          .run("Bold", with({.bold = true}))
          .run(", ", base)
          .run("italic", with({.italic = true}))
          .run(" and ", base)
          .run("red", with({.fill = solid(DARK_RED)}))
          .run(" or ", base)
          .run("blue", with({.fill = solid(DARK_BLUE)}))
          .paragraph(bulleted())
          .run("Underlined", with({.underline = "sng"}))
          .run(" and ", base)
          .run("struck", with({.strike = model::TextStrike::sngStrike}))
          .run(" words", base)
          .paragraph(bulleted())
          .run("Highlighted", with({.highlight = rgb(YELLOW)}))
          .run(" and E = mc", base)
          .run("2", with({.baseline = 0.3}))
          .paragraph(numbered("arabicPeriod"))
          .run("First step", base)
          .paragraph(numbered("arabicPeriod"))
          .run("Second step, long enough to wrap onto a second line", base)
          .paragraph(numbered("arabicPeriod"))
          .run("Third step", base)
          .build();

  // A right-aligned, right-to-left paragraph whose run sets a complex-script font and an Arabic
  // language tag.
  model::TextBody arabic = TextBodyBuilder()
                               .paragraph({.align = model::TextAlign::r, .rtl = true})
                               .run("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645\u060C "
                                    "\u0647\u0630\u0627 \u0646\u0635 \u0639\u0631\u0628\u064A",
                                    {.complex_script = "Noto Naskh Arabic", .size = 18.0, .language = "ar-SA"})
                               .build();

  // Two columns 12 points apart. The text is long enough to carry over into the second column.
  model::TextBody columns =
      TextBodyBuilder()
          .body({.column_count = 2, .column_spacing = 12})
          .run("Two columns: this paragraph is long enough that it fills the first column to the "
               "bottom of its box and then carries on at the top of the second column, as a "
               "newspaper would set it.",
               {.latin = "Liberation Serif", .size = 11.0, .fill = solid(GREY)})
          .build();

  // East Asian vertical text, with its run setting an East Asian font and a Japanese language tag.
  model::TextBody vertical = TextBodyBuilder()
                                 .body({.vertical = model::TextVertical::eaVert})
                                 .run("\u7E26\u66F8\u304D\u306E\u65E5\u672C\u8A9E",
                                      {.east_asian = "Noto Sans CJK JP", .size = 18.0, .language = "ja-JP"})
                                 .build();

  // The lists are on the left, the Arabic and column boxes are stacked in the middle, and the tall
  // narrow vertical box is on the right.
  setup.slide_shapes = {title,
                        text_shape(2, 24, 62, 210, 196, lists),
                        text_shape(3, 244, 62, 164, 50, arabic),
                        text_shape(4, 244, 122, 164, 120, columns),
                        text_shape(5, 418, 62, 40, 196, vertical)};
  model::Presentation p = deck(std::move(setup), 480, 270);
  // The title style is set after the deck is built, because set_title_style edits the deck's first
  // master.
  set_title_style(p, {.default_run = {.latin = "Caladea", .size = 32.0, .bold = true, .fill = solid(NAVY)}});
  expect_matches_golden("text_heavy", render_at_scale_2(p));
}

TEST(TextGoldens, TextEffects) {
  // Every sample shares one large bold base. with() lays each sample's own settings over it.
  const model::RunProperties big{.latin = "Carlito", .size = 40.0, .bold = true};
  auto with = [&](model::RunProperties props) {
    model::merge_run_properties(props, big);
    return props;
  };
  // The shadow is semi-transparent black, offset 4 points at 45 degrees with a blur of 4. It is
  // reused by two samples.
  model::Shadow shadow;
  shadow.color = rgb(model::pack_rgba(0, 0, 0, 150));
  shadow.blur_radius = 4;
  shadow.distance = 4;
  shadow.direction = 45;
  model::Glow glow;
  glow.color = rgb(model::pack_rgba(255, 192, 0, 160));
  glow.radius = 8;
  model::GradientFill gradient;
  // A three-stop linear gradient, reused by the gradient sample and the combined one.
  gradient.stops = {{0, rgb(DARK_RED)}, {0.5, rgb(ORANGE)}, {1, rgb(DARK_BLUE)}};
  gradient.shading = model::LinearShade{0};

  auto line_of = [&](std::string text, model::RunProperties props) {
    return TextBodyBuilder().run(std::move(text), with(std::move(props))).build();
  };
  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(model::pack_rgba(242, 242, 242, 255));
  // Six samples in two columns of three: outline, shadow, glow, gradient, hollow outline-only, and
  // gradient with outline and shadow together.
  setup.slide_shapes = {
      text_shape(1, 20, 16, 210, 60,
                 line_of("Outline", {.fill = solid(model::pack_rgba(255, 230, 153, 255)),
                                     .line = text_outline(NAVY, 1.5)})),
      text_shape(2, 20, 96, 210, 60, line_of("Shadow", {.fill = solid(DARK_BLUE), .outer_shadow = shadow})),
      text_shape(3, 20, 176, 210, 60, line_of("Glow", {.fill = solid(NAVY), .glow = glow})),
      text_shape(4, 250, 16, 210, 60, line_of("Gradient", {.fill = gradient})),
      text_shape(5, 250, 96, 210, 60,
                 line_of("Hollow", {.fill = model::NoFill{}, .line = text_outline(DARK_RED, 1.25)})),
      text_shape(6, 250, 176, 210, 60,
                 line_of("Together", {.fill = gradient, .line = text_outline(NAVY, 1), .outer_shadow = shadow})),
  };
  expect_matches_golden("text_effects", render_at_scale_2(deck(std::move(setup), 480, 270)));
}

TEST(TextGoldens, FieldsAndNumberingAtAFixedDate) {
  // Resolves the symbol bullet font's family. The stored image expects that font to be absent.
  const fonts::FaceHandle wingdings = fonts::resolve_face_for_family(fonts::font_db(), "Wingdings", "Regular");
  // If the resolved face really is that family, case-insensitively, the image would differ, so the
  // test is skipped.
  if (core::ascii_iequals(wingdings->family, "Wingdings"))
    GTEST_SKIP() << "the golden shows the Wingdings bullet drawn without a Wingdings face";
  const model::RunProperties base{.latin = "Liberation Sans", .size = 16.0};
  model::TextBody fields = TextBodyBuilder()
                               .run("Slide ", base)
                               .field("slidenum", "\u2039#\u203A", base)
                               .paragraph()
                               .run("Date: ", base)
                               .field("datetime1", "1/1/2000", base)
                               .paragraph()
                               .run("Long date: ", base)
                               .field("datetime2", "Monday, January 1, 2000", base)
                               .build();
  TextBodyBuilder list;
  // Four upper-case Roman-numbered paragraphs with a 32-point hang.
  for (const char* item : {"Roman one", "Roman two", "Roman three", "Roman four"})
    list.paragraph(numbered("romanUcPeriod", 32)).run(item, base);
  // Wingdings "l" is a filled circle; with no Wingdings face installed it
  // is drawn as U+25CF.
  list.paragraph({.margin_left = 32,
                  .indent = -32,
                  .bullet = model::CharBullet{"l"},
                  .bullet_font = "Wingdings",
                  .bullet_color = rgb(ORANGE)})
      .run("Wingdings bullet", base);

  testsupport::SlideSetup setup;
  setup.slide_shapes = {text_shape(1, 24, 20, 280, 90, fields), text_shape(2, 24, 120, 280, 130, list.build())};
  model::Presentation p = deck(std::move(setup), 360, 270);
  // Slide numbering starts at 12, and the slide-number field is drawn from that value.
  p.first_slide_number = 12;
  RenderOptions options;
  // A fixed local date and time makes the date fields render the same text on every run, so the
  // stored image stays valid.
  options.fixed_date_time = text::LocalDateTime{2026, 3, 7, 14, 5, 9};
  expect_matches_golden("text_fields", render_at_scale_2(p, options));
}

}  // namespace
}  // namespace vantrel::render
