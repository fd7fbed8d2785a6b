// Normal autofit: the body laid out at its stored font scale and spacing
// reduction, or, when it is stored at 100 % and does not fit, shrunk by a
// bisection for the largest scale that fits.
#include <cmath>
#include <variant>

#include "paragraph/paragraph_analysis.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::text {
namespace {

constexpr double MIN_FONT_SCALE = 0.1;
constexpr double MAX_SPACING_REDUCTION = 0.2;
// Spacing reduction per unit of font scale given up during the search.
constexpr double REDUCTION_PER_SCALE = 0.8;

constexpr double DEFAULT_END_INSET = 3.6;

}  // namespace

LaidOutText layout_text_body_autofit(fonts::FontDb& db, const model::StyleContext& context, const model::Shape& shape,
                                     const model::TextBody& body, const TextLayoutRequest& request,
                                     TextBudget& text_budget) {
  const model::BodyProperties properties = model::effective_body_properties(context, shape);
  const model::NormalAutofit* normal = nullptr;
  if (properties.autofit && !request.autofit_off) normal = std::get_if<model::NormalAutofit>(&*properties.autofit);
  // Every pass of the search sees the same text at another scale: what
  // does not depend on the size is found once.
  BodyAnalysis analysis;
  const auto pass = [&](double scale, double reduction) {
    return layout_text_body_pass_kept(db, context, shape, body, properties, request, scale, reduction, text_budget,
                                      &analysis);
  };
  if (!normal) {
    return layout_text_body_pass(db, context, shape, body, properties, request, 1.0, 0.0, text_budget);
  }

  double scale = 1.0;
  if (normal->font_scale && std::isfinite(*normal->font_scale)) {
    scale = std::fmin(std::fmax(*normal->font_scale, MIN_FONT_SCALE), 1.0);
  }
  const double stored_reduction = normal->line_spacing_reduction;
  const double reduction =
      std::isfinite(stored_reduction) ? std::fmin(std::fmax(stored_reduction, 0.0), MAX_SPACING_REDUCTION) : 0.0;

  LaidOutText first = pass(scale, reduction);
  if (!normal->font_scale || scale < 1.0 || reduction > 0.0 || !first.overflow) return first;

  LaidOutText best = pass(MIN_FONT_SCALE, MAX_SPACING_REDUCTION);
  if (best.overflow) return best;
  double low = MIN_FONT_SCALE;
  double high = 1.0;
  for (int step = 0; step < AUTOFIT_SEARCH_STEPS; ++step) {
    const double s = (low + high) / 2.0;
    const double r = std::fmax(reduction, std::fmin((1.0 - s) * REDUCTION_PER_SCALE, MAX_SPACING_REDUCTION));
    LaidOutText trial = pass(s, r);
    if (!trial.overflow) {
      best = std::move(trial);
      low = s;
    } else {
      high = s;
    }
  }
  return best;
}

double text_body_needed_height(fonts::FontDb& db, const model::StyleContext& context, const model::Shape& shape,
                               const model::TextBody& body, const core::Rect& box, const FieldResolver& fields,
                               TextBudget& text_budget) {
  const model::BodyProperties properties = model::effective_body_properties(context, shape);
  TextLayoutRequest request;
  request.box = box;
  request.fields = fields;
  request.autofit_off = true;
  const LaidOutText laid = layout_text_body_autofit(db, context, shape, body, request, text_budget);
  return laid.height + properties.top_inset.value_or(DEFAULT_END_INSET) +
         properties.bottom_inset.value_or(DEFAULT_END_INSET);
}

}  // namespace vantrel::text
