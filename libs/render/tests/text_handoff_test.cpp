// The text step of drawing a shape: layout at the drawn size, the content
// bounds of the lines, edited shapes and placeholder prompts, recorded
// through the raster context's observer; and the per-slide budgets the
// underlay refills.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "draw_recorder.hpp"
#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using testing::DrawRecorder;
using testing::RecordedCall;

// Sets the size on the end properties as well as on the run, so a paragraph built from "" has no
// runs but still carries its size. Only non-empty text adds a run.
model::Paragraph paragraph(const std::string& text, double size = 10) {
  model::Paragraph p;
  model::RunProperties props;
  props.size = size;
  p.end_properties = props;
  if (!text.empty()) p.runs.push_back(model::TextRun{props, model::run_kind::Run{}, text});
  return p;
}

// Replaces all of the paragraph's properties with a "*" character bullet, so any properties set
// earlier are lost.
model::Paragraph bulleted(model::Paragraph p) {
  p.properties = model::ParagraphProperties{.bullet = model::CharBullet{"*"}};
  return p;
}

model::TextBody body_of(std::vector<model::Paragraph> paragraphs) {
  model::TextBody body;
  body.paragraphs = std::move(paragraphs);
  return body;
}

// The box has no fill of its own, so every path fill recorded while drawing it comes from text.
model::Shape text_box(std::uint32_t id, double x, double y, double w, double h, model::TextBody body) {
  model::Shape shape = box_shape(id, x, y, w, h, std::nullopt);
  shape.text = std::move(body);
  return shape;
}

// The recorder is attached in the constructor, so every draw call made through the canvas after
// construction is recorded.
struct TextFixture : CanvasFixture {
  DrawRecorder recorder;
  TextFixture() { recorder.attach(canvas.context); }
  void draw_tree(const model::Shape& shape) {
    draw_shape_tree(state, canvas, context, style, shape, canvas.root_transform, 0);
  }
  // Path fills (glyphs: the shapes here have no fill of their own).
  std::vector<const RecordedCall*> glyphs() const { return recorder.of(DrawCall::FillPath); }
  // Counts fills whose recorded colour equals exactly the packed colour's channels, each divided
  // by 255. A fill in a nearby shade is not counted.
  std::size_t glyphs_in(model::PackedColor color) const {
    const model::Rgba8 c = model::unpack_rgba(color);
    std::size_t n = 0;
    for (const RecordedCall* fill : glyphs())
      n += fill->color() == ColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f} ? 1 : 0;
    return n;
  }
};

// The group sits in `frame` and maps `child_frame` onto it. With a frame 200 wide over a child
// space 100 wide, the child is stretched twice over horizontally.
model::Shape group_of(model::Transform2D frame, model::Transform2D child_frame, model::Shape child) {
  model::Shape group = testsupport::group_shape(1, {std::move(child)});
  group.transform = frame;
  std::get<model::shape_kind::Group>(group.kind).child_transform = child_frame;
  return group;
}

// Layout runs at the drawn size. At width 200 the 100-point box becomes 200 wide, and the text
// fits on one line. At width 100 it wraps onto two lines. Equal a and d in each glyph transform
// show that the stretch did not distort the glyphs. Each distinct f is one baseline.
TEST(TextHandoff, StretchedGroupKeepsGlyphProportionsAndWrapsToTheStretchedBox) {
  const model::Shape child = text_box(2, 0, 0, 100, 50, body_of({paragraph("Hello world again and again")}));
  for (const auto& [width, lines] : {std::pair{200.0, 1u}, {100.0, 2u}}) {
    TextFixture f;
    f.draw_tree(group_of({0, 0, width, 50}, {0, 0, 100, 50}, child));
    const auto glyphs = f.glyphs();
    ASSERT_FALSE(glyphs.empty()) << width;
    std::set<double> baselines;
    double right = 0;
    for (const RecordedCall* g : glyphs) {
      EXPECT_NEAR(g->transform.a, g->transform.d, 1e-12) << width;
      EXPECT_EQ(g->fill_rule, FillRule::NonZero);
      baselines.insert(g->transform.f);
      right = std::fmax(right, g->transform.e);
    }
    EXPECT_EQ(baselines.size(), lines) << width;
    // A glyph origin past x = 100 can only come from a layout at the stretched width.
    if (lines == 1) {
      EXPECT_GT(right, 100) << "the text sits in the stretched box";
    }
  }
}

// The paragraph with a Break run draws something. The same bulleted paragraph with no runs draws
// nothing.
TEST(TextHandoff, BodyHoldingOnlyALineBreakIsDrawn) {
  model::Paragraph with_break = bulleted(paragraph(""));
  with_break.runs.push_back(model::TextRun{{}, model::run_kind::Break{}, ""});
  for (const auto& [p, drawn] : {std::pair{with_break, true}, {bulleted(paragraph("")), false}}) {
    TextFixture f;
    f.draw_tree(text_box(1, 10, 10, 80, 40, body_of({p})));
    EXPECT_EQ(!f.glyphs().empty(), drawn);
  }
}

