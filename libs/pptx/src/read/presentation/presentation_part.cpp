/*
 * Reads the presentation part's own lists and settings. The master and slide lists are resolved
 * through the part's relationships to part names, then cut to one entry per normalized part name,
 * keeping the first. The starting presentation copies the 960 by 540 default, empties its masters,
 * media and default text style, and then takes the part's sizes, first slide number and default
 * text style. Custom show names and table style ids are stored in the read context rather than in
 * the presentation.
 */
#include "read/presentation/presentation_part.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "read/units.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/model/defaults.hpp"
#include "vantrel/model/theme.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/table_styles.hpp"

namespace vantrel::pptx {
namespace {

// A side in EMU as points, or the fallback when it is absent or out of range.
double read_side(const XmlElement& element, std::string_view name, double fallback) {
  const auto emu = attr_i64(element, name);
  // An absent attribute keeps the fallback.
  if (!emu) return fallback;
  const double points = static_cast<double>(*emu) / kEmuPerPoint;
  // The range check is made in points, after the division, so kMinSlideSide and kMaxSlideSide are
  // point bounds; a side out of range falls back to the default as a whole rather than being
  // clamped to the bound.
  if (!std::isfinite(points) || points < limits::kMinSlideSide || points > limits::kMaxSlideSide) return fallback;
  return points;
}

// Each side is checked on its own, so a valid cx with a bad cy keeps cx and takes the default cy.
// Without the element, cx and cy are left untouched rather than reset to the defaults.
void read_size(const XmlElement& root, std::string_view local, double default_cx, double default_cy, double& cx,
               double& cy) {
  const XmlElement* size = child(root, local);
  if (size == nullptr) return;
  cx = read_side(*size, "cx", default_cx);
  cy = read_side(*size, "cy", default_cy);
}

template <class T, class KeyOf>
void keep_first_of_each_part(std::vector<T>& list, KeyOf key_of) {
  std::unordered_set<std::string> seen;
  // insert's second member is false when the normalized key was already seen, so later entries for
  // a part are erased and the survivors keep their order and their own spelling.
  std::erase_if(list, [&](const T& entry) { return !seen.insert(normalize_part_name(key_of(entry))).second; });
}

}  // namespace

std::vector<std::string> collect_rid_targets(std::span<const XmlNode> children, std::string_view local,
                                             const PartContext& part) {
  std::vector<std::string> out;
  for (const XmlNode& node : children) {
    const auto* element = std::get_if<XmlElement>(&node);
    if (element == nullptr || local_name(element->name) != local) continue;
    // Elements whose r:id matches no relationship add nothing, so the result can be shorter than
    // the number of matching elements.
    if (const Relationship* rel = find_relationship(part, attr(*element, "r:id").value_or("")))
      out.push_back(rel->target_part);
  }
  return out;
}

std::vector<std::string> collect_master_targets(std::span<const XmlNode> children, std::string_view local,
                                                const PartContext& part) {
  // Gives the same result as collect_rid_targets; the master list reads through this name.
  return collect_rid_targets(children, local, part);
}

std::vector<std::string> collect_rel_targets_of_type(std::span<const Relationship> relationships,
                                                     std::string_view type_name) {
  std::vector<std::string> out;
  for (const Relationship& rel : relationships)
    if (rel.type_name == type_name) out.push_back(rel.target_part);
  return out;
}

void dedupe_master_targets(std::vector<std::string>& names) {
  keep_first_of_each_part(names, [](const std::string& name) -> const std::string& { return name; });
}

void dedupe_slide_ids(std::vector<SlideIdRef>& refs) {
  keep_first_of_each_part(refs, [](const SlideIdRef& ref) -> const std::string& { return ref.part_name; });
}

std::optional<SlideIdRef> read_slide_id(const PartContext& part, const XmlElement& element) {
  const Relationship* rel = find_relationship(part, attr(element, "r:id").value_or(""));
  if (rel == nullptr) return std::nullopt;
  SlideIdRef ref;
  // A missing id reads as 0, and the saturating cast pins values outside the uint32 range to the
  // nearer end, so a negative id becomes 0.
  ref.id = core::saturating_int_cast<std::uint32_t>(attr_i64(element, "id").value_or(0));
  ref.part_name = rel->target_part;
  return ref;
}

std::vector<SlideIdRef> collect_slide_ids(std::span<const XmlNode> children, std::string_view local,
                                          std::size_t limit, const PartContext& part) {
  std::vector<SlideIdRef> out;
  std::size_t counted = 0;
  for (const XmlNode& node : children) {
    const auto* element = std::get_if<XmlElement>(&node);
    if (element == nullptr || local_name(element->name) != local) continue;
    // counted grows for every matching element, resolved or not, so limit bounds the elements
    // looked at, not the entries returned. With limit 2, the third sldId stops the loop even when
    // the first two were dropped.
    if (counted++ == limit) break;
    if (auto ref = read_slide_id(part, *element)) out.push_back(std::move(*ref));
  }
  return out;
}

std::vector<std::string> read_master_list(const XmlElement& root, const PartContext& part) {
  std::vector<std::string> names;
  if (const XmlElement* list = child(root, "sldMasterIdLst"))
    names = collect_master_targets(list->children, "sldMasterId", part);
  // The fallback is used only when the list is absent or resolves to nothing; it then takes every
  // slideMaster relationship in file order.
  if (names.empty()) names = collect_rel_targets_of_type(part.relationships, "slideMaster");
  dedupe_master_targets(names);
  return names;
}

std::vector<SlideIdRef> read_slide_list(const XmlElement& root, const PartContext& part) {
  std::vector<SlideIdRef> refs;
  if (const XmlElement* list = child(root, "sldIdLst"))
    refs = collect_slide_ids(list->children, "sldId", limits::kMaxSlideIds, part);
  // Deduping runs after the kMaxSlideIds cut, so duplicates still count toward that limit.
  dedupe_slide_ids(refs);
  return refs;
}

void read_custom_show_names(ReadContext& ctx, const XmlElement& root) {
  const XmlElement* list = child(root, "custShowLst");
  if (list == nullptr) return;
  for (const XmlElement& show : children_named(*list, "custShow")) {
    const auto id = attr(show, "id");
    const auto name = attr(show, "name");
    // Shows lacking either attribute are skipped; insert_or_assign lets a later show with the same
    // id replace the earlier name.
    if (id && name) ctx.custom_show_names.insert_or_assign(std::string(*id), std::string(*name));
  }
}

model::Presentation start_presentation(ReadContext& ctx, const PartContext& part, const XmlElement& root) {
  // defaults supplies the fallback for each side read below, independent of the copy being filled.
  const model::Presentation defaults = model::default_presentation(960.0, 540.0, model::default_theme());
  model::Presentation presentation = defaults;
  // These three start empty so that only what the package supplies ends up in them.
  presentation.masters.clear();
  presentation.media.clear();
  presentation.default_text_style = {};

  read_size(root, "sldSz", defaults.slide_width, defaults.slide_height, presentation.slide_width,
            presentation.slide_height);
  read_size(root, "notesSz", defaults.notes_width, defaults.notes_height, presentation.notes_width,
            presentation.notes_height);

  // Values below 1 become 0, and larger ones are capped at kMaxFirstSlideNumber before narrowing,
  // so the cast cannot overflow: -5 gives 0 and 3 gives 3. Without the attribute, the default's
  // number stays.
  if (const auto first = attr_i64(root, "firstSlideNum"))
    presentation.first_slide_number =
        *first < 1 ? 0u : static_cast<std::uint32_t>(std::min(*first, limits::kMaxFirstSlideNumber));

  // Without defaultTextStyle, the cleared empty style stays.
  if (const XmlElement* style = child(root, "defaultTextStyle"))
    presentation.default_text_style = read_list_style(ctx, part, *style);
  return presentation;
}

void read_table_styles_part(ReadContext& ctx, const PartContext& part, model::Presentation& presentation) {
  // Only the first tableStyles relationship is used; any later ones are ignored.
  const auto rels = collect_rel_targets_of_type(part.relationships, "tableStyles");
  if (rels.empty()) return;
  const auto root = load_part_tree(ctx.package, rels.front());
  // A target that fails to load leaves both the table styles and the context's ids as they were.
  if (!root) return;
  // The styles part gets its own context, so relationships inside it resolve against that part and
  // not against the presentation part.
  const PartContext styles_part = build_part_context(ctx.package, rels.front(), *root);
  presentation.table_styles = collect_table_styles(root->children, styles_part, ctx);
  // The ids are derived from the styles just stored, so both always describe the same list.
  ctx.table_style_ids = collect_table_style_ids(presentation.table_styles);
}

}  // namespace vantrel::pptx
