// Text boxes of SmartArt drawing shapes (txXfrm): a text box that fits the
// shape's text rectangle widens the body insets; any other moves the text
// into a new text-only shape placed on the box, right after its owner.
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "graphic_frame_readers.hpp"
#include "shape_tree_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/geom/preset.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::shapes {
namespace {

// Degrees within which a rotation counts as none.
constexpr double kAngleTolerance = 0.01;
// How far, in the transform's units, a text box may pass the text rectangle and still fit.
constexpr double kFitTolerance = 0.01;
constexpr double kMinTextBoxSide = 0.01;

// Into [0, 360): -30 becomes 330 and 370 becomes 10.
double wrap_degrees(double degrees) {
  const double wrapped = std::fmod(degrees, 360.0);
  return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

// True within kAngleTolerance of a multiple of 360: 359.995 and 0.005 pass, 0.02 does not.
bool unrotated(double degrees) { return wrap_degrees(degrees + kAngleTolerance) < 2 * kAngleTolerance; }

bool finite_box(const model::Transform2D& t) {
  return std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.cx) && std::isfinite(t.cy) &&
         std::isfinite(t.rotation);
}

// Flips, a rotated text box, a rotated body, vertical text other than horz or upright text each
// send the text to its own shape.
bool text_may_stay(const model::Transform2D& shape_box, const model::Transform2D& text_box,
                   const model::BodyProperties& body) {
  if (shape_box.flip_h || shape_box.flip_v || !unrotated(text_box.rotation)) return false;
  if (body.rotation && !unrotated(*body.rotation)) return false;
  if (body.vertical && *body.vertical != model::TextVertical::horz) return false;
  return body.upright != std::optional<bool>(true);
}

// The gaps between the text rectangle and the text box, left, top, right,
// bottom; none when the box does not fit.
std::optional<std::array<double, 4>> fitting_gaps(const model::Shape& shape, const model::Transform2D& shape_box,
                                                  const model::Transform2D& text_box) {
  // The text box centre is mapped through the inverse of the shape's transform, so the box is
  // compared in the shape's own unrotated frame.
  const core::Affine to_box = geom::invert_affine(geom::shape_transform(shape_box));
  const core::Point centre = to_box.apply({text_box.x + text_box.cx / 2, text_box.y + text_box.cy / 2});
  const double left = centre.x - text_box.cx / 2;
  const double top = centre.y - text_box.cy / 2;
  const core::Rect rect = preset_text_rect(shape.geometry, shape_box.cx, shape_box.cy);
  // With a text rectangle from (0,0) to (100,50) and a box at (10,5) sized 80 by 40, the gaps are
  // 10, 5, 10, 5.
  const std::array<double, 4> gaps{left - rect.x0, top - rect.y0, rect.x1 - (left + text_box.cx),
                                   rect.y1 - (top + text_box.cy)};
  // A gap below -kFitTolerance means the box sticks out; the small negative ones let through are
  // clamped to 0 by the caller.
  for (const double gap : gaps)
    if (!std::isfinite(gap) || gap < -kFitTolerance) return std::nullopt;
  return gaps;
}

// The owner gives up its text; the new shape draws only the text, with no fill or line and style
// references reset to index 0, and gets a fresh id marked as used.
model::Shape text_only_shape(ReadContext& ctx, ShapeReadState& state, model::Shape& shape,
                             const model::Transform2D& shape_box, const model::Transform2D& text_box) {
  model::Shape text = model::blank_shape();
  text.text = std::move(shape.text);
  shape.text.reset();
  text.fill = model::NoFill{};
  model::Line line;
  line.fill = model::NoFill{};
  text.line = line;
  if (shape.style) {
    model::ShapeStyle style = *shape.style;
    style.line_ref.idx = 0;
    style.fill_ref.idx = 0;
    style.effect_ref.idx = 0;
    text.style = std::move(style);
  }
  text.name = shape.name;
  text.click_action = shape.click_action;
  text.hover_action = shape.hover_action;
  text.id = take_next_id(ctx);
  state.used_ids.insert(text.id);
  // The text box keeps its position and size, turned by the shape's rotation plus its own.
  text.transform = model::Transform2D{text_box.x, text_box.y, text_box.cx, text_box.cy,
                                      wrap_degrees(shape_box.rotation + text_box.rotation)};
  return text;
}

// The tree children that are paired in order with the shapes read from the container.
bool pairs_with_shape(std::string_view name) {
  return name == "sp" || name == "pic" || name == "grpSp" || name == "cxnSp" || name == "graphicFrame";
}

}  // namespace

