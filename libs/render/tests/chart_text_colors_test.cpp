// Chart texts and series colours: the accent cycle and its variations, the
// monochrome styles, fill swatches, the body a chart text becomes and what
// the text engine draws of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_draw.hpp"
#include "draw_recorder.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

using testing::DrawRecorder;
using testing::RecordedCall;
using Kind = model::ColorTransformKind;

// accent(i) resolves scheme colour 4 + i through the fixture's style, so accent(0) is accent1 and
// accent(1) is accent2, as the pattern swatch test below confirms; the optional transforms are
// then applied to that resolved colour.
struct ColorsFixture : shape_test::CanvasFixture {
  model::PackedColor accent(unsigned i, std::vector<model::ColorTransform> transforms = {}) const {
    const model::PackedColor base =
        model::resolve_color(style, model::scheme_color(static_cast<model::SchemeColor>(4 + i)), std::nullopt);
    return model::apply_color_transforms(base, transforms);
  }
};

// With colorful1, indices 0 to 5 give the six accents unchanged; indices 6, 12 and 18 go back to
// accent1 with a shade, tint or lumMod, and 31 (31 % 6 = 1) is plain accent2 again. The monochrome
// styles vary a single accent instead, and the name "monochrom" gives the same colours here as
// colorful1.
TEST(ChartSeriesColor, CyclesAccentsAndVariesLaterCycles) {
  ColorsFixture f;
  model::Chart chart = model::default_chart();
  const struct {
    std::string color_style;
    unsigned n;
    model::PackedColor expected;
  } cases[] = {
      {"colorful1", 0, f.accent(0)},
      {"colorful1", 5, f.accent(5)},
      {"colorful1", 6, f.accent(0, {{Kind::shade, 60000}})},
      {"colorful1", 12, f.accent(0, {{Kind::tint, 60000}})},
      {"colorful1", 18, f.accent(0, {{Kind::lumMod, 64000}})},
      {"colorful1", 31, f.accent(1)},
      {"monochrome3", 1, f.accent(0, {{Kind::shade, 60000}})},
      {"monochrome", 6, f.accent(0, {{Kind::lumMod, 88000}})},
      {"monochrom", 1, f.accent(1)},
      {"monochrom", 6, f.accent(0, {{Kind::shade, 60000}})},
  };
  for (const auto& c : cases) {
    chart.color_style = c.color_style;
    // The style name and index are streamed so that a failing case can be told apart from the
    // others.
    EXPECT_EQ(series_color(f.style, chart, c.n), c.expected) << c.color_style << " " << c.n;
  }
  // Index 30 (v = 5) is accent1 unchanged, distinct from its shaded form.
  chart.color_style = "colorful1";
  EXPECT_EQ(series_color(f.style, chart, 30), f.accent(0));
  // Proves the two colours differ, so the check at index 30 cannot pass merely because a shade
  // changed nothing.
  EXPECT_NE(f.accent(0), f.accent(0, {{Kind::shade, 60000}}));
}

// Indices 0, 7 and 40 reach the first accent cycle and later, varied ones; the series source must
// match series_color at each of them, while the fixed source ignores the index.
TEST(ChartSeriesColor, ColorSourcesYieldSeriesOrFixedColours) {
  ColorsFixture f;
  const model::Chart chart = model::default_chart();
  const ChartColorSource series = series_color_source(f.style, chart);
  const ChartColorSource fixed = fixed_color_source(shape_test::RED);
  for (unsigned n : {0u, 7u, 40u}) {
    EXPECT_EQ(source_color(series, n), series_color(f.style, chart, n));
    EXPECT_EQ(source_color(fixed, n), shape_test::RED);
  }
}

