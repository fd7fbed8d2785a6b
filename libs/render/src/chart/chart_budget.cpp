// The slide's chart mark budget and the drawing's cache of parsed number
// format codes.
#include "chart/chart_draw.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/model/limits.hpp"

namespace vantrel::render {
namespace {

constexpr std::string_view LOG_TARGET = "vantrel_render::chart";

}  // namespace

bool charge_chart_marks(ChartDrawContext& chart, std::uint64_t marks) {
  SlideRenderState& state = chart.state;
  // A refused charge zeroes what remains of the budget, and the flag read by chart_marks_spent
  // limits the warning to one per slide.
  if (state.chart_mark_budget.try_charge(marks)) return true;
  state.chart_mark_budget.remaining = 0;
  if (!state.chart_mark_budget_warned) {
    state.chart_mark_budget_warned = true;
    core::log(core::LogLevel::Warn, LOG_TARGET, "chart: mark budget spent; the rest of this slide's charts is skipped");
  }
  return false;
}

std::string format_chart_number(ChartDrawContext& chart, std::string_view code, double value) {
  ChartNumberFormats& formats = chart.formats;
  // The cache is keyed by the code text, so each distinct code is parsed once per drawing.
  auto found = formats.parsed.find(std::string(code));
  if (found == formats.parsed.end()) {
    // parse_count counts cache misses, that is, distinct codes parsed.
    ++formats.parse_count;
    found = formats.parsed.emplace(std::string(code), model::parse_number_format(code)).first;
    // An over-long code is reported only on its first parse, and only once per drawing.
    if (found->second.cut && !formats.long_code_warned) {
      formats.long_code_warned = true;
      core::log(core::LogLevel::Warn, LOG_TARGET,
                "chart: number format code of {} bytes read as General", code.size());
    }
  }
  return model::format_parsed_number(found->second, value, chart.chart.language);
}

}  // namespace vantrel::render
