// Slides built in code whose text goes the whole way from the model through
// layout to the raster context: styles inherited from the master, a body
// that autofit shrinks, right-to-left and East Asian vertical text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "draw_recorder.hpp"
#include "shape_draw_test_support.hpp"
#include "slide/draw_steps.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;
using testing::DrawRecorder;
using testing::RecordedCall;

// The run and the end properties share `props`. A run is pushed even for empty text.
model::Paragraph paragraph(const std::string& text, model::RunProperties props = {}) {
  model::Paragraph p;
  p.end_properties = props;
  p.runs.push_back(model::TextRun{props, model::run_kind::Run{}, text});
  return p;
}

model::RunProperties sized(double size) {
  model::RunProperties props;
  props.size = size;
  return props;
}

// Draws the slide's shapes on a 400 x 300 canvas at scale 1, recording.
struct SlideFixture {
  model::Presentation presentation;
  RenderOptions options;
  SlideRenderState state;
  SlideCanvas canvas = create_slide_canvas(400, 300, options, false);
  SlideDrawContext context;
  DrawRecorder recorder;

  // The recorder is attached before any shape is drawn. Each top-level shape of slide 0 is drawn
  // at depth 0, so the recording is complete once construction ends.
  explicit SlideFixture(model::Presentation p) : presentation(std::move(p)) {
    context = make_slide_draw_context(presentation, 0, options);
    recorder.attach(canvas.context);
    const model::Slide& slide = *presentation.slides.at(0);
    const model::StyleContext style = *model::style_context_for_slide(presentation, slide);
    for (const model::Shape& shape : slide.shapes)
      draw_shape_tree(state, canvas, context, style, shape, canvas.root_transform, 0);
  }
  std::vector<const RecordedCall*> glyphs() const { return recorder.of(DrawCall::FillPath); }
};

model::Shape text_shape(std::uint32_t id, double x, double y, double w, double h, model::TextBody body) {
  model::Shape shape = box_shape(id, x, y, w, h, std::nullopt);
  shape.text = std::move(body);
  return shape;
}

model::TextBody body_of(std::vector<model::Paragraph> paragraphs) {
  model::TextBody body;
  body.paragraphs = std::move(paragraphs);
  return body;
}

// The slide title has no frame, size, face or colour of its own. The position comes from the
// master's title placeholder at (20, 20, 360, 80), and the size 40, the face and the navy colour
// come from the master's title style.
TEST(TextSlides, TitleTakesItsSizeFaceAndColourFromTheMaster) {
  const model::PackedColor navy = model::pack_rgba(31, 78, 121, 255);
  testsupport::SlideSetup setup;
  model::Shape master_title = testsupport::placeholder_shape(model::PlaceholderType::title);
  master_title.transform = model::Transform2D{20, 20, 360, 80};
  setup.master_shapes = {master_title};
  model::Shape title = testsupport::placeholder_shape(model::PlaceholderType::title);
  title.text = body_of({paragraph("T")});
  setup.slide_shapes = {title};
  model::Presentation p = deck(std::move(setup), 400, 300);
  // Copies the deck's master, edits the copy's title style, and puts the copy back into slot 0.
  auto master = std::make_shared<model::SlideMaster>(*p.masters.at(0));
  model::ParagraphProperties level;
  level.default_run.size = 40;
  level.default_run.latin = "Liberation Serif";
  level.default_run.fill = solid(navy);
  master->title_style.levels = {level};
  p.masters[0] = master;

  const SlideFixture f(std::move(p));
  const auto glyphs = f.glyphs();
  ASSERT_EQ(glyphs.size(), 1u);
  const fonts::FaceHandle face = fonts::resolve_face_for_family(fonts::font_db(), "Liberation Serif", "Regular");
  ASSERT_EQ(face->family, "Liberation Serif");
  const fonts::GlyphOutline expected =
      fonts::cached_glyph_outline(fonts::font_db(), face, fonts::glyph_id_for_char(*face, U'T'));
  EXPECT_EQ(*glyphs[0]->path, *expected);
  // The glyph transform scales font units to points: 40 divided by the face's units per em.
  EXPECT_NEAR(glyphs[0]->transform.a, 40 / face->metrics.units_per_em, 1e-12);
  EXPECT_EQ(glyphs[0]->color(), (ColorF{31 / 255.0f, 78 / 255.0f, 121 / 255.0f, 1}));
  // The origin lies right of the box's left edge, and the baseline lies above its bottom at 20 +
  // 80 = 100.
  EXPECT_GT(glyphs[0]->transform.e, 20);
  EXPECT_LT(glyphs[0]->transform.f, 100);
}