// None, gradient and picture fills all fall back to the given colour, no fill stays a distinct
// swatch, a solid fill keeps its own colour, and a pattern keeps its preset, with its scheme
// foreground resolved through the style.
TEST(ChartFillSwatch, EachFillKind) {
  ColorsFixture f;
  const model::PackedColor fallback = shape_test::GREEN;
  model::GradientFill gradient;
  gradient.stops = {{0.0, model::rgb_color(shape_test::RED)}, {1.0, model::rgb_color(shape_test::BLUE)}};
  model::PatternFill pattern{"dkHorz", model::scheme_color(model::SchemeColor::accent2),
                             model::rgb_color(shape_test::BLUE)};

  EXPECT_EQ(std::get<swatch::Solid>(chart_fill_swatch(f.style, std::nullopt, fallback)).color, fallback);
  EXPECT_EQ(std::get<swatch::Solid>(chart_fill_swatch(f.style, model::Fill{gradient}, fallback)).color, fallback);
  EXPECT_EQ(std::get<swatch::Solid>(chart_fill_swatch(f.style, model::Fill{model::BlipFill{}}, fallback)).color,
            fallback);
  EXPECT_TRUE(
      std::holds_alternative<swatch::NoFill>(chart_fill_swatch(f.style, model::Fill{model::NoFill{}}, fallback)));
  EXPECT_EQ(std::get<swatch::Solid>(chart_fill_swatch(f.style, shape_test::solid(shape_test::RED), fallback)).color,
            shape_test::RED);
  const auto patterned = std::get<swatch::Pattern>(chart_fill_swatch(f.style, model::Fill{pattern}, fallback));
  EXPECT_EQ(patterned.preset, "dkHorz");
  EXPECT_EQ(patterned.foreground, f.accent(1));
  EXPECT_EQ(patterned.background, shape_test::BLUE);
}

