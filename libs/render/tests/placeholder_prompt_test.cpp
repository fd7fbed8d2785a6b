// Tests of empty-placeholder prompts, placeholder icons and media badges.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "placeholder/placeholder_prompt.hpp"
#include "slide/shape_draw.hpp"
#include "stroke_test_canvas.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace vantrel::render {
namespace {

using model::PlaceholderType;
using stroke_test::Canvas;

// Builds a presentation whose first slide holds one placeholder of the given type, with the
// optional layout placeholder on its layout, and asks for the prompt of that slide shape. The
// shape passed in is the one stored in the built presentation, so whatever build_presentation
// attaches to it is in place.
model::TextBody prompt_on_slide(PlaceholderType type, std::optional<model::Shape> layout_placeholder = {}) {
  testsupport::SlideSetup setup;
  if (layout_placeholder) setup.layout_shapes.push_back(*layout_placeholder);
  setup.slide_shapes.push_back(testsupport::placeholder_shape(type));
  const model::Presentation presentation = testsupport::build_presentation(std::move(setup));
  return placeholder_prompt_text_body(testsupport::first_slide_context(presentation),
                                      presentation.slides.at(0)->shapes.at(0), type);
}

// Some types share a prompt: title and centred title, body and object, and clip art and picture.
// Date, footer, slide number, header and slide image expect no prompt at all.
TEST(PlaceholderPrompt, BuiltInPromptsByType) {
  const std::pair<PlaceholderType, const char*> cases[] = {
      {PlaceholderType::title, "Click to add title"},
      {PlaceholderType::ctrTitle, "Click to add title"},
      {PlaceholderType::subTitle, "Click to add subtitle"},
      {PlaceholderType::body, "Click to add text"},
      {PlaceholderType::obj, "Click to add text"},
      {PlaceholderType::chart, "Click icon to add chart"},
      {PlaceholderType::tbl, "Click icon to add table"},
      {PlaceholderType::clipArt, "Click icon to add picture"},
      {PlaceholderType::pic, "Click icon to add picture"},
      {PlaceholderType::dgm, "Click icon to add SmartArt graphic"},
      {PlaceholderType::media, "Click icon to add media"},
      {PlaceholderType::dt, ""},
      {PlaceholderType::ftr, ""},
      {PlaceholderType::sldNum, ""},
      {PlaceholderType::hdr, ""},
      {PlaceholderType::sldImg, ""},
  };
  for (const auto& [type, text] : cases) {
    const model::TextBody body = prompt_on_slide(type);
    // The enum's integer value tags each failure, since the message cannot print the enum itself.
    const std::string name = std::to_string(int(type));
    // An empty expected text means the whole body must equal a default TextBody, not a body
    // holding one empty run.
    if (*text == '\0') {
      EXPECT_EQ(body, model::TextBody{}) << name;
      continue;
    }
    // ASSERT ends this case before the indexing below could read past a short vector.
    ASSERT_EQ(body.paragraphs.size(), 1u) << name;
    ASSERT_EQ(body.paragraphs[0].runs.size(), 1u) << name;
    EXPECT_EQ(body.paragraphs[0].runs[0].text, text) << name;
  }
}

TEST(PlaceholderPrompt, PlainAndIconPromptStyles) {
  // A plain prompt leaves everything to the placeholder's inheritance.
  EXPECT_EQ(prompt_on_slide(PlaceholderType::title), model::text_body_from_plain_text("Click to add title"));

  // An icon prompt carries its own layout: anchored to the bottom, centred, with no left margin,
  // indent or bullet, and its run at size 14.
  const model::TextBody chart = prompt_on_slide(PlaceholderType::chart);
  EXPECT_EQ(chart.body.anchor, model::TextAnchor::b);
  // Dereferenced without a check: the test takes the icon prompt's paragraph properties as
  // present.
  const model::ParagraphProperties& p = *chart.paragraphs.at(0).properties;
  EXPECT_EQ(p.align, model::TextAlign::ctr);
  EXPECT_EQ(p.margin_left, 0.0);
  EXPECT_EQ(p.indent, 0.0);
  // The bullet is an explicit NoBullet rather than left unset.
  EXPECT_EQ(p.bullet, model::Bullet{model::NoBullet{}});
  EXPECT_EQ(chart.paragraphs[0].runs.at(0).properties->size, 14.0);
}

// Drawing the layout or master itself gives an empty body, even for a title placeholder that
// prompts on a slide. The shape here is a loose copy, not one taken from the presentation.
TEST(PlaceholderPrompt, LayoutsAndMastersBeingDrawnGetNoPrompt) {
  testsupport::SlideSetup setup;
  setup.layout_shapes.push_back(testsupport::placeholder_shape(PlaceholderType::title));
  setup.master_shapes.push_back(testsupport::placeholder_shape(PlaceholderType::title));
  const model::Presentation presentation = testsupport::build_presentation(std::move(setup));
  const model::Shape shape = testsupport::placeholder_shape(PlaceholderType::title);
  EXPECT_EQ(placeholder_prompt_text_body(testsupport::first_layout_context(presentation), shape,
                                         PlaceholderType::title),
            model::TextBody{});
  EXPECT_EQ(placeholder_prompt_text_body(testsupport::first_master_context(presentation), shape,
                                         PlaceholderType::title),
            model::TextBody{});
}

// With the flag set and real text, the layout placeholder's whole body comes back unchanged, its
// bold run and centre anchor included.
TEST(PlaceholderPrompt, CustomPromptOfTheLayoutPlaceholder) {
  model::Shape layout = testsupport::placeholder_shape(PlaceholderType::title);
  layout.placeholder->has_custom_prompt = true;
  model::TextBody custom = model::text_body_from_plain_text("Name the quarter");
  model::RunProperties bold;
  bold.bold = true;
  custom.paragraphs[0].runs[0].properties = bold;
  custom.body.anchor = model::TextAnchor::ctr;
  layout.text = custom;
  EXPECT_EQ(prompt_on_slide(PlaceholderType::title, layout), custom);

  // Only empty paragraphs: the built-in prompt.
  layout.text = model::TextBody{};
  // Two empty paragraphs, not one, so the fallback cannot hinge on the body being a single default
  // paragraph.
  layout.text->paragraphs.resize(2);
  EXPECT_EQ(prompt_on_slide(PlaceholderType::title, layout), model::text_body_from_plain_text("Click to add title"));

  // Text without the custom-prompt flag is not a prompt.
  layout.placeholder->has_custom_prompt = false;
  layout.text = custom;
  EXPECT_EQ(prompt_on_slide(PlaceholderType::title, layout), model::text_body_from_plain_text("Click to add title"));
}

// Reads the four channels of one pixel, red to alpha, so probes compare against one array.
std::array<int, 4> rgba(const Canvas& c, int x, int y) { return {c.at(x, y, 0), c.at(x, y, 1), c.at(x, y, 2), c.at(x, y, 3)}; }

// Pixels that no drawing touched read as CLEAR, and the drawn icon is opaque grey.
constexpr std::array<int, 4> ICON_GREY{140, 140, 140, 255};
constexpr std::array<int, 4> CLEAR{0, 0, 0, 0};

// The canvas spans from the origin to the rect's far corner, times the scale. The transform maps
// points to pixels, so at scale 4 the point (15, 6) is read at pixel (60, 24).
Canvas icon(PlaceholderType type, const core::Rect& rect, double scale = 1) {
  Canvas canvas(static_cast<std::uint16_t>(rect.x1 * scale), static_cast<std::uint16_t>(rect.y1 * scale));
  canvas.context.set_transform(core::Affine::scale(scale, scale));
  draw_placeholder_icon(canvas.context, type, rect);
  canvas.finish();
  return canvas;
}

TEST(PlaceholderIcon, IconsOfALargePlaceholder) {
  // 400 x 300: side 48 (54 clamped), box (176, 111.6)-(224, 159.6), stroke 2.88.
  const core::Rect rect{0, 0, 400, 300};
  // One pixel to read and the colour it must hold.
  struct Probe {
    int x, y;
    std::array<int, 4> expected;
  };
  const std::pair<PlaceholderType, std::vector<Probe>> cases[] = {
      // Bars standing on the box bottom, without a frame.
      {PlaceholderType::chart,
       {{200, 125, ICON_GREY}, {185, 150, ICON_GREY}, {185, 130, CLEAR}, {176, 135, CLEAR}, {200, 162, CLEAR}}},
      // A framed 3 x 3 grid.
      {PlaceholderType::tbl, {{176, 135, ICON_GREY}, {192, 120, ICON_GREY}, {184, 120, CLEAR}, {200, 100, CLEAR}}},
      // A framed picture: sky, hills and sun.
      {PlaceholderType::pic,
       {{176, 135, ICON_GREY}, {182, 120, CLEAR}, {200, 157, ICON_GREY}, {210, 123, ICON_GREY}, {200, 165, CLEAR}}},
  };
  // Each type gets a fresh canvas, so one icon's pixels cannot satisfy another's probes.
  for (const auto& [type, probes] : cases) {
    const Canvas canvas = icon(type, rect);
    for (const Probe& p : probes)
      EXPECT_EQ(rgba(canvas, p.x, p.y), p.expected) << int(type) << " at " << p.x << "," << p.y;
  }
  // Diagrams and media placeholders show the picture icon too.
  for (const PlaceholderType type : {PlaceholderType::dgm, PlaceholderType::media})
    EXPECT_EQ(icon(type, rect).pixels, icon(PlaceholderType::pic, rect).pixels) << int(type);
}

TEST(PlaceholderIcon, SmallPlaceholderGetsTheSmallestIcon) {
  // 30 x 20: side 10, box (10, 2)-(20, 12); the tallest bar spans x 14..16, y 4..12.
  const Canvas canvas = icon(PlaceholderType::chart, {0, 0, 30, 20}, 4);
  // Pixel (60, 24) is point (15, 6), inside the tallest bar (x 14..16, y 4..12); pixel (60, 14) is
  // point (15, 3.5), just above that bar.
  EXPECT_EQ(rgba(canvas, 60, 24), ICON_GREY);
  EXPECT_EQ(rgba(canvas, 60, 14), CLEAR);
  EXPECT_EQ(rgba(canvas, 48, 46), ICON_GREY);  // the first bar, x 11..13, 4.5 high
  // Pixel (48, 46) above is point (12, 11.5), inside the first bar; pixel (48, 28) is point (12,
  // 7), above that bar's top at 12 - 4.5 = 7.5.
  EXPECT_EQ(rgba(canvas, 48, 28), CLEAR);
}

TEST(MediaBadge, VideoDiscAndAudioSpeaker) {
  const core::Rect rect{0, 0, 100, 80};  // centre (50, 40)
  Canvas video(100, 80);
  draw_media_placeholder_icon(video.context, true, rect);
  video.finish();
  // Disc of radius 20.16, white at alpha 220; triangle tip at (60.8, 40).
  EXPECT_EQ(rgba(video, 69, 40), (std::array{220, 220, 220, 220}));
  EXPECT_EQ(rgba(video, 71, 40), CLEAR);
  // The centre falls inside the triangle and is opaque dark grey. x 62 is past the tip at 60.8 yet
  // within the disc, and (50, 21) is 19 above the centre, still inside radius 20.16.
  EXPECT_EQ(rgba(video, 50, 40), (std::array{30, 30, 30, 255}));
  EXPECT_EQ(rgba(video, 62, 40), (std::array{220, 220, 220, 220}));
  EXPECT_EQ(rgba(video, 50, 21), (std::array{220, 220, 220, 220}));

  Canvas audio(100, 80);
  draw_media_placeholder_icon(audio.context, false, rect);
  audio.finish();
  // Scale 80/48: the speaker from x 26.7 to 56.7, waves of radius 15 and 25
  // around (56.7, 40), 4.2 wide.
  constexpr std::array<int, 4> blue{46, 111, 216, 255};
  // x 35 is inside the speaker. x 71 is 14.3 right of the wave centre, within the inner band 15 ±
  // 2.1, and x 81 is 24.3 right, within the outer band 25 ± 2.1. x 76, at 19.3, falls between the
  // two bands.
  EXPECT_EQ(rgba(audio, 35, 40), blue);
  EXPECT_EQ(rgba(audio, 71, 40), blue);
  EXPECT_EQ(rgba(audio, 81, 40), blue);
  EXPECT_EQ(rgba(audio, 76, 40), CLEAR);
  // The outer wave spans 0.8 radians either side of the right.
  EXPECT_EQ(rgba(audio, 78, 27), blue);
  EXPECT_EQ(rgba(audio, 65, 16), CLEAR);
  EXPECT_EQ(rgba(audio, 24, 40), CLEAR);
}

}  // namespace
}  // namespace vantrel::render
