// The soft edge: the body, overlay, bevel and line are drawn into a group
// that is then kept only where a blurred mask reaches (the outline with a
// band along its edge cut away). The group and the mask are clipped to the
// mask's box, beyond which the mask hides everything anyway.
#include "effects/effect_clip.hpp"
#include "effects/effect_layers.hpp"
#include "effects/shape_effects.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {

core::Rect soft_edge_clip(const ShapeDrawing& drawing, double radius) {
  const SoftEdgeLayer layer = soft_edge_layer(radius, device_scale(drawing.transform));
  DeviceBox box;
  box.add_path(drawing.whole_outline, drawing.transform);
  return blurred_layer_clip(box, layer.deviation, drawing.context).value_or(core::Rect{});
}

bool push_soft_edge_group(const ShapeDrawing& drawing, double radius) {
  const core::Rect clip = soft_edge_clip(drawing, radius);
  if (!clip.is_empty() && !pay_for_blurred_layer(drawing.state, drawing.shape.id, clip)) return false;
  drawing.context.set_transform(core::Affine::identity());
  LayerSettings group;
  group.clip = core::rect_path(clip);
  drawing.context.push_layer(std::move(group));
  return true;
}

void pop_soft_edge_group(const ShapeDrawing& drawing, double radius) {
  RasterContext& context = drawing.context;
  const SoftEdgeLayer layer = soft_edge_layer(radius, device_scale(drawing.transform));
  context.set_transform(core::Affine::identity());
  LayerSettings mask;
  mask.clip = core::rect_path(soft_edge_clip(drawing, radius));
  mask.blend.compose = ComposeMode::DestinationIn;
  mask.filter = make_blur_filter(layer.deviation);
  context.push_layer(std::move(mask));
  context.set_transform(drawing.transform);
  context.set_paint(SolidPaint{ColorF{0, 0, 0, 1}});
  context.set_fill_rule(FillRule::NonZero);
  context.fill_path(drawing.whole_outline);
  LayerSettings band;
  band.blend.compose = ComposeMode::DestinationOut;
  context.push_layer(std::move(band));
  context.set_stroke(round_stroke(layer.stroke_width));
  context.stroke_path(drawing.whole_outline);
  context.pop_layer();
  context.pop_layer();
  context.pop_layer();
}

}  // namespace vantrel::render
