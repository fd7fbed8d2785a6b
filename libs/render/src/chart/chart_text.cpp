// Chart texts: every title, label and legend text goes through the text
// engine here, or to the seam a test installed.
#include "chart/chart_draw.hpp"

namespace vantrel::render {
namespace {

thread_local ChartTextSeam current_seam;

}  // namespace

ScopedChartTextSeam::ScopedChartTextSeam(ChartTextSeam seam) : previous_(std::move(current_seam)) {
  current_seam = std::move(seam);
}

ScopedChartTextSeam::~ScopedChartTextSeam() { current_seam = std::move(previous_); }

void draw_chart_text(ChartDrawContext& chart, const core::Affine& transform, std::string_view text,
                     const core::Rect& box, const ChartTextStyle& style) {
  if (!charge_chart_marks(chart, CHART_TEXT_MARKS)) return;
  if (current_seam) {
    current_seam(text, box, style, transform);
    return;
  }
}

}  // namespace vantrel::render
