// Non-visual properties and the shape-id rule. Connectors and animation
// targets refer to shapes by the ids written in the file, which may repeat,
// be missing or lie out of range: the first shape to carry a free id in
// range keeps it, every other shape takes a new id from the presentation-wide
// counter, and id_map records where each file id went.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shape_tree_readers.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::shapes {
namespace {

// File ids below this are never kept (0 and 1 are reserved).
constexpr std::uint32_t kFirstKeptId = 2;

std::optional<std::uint32_t> file_shape_id(const XmlElement* c_nv_pr) {
  if (c_nv_pr == nullptr) return std::nullopt;
  const auto id = attr_i64(*c_nv_pr, "id");
  if (!id) return std::nullopt;
  return core::saturating_int_cast<std::uint32_t>(*id);
}

std::uint32_t settle_shape_id(ReadContext& ctx, ShapeReadState& state, std::optional<std::uint32_t> file_id) {
  if (file_id && !state.renumber_all && *file_id >= kFirstKeptId &&
      *file_id < static_cast<std::uint32_t>(limits::kMaxSeedShapeId) && !state.used_ids.contains(*file_id)) {
    state.used_ids.insert(*file_id);
    state.id_map.emplace(*file_id, *file_id);
    return *file_id;
  }
  const std::uint32_t id = take_next_id(ctx);
  state.used_ids.insert(id);
  if (file_id) state.id_map.emplace(*file_id, id);
  return id;
}

model::Placeholder read_placeholder(const XmlElement& ph) {
  model::Placeholder placeholder;
  if (const auto type = attr(ph, "type")) placeholder.placeholder_type = model::parse_placeholder_type(*type);
  if (const auto idx = attr_i64(ph, "idx")) placeholder.index = core::saturating_int_cast<std::uint32_t>(*idx);
  placeholder.vertical = attr(ph, "orient") == std::optional<std::string_view>("vert");
  if (const auto size = attr(ph, "sz")) placeholder.size = std::string(*size);
  placeholder.has_custom_prompt = attr_bool(ph, "hasCustomPrompt").value_or(false);
  return placeholder;
}

constexpr std::array<std::string_view, 5> kGroupLocks = {"noGrp", "noUngrp", "noRot", "noMove", "noResize"};
constexpr std::array<std::string_view, 4> kFrameLocks = {"noGrp", "noDrilldown", "noMove", "noResize"};
constexpr std::array<std::string_view, 8> kShapeLocks = {"noGrp",           "noRot",          "noMove",
                                                         "noResize",        "noEditPoints",   "noAdjustHandles",
                                                         "noChangeArrowheads", "noChangeShapeType"};

// True when every attribute of the locks element's list reads true.
bool all_locked(const XmlElement* locks) {
  if (locks == nullptr) return false;
  const std::string_view name = local_name(locks->name);
  std::span<const std::string_view> list = kShapeLocks;
  if (name == "grpSpLocks") list = kGroupLocks;
  if (name == "graphicFrameLocks") list = kFrameLocks;
  for (const std::string_view lock : list)
    if (attr_bool(*locks, lock) != std::optional<bool>(true)) return false;
  return true;
}

// The first child whose local name is at least five characters and ends in "Locks".
const XmlElement* first_locks_child(const XmlElement& element) {
  for (const XmlNode& node : element.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (c != nullptr && local_name(c->name).ends_with("Locks")) return c;
  }
  return nullptr;
}

void read_common_names(ReadContext& ctx, const PartContext& part, model::Shape& shape, const XmlElement& c_nv_pr) {
  if (const auto v = attr(c_nv_pr, "name")) shape.name = std::string(*v);
  if (const auto v = attr(c_nv_pr, "descr")) shape.description = std::string(*v);
  if (const auto v = attr(c_nv_pr, "title")) shape.title = std::string(*v);
  shape.hidden = attr_bool(c_nv_pr, "hidden").value_or(false);
  if (const XmlElement* link = child(c_nv_pr, "hlinkClick")) shape.click_action = read_hyperlink_action(ctx, part, *link);
  if (const XmlElement* link = child(c_nv_pr, "hlinkHover")) shape.hover_action = read_hyperlink_action(ctx, part, *link);
  if (const XmlElement* decorative = first_descendant(c_nv_pr, "decorative"))
    shape.decorative = attr_bool(*decorative, "val").value_or(false);
}

}  // namespace

model::Shape read_nv_properties(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                const XmlElement* element) {
  const XmlElement* c_nv_pr = element != nullptr ? child(*element, "cNvPr") : nullptr;
  model::Shape shape;
  shape.id = settle_shape_id(ctx, state, file_shape_id(c_nv_pr));
  if (c_nv_pr != nullptr) read_common_names(ctx, part, shape, *c_nv_pr);
  if (element == nullptr) return shape;
  for (const XmlNode& node : element->children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr) continue;
    const std::string_view name = local_name(c->name);
    if (name == "nvPr") {
      if (const XmlElement* ph = child(*c, "ph")) shape.placeholder = read_placeholder(*ph);
      shape.custom_data = read_customer_data(ctx, part, *c);
    } else if (name == "cNvSpPr") {
      shape.text_box = attr_bool(*c, "txBox").value_or(false);
      shape.locked = all_locked(child(*c, "spLocks"));
    } else if (name == "cNvPicPr" || name == "cNvGrpSpPr" || name == "cNvCxnSpPr" || name == "cNvGraphicFramePr") {
      shape.locked = all_locked(first_locks_child(*c));
    }
  }
  return shape;
}

}  // namespace vantrel::pptx::shapes
