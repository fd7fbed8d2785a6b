// Colour maps, the style context every property resolver receives, and the
// resolution of a DrawingML colour into a packed colour.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "vantrel/model/color.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/theme.hpp"

namespace vantrel::model {

// The theme's colour scheme with a colour map applied: slot 0 holds what tx1
// maps to, slot 1 bg1, slot 2 tx2, slot 3 bg2; slots 4..11 stay the theme's.
struct ResolvedColorMap {
  std::string name;
  std::array<PackedColor, SCHEME_COLOR_SLOTS> colors{};
  friend bool operator==(const ResolvedColorMap&, const ResolvedColorMap&) = default;
};

// What the resolvers receive while one part's shapes are drawn. It borrows
// the presentation, master and layout, which outlive it.
struct StyleContext {
  ResolvedColorMap resolved_colors;
  ColorMap color_map;
  const Presentation* presentation = nullptr;
  const SlideMaster* master = nullptr;
  const SlideLayout* layout = nullptr;  // null: no layout
  std::uint8_t level = 0;               // 0 slide, 1 layout, 2 master shapes
};

inline constexpr std::uint8_t SLIDE_LEVEL = 0;
inline constexpr std::uint8_t LAYOUT_LEVEL = 1;
inline constexpr std::uint8_t MASTER_LEVEL = 2;

ResolvedColorMap resolve_color_map(const SlideMaster& master, const ColorMap& map);
// None only when the presentation has no master.
std::optional<StyleContext> style_context_for_slide(const Presentation& presentation,
                                                    const Slide& slide);
// The context for a layout's own shapes (level 1) and for a master's own shapes (level 2).
StyleContext style_context_for_layout(const Presentation& presentation, const SlideMaster& master,
                                      const SlideLayout& layout);
StyleContext style_context_for_master(const Presentation& presentation, const SlideMaster& master);

PackedColor resolve_color(const StyleContext& context, const Color& color,
                          std::optional<PackedColor> placeholder_color);
PackedColor resolve_color_with_map(const Color& color, const ResolvedColorMap& map,
                                   std::optional<PackedColor> placeholder_color);

}  // namespace vantrel::model