TEST(ChartTextBody, LinesBecomeParagraphsSetFromTheStyle) {
  // Alpha 128 is set so that the check below shows the run fill keeps the colour's translucency.
  const model::PackedColor colour = model::pack_rgba(10, 20, 30, 128);
  // The style fields used here are size 12.5, colour, align 2, anchor 1 and bold; the checks below
  // show align 2 becomes a right-aligned paragraph, anchor 1 becomes a centred body, and the
  // newline splits the text into two paragraphs.
  const model::TextBody body = chart_text_body("Sales\nby region", ChartTextStyle{12.5, colour, 2, 1, true});
  EXPECT_EQ(body.body.left_inset, 0.0);
  EXPECT_EQ(body.body.top_inset, 0.0);
  EXPECT_EQ(body.body.right_inset, 0.0);
  EXPECT_EQ(body.body.bottom_inset, 0.0);
  EXPECT_EQ(body.body.wrap, false);
  EXPECT_EQ(body.body.anchor, model::TextAnchor::ctr);
  ASSERT_EQ(body.paragraphs.size(), 2u);
  std::vector<std::string> texts;
  for (const model::Paragraph& paragraph : body.paragraphs) {
    EXPECT_EQ(paragraph.properties->align, model::TextAlign::r);
    EXPECT_EQ(paragraph.properties->margin_left, 0.0);
    EXPECT_EQ(paragraph.properties->indent, 0.0);
    EXPECT_EQ(paragraph.properties->bullet, model::Bullet{model::NoBullet{}});
    ASSERT_EQ(paragraph.runs.size(), 1u);
    const model::RunProperties& run = *paragraph.runs[0].properties;
    EXPECT_EQ(run.size, 12.5);
    EXPECT_EQ(run.bold, true);
    EXPECT_EQ(run.fill, model::Fill{model::SolidFill{model::rgb_color(colour)}});
    texts.push_back(paragraph.runs[0].text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Sales", "by region"}));
}

// The recorder is attached in the constructor, so every call drawn on the canvas is recorded. The
// frame is moved by (5, 7) and is 100 by 100. The draw context is declared after the chart, frame
// and formats, so it binds to members that are already built.
struct ChartTextFixture : ColorsFixture {
  DrawRecorder recorder;
  model::Chart chart = model::default_chart();
  ChartFrame frame{core::Affine::translate(5, 7), 100, 100};
  ChartNumberFormats formats;
  ChartDrawContext draw{state, canvas.context, style, chart, frame, slide_text_resources(state), formats};
  ChartTextFixture() { recorder.attach(canvas.context); }

  // The horizontal extent of the glyph fills, canvas pixels.
  std::pair<double, double> ink_extent() const {
    // Starting at +inf and -inf lets the first box set both bounds; when no fills were recorded
    // the pair is returned unchanged as {inf, -inf}.
    double lo = INFINITY, hi = -INFINITY;
    for (const RecordedCall* call : recorder.of(DrawCall::FillPath)) {
      const std::optional<core::Rect> box = call->path->bounding_box();
      // Paths without a bounding box add nothing to the extent.
      if (!box) continue;
      // Both corners are mapped and the min and max taken over both, so the result holds even if
      // the transform flips x.
      const core::Point a = call->transform.apply(core::Point{box->x0, box->y0});
      const core::Point b = call->transform.apply(core::Point{box->x1, box->y1});
      lo = std::fmin(lo, std::fmin(a.x, b.x));
      hi = std::fmax(hi, std::fmax(a.x, b.x));
    }
    return {lo, hi};
  }
};

TEST(ChartText, DrawsGlyphsInTheStyleColourThroughTheTransform) {
  ChartTextFixture f;
  const model::PackedColor colour = model::pack_rgba(200, 10, 10, 255);
  // The frame transform moves the box from 10 to 60 over to 15 to 65 on the canvas.
  draw_chart_text(f.draw, f.frame.transform, "Total", core::Rect{10, 10, 60, 30}, {10, colour, 0, 0, false});
  const std::vector<const RecordedCall*> glyphs = f.recorder.of(DrawCall::FillPath);
  ASSERT_FALSE(glyphs.empty());
  for (const RecordedCall* glyph : glyphs) {
    EXPECT_NEAR(glyph->color().r, 200 / 255.0f, 1e-6);
    EXPECT_NEAR(glyph->color().g, 10 / 255.0f, 1e-6);
  }
  const auto [lo, hi] = f.ink_extent();
  EXPECT_GE(lo, 15.0 - 1e-6);  // left-aligned from the box's left edge, moved by 5
  EXPECT_LT(hi, 65.0);
  // A single text is charged CHART_TEXT_MARKS from the slide's mark budget.
  EXPECT_EQ(f.state.chart_mark_budget.remaining, CHART_MARK_BUDGET - CHART_TEXT_MARKS);
}

TEST(ChartText, WideCentredTextOverflowsBothSidesEqually) {
  ChartTextFixture f;
  const core::Rect box{40, 10, 60, 30};
  // The box runs from 40 to 60 and is centred at 50; with align 1 and no wrapping, the label
  // spills more than 20 past each edge yet stays centred within 2, and no layer is pushed, so
  // nothing clips it to the box.
  draw_chart_text(f.draw, core::Affine{}, "A rather long unwrapped label", box, {10, shape_test::RED, 1, 0, false});
  const auto [lo, hi] = f.ink_extent();
  EXPECT_LT(lo, box.x0 - 20);
  EXPECT_GT(hi, box.x1 + 20);
  EXPECT_NEAR((lo + hi) / 2, 50.0, 2.0);
  EXPECT_EQ(f.recorder.count(DrawCall::PushLayer), 0u);
}

TEST(ChartText, EmptyTextDrawsNothingAndSpentBudgetStopsText) {
  ChartTextFixture f;
  draw_chart_text(f.draw, core::Affine{}, "", core::Rect{0, 0, 50, 20}, {10, shape_test::RED, 0, 0, false});
  EXPECT_TRUE(f.recorder.calls.empty());

  testsupport::LogCapture log;
  // One mark short of what a single text costs: neither of the next two texts is drawn, and the
  // budget message appears only once for both.
  f.state.chart_mark_budget.remaining = CHART_TEXT_MARKS - 1;
  draw_chart_text(f.draw, core::Affine{}, "Late", core::Rect{0, 0, 50, 20}, {10, shape_test::RED, 0, 0, false});
  draw_chart_text(f.draw, core::Affine{}, "Later", core::Rect{0, 0, 50, 20}, {10, shape_test::RED, 0, 0, false});
  EXPECT_TRUE(f.recorder.calls.empty());
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"chart: mark budget spent; the rest of this slide's charts is skipped"}));
}

}  // namespace
}  // namespace vantrel::render