// The content bounds reach 0.3 of the line height beyond the line's top and bottom. A size of 50/3
// gives a line of about 20 points, so each side widens by about 6.
TEST(TextHandoff, LinesWidenTheContentBoundsByAThirdOfTenTheirHeight) {
  TextFixture f;
  const model::Shape shape = text_box(1, 0, 0, 80, 10, body_of({paragraph("Hi", 50.0 / 3)}));
  f.draw_tree(shape);
  ASSERT_TRUE(f.state.content_bounds);
  // The same layout as the step's: the rectangle's text box inside the insets.
  text::TextBudget budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  text::TextLayoutRequest request;
  // The rectangle is given as corners. The 80 x 10 box is inset 7.2 on the left and right and 3.6
  // on the top and bottom, leaving 7.2..72.8 by 3.6..6.4.
  request.box = {7.2, 3.6, 72.8, 6.4};
  const text::LaidOutText laid = text::layout_text_body_autofit(fonts::font_db(), f.style, shape, *shape.text,
                                                                request, budget);
  ASSERT_EQ(laid.lines.size(), 1u) << laid.lines[0].start << " " << laid.lines[0].end;
  const text::TextLine& line = laid.lines[0];
  // For a 20-point line, m is 6.
  const double m = 0.3 * (line.bottom - line.top);
  EXPECT_NEAR(f.state.content_bounds->y0, line.top - m, 1e-9);
  EXPECT_NEAR(f.state.content_bounds->y1, line.bottom + m, 1e-9);
  EXPECT_NEAR(line.bottom - line.top, 20, 0.5) << "a line about 20 points tall widens by 6";
}

TEST(TextHandoff, EmptyPlaceholderShowsItsPromptOnlyInTheEditView) {
  constexpr model::PackedColor PROMPT_GREY = 0xFF595959u;
  for (const bool edit_view : {false, true}) {
    TextFixture f;
    f.options.edit_view = edit_view;
    model::Shape title = testsupport::placeholder_shape(model::PlaceholderType::title);
    title.transform = model::Transform2D{0, 0, 100, 40};
    // A single paragraph with no runs counts as an empty body.
    title.text = body_of({paragraph("")});
    f.draw_tree(title);
    // "Click to add title": 15 letters, in the prompt's grey.
    EXPECT_EQ(f.glyphs_in(PROMPT_GREY), edit_view ? 15u : 0u) << edit_view;
    EXPECT_EQ(f.glyphs().size(), f.glyphs_in(PROMPT_GREY));
  }
  // A placeholder whose text was never set gets no prompt, even in the edit view.
  TextFixture f;
  f.options.edit_view = true;
  model::Shape title = testsupport::placeholder_shape(model::PlaceholderType::title);
  title.transform = model::Transform2D{0, 0, 100, 40};
  f.draw_tree(title);
  EXPECT_TRUE(f.glyphs().empty()) << "no body, no prompt";
}

// Only the shape whose id matches edited_shape_id shows empty-paragraph bullets in the secondary
// grey. In `two`, one grey glyph is expected from its two bulleted paragraphs. `none` has no
// paragraphs at all, yet when edited it still shows one grey glyph, from the bullet its list
// style's first level defines.
TEST(TextHandoff, EditedShapeShowsTheBulletsOfItsEmptyParagraphs) {
  constexpr model::PackedColor SECONDARY_GREY = 0xFFB3B3B3u;
  const model::TextBody two = body_of({bulleted(paragraph("A")), bulleted(paragraph(""))});
  model::TextBody none;
  none.list_style.levels = {model::ParagraphProperties{}};
  none.list_style.levels[0]->bullet = model::CharBullet{"*"};
  for (const auto& [body, edited, grey] :
       {std::tuple{two, true, 1u}, {two, false, 0u}, {none, true, 1u}, {none, false, 0u}}) {
    TextFixture f;
    f.options.edit_view = true;
    // The id 1 matches the id given to text_box below.
    if (edited) f.options.edited_shape_id = 1;
    f.draw_tree(text_box(1, 10, 10, 80, 60, body));
    EXPECT_EQ(f.glyphs_in(SECONDARY_GREY), grey) << edited << " " << body.paragraphs.size();
  }
}

// The budgets are drained to zero and marked as warned first. The underlay must restore them to
// their full per-slide amounts and clear both warned flags.
TEST(SlideBudgets, TheUnderlayRefillsTheSlidesBudgets) {
  CanvasFixture f;
  f.state.blur_budget = core::WorkBudget{0};
  f.state.blur_budget_warned = true;
  f.state.text_budget = text::TextBudget{core::WorkBudget{0}, true};
  draw_slide_underlay(f.state, f.canvas, f.context, f.style, *f.presentation.slides.at(0), f.canvas.root_transform);
  EXPECT_EQ(f.state.blur_budget.remaining, SLIDE_BLUR_AREA_BUDGET);
  EXPECT_FALSE(f.state.blur_budget_warned);
  EXPECT_EQ(f.state.text_budget.characters.remaining, text::SLIDE_TEXT_BUDGET);
  EXPECT_FALSE(f.state.text_budget.warned);
}

}  // namespace
}  // namespace vantrel::render
