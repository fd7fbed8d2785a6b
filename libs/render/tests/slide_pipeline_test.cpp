// Tests of the slide pipeline: canvas sizes, the background colour, the
// root transform, an unbalanced layer, the draw context and effect detection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vantrel/core/fault.hpp"
#include "vantrel/render/slide_pipeline.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::render {
namespace {

RenderOptions scaled(double scale) {
  RenderOptions options;
  options.scale = scale;
  return options;
}

// Sizes are rounded half away from zero (10.5 gives 11, 2.5 gives 3), raised to at least 1 (NaN
// also gives 1) and capped at 16000 on each axis. A fixed size replaces scale times slide size but
// still obeys the floor and the cap.
TEST(SlideCanvasSize, RoundsClampsAndCaps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double width, height, scale;
    std::optional<PixelSize> fixed;
    std::uint32_t expected_width, expected_height;
  };
  const std::vector<Case> cases{
      {"16:9 at scale 2", 960, 540, 2, std::nullopt, 1920, 1080},
      {"1329.23 rounds down", 780, 540, 1920.0 / 780.0, std::nullopt, 1920, 1329},
      {"a half rounds away from zero", 10.5, 2.5, 1, std::nullopt, 11, 3},
      {"at least one pixel", 0.1, 0.1, 1, std::nullopt, 1, 1},
      {"not a number gives one", nan, 10, 1, std::nullopt, 1, 10},
      {"capped at 16000", 1e12, 20000, 1, std::nullopt, 16000, 16000},
      {"fixed size", 960, 540, 2, PixelSize{300, 200}, 300, 200},
      {"fixed zero becomes one", 960, 540, 2, PixelSize{0, 0}, 1, 1},
      {"fixed size capped", 960, 540, 2, PixelSize{20000, 100}, 16000, 100},
  };
  for (const Case& c : cases) {
    RenderOptions options = scaled(c.scale);
    options.fixed_size = c.fixed;
    const PixelSize size = slide_canvas_size(c.width, c.height, options);
    EXPECT_EQ(size.width, c.expected_width) << c.name;
    EXPECT_EQ(size.height, c.expected_height) << c.name;
  }
}

TEST(SlideCanvas, BackgroundColourRootTransformAndThreads) {
  RenderOptions options = scaled(0.5);
  options.origin = {3, 4};
  options.thread_count = 4;
  options.background_color = Rgba8{255, 0, 0, 128};
  // 20 x 10 at scale 0.5 gives a 10 x 5 canvas. The root transform scales by 0.5 and translates by
  // the origin (3, 4) as given.
  SlideCanvas canvas = create_slide_canvas(20, 10, options, false);
  EXPECT_EQ(canvas.width, 10);
  EXPECT_EQ(canvas.height, 5);
  EXPECT_EQ(canvas.thread_count, 4);
  EXPECT_EQ(canvas.root_transform, (core::Affine{0.5, 0, 0, 0.5, 3, 4}));
  // The same options with true as the last argument give a canvas with thread count 0.
  EXPECT_EQ(create_slide_canvas(20, 10, options, true).thread_count, 0);

  const SlidePixels pixels = finish_slide_pixmap(std::move(canvas));
  ASSERT_EQ(pixels.pixels.size(), std::size_t{10} * 5 * 4);
  for (std::size_t i = 0; i < pixels.pixels.size(); i += 4) {
    // The background's alpha of 128 is premultiplied into red, giving about 128, with green 0 and
    // alpha 128.
    EXPECT_NEAR(pixels.pixels[i], 128, 1) << i;  // premultiplied red
    EXPECT_EQ(pixels.pixels[i + 1], 0);
    EXPECT_EQ(pixels.pixels[i + 3], 128);
  }
}

TEST(SlideCanvas, LayerLeftOpenIsAFault) {
  SlideCanvas canvas = create_slide_canvas(10, 10, scaled(1), false);
  // A pushed layer that is never popped makes finishing throw InternalFault with the message
  // checked below.
  canvas.context.push_layer({});
  try {
    finish_slide_pixmap(std::move(canvas));
    FAIL() << "no fault";
  } catch (const core::InternalFault& fault) {
    EXPECT_STREQ(fault.what(), "some layers haven't been popped yet");
  }
}

