// Whether a slide has shapes with layered effects, which select the
// rasterizer's thread count.
#include "vantrel/model/inheritance.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render {

namespace {

// A run-level outer shadow, or a glow of positive radius.
bool has_text_effect(const model::RunProperties& run) {
  // A glow of radius 0 or less does not count.
  return run.outer_shadow.has_value() || (run.glow && run.glow->radius > 0);
}

// Unset levels are skipped.
bool list_style_has_text_effect(const model::ListStyle& style) {
  for (const auto& level : style.levels) {
    if (level && has_text_effect(level->default_run)) return true;
  }
  return false;
}

// The body's list style, each paragraph's end properties and each run's properties are checked;
// the first hit returns.
bool body_has_text_effect(const model::TextBody& body) {
  if (list_style_has_text_effect(body.list_style)) return true;
  for (const model::Paragraph& paragraph : body.paragraphs) {
    if (has_text_effect(*paragraph.end_properties)) return true;
    for (const model::TextRun& run : paragraph.runs) {
      if (has_text_effect(run.properties.get())) return true;
    }
  }
  return false;
}

// A null master has no text effects.
bool master_styles_have_text_effect(const model::SlideMaster* master) {
  return master != nullptr &&
         (list_style_has_text_effect(master->title_style) || list_style_has_text_effect(master->body_style) ||
          list_style_has_text_effect(master->other_style));
}

// Any of the seven effect kinds counts, whatever its value; a present soft edge of radius 0 still
// counts. Text effects are checked only for shapes with text. For such a shape, an effect in the
// master's title, body or other styles is enough even when the body itself has none.
bool shape_has_effects(const model::StyleContext& style, const model::Shape& shape) {
  const model::EffectiveEffects effective = model::effective_effects(style, shape);
  if (const auto& e = effective.effects) {
    if (e->soft_edge || e->outer_shadow || e->inner_shadow || e->glow || e->reflection || e->bevel_preset ||
        e->fill_overlay)
      return true;
  }
  if (!shape.text) return false;
  return body_has_text_effect(*shape.text) || master_styles_have_text_effect(style.master);
}

bool any_shape_has_effects(const model::StyleContext& style, const std::vector<model::Shape>& shapes) {
  bool found = false;
  // visit_shapes keeps walking after a hit; once found is set, shape_has_effects is no longer
  // called.
  model::visit_shapes(shapes, 0, [&](const model::Shape& shape, unsigned) {
    if (!found && shape_has_effects(style, shape)) found = true;
  });
  return found;
}

}  // namespace

// The slide's own shapes are checked first, then the layout's, then the master's, all under the
// slide's style context. A slide without a style context reports no effects.
bool slide_uses_effects(const model::Presentation& presentation, const model::Slide& slide) {
  const auto style = model::style_context_for_slide(presentation, slide);
  if (!style) return false;
  if (any_shape_has_effects(*style, slide.shapes)) return true;
  if (style->layout != nullptr && any_shape_has_effects(*style, style->layout->shapes)) return true;
  return style->master != nullptr && any_shape_has_effects(*style, style->master->shapes);
}

}  // namespace vantrel::render
