// Placeholder inheritance and effective properties: what a shape looks like
// where it says nothing itself, resolved from its layout and master
// placeholders, the theme's format styles, the master text styles, the
// presentation's default text style and built-in values. The caller resolves
// the colours inside the returned records, passing the placeholder colour
// when a record came from a theme style.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/model/theme.hpp"

namespace vantrel::model {

struct PlaceholderChain {
  const Shape* layout_placeholder = nullptr;
  const Shape* master_placeholder = nullptr;
};

struct BackgroundFill {
  Fill fill;
  std::optional<PackedColor> placeholder_color;
};

struct EffectiveFill {
  std::optional<Fill> fill;
  bool from_style = false;
  PackedColor placeholder_color = 0;  // meaningful when from_style
};

struct EffectiveLine {
  Line line;
  bool from_style = false;
  PackedColor placeholder_color = 0;
};

struct EffectiveEffects {
  std::optional<EffectList> effects;
  bool from_style = false;
  PackedColor placeholder_color = 0;
};

// The placeholder type a master placeholder must have to serve a given type.
PlaceholderType master_placeholder_type(PlaceholderType type);

PlaceholderChain placeholder_chain(const StyleContext& context, const Shape& shape);
BackgroundFill resolve_background_fill(const StyleContext& context, const Slide* slide);
EffectiveFill effective_fill(const StyleContext& context, const Shape& shape);
EffectiveLine effective_line(const StyleContext& context, const Shape& shape);
EffectiveEffects effective_effects(const StyleContext& context, const Shape& shape);
BodyProperties effective_body_properties(const StyleContext& context, const Shape& shape);
// One list level (0..8) with its default run properties.
ParagraphProperties effective_level_properties(const StyleContext& context, const Shape& shape,
                                               std::uint8_t level);
// The paragraph-level fields (default_run left empty).
ParagraphProperties effective_paragraph_properties(const StyleContext& context, const Shape& shape,
                                                   const Paragraph& paragraph);
RunProperties effective_run_properties(const StyleContext& context, const Shape& shape,
                                       const Paragraph& paragraph, const RunProperties& run);

// "+mj-lt", "+mn-ea" ... to the theme's typeface; any other name unchanged.
std::string resolve_theme_font(const Theme& theme, const std::string& name);
std::string resolve_run_typeface(const StyleContext& context, const RunProperties& run);
std::optional<std::string> find_entry_ignore_case(const FontCollection& collection,
                                                  std::string_view script);
PackedColor fill_representative_color(const StyleContext& context, const RunProperties& run);

}  // namespace vantrel::model