TEST(SlidePipeline, SlideWithoutPageOrShapesIsTransparent) {
  model::Presentation presentation = testsupport::build_presentation({});
  presentation.slide_width = 40;
  presentation.slide_height = 30;
  SlideRenderState state;
  // The counters are non-zero before rendering; the render must leave them at 0.
  state.shape_counts = {5, 6};
  state.active_count = 1;
  RenderOptions options = scaled(1);
  options.no_background = true;
  const SlidePixels pixels = render_slide_to_pixmap(state, presentation, *presentation.slides[0], 0, options);
  EXPECT_EQ(pixels.width, 40u);
  EXPECT_EQ(pixels.height, 30u);
  // With no_background and no shapes, every byte of the 40 x 30 image is 0.
  EXPECT_TRUE(std::all_of(pixels.pixels.begin(), pixels.pixels.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(state.shape_counts, (std::array<std::uint64_t, 2>{0, 0}));
  EXPECT_EQ(state.active_count, 0);
}

TEST(SlidePipeline, PresentationWithoutMastersShowsOnlyTheBackgroundColour) {
  model::Presentation presentation = testsupport::build_presentation({});
  // With no masters, only the option's blue background colour shows: the blue byte and alpha of
  // the first pixel are 255.
  presentation.masters.clear();
  RenderOptions options = scaled(0.1);
  options.background_color = Rgba8{0, 0, 255, 255};
  SlideRenderState state;
  const SlidePixels pixels = render_slide_to_pixmap(state, presentation, *presentation.slides[0], 0, options);
  ASSERT_FALSE(pixels.pixels.empty());
  EXPECT_EQ(pixels.pixels[2], 255);
  EXPECT_EQ(pixels.pixels[3], 255);
}

TEST(SlideDrawContext, CopiesTheSlideValues) {
  model::Presentation presentation = testsupport::build_presentation({});
  presentation.header_footer.footer_text = "Quarterly";
  presentation.first_slide_number = 5;
  RenderOptions options = scaled(1);
  options.date_text = "1 April";
  options.fixed_date_time = text::LocalDateTime{2024, 2, 29, 23, 59, 60};
  // Footer and date text are copied, the fixed date-time is kept as given (second 60 included),
  // and the slide number is first_slide_number + index = 5 + 2 = 7.
  const SlideDrawContext context = make_slide_draw_context(presentation, 2, options);
  EXPECT_EQ(context.fields.footer_text, "Quarterly");
  EXPECT_EQ(context.fields.date_text, "1 April");
  EXPECT_EQ(context.fields.date_time, (text::LocalDateTime{2024, 2, 29, 23, 59, 60}));
  EXPECT_EQ(context.fields.slide_number, 7u);
  // The context points at the caller's presentation and options.
  EXPECT_EQ(context.presentation, &presentation);
  EXPECT_EQ(context.options, &options);

  // max - 1 plus index 1 is exactly max. Index 5 and index 2^40 saturate at max instead of
  // wrapping.
  presentation.first_slide_number = std::numeric_limits<std::uint32_t>::max() - 1;
  EXPECT_EQ(make_slide_draw_context(presentation, 1, options).fields.slide_number, 4'294'967'295u);
  EXPECT_EQ(make_slide_draw_context(presentation, 5, options).fields.slide_number, 4'294'967'295u);
  EXPECT_EQ(make_slide_draw_context(presentation, std::size_t{1} << 40, options).fields.slide_number, 4'294'967'295u);

  // Without fixed_date_time a date-time is still filled in; only its year and month range are
  // checked.
  const text::LocalDateTime now = make_slide_draw_context(presentation, 0, scaled(1)).fields.date_time.value();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
}

// One shape with one paragraph holding a single run "text" with the given run properties.
model::Shape text_shape(model::RunProperties run) {
  model::Shape shape = testsupport::shape_with_id(10);
  model::TextBody body;
  model::Paragraph paragraph;
  paragraph.runs.push_back(model::TextRun{run, model::run_kind::Run{}, "text"});
  body.paragraphs.push_back(paragraph);
  shape.text = body;
  return shape;
}

// An empty effect list counts for nothing. An outer shadow or a bevel preset counts wherever the
// shape sits: on the slide, the layout or the master, inside a group, or hidden. For text runs, a
// glow counts only with a non-zero radius, an outer shadow counts and an inner shadow does not.
TEST(SlideUsesEffects, ShapeAndTextEffects) {
  model::EffectList shadow;
  shadow.outer_shadow = model::Shadow{};
  model::EffectList bevel;
  bevel.bevel_preset = "circle";
  model::EffectList empty_effects;
  model::RunProperties glow_zero;
  glow_zero.glow = model::Glow{};
  model::RunProperties glow;
  // A red glow of radius 4, against the default glow whose radius the "glow of radius 0" case
  // expects to be 0.
  glow.glow = model::Glow{model::rgb_color(0xFF0000FF), 4};
  model::RunProperties inner;
  inner.inner_shadow = model::Shadow{};
  model::RunProperties outer;
  outer.outer_shadow = model::Shadow{};

  auto with_effects = [](model::EffectList effects) {
    model::Shape shape = testsupport::shape_with_id(10);
    shape.effects = effects;
    return shape;
  };
  struct Case {
    const char* name;
    testsupport::SlideSetup setup;
    bool expected;
  };
  std::vector<Case> cases;
  cases.push_back({"no shapes", {}, false});
  cases.push_back({"empty effect list", {.slide_shapes = {with_effects(empty_effects)}}, false});
  cases.push_back({"outer shadow", {.slide_shapes = {with_effects(shadow)}}, true});
  cases.push_back({"bevel on the master", {.master_shapes = {with_effects(bevel)}}, true});
  cases.push_back({"inside a group on the layout",
                   {.layout_shapes = {testsupport::group_shape(20, {with_effects(shadow)})}},
                   true});
  cases.push_back({"hidden shapes count", {.slide_shapes = {[&] {
                     model::Shape s = with_effects(shadow);
                     s.hidden = true;
                     return s;
                   }()}},
                   true});
  cases.push_back({"glow of radius 0", {.slide_shapes = {text_shape(glow_zero)}}, false});
  cases.push_back({"text glow", {.slide_shapes = {text_shape(glow)}}, true});
  cases.push_back({"inner text shadow", {.slide_shapes = {text_shape(inner)}}, false});
  cases.push_back({"outer text shadow", {.slide_shapes = {text_shape(outer)}}, true});
  for (const Case& c : cases) {
    const model::Presentation presentation = testsupport::build_presentation(c.setup);
    EXPECT_EQ(slide_uses_effects(presentation, *presentation.slides[0]), c.expected) << c.name;
  }
}

// Master text styles count only when the slide has a shape with text. A text shape without run
// effects gives false, an outer shadow in the master's other_style level 1 default run gives true,
// and an empty slide gives false again.
TEST(SlideUsesEffects, MasterTextStylesCountForShapesWithText) {
  testsupport::SlideSetup setup;
  setup.slide_shapes = {text_shape({})};
  model::Presentation presentation = testsupport::build_presentation(setup);
  EXPECT_FALSE(slide_uses_effects(presentation, *presentation.slides[0]));

  // The master is copied into a new object, the copy is changed and then put in the presentation
  // in place of the original.
  auto master = std::make_shared<model::SlideMaster>(*presentation.masters[0]);
  model::ParagraphProperties level;
  level.default_run.outer_shadow = model::Shadow{};
  master->other_style.levels = {std::nullopt, level};
  presentation.masters[0] = master;
  EXPECT_TRUE(slide_uses_effects(presentation, *presentation.slides[0]));

  presentation.slides[0] = std::make_shared<model::Slide>();
  EXPECT_FALSE(slide_uses_effects(presentation, *presentation.slides[0])) << "no shape with text";
}

}  // namespace
}  // namespace vantrel::render
