// Colour maps, the style context of a slide, layout or master, and colour
// resolution.
#include <array>
#include <optional>
#include <string_view>
#include <variant>

#include "vantrel/model/style_context.hpp"

namespace vantrel::model {
namespace {

// A scheme slot that a colour map may redirect, the keyword it is listed under in the map, and the
// slot it reads when the map gives none.
struct MappedName {
  SchemeColor name;
  std::string_view keyword;
  SchemeColor fallback;
};

constexpr std::array<MappedName, 4> MAPPED_NAMES{{
    {SchemeColor::bg1, "bg1", SchemeColor::lt1},
    {SchemeColor::tx1, "tx1", SchemeColor::dk1},
    {SchemeColor::bg2, "bg2", SchemeColor::lt2},
    {SchemeColor::tx2, "tx2", SchemeColor::dk2},
}};

// Linear scan of the four names; null for every other slot.
const MappedName* mapped_name(SchemeColor slot) {
  for (const MappedName& mapped : MAPPED_NAMES)
    if (mapped.name == slot) return &mapped;
  return nullptr;
}

// What a mapped name stands for under a colour map: the first entry with
// exactly that name, read as a scheme colour name; else the name's default.
SchemeColor map_name(const ColorMap& map, const MappedName& mapped) {
  for (const auto& [name, value] : map.entries) {
    if (name != mapped.keyword) continue;
    // Only the first entry with the keyword counts; a value that scheme_color_index cannot read
    // falls back to the default slot.
    return scheme_color_index(value).value_or(mapped.fallback);
  }
  return mapped.fallback;
}

// The index into the twelve theme colours that a slot reads from; a mapped
// name reads from its default slot, phClr from accent1.
std::size_t theme_slot(SchemeColor slot) {
  // For example, tx2 reads colours[dk2] and bg1 reads colours[lt1].
  if (const MappedName* mapped = mapped_name(slot)) return static_cast<std::size_t>(mapped->fallback);
  if (slot == SchemeColor::phClr) return static_cast<std::size_t>(SchemeColor::accent1);
  return static_cast<std::size_t>(slot);
}

// The base colour of a non-scheme colour.
PackedColor literal_base(const ColorKind& kind) {
  if (const auto* rgb = std::get_if<RgbColor>(&kind)) return rgb->value;
  // An unknown preset name gives opaque black, as does any kind not handled here; a system colour
  // uses its stored last colour.
  if (const auto* preset = std::get_if<PresetColor>(&kind))
    return preset_color(preset->name).value_or(OPAQUE_BLACK);
  if (const auto* system = std::get_if<SystemColor>(&kind)) return system->last_color;
  return OPAQUE_BLACK;
}

// Returns the first layout with the id, searching all masters in order; *master_out is written
// only on a match and keeps its old value otherwise.
const SlideLayout* find_layout(const Presentation& presentation, std::uint32_t id,
                               const SlideMaster** master_out) {
  for (const auto& master : presentation.masters) {
    for (const SlideLayout& layout : master->layouts) {
      if (layout.id != id) continue;
      *master_out = master.get();
      return &layout;
    }
  }
  return nullptr;
}

// The context keeps both the raw map, which resolve_color reads, and that map resolved against the
// master's theme.
StyleContext make_context(const Presentation& presentation, const SlideMaster& master,
                          const SlideLayout* layout, const ColorMap& map, std::uint8_t level) {
  return StyleContext{resolve_color_map(master, map), map, &presentation, &master, layout, level};
}

}  // namespace

// Starts from the theme's colours and, for a non-empty map, overwrites the lt1, dk1, lt2 and dk2
// slots with what bg1, tx1, bg2 and tx2 map to. Every read comes from the unchanged scheme, so a
// swap such as bg1=dk1, tx1=lt1 puts dark into lt1 and light into dk1, with no write feeding the
// next.
ResolvedColorMap resolve_color_map(const SlideMaster& master, const ColorMap& map) {
  const ColorScheme& scheme = master.theme.color_scheme;
  ResolvedColorMap resolved{scheme.name, scheme.colors};
  if (map.entries.empty()) return resolved;
  for (const MappedName& mapped : MAPPED_NAMES) {
    // Slots 0..3 hold what tx1, bg1, tx2 and bg2 map to: their defaults' slots.
    std::size_t target = static_cast<std::size_t>(mapped.fallback);
    resolved.colors[target] = scheme.colors[theme_slot(map_name(map, mapped))];
  }
  return resolved;
}

std::optional<StyleContext> style_context_for_slide(const Presentation& presentation,
                                                    const Slide& slide) {
  // With no master there is no context at all.
  if (presentation.masters.empty()) return std::nullopt;
  const SlideMaster* master = nullptr;
  const SlideLayout* layout = find_layout(presentation, slide.layout_id, &master);
  // A slide whose layout id matches nothing falls back to the first master and its first layout,
  // or to no layout if that master has none.
  if (layout == nullptr) {
    master = presentation.masters.front().get();
    if (!master->layouts.empty()) layout = &master->layouts.front();
  }
  // Colour map precedence: the slide's override, then the layout's, then the master's own map.
  const ColorMap* map = &master->color_map;
  if (slide.color_map_override)
    map = &*slide.color_map_override;
  else if (layout != nullptr && layout->color_map_override)
    map = &*layout->color_map_override;
  return make_context(presentation, *master, layout, *map, SLIDE_LEVEL);
}

StyleContext style_context_for_layout(const Presentation& presentation, const SlideMaster& master,
                                      const SlideLayout& layout) {
  const ColorMap& map = layout.color_map_override ? *layout.color_map_override : master.color_map;
  return make_context(presentation, master, &layout, map, LAYOUT_LEVEL);
}

StyleContext style_context_for_master(const Presentation& presentation, const SlideMaster& master) {
  return make_context(presentation, master, nullptr, master.color_map, MASTER_LEVEL);
}

// Mapped names go through the context's raw map on every call. phClr takes placeholder_color when
// one is given and accent1 otherwise, and the colour's transforms are applied to the base last.
// For example, tx1 under a map with tx1=lt1 reads the theme's lt1.
PackedColor resolve_color(const StyleContext& context, const Color& color,
                          std::optional<PackedColor> placeholder_color) {
  PackedColor base = 0;
  if (const auto* slot = std::get_if<SchemeColor>(&color.kind)) {
    SchemeColor resolved = *slot;
    if (const MappedName* mapped = mapped_name(resolved)) resolved = map_name(context.color_map, *mapped);
    if (resolved == SchemeColor::phClr && placeholder_color)
      base = *placeholder_color;
    else
      base = context.master->theme.color_scheme.colors[theme_slot(resolved)];
  } else {
    base = literal_base(color.kind);
  }
  return apply_color_transforms(base, color.transforms);
}

// Does the same walk on a map already resolved by resolve_color_map. A mapped name reads its
// default slot, which that function has overwritten, so bg1 under bg1=dk1 still yields the theme's
// dk1.
PackedColor resolve_color_with_map(const Color& color, const ResolvedColorMap& map,
                                   std::optional<PackedColor> placeholder_color) {
  PackedColor base = 0;
  if (const auto* slot = std::get_if<SchemeColor>(&color.kind)) {
    if (*slot == SchemeColor::phClr && placeholder_color)
      base = *placeholder_color;
    else
      base = map.colors[theme_slot(*slot)];
  } else {
    base = literal_base(color.kind);
  }
  return apply_color_transforms(base, color.transforms);
}

}  // namespace vantrel::model
