/*
 * Builds a model Theme from a theme part's root, starting from the default theme so that absent
 * pieces keep default values. The colour scheme overwrites only the slots whose colours resolve to
 * a packed value, the font scheme replaces its major and minor collections, and the format scheme
 * reads its four style lists and pads each of them up to a fill-up count. Fill, line and effect
 * entries go through the shared DrawingML readers with the caller's ReadContext and PartContext,
 * and qualifying objectDefaults and extraClrSchemeLst children are kept as serialized XML.
 */
#include "read/theme/theme_reader.hpp"

#include <algorithm>
#include <array>
#include <type_traits>

#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/shape_reader.hpp"

namespace vantrel::pptx {
namespace {

// Slot names in the order of scheme.colors; read_color_scheme uses the position in this array as
// the slot index.
constexpr std::array<std::string_view, model::SCHEME_COLOR_SLOTS> kSlotNames{
    "dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink",
};

// An absent attribute gives the empty string.
std::string attr_or_empty(const XmlElement& element, std::string_view name) {
  return std::string(attr(element, name).value_or(""));
}

// The packed value a scheme slot takes from a colour; none for a scheme
// colour, which leaves the slot as it was. Transforms are not applied.
std::optional<model::PackedColor> slot_color(const model::Color& color) {
  // An RGB colour gives its value, a preset name gives its colour or opaque black when the name is
  // unknown, a system colour gives its last colour, and every other kind gives none.
  return std::visit(
      [](const auto& kind) -> std::optional<model::PackedColor> {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, model::RgbColor>) {
          return kind.value;
        } else if constexpr (std::is_same_v<Kind, model::PresetColor>) {
          return model::preset_color(kind.name).value_or(model::OPAQUE_BLACK);
        } else if constexpr (std::is_same_v<Kind, model::SystemColor>) {
          return kind.last_color;
        } else {
          return std::nullopt;
        }
      },
      color.kind);
}

void read_color_scheme(const XmlElement& clr_scheme, model::ColorScheme& scheme) {
  // An absent name attribute replaces the existing name with the empty string.
  scheme.name = attr_or_empty(clr_scheme, "name");
  for (std::size_t slot = 0; slot < kSlotNames.size(); ++slot) {
    const XmlElement* element = child(clr_scheme, kSlotNames[slot]);
    // A missing slot element, a slot without a readable colour, or a colour that yields no packed
    // value leaves that slot at its current value, which read_theme seeds from the default theme.
    if (element == nullptr) continue;
    const auto color = read_first_color(*element);
    if (!color) continue;
    if (const auto packed = slot_color(*color)) scheme.colors[slot] = *packed;
  }
}

std::vector<model::ScriptFont> collect_script_fonts(const XmlElement& collection) {
  std::vector<model::ScriptFont> fonts;
  for (const XmlElement& font : children_named(collection, "font")) {
    // The limit counts only accepted fonts; font elements without a script attribute are skipped
    // and do not count toward it.
    if (fonts.size() == limits::kMaxScriptFonts) break;
    if (auto script_font = read_script_font(font)) fonts.push_back(std::move(*script_font));
  }
  return fonts;
}

// Empty when the named child or its typeface attribute is absent.
std::string first_typeface(const XmlElement& collection, std::string_view local) {
  const XmlElement* element = child(collection, local);
  return element == nullptr ? std::string() : attr_or_empty(*element, "typeface");
}

// The first element children of a list element, at most the theme list limit.
std::vector<const XmlElement*> first_list_children(const XmlElement* list, std::string_view local = {}) {
  std::vector<const XmlElement*> out;
  if (list == nullptr) return out;
  for (const XmlNode& node : list->children) {
    const auto* element = std::get_if<XmlElement>(&node);
    // An empty local accepts every element child; otherwise only children with that local name are
    // kept.
    if (element == nullptr || (!local.empty() && local_name(element->name) != local)) continue;
    // The limit counts kept children, not all nodes scanned.
    if (out.size() == limits::kMaxThemeStyleEntries) break;
    out.push_back(element);
  }
  return out;
}

std::vector<model::Fill> collect_fill_styles(ReadContext& ctx, const PartContext& part, const XmlElement* list) {
  std::vector<model::Fill> fills;
  for (const XmlElement* element : first_list_children(list))
    if (auto fill = read_fill_element(ctx, part, *element)) fills.push_back(std::move(*fill));
  return fills;
}

std::vector<model::Line> collect_line_styles(ReadContext& ctx, const PartContext& part, const XmlElement* list) {
  std::vector<model::Line> lines;
  // Every ln entry within the limit is kept, since read_line returns a value rather than an
  // optional.
  for (const XmlElement* ln : first_list_children(list, "ln")) lines.push_back(read_line(ctx, part, *ln));
  return lines;
}

model::EffectList next_effect_style(const PartContext& part, const XmlElement& effect_style) {
  const XmlElement* effect_lst = child(effect_style, "effectLst");
  // Without effectLst the style starts as an empty effect list.
  model::EffectList effects = effect_lst != nullptr ? read_effect_list(*effect_lst) : model::EffectList{};
  if (const XmlElement* sp3d = child(effect_style, "sp3d"))
    if (const XmlElement* bevel = child(*sp3d, "bevelT"))
      effects.bevel_preset = std::string(attr(*bevel, "prst").value_or("circle"));
  std::string xml = keep_first_matching_child_xml(effect_style.children, part);
  // An empty result leaves scene3d_xml at its default.
  if (!xml.empty()) effects.scene3d_xml = std::move(xml);
  return effects;
}

std::vector<model::EffectList> collect_effect_styles(const PartContext& part, const XmlElement* list) {
  std::vector<model::EffectList> styles;
  for (const XmlElement* element : first_list_children(list, "effectStyle"))
    styles.push_back(next_effect_style(part, *element));
  return styles;
}

// Appends the default list's entries until the list holds as many as the
// smaller of the fill-up count and the default list's length.
template <class T>
void fill_up_from(std::vector<T>& list, const std::vector<T>& defaults) {
  // The appended entries are the defaults at the same positions: a list with one entry, a fill-up
  // count of 3 and three defaults gains defaults[1] and defaults[2]. A list already as long as
  // wanted is left untouched, never shortened.
  const std::size_t wanted = std::min(limits::kThemeStyleFillUp, defaults.size());
  while (list.size() < wanted) list.push_back(defaults[list.size()]);
}

model::FormatScheme read_format_scheme(ReadContext& ctx, const PartContext& part, const XmlElement& fmt_scheme) {
  // Built on each call; only its fill, line and background fill lists are used.
  const model::FormatScheme defaults = model::theme_with_default_format_scheme();
  model::FormatScheme scheme;
  scheme.name = attr_or_empty(fmt_scheme, "name");
  scheme.fill_styles = collect_fill_styles(ctx, part, child(fmt_scheme, "fillStyleLst"));
  scheme.line_styles = collect_line_styles(ctx, part, child(fmt_scheme, "lnStyleLst"));
  scheme.effect_styles = collect_effect_styles(part, child(fmt_scheme, "effectStyleLst"));
  scheme.background_fill_styles = collect_fill_styles(ctx, part, child(fmt_scheme, "bgFillStyleLst"));
  fill_up_from(scheme.fill_styles, defaults.fill_styles);
  fill_up_from(scheme.line_styles, defaults.line_styles);
  fill_up_from(scheme.background_fill_styles, defaults.background_fill_styles);
  // Effect styles are padded with default-constructed effect lists, not the defaults' entries, up
  // to the fill-up count; a longer list keeps its length.
  scheme.effect_styles.resize(std::max(scheme.effect_styles.size(), limits::kThemeStyleFillUp));
  return scheme;
}

}  // namespace

