// Chart texts: every title, label and legend text goes through the text
// engine here, or to the seam a test installed.
#include "chart/chart_draw.hpp"
#include "vantrel/text/fields.hpp"

namespace vantrel::render {
namespace {

// Each thread has its own seam; while it is empty, draw_chart_text lays text out with the text
// engine.
thread_local ChartTextSeam current_seam;

}  // namespace

// Builds an unwrapped body with no insets, margin, indent or bullet; anchor and align come from
// the style's integer fields cast to the model enums, and every run shares one run-properties
// handle.
model::TextBody chart_text_body(std::string_view text, const ChartTextStyle& style) {
  model::TextBody body = model::text_body_from_plain_text(text);
  body.body.left_inset = 0.0;
  body.body.top_inset = 0.0;
  body.body.right_inset = 0.0;
  body.body.bottom_inset = 0.0;
  body.body.wrap = false;
  body.body.anchor = static_cast<model::TextAnchor>(style.anchor);
  model::RunProperties run;
  run.size = style.size;
  run.bold = style.bold;
  run.fill = model::SolidFill{model::rgb_color(style.color)};
  const model::RunPropertiesHandle run_handle(std::move(run));
  for (model::Paragraph& paragraph : body.paragraphs) {
    // Each paragraph's properties are copied, edited and assigned back, so the edit happens on
    // that copy rather than through the shared original.
    model::ParagraphProperties properties = *paragraph.properties;
    properties.align = static_cast<model::TextAlign>(style.align);
    properties.margin_left = 0.0;
    properties.indent = 0.0;
    properties.bullet = model::NoBullet{};
    paragraph.properties = std::move(properties);
    for (model::TextRun& piece : paragraph.runs) piece.properties = run_handle;
  }
  return body;
}

// Keeps the seam it replaces and puts it back on destruction, so nested scopes restore in reverse
// order.
ScopedChartTextSeam::ScopedChartTextSeam(ChartTextSeam seam) : previous_(std::move(current_seam)) {
  current_seam = std::move(seam);
}

ScopedChartTextSeam::~ScopedChartTextSeam() { current_seam = std::move(previous_); }

void draw_chart_text(ChartDrawContext& chart, const core::Affine& transform, std::string_view text,
                     const core::Rect& box, const ChartTextStyle& style) {
  // Marks are charged before the seam check, so seam-drawn text counts against the budget too; a
  // refused charge draws nothing.
  if (!charge_chart_marks(chart, CHART_TEXT_MARKS)) return;
  if (current_seam) {
    current_seam(text, box, style, transform);
    return;
  }
  model::Shape carrier;
  carrier.text = chart_text_body(text, style);
  text::TextLayoutRequest request;
  request.box = box;
  request.fields = text::chart_field_resolver();
  chart.raster.set_transform(transform);
  layout_and_draw_text_body(chart.raster, chart.text, chart.style, carrier, *carrier.text, transform, request);
}

}  // namespace vantrel::render
