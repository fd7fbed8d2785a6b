// Effective background, fill, line and effects: the shape's own settings,
// then its layout and master placeholders', then the theme styles its style
// references name.
#include <array>
#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "vantrel/model/inheritance.hpp"

namespace vantrel::model {
namespace {

// Style indexes from this value on select the background fill list.
constexpr std::uint32_t FIRST_BACKGROUND_STYLE = 1001;

// The style at a 1-based position of a theme style list; null for 0 or past the end.
template <class T>
const T* style_at(const std::vector<T>& styles, std::size_t position) {
  if (position == 0 || position > styles.size()) return nullptr;
  return &styles[position - 1];
}

// The theme fill a fillRef or bgRef index selects; none past the end of its list.
std::optional<Fill> theme_fill(const Theme& theme, std::uint32_t idx) {
  const FormatScheme& scheme = theme.format_scheme;
  if (idx == 0) return NoFill{};
  const Fill* fill = idx >= FIRST_BACKGROUND_STYLE
                         ? style_at(scheme.background_fill_styles, idx - FIRST_BACKGROUND_STYLE + 1)
                         : style_at(scheme.fill_styles, idx);
  if (fill == nullptr) return std::nullopt;
  return *fill;
}

// The shape, then its layout placeholder, then its master placeholder.
std::array<const Shape*, 3> inheritance_sources(const StyleContext& context, const Shape& shape) {
  PlaceholderChain chain = placeholder_chain(context, shape);
  return {&shape, chain.layout_placeholder, chain.master_placeholder};
}

EffectiveFill own_fill(const StyleContext& context, const Shape& element) {
  const Fill& fill = *element.fill;
  const auto* gradient = std::get_if<GradientFill>(&fill);
  // A gradient without stops takes its stops from the element's style.
  if (gradient != nullptr && gradient->stops.empty() && element.style) {
    const StyleRef& ref = element.style->fill_ref;
    std::optional<Fill> styled = theme_fill(context.master->theme, ref.idx);
    if (const auto* styled_gradient = styled ? std::get_if<GradientFill>(&*styled) : nullptr) {
      GradientFill merged = *gradient;
      merged.stops = styled_gradient->stops;
      return {Fill{std::move(merged)}, true, resolve_color(context, ref.color, std::nullopt)};
    }
  }
  return {fill, false, 0};
}

}  // namespace

BackgroundFill resolve_background_fill(const StyleContext& context, const Slide* slide) {
  const Background* background = nullptr;
  if (slide != nullptr && slide->background)
    background = &*slide->background;
  else if (context.layout != nullptr && context.layout->background)
    background = &*context.layout->background;
  else if (context.master->background)
    background = &*context.master->background;
  if (background == nullptr) return {SolidFill{scheme_color(SchemeColor::bg1)}, std::nullopt};
  if (const auto* properties = std::get_if<background::Properties>(background))
    return {properties->fill, std::nullopt};
  const auto& reference = std::get<background::Reference>(*background);
  PackedColor color = resolve_color(context, reference.color, std::nullopt);
  std::uint32_t idx = reference.idx == 0 ? 1 : reference.idx;
  std::optional<Fill> fill = theme_fill(context.master->theme, idx);
  return {fill ? *fill : Fill{SolidFill{rgb_color(color)}}, color};
}

EffectiveFill effective_fill(const StyleContext& context, const Shape& shape) {
  for (const Shape* element : inheritance_sources(context, shape)) {
    if (element == nullptr) continue;
    if (element->fill) return own_fill(context, *element);
    if (element->style) {
      const StyleRef& ref = element->style->fill_ref;
      return {theme_fill(context.master->theme, ref.idx), true,
              resolve_color(context, ref.color, std::nullopt)};
    }
  }
  if (shape.text_box) return {NoFill{}, false, 0};
  return {};
}

EffectiveLine effective_line(const StyleContext& context, const Shape& shape) {
  EffectiveLine result;
  for (const Shape* element : inheritance_sources(context, shape)) {
    if (element == nullptr) continue;
    if (element->line) merge_line_properties(result.line, *element->line);
    if (!element->style) continue;
    // The first style reference on the way ends the walk.
    const StyleRef& ref = element->style->line_ref;
    result.from_style = true;
    result.placeholder_color = resolve_color(context, ref.color, std::nullopt);
    const FormatScheme& theme_styles = context.master->theme.format_scheme;
    if (ref.idx == 0) {
      Line no_line;
      no_line.fill = NoFill{};
      merge_line_properties(result.line, no_line);
    } else if (const Line* style = style_at(theme_styles.line_styles, ref.idx)) {
      merge_line_properties(result.line, *style);
    }
    return result;
  }
  return result;
}

EffectiveEffects effective_effects(const StyleContext& context, const Shape& shape) {
  for (const Shape* element : inheritance_sources(context, shape)) {
    if (element == nullptr) continue;
    if (element->effects) return {element->effects.to_optional(), false, 0};
    if (!element->style) continue;
    const StyleRef& ref = element->style->effect_ref;
    if (ref.idx == 0) return {};
    const EffectList* style = style_at(context.master->theme.format_scheme.effect_styles, ref.idx);
    return {style ? std::optional<EffectList>(*style) : std::nullopt, true,
            resolve_color(context, ref.color, std::nullopt)};
  }
  return {};
}

}  // namespace vantrel::model
