// Shape trees: the children of an spTree or grpSp become shapes in document
// order, groups recursively, under one shape budget per reading state and a
// nesting limit. Once the outermost tree is read, connectors are pointed at
// the ids their shapes were given.
#include <string_view>
#include <vector>

#include "graphic_frame_readers.hpp"
#include "shape_tree_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

using shapes::kShapesLogTarget;

model::Shape read_plain_shape(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                              const XmlElement& sp) {
  model::Shape shape = shapes::read_nv_properties(ctx, part, state, child(sp, "nvSpPr"));
  const XmlElement* sp_pr = child(sp, "spPr");
  if (sp_pr != nullptr) shapes::read_shape_properties(ctx, part, shape, *sp_pr);
  shapes::mark_placeholder_without_geometry(shape, sp_pr);
  // useBgFill true replaces whatever fill spPr gave, so it must come after spPr is read.
  if (attr_bool(sp, "useBgFill") == std::optional<bool>(true)) shape.fill = model::UseBackgroundFill{};
  shape.style = shapes::read_optional_style(sp);
  if (const XmlElement* body = child(sp, "txBody")) shape.text = read_text_body(ctx, part, *body);
  return shape;
}

// The group's own id is settled before its children are read, and the children share state, so
// they draw on the same shape count and id map.
model::Shape read_group(ReadContext& ctx, const PartContext& part, ShapeReadState& state, const XmlElement& grp_sp,
                        std::uint32_t depth) {
  model::Shape shape = shapes::read_nv_properties(ctx, part, state, child(grp_sp, "nvGrpSpPr"));
  // Without grpSpPr or xfrm the child frame keeps Transform2D's default.
  model::Transform2D child_frame;
  if (const XmlElement* grp_sp_pr = child(grp_sp, "grpSpPr")) {
    if (const XmlElement* xfrm = child(*grp_sp_pr, "xfrm")) {
      const shapes::TransformRead read = shapes::read_transform(*xfrm);
      shape.transform = read.transform;
      // Without chOff and chExt, child coordinates are taken as they stand.
      child_frame = read.child_frame.value_or(
          model::Transform2D{read.transform.x, read.transform.y, read.transform.cx, read.transform.cy});
    }
    shape.fill = read_fill(ctx, part, *grp_sp_pr);
    if (const XmlElement* effects = child(*grp_sp_pr, "effectLst")) shape.effects = read_effect_list(*effects);
  }
  // Read one level deeper; past kMaxGroupDepth the call returns no children.
  std::vector<model::Shape> children = read_shape_tree(ctx, part, state, grp_sp, depth + 1);
  shape.kind = model::shape_kind::Group{std::move(children), child_frame};
  return shape;
}

// The element itself when it is a contentPart, else the first one below it.
const XmlElement* find_content_part(const XmlElement& element, std::size_t depth) {
  // Depth-first in document order, at most kMaxModel3dSearchDepth levels below the starting
  // element.
  if (depth > limits::kMaxModel3dSearchDepth) return nullptr;
  if (local_name(element.name) == "contentPart") return &element;
  for (const XmlNode& node : element.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr) continue;
    if (const XmlElement* found = find_content_part(*c, depth + 1)) return found;
  }
  return nullptr;
}

// What is left of an AlternateContent in a tree: a 3-D model content part,
// with the first picture of its fallback as the model's stand-in image.
std::optional<model::Shape> read_alternate_content_shape(ReadContext& ctx, const PartContext& part,
                                                         ShapeReadState& state, const XmlElement& element) {
  const XmlElement* fallback = child(element, "Fallback");
  // The first Choice holding a content part decides; Choices without one are skipped.
  for (const XmlElement& choice : children_named(element, "Choice")) {
    const XmlElement* content_part = find_content_part(choice, 0);
    if (content_part == nullptr) continue;
    std::optional<model::Shape> shape = shapes::read_content_part(ctx, part, state, *content_part);
    // A content part that does not import ends the search over Choices and falls through to the
    // fallback picture.
    if (!shape) break;
    if (fallback != nullptr)
      std::get<model::shape_kind::ContentPart>(shape->kind).fallback_image = shapes::first_resolving_blip(ctx, part, *fallback);
    return shape;
  }
  if (fallback == nullptr) return std::nullopt;
  // Only a pic directly under Fallback is used; any other fallback gives no shape.
  const XmlElement* pic = child(*fallback, "pic");
  if (pic == nullptr) return std::nullopt;
  return shapes::read_picture(ctx, part, state, *pic);
}