// Custom geometry uses the whole box; a preset that does not build falls back to rect's text
// rectangle, and to the whole box if that fails too.
core::Rect preset_text_rect(const model::Geometry& geometry, double width, double height) {
  const auto* preset = std::get_if<model::PresetGeometry>(&geometry);
  if (preset == nullptr) return {0, 0, width, height};
  if (auto built = geom::build_preset_geometry(preset->name, width, height, preset->adjust_values))
    return built->text_rect;
  if (auto rect = geom::build_preset_geometry("rect", width, height, {})) return rect->text_rect;
  return {0, 0, width, height};
}

std::optional<model::Shape> map_smartart_drawing_shapes(ReadContext& ctx, ShapeReadState& state,
                                                        model::Shape& shape, const model::Transform2D& text_box) {
  // Nothing changes without a transform or text, with a non-finite box, a text box no larger than
  // kMinTextBoxSide on a side, or empty paragraphs.
  if (!shape.transform || !shape.text) return std::nullopt;
  const model::Transform2D shape_box = *shape.transform;
  if (!finite_box(shape_box) || !finite_box(text_box)) return std::nullopt;
  if (!(text_box.cx > kMinTextBoxSide && text_box.cy > kMinTextBoxSide)) return std::nullopt;
  if (model::paragraphs_are_empty(*shape.text)) return std::nullopt;
  model::BodyProperties& body = shape.text->body;
  if (text_may_stay(shape_box, text_box, body)) {
    if (const auto gaps = fitting_gaps(shape, shape_box, text_box)) {
      // Gaps are added to the existing insets, or to 7.2 and 3.6 when unset: a left gap of 10 with
      // no left inset gives 17.2.
      body.left_inset = std::fmax((*gaps)[0], 0.0) + body.left_inset.value_or(7.2);
      body.top_inset = std::fmax((*gaps)[1], 0.0) + body.top_inset.value_or(3.6);
      body.right_inset = std::fmax((*gaps)[2], 0.0) + body.right_inset.value_or(7.2);
      body.bottom_inset = std::fmax((*gaps)[3], 0.0) + body.bottom_inset.value_or(3.6);
      return std::nullopt;
    }
  }
  // A separate text shape costs one from both the diagram budget and the shape count; either one
  // spent leaves the text where it was.
  if (ctx.diagram_shape_budget == 0) {
    if (!ctx.diagram_shape_budget_spent) core::warn(kShapesLogTarget, "pptx: diagram shape budget spent");
    ctx.diagram_shape_budget_spent = true;
    return std::nullopt;
  }
  if (state.shape_count >= limits::kShapeReadBudget) return std::nullopt;
  ++state.shape_count;
  --ctx.diagram_shape_budget;
  return text_only_shape(ctx, state, shape, shape_box, text_box);
}

std::vector<model::Shape> apply_smartart_text_transforms(ReadContext& ctx, ShapeReadState& state,
                                                         const XmlElement& container,
                                                         std::vector<model::Shape> shapes, std::uint32_t depth) {
  // Shapes are paired by position with the container's sp, pic, grpSp, cxnSp and graphicFrame
  // children, so they must have been read from this container in order; a text shape goes right
  // after its owner.
  if (depth > limits::kMaxGroupDepth) return shapes;
  std::vector<model::Shape> result;
  result.reserve(shapes.size());
  std::size_t next = 0;
  for (const XmlNode& node : container.children) {
    if (next >= shapes.size()) break;
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr || !pairs_with_shape(local_name(c->name))) continue;
    model::Shape& shape = shapes[next++];
    std::optional<model::Shape> text;
    const std::string_view name = local_name(c->name);
    // Only plain sp shapes with a txXfrm are mapped; groups recurse one level deeper.
    if (name == "sp" && std::holds_alternative<model::shape_kind::Plain>(shape.kind)) {
      if (const XmlElement* tx_xfrm = child(*c, "txXfrm"))
        text = map_smartart_drawing_shapes(ctx, state, shape, read_transform(*tx_xfrm).transform);
    } else if (name == "grpSp") {
      if (auto* group = std::get_if<model::shape_kind::Group>(&shape.kind))
        group->children = apply_smartart_text_transforms(ctx, state, *c, std::move(group->children), depth + 1);
    }
    result.push_back(std::move(shape));
    if (text) result.push_back(std::move(*text));
  }
  // Shapes left unpaired are kept as they are, in order.
  for (; next < shapes.size(); ++next) result.push_back(std::move(shapes[next]));
  return result;
}

}  // namespace vantrel::pptx::shapes