std::optional<model::ScriptFont> read_script_font(const XmlElement& element) {
  const auto script = attr(element, "script");
  if (!script) return std::nullopt;
  // The typeface is empty when its attribute is absent.
  return model::ScriptFont{std::string(*script), attr_or_empty(element, "typeface")};
}

model::FontCollection read_font_collection(const XmlElement* element) {
  model::FontCollection collection;
  if (element == nullptr) return collection;
  collection.script_fonts = collect_script_fonts(*element);
  collection.latin = first_typeface(*element, "latin");
  collection.east_asian = first_typeface(*element, "ea");
  collection.complex_script = first_typeface(*element, "cs");
  return collection;
}

std::string collect_theme_other_children(std::span<const XmlNode> children, const PartContext& part) {
  std::string kept;
  for (const XmlNode& node : children) {
    const auto* element = std::get_if<XmlElement>(&node);
    if (element == nullptr) continue;
    const std::string_view local = local_name(element->name);
    if ((local == "objectDefaults" || local == "extraClrSchemeLst") && !has_relationship_refs(*element))
      kept += serialize_fragment(*element, part.root_namespaces);
  }
  return kept;
}

model::Theme read_theme(ReadContext& ctx, const PartContext& part, const XmlElement& root) {
  // Every field starts at the default theme's value.
  model::Theme theme = model::default_theme();
  // A root without a name attribute is named Theme.
  theme.name = std::string(attr(root, "name").value_or("Theme"));
  const XmlElement* elements = child(root, "themeElements");
  // Without themeElements the default schemes stay and kept_xml is not collected either.
  if (elements == nullptr) return theme;

  if (const XmlElement* clr_scheme = child(*elements, "clrScheme")) read_color_scheme(*clr_scheme, theme.color_scheme);
  if (const XmlElement* font_scheme = child(*elements, "fontScheme")) {
    theme.font_scheme.name = attr_or_empty(*font_scheme, "name");
    // A fontScheme without majorFont or minorFont gets an empty collection for that slot, not the
    // default theme's fonts.
    theme.font_scheme.major = read_font_collection(child(*font_scheme, "majorFont"));
    theme.font_scheme.minor = read_font_collection(child(*font_scheme, "minorFont"));
  }
  if (const XmlElement* fmt_scheme = child(*elements, "fmtScheme"))
    theme.format_scheme = read_format_scheme(ctx, part, *fmt_scheme);

  // Scans the root's own children, not those of themeElements.
  std::string kept = collect_theme_other_children(root.children, part);
  // kept_xml stays at its default when nothing qualifies.
  if (!kept.empty()) theme.kept_xml = std::move(kept);
  return theme;
}

}  // namespace vantrel::pptx
