/*
 * Builds slide masters and their layouts from part roots that are already parsed. Each listed
 * master takes the default theme, then its first theme relationship's theme. It then takes an id,
 * colour map, background, shape tree and text styles, and last its layouts. Each layout is
 * recorded in layout_ids_by_part, so a layout part claimed by an earlier master is not read again.
 * The id counter in ReadContext moves forward in that order. When no master is read, a default one
 * is added and the counter skips a reserved range.
 */
#include "read/masters/masters.hpp"

#include <memory>
#include <unordered_set>

#include "read/extension_lists.hpp"
#include "read/log_target.hpp"
#include "read/presentation/presentation_part.hpp"
#include "read/theme/theme_reader.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/model/defaults.hpp"
#include "vantrel/model/theme.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/shape_reader.hpp"

namespace vantrel::pptx {
namespace {

// This bgRef idx is used when the attribute is absent.
constexpr std::uint32_t kDefaultBackgroundStyleIndex = 1001;

const XmlElement* find_root(const ParsedParts& parsed, std::string_view name) {
  // The name is normalized before lookup, so it is compared in the same form as the map keys.
  const auto it = parsed.roots.find(normalize_part_name(name));
  return it == parsed.roots.end() ? nullptr : &it->second;
}

std::vector<model::Shape> read_csld_shapes(ReadContext& ctx, const PartContext& part, const XmlElement& c_sld) {
  const XmlElement* sp_tree = child(c_sld, "spTree");
  if (sp_tree == nullptr) return {};
  ShapeReadState state;
  // Each shape tree is read with a new ShapeReadState.
  return read_shape_tree(ctx, part, state, *sp_tree, 0);
}

void read_text_styles(ReadContext& ctx, const PartContext& part, const XmlElement& root, model::SlideMaster& master) {
  const XmlElement* styles = child(root, "txStyles");
  if (styles == nullptr) return;
  if (const XmlElement* e = child(*styles, "titleStyle")) master.title_style = read_list_style(ctx, part, *e);
  if (const XmlElement* e = child(*styles, "bodyStyle")) master.body_style = read_list_style(ctx, part, *e);
  if (const XmlElement* e = child(*styles, "otherStyle")) master.other_style = read_list_style(ctx, part, *e);
}

// sldLayoutIdLst first, then the slideLayout relationships not yet listed.
std::vector<std::string> layout_candidates(const XmlElement& root, const PartContext& part) {
  std::vector<std::string> names;
  if (const XmlElement* list = child(root, "sldLayoutIdLst"))
    names = collect_rid_targets(list->children, "sldLayoutId", part);
  // The set holds normalized names. A relationship naming a layout already listed, or a layout
  // named twice, is appended only once. Entries of sldLayoutIdLst itself are not deduplicated.
  std::unordered_set<std::string> listed;
  for (const std::string& name : names) listed.insert(normalize_part_name(name));
  for (const Relationship& rel : part.relationships)
    if (rel.type_name == "slideLayout" && listed.insert(normalize_part_name(rel.target_part)).second)
      names.push_back(rel.target_part);
  return names;
}

model::SlideLayout read_layout(ReadContext& ctx, std::string_view name, const XmlElement& root) {
  const PartContext part = build_part_context(ctx.package, name, root);
  model::SlideLayout layout;
  layout.id = take_next_id(ctx);
  // A missing type defaults to cust, showMasterSp to true and preserve to false.
  layout.layout_type = model::parse_layout_type(attr(root, "type").value_or("cust"));
  layout.show_master_shapes = attr_bool(root, "showMasterSp").value_or(true);
  layout.preserve = attr_bool(root, "preserve").value_or(false);
  if (const XmlElement* c_sld = child(root, "cSld")) {
    layout.name = std::string(attr(*c_sld, "name").value_or(""));
    layout.background = read_background(ctx, part, *c_sld);
    layout.shapes = read_csld_shapes(ctx, part, *c_sld);
    // Placeholders are indexed from these shapes only. A layout without cSld keeps empty shapes
    // and placeholders.
    layout.placeholders = model::index_placeholders(layout.shapes);
  }
  if (const XmlElement* override_map = child_path(root, {"clrMapOvr", "overrideClrMapping"}))
    layout.color_map_override = collect_attribute_pairs(override_map->attributes);
  layout.extension_xml = read_part_extension_xml(root, part);
  return layout;
}

void read_layouts(ReadContext& ctx, const ParsedParts& parsed, const XmlElement& root, const PartContext& part,
                  model::SlideMaster& master, LayoutIdsByPart& layout_ids_by_part) {
  std::vector<std::string> candidates = layout_candidates(root, part);
  // The list is cut before the claim check, so skipped duplicates still use up the
  // kMaxLayoutCandidates budget.
  if (candidates.size() > limits::kMaxLayoutCandidates) candidates.resize(limits::kMaxLayoutCandidates);
  for (const std::string& name : candidates) {
    std::string key = normalize_part_name(name);
    // A layout part already read for another master stays with that master and is not read again
    // here.
    if (layout_ids_by_part.contains(key)) continue;
    const XmlElement* layout_root = find_root(parsed, name);
    if (layout_root == nullptr) continue;
    model::SlideLayout layout = read_layout(ctx, name, *layout_root);
    layout_ids_by_part.emplace(std::move(key), layout.id);
    master.layouts.push_back(std::move(layout));
  }
  // Every master ends with at least one layout. When none could be read, a synthetic Blank layout
  // with a new id is added.
  if (!master.layouts.empty()) return;
  model::SlideLayout blank;
  blank.id = take_next_id(ctx);
  blank.name = "Blank";
  blank.layout_type = model::SlideLayoutType::blank;
  master.layouts.push_back(std::move(blank));
}

std::optional<model::SlideMaster> read_master(ReadContext& ctx, const ParsedParts& parsed, std::string_view name,
                                              LayoutIdsByPart& layout_ids_by_part) {
  const XmlElement* root = find_root(parsed, name);
  if (root == nullptr) {
    core::warn(kReadLogTarget, "pptx: master {} missing; skipped", name);
    return std::nullopt;
  }
  const PartContext part = build_part_context(ctx.package, name, *root);
  model::SlideMaster master;
  master.preserve = attr_bool(*root, "preserve").value_or(false);
  // The default theme stays when there is no theme relationship or its part fails to parse.
  master.theme = model::default_theme();
  read_master_theme(ctx, part.relationships, master);
  // The master id is taken before read_layouts, so its layouts receive later ids.
  master.id = take_next_id(ctx);
  if (const XmlElement* clr_map = child(*root, "clrMap")) master.color_map = collect_attribute_pairs(clr_map->attributes);
  if (const XmlElement* c_sld = child(*root, "cSld")) {
    master.name = std::string(attr(*c_sld, "name").value_or(""));
    master.background = read_background(ctx, part, *c_sld);
    master.shapes = read_csld_shapes(ctx, part, *c_sld);
    master.placeholders = model::index_placeholders(master.shapes);
  }
  // When the cSld has no name, or there is no cSld, the master takes the theme's name.
  if (master.name.empty()) master.name = master.theme.name;
  read_text_styles(ctx, part, *root, master);
  read_layouts(ctx, parsed, *root, part, master, layout_ids_by_part);
  master.extension_xml = read_part_extension_xml(*root, part);
  return master;
}

}  // namespace

void read_masters(ReadContext& ctx, const ParsedParts& parsed, std::span<const std::string> master_names,
                  model::Presentation& presentation, LayoutIdsByPart& layout_ids_by_part) {
  for (const std::string& name : master_names)
    if (auto master = read_master(ctx, parsed, name, layout_ids_by_part))
      presentation.masters.push_back(std::make_shared<model::SlideMaster>(std::move(*master)));
}

void add_default_master_if_none(ReadContext& ctx, model::Presentation& presentation) {
  if (!presentation.masters.empty()) return;
  core::warn(kReadLogTarget, "pptx: no readable slide master; using a default one");
  auto built = model::default_slide_master(presentation.slide_width, presentation.slide_height,
                                           model::default_theme(), ctx.last_id);
  constexpr std::uint32_t kMaxId = 0xFFFFFFFF;
  // The counter moves past the default master's base by kDefaultMasterIdRange. When the addition
  // would overflow it is held at 0xFFFFFFFF instead of wrapping.
  ctx.last_id = ctx.last_id <= kMaxId - limits::kDefaultMasterIdRange ? ctx.last_id + limits::kDefaultMasterIdRange
                                                                       : kMaxId;
  presentation.masters.push_back(std::make_shared<model::SlideMaster>(std::move(built.first)));
}

std::uint32_t default_layout_id(const model::Presentation& presentation) {
  if (presentation.masters.empty() || presentation.masters.front()->layouts.empty()) return 0;
  return presentation.masters.front()->layouts.front().id;
}

std::optional<model::Background> read_background(ReadContext& ctx, const PartContext& part,
                                                 const XmlElement& c_sld) {
  const XmlElement* bg = child(c_sld, "bg");
  if (bg == nullptr) return std::nullopt;
  // bgPr is used over bgRef when both are present. A bgPr whose fill cannot be read still yields a
  // background, as NoFill.
  if (const XmlElement* bg_pr = child(*bg, "bgPr"))
    return model::background::Properties{read_fill(ctx, part, *bg_pr).value_or(model::NoFill{})};
  const XmlElement* bg_ref = child(*bg, "bgRef");
  // A bg with neither bgPr nor bgRef yields no background.
  if (bg_ref == nullptr) return std::nullopt;
  model::background::Reference reference;
  reference.idx = core::saturating_int_cast<std::uint32_t>(
      attr_i64(*bg_ref, "idx").value_or(kDefaultBackgroundStyleIndex));
  // A bgRef without a colour child gets the bg1 scheme colour.
  reference.color = read_first_color(*bg_ref).value_or(model::scheme_color(model::SchemeColor::bg1));
  return reference;
}

model::ColorMap collect_attribute_pairs(std::span<const XmlAttribute> attributes) {
  model::ColorMap map;
  for (const XmlAttribute& a : attributes)
    if (!a.name.view().starts_with("xmlns")) map.entries.emplace_back(a.name.str(), a.value.str());
  return map;
}

void read_common_slide_data(ReadContext& ctx, const PartContext& part, const XmlElement& root,
                            model::SlideMaster& master) {
  if (const XmlElement* c_sld = child(root, "cSld")) {
    master.background = read_background(ctx, part, *c_sld);
    // Shapes are replaced only when an spTree exists, so a cSld without one keeps the existing
    // shapes. The background is always overwritten.
    if (child(*c_sld, "spTree") != nullptr) master.shapes = read_csld_shapes(ctx, part, *c_sld);
  }
  if (const XmlElement* clr_map = child(root, "clrMap")) master.color_map = collect_attribute_pairs(clr_map->attributes);
}

bool read_master_theme(ReadContext& ctx, std::span<const Relationship> relationships, model::SlideMaster& master) {
  const auto targets = collect_rel_targets_of_type(relationships, "theme");
  // Only the first theme relationship is used.
  if (targets.empty()) return false;
  const auto root = parse_xml_part(ctx.package, targets.front());
  if (!root) return false;
  // The theme gets its own part context, so its relationships resolve from the theme part.
  const PartContext part = build_part_context(ctx.package, targets.front(), *root);
  master.theme = read_theme(ctx, part, *root);
  return true;
}

}  // namespace vantrel::pptx
