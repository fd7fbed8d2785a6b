// Groups: the group fill their members may take, the group's outer shadow
// drawn from its members' silhouettes, and the members themselves.
#include <cmath>
#include <numbers>
#include <utility>

#include "effects/effect_clip.hpp"
#include "slide/shape_tree_kinds.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

// Puts the previous group fill back when the members are done, also when
// drawing them faults.
class GroupFillScope {
 public:
  // The new fill is swapped into the state and the old one is kept, to be put back by the
  // destructor; copying is deleted so that the restore runs exactly once.
  GroupFillScope(SlideRenderState& state, std::optional<GroupFillContext> fill)
      : state_(state), previous_(std::exchange(state.group_fill, std::move(fill))) {}
  ~GroupFillScope() { state_.group_fill = std::move(previous_); }
  GroupFillScope(const GroupFillScope&) = delete;
  GroupFillScope& operator=(const GroupFillScope&) = delete;

 private:
  SlideRenderState& state_;
  std::optional<GroupFillContext> previous_;
};

// It holds only references, so it lives just for the draw_group_shadow call it is built for.
struct GroupShadowPass {
  SlideRenderState& state;
  SlideCanvas& canvas;
  const SlideDrawContext& context;
  const model::StyleContext& style;
  const std::vector<model::Shape>& children;
  const core::Affine& transform;
  const core::Affine& child_transform;
  // The group's extent (cx, cy), from which the shadow's anchor is worked out.
  double cx = 0;
  double cy = 0;
  unsigned depth = 0;
  // The group whose budget pays for the blurred layer.
  std::uint32_t group_id = 0;
};

// The members drawn once more, moved by the shadow's offset and blurred, then
// recoloured to the shadow colour: their silhouettes form the group's shadow.
void draw_group_shadow(const GroupShadowPass& pass, const model::Shadow& shadow) {
  const model::PackedColor colour = model::resolve_color(pass.style, shadow.color, std::nullopt);
  const core::Affine& t = pass.transform;
  const double det = t.determinant();
  // No shadow is drawn under a non-finite or near-singular transform. k = sqrt(|det|) is the
  // transform's mean scale: a uniform scale of 2 gives det 4 and k 2.
  if (!std::isfinite(det) || !(std::fabs(det) > 1e-12)) return;
  const double k = std::sqrt(std::fabs(det));
  // Degrees become radians; distance 10 at direction 90 gives dx ≈ 0 and dy 10, in the shape's
  // units.
  const double direction = shadow.direction * std::numbers::pi / 180;
  const double dx = shadow.distance * std::cos(direction);
  const double dy = shadow.distance * std::sin(direction);
  const core::Affine anchor = anchor_fractions(shadow, pass.cx, pass.cy);
  // With rot_with_shape the offset goes into the shape's own space and turns with it; otherwise it
  // is added afterwards in device pixels, scaled by k.
  const core::Affine local = shadow.rot_with_shape ? core::Affine::translate(dx, dy) * anchor : anchor;
  const core::Affine post =
      shadow.rot_with_shape ? core::Affine::identity() : core::Affine::translate(k * dx, k * dy);
  // local is carried into device space by conjugation with t, so moved can be put in front of the
  // members' own transform.
  const core::Affine moved = post * t * local * geom::invert_affine(t);

  // The members are not known before they are drawn, so the blurred layer
  // is charged the whole canvas.
  RasterContext& raster = pass.canvas.context;
  const core::Rect canvas{0, 0, double(raster.width()), double(raster.height())};
  // When the budget refuses the layer, the group gets no shadow.
  if (!pay_for_blurred_layer(pass.state, pass.group_id, canvas)) return;
  raster.set_transform(core::Affine::identity());
  LayerSettings silhouette;
  // The colour's alpha becomes the layer's opacity, and the blur is a third of blur_radius, scaled
  // to device pixels by k.
  silhouette.opacity = static_cast<float>(model::unpack_rgba(colour).a / 255.0);
  silhouette.filter = make_blur_filter(shadow.blur_radius / 3 * k);
  raster.push_layer(std::move(silhouette));
  // While this counter is set, nested groups skip their own shadows, since draw_group checks for
  // NORMAL_PASS_COUNTER.
  pass.state.active_count = GROUP_SHADOW_PASS_COUNTER;
  for (const model::Shape& child : pass.children)
    draw_shape_tree(pass.state, pass.canvas, pass.context, pass.style, child, moved * pass.child_transform,
                    pass.depth + 1);
  pass.state.active_count = NORMAL_PASS_COUNTER;

  raster.set_transform(core::Affine::identity());
  LayerSettings recolour;
  // SourceIn keeps the paint only where the silhouette has coverage, so every member turns into
  // the shadow colour.
  recolour.blend.compose = ComposeMode::SourceIn;
  raster.push_layer(std::move(recolour));
  // The paint is forced opaque because the alpha is already applied by the silhouette layer's
  // opacity.
  raster.set_paint(color_to_paint(colour | 0xFF000000u, 1.0));
  const double s = pass.context.options->scale;
  const double w = pass.context.presentation->slide_width;
  const double h = pass.context.presentation->slide_height;
  // The rectangle reaches well beyond the canvas on every side, so it covers every silhouette
  // pixel.
  raster.fill_rect({-10000 - w * s, -10000 - h * s, 3 * w * s + 10000, 3 * h * s + 10000});
  // The layers are popped in the reverse order of their pushes: first recolour, then silhouette.
  raster.pop_layer();
  raster.pop_layer();
}

}  // namespace

void draw_group(SlideRenderState& state, SlideCanvas& canvas, const SlideDrawContext& context,
                const model::StyleContext& style, const model::Shape& group,
                const std::vector<model::Shape>& children, const std::optional<model::Transform2D>& child_frame,
                const model::Transform2D& xfrm, const core::Affine& transform, const core::Affine& parent_transform,
                unsigned depth) {
  // Without a child frame the members use the group's own coordinates.
  const model::Transform2D frame = child_frame.value_or(model::Transform2D{xfrm.x, xfrm.y, xfrm.cx, xfrm.cy});
  // Maps the members' child frame onto the group's box, under the parent's transform.
  const core::Affine child_transform =
      parent_transform *
      geom::group_child_transform(xfrm, {frame.x, frame.y}, {frame.x + frame.cx, frame.y + frame.cy});

  // Members inherit the outer group fill unless this group has a fill of its own that is not
  // itself a group fill; that fill is laid out over the group's box.
  std::optional<GroupFillContext> fill = state.group_fill;
  if (group.fill && !std::holds_alternative<model::GroupFill>(*group.fill))
    fill = GroupFillContext{*group.fill, transform, core::Rect{0, 0, xfrm.cx, xfrm.cy}};
  // The scope covers both the shadow pass and the members.
  const GroupFillScope scope(state, std::move(fill));

  // Shadows are drawn only in the normal pass, so a group inside a shadow pass casts none of its
  // own.
  if (state.active_count == NORMAL_PASS_COUNTER && group.effects && group.effects->outer_shadow)
    draw_group_shadow(
        {state, canvas, context, style, children, transform, child_transform, xfrm.cx, xfrm.cy, depth, group.id},
        *group.effects->outer_shadow);
  for (const model::Shape& child : children)
    draw_shape_tree(state, canvas, context, style, child, child_transform, depth + 1);
}

}  // namespace vantrel::render