// Eight 20-point lines overflow a box 100 tall. scales[0] holds the glyph scale without autofit
// and scales[1] the scale with it. Autofit must shrink the text, but to no less than a tenth of
// the original.
TEST(TextSlides, AutofitBodyShrinks) {
  std::vector<model::Paragraph> paragraphs;
  for (int i = 0; i < 8; ++i) paragraphs.push_back(paragraph("Line of text", sized(20)));
  double scales[2] = {0, 0};
  for (const int autofit : {0, 1}) {
    model::TextBody body = body_of(paragraphs);
    if (autofit) body.body.autofit = model::NormalAutofit{1.0, 0.0};
    testsupport::SlideSetup setup;
    setup.slide_shapes = {text_shape(1, 20, 20, 200, 100, body)};
    const SlideFixture f(deck(std::move(setup), 400, 300));
    ASSERT_FALSE(f.glyphs().empty());
    scales[autofit] = f.glyphs()[0]->transform.a;
    double bottom = 0;
    for (const RecordedCall* g : f.glyphs()) bottom = std::fmax(bottom, g->transform.f);
    if (autofit) {
      // The box runs from y = 20 to 20 + 100 = 120.
      EXPECT_LT(bottom, 120) << "every baseline inside the box";
    }
  }
  EXPECT_LT(scales[1], scales[0]);
  EXPECT_GT(scales[1], 0.1 * scales[0]);
}

TEST(TextSlides, RightToLeftParagraphReadsFromTheRight) {
  // The source keys are character indices: 0 to 2 are the Hebrew letters, 3 is the space, and 4 is
  // the "a".
  model::Paragraph hebrew = paragraph("\u05D0\u05D1\u05D2 abc", sized(20));
  hebrew.properties = model::ParagraphProperties{.rtl = true};
  testsupport::SlideSetup setup;
  setup.slide_shapes = {text_shape(1, 20, 20, 300, 60, body_of({hebrew}))};
  const model::Presentation p = deck(std::move(setup), 400, 300);
  const SlideFixture f(p);

  // The laid-out glyphs, by character: the first Hebrew letter stands right
  // of the second, and the Latin word left of all of them.
  text::TextBudget budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  text::TextLayoutRequest request;
  // The shape's 300 x 60 box at (20, 20), inset 7.2 and 3.6, in slide coordinates: 20 + 7.2 = 27.2
  // and 320 − 7.2 = 312.8.
  request.box = {27.2, 23.6, 312.8, 76.4};
  const model::StyleContext style = testsupport::first_slide_context(p);
  const model::Shape& shape = p.slides[0]->shapes[0];
  const text::LaidOutText laid = text::layout_text_body_autofit(fonts::font_db(), style, shape, *shape.text,
                                                                request, budget);
  // Maps each source character to the x of the last glyph that came from it.
  std::map<std::uint64_t, double> x_of_char;
  std::size_t glyph_count = 0;
  for (const text::GlyphRun& run : laid.runs) {
    for (std::size_t i = 0; i < run.glyphs.size() && i < run.sources.size(); ++i)
      x_of_char[run.sources[i].first] = run.glyphs[i].x;
    glyph_count += run.glyphs.size();
  }
  ASSERT_TRUE(x_of_char.count(0) && x_of_char.count(1) && x_of_char.count(2) && x_of_char.count(4));
  EXPECT_GT(x_of_char[0], x_of_char[1]);
  EXPECT_GT(x_of_char[1], x_of_char[2]);
  EXPECT_LT(x_of_char[4], x_of_char[2]);
  // Drawn where it was laid out: every glyph but the space's.
  EXPECT_EQ(f.glyphs().size(), glyph_count - 1);
}

// With eaVert, each of the three characters stands upright, with a positive scale and no rotation
// term. Each one sits lower than the one before, inside the box's x range of 100 to 160.
TEST(TextSlides, EastAsianVerticalBodyReadsDownwardsWithUprightCharacters) {
  model::TextBody body = body_of({paragraph("\u65E5\u672C\u8A9E", sized(20))});
  body.body.vertical = model::TextVertical::eaVert;
  testsupport::SlideSetup setup;
  setup.slide_shapes = {text_shape(1, 100, 20, 60, 200, body)};
  const SlideFixture f(deck(std::move(setup), 400, 300));
  const auto glyphs = f.glyphs();
  ASSERT_EQ(glyphs.size(), 3u);
  // Starting at minus infinity lets the first glyph pass the ordering check.
  double previous_y = -INFINITY;
  for (const RecordedCall* g : glyphs) {
    EXPECT_GT(g->transform.a, 0);  // upright
    EXPECT_NEAR(g->transform.b, 0, 1e-9);
    const core::Point origin = g->transform.apply({0, 0});
    EXPECT_GT(origin.y, previous_y);  // each character below the one before
    EXPECT_GT(origin.x, 100);
    EXPECT_LT(origin.x, 160);
    previous_y = origin.y;
  }
}

}  // namespace
}  // namespace vantrel::render