// One child of a tree as a shape; none for children that make no shape.
std::optional<model::Shape> read_tree_child(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                            const XmlElement& element, std::uint32_t depth) {
  // Unrecognised children, such as the tree's own nvGrpSpPr and grpSpPr, give none and so are not
  // counted against the shape budget.
  const std::string_view name = local_name(element.name);
  if (name == "sp") return read_plain_shape(ctx, part, state, element);
  if (name == "pic") return shapes::read_picture(ctx, part, state, element);
  if (name == "grpSp") return read_group(ctx, part, state, element, depth);
  if (name == "cxnSp") return shapes::read_connector(ctx, part, state, element);
  if (name == "graphicFrame") return shapes::read_graphic_frame(ctx, part, state, element, depth);
  if (name == "AlternateContent") return read_alternate_content_shape(ctx, part, state, element);
  if (name == "contentPart") {
    auto shape = shapes::read_content_part(ctx, part, state, element);
    // Unlike other kinds, a content part that does not import warns, once for each occurrence.
    if (!shape) core::warn(kShapesLogTarget, "pptx: content part in {} not imported", part.part_name);
    return shape;
  }
  return std::nullopt;
}

// Runs once after the outermost tree is read, so state.id_map holds the ids given to every shape,
// nested ones included; a connector end whose file id is not in the map is dropped.
void remap_connector_ids(std::vector<model::Shape>& shapes, const ShapeReadState& state, std::uint32_t depth) {
  if (depth > limits::kMaxGroupDepth || shapes.empty()) return;
  const auto remap = [&](std::optional<model::ConnectionRef>& ref) {
    if (!ref) return;
    const auto found = state.id_map.find(ref->shape_id);
    if (found == state.id_map.end()) {
      ref.reset();
    } else {
      ref->shape_id = found->second;
    }
  };
  for (model::Shape& shape : shapes) {
    // Groups are walked down to the same depth limit as reading, so every connector read is
    // reached.
    if (auto* children = model::group_children(shape)) {
      remap_connector_ids(*children, state, depth + 1);
    } else if (auto* connector = std::get_if<model::shape_kind::Connector>(&shape.kind)) {
      remap(connector->start);
      remap(connector->end);
    }
  }
}

}  // namespace

std::vector<model::Shape> read_shape_tree(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                          const XmlElement& element, std::uint32_t depth) {
  std::vector<model::Shape> shapes;
  // Too deep: the group reads as empty, with a warning each time.
  if (depth > limits::kMaxGroupDepth) {
    core::warn(kShapesLogTarget, "pptx: group nesting too deep in {}", part.part_name);
    return shapes;
  }
  for (const XmlNode& node : element.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr) continue;
    // Checked before each child, so a shape is never read only to be discarded; the warning can
    // repeat at each enclosing level that has more children.
    if (state.shape_count >= limits::kShapeReadBudget) {
      core::warn(kShapesLogTarget, "pptx: too many shapes in {}", part.part_name);
      break;
    }
    // In a diagram drawing the context's diagram shape budget also applies; its flag keeps that
    // warning to one per context.
    if (state.diagram_drawing && ctx.diagram_shape_budget == 0) {
      if (!ctx.diagram_shape_budget_spent) core::warn(kShapesLogTarget, "pptx: diagram shape budget spent");
      ctx.diagram_shape_budget_spent = true;
      break;
    }
    std::optional<model::Shape> shape = read_tree_child(ctx, part, state, *c, depth);
    if (!shape) continue;
    // Counted after reading, so a group adds one for itself after its children were counted in the
    // nested call.
    ++state.shape_count;
    if (state.diagram_drawing && ctx.diagram_shape_budget > 0) --ctx.diagram_shape_budget;
    shapes.push_back(std::move(*shape));
  }
  // Only the outermost call remaps, once every nested shape has its id.
  if (depth == 0) remap_connector_ids(shapes, state, 0);
  return shapes;
}

// Pictures of controls count against the same shape budget but stop without a warning when it is
// spent; controls without a pic add nothing.
std::vector<model::Shape> read_control_pictures(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                                const XmlElement& controls) {
  std::vector<model::Shape> pictures;
  for (const XmlElement& control : children_named(controls, "control")) {
    if (state.shape_count >= limits::kShapeReadBudget) break;
    const XmlElement* pic = child(control, "pic");
    if (pic == nullptr) continue;
    ++state.shape_count;
    pictures.push_back(shapes::read_picture(ctx, part, state, *pic));
  }
  return pictures;
}

}  // namespace vantrel::pptx
