// What drawing one shape derives once and hands to each of its steps, and
// the steps that live in files of their own.
#pragma once
#include <optional>
#include <variant>
#include <vector>

#include "slide/draw_steps.hpp"
#include "vantrel/geom/built_geometry.hpp"
#include "vantrel/geom/morph.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/render/fill_paint.hpp"

namespace vantrel::render {

struct ShapeDrawing {
  SlideRenderState& state;
  RasterContext& context;
  const SlideDrawContext& draw_context;
  const model::StyleContext& style;
  const model::Shape& shape;
  const ShapeFrameState& frame_state;
  core::Affine transform;  // the shape's box (points) to device pixels
  double w = 0;
  double h = 0;
  unsigned depth = 0;
  geom::BuiltGeometry geometry;
  // Per sub-path factors of a morphed outline for the fill steps and for the
  // line; a missing entry counts 1.
  std::vector<double> morph_opacities;
  std::vector<double> morph_stroke_opacities;
  // Where the text step lays out: the text rectangle at the size the shape
  // is shown at, and the transform with unit-length axes that keeps glyph
  // proportions under group scaling.
  core::Rect drawn_text_rect;
  core::Affine text_transform;
  core::Path whole_outline;             // every sub-path, in order
  // The fill in use (after a frame state's colour override) and the
  // effective line and effects, each with the colour of its style reference.
  std::optional<model::Fill> fill;
  std::optional<model::PackedColor> fill_style_color;
  model::Line line;
  std::optional<model::PackedColor> line_style_color;
  std::optional<model::EffectList> effects;
  std::optional<model::PackedColor> effects_style_color;
  // The picture whose silhouette effects follow: a picture shape's own
  // picture, or a picture fill; none otherwise or without effects.
  std::optional<ResolvedBlipFill> effect_picture;
  bool empty_placeholder = false;
};

// Whether the fill is set and paints something.
inline bool is_painted(const std::optional<model::Fill>& fill) {
  return fill && !std::holds_alternative<model::NoFill>(*fill);
}
inline bool is_painted(const model::SharedOptional<model::Fill>& fill) {
  return fill && !std::holds_alternative<model::NoFill>(*fill);
}

// The text step: the shape's text body laid out in its text rectangle at
// the drawn size, or in the edit view an empty placeholder's prompt.
void draw_shape_text(const ShapeDrawing& drawing);

// The shape's body: fill, picture or media frame.
void draw_shape_body(const ShapeDrawing& drawing);

// ---- Steps drawn by later parts of the renderer ----

// The shape's outline at w by h as the morph entry has it at its progress.
std::optional<geom::MorphedOutline> morph_shape_outline(SlideRenderState& state, const MorphEntry& entry,
                                                  const model::Shape& shape, double w, double h);

// The planar projection of a shape's 3-D camera, composed after its transform.
std::optional<core::Affine> shape_camera(const model::StyleContext& style, const model::Shape& shape, double w,
                                         double h);

// Effects drawn under the shape: outer shadow, glow, reflection.
void draw_effects_under_shape(const ShapeDrawing& drawing);
// The fill overlay drawn over the body.
void draw_fill_overlay(const ShapeDrawing& drawing);
// Opens the soft-edge layer when the effects have a soft edge and the
// slide's blur budget pays for it; false when no layer was opened.
bool open_soft_edge(const ShapeDrawing& drawing);
// Closes the soft-edge layer that open_soft_edge pushed, applying its mask.
void finish_soft_edge(const ShapeDrawing& drawing);
void draw_inner_shadow(const ShapeDrawing& drawing);

// The factor from 3-D lengths in points to the shape's own box units (the
// group scaling, with any camera projection taken out); 1 when unusable.
double three_d_length_scale(const ShapeDrawing& drawing);
// 3-D extrusion and contour (under the body) and the bevel (over it), their
// lengths scaled by `k3`.
void draw_extrusion_and_contour(const ShapeDrawing& drawing, double k3);
void draw_shape_bevel(const ShapeDrawing& drawing, double k3);

// Lays out and draws a text body in `text_rect` under `text_transform`
// (unit-length axes); `edited` marks the shape being edited.
void lay_out_and_draw_shape_text(const ShapeDrawing& drawing, const model::TextBody& body,
                                 const core::Rect& text_rect, const core::Affine& text_transform, bool edited);
// The grey prompt of an empty placeholder in the edit view.
void draw_placeholder_prompt(const ShapeDrawing& drawing, const core::Rect& text_rect,
                             const core::Affine& text_transform);

// The icon of a video or audio picture in the rectangle (current transform).
void draw_media_placeholder_icon(RasterContext& context, bool video, const core::Rect& rect);
// The icon of an empty chart, table, diagram, media or picture placeholder.
void draw_placeholder_icon(RasterContext& context, model::PlaceholderType type, const core::Rect& rect);

// Draws a table at the size of its grid and rows under `transform` and
// returns the union of its cell rectangles (table units), none when it has
// no cells. `fields` is the slide's field resolver; `editing` marks the
// table being edited in the edit view.
std::optional<core::Rect> draw_table(SlideRenderState& state, RasterContext& context,
                                     const model::Presentation& presentation, const model::StyleContext& style,
                                     const model::Table& table, const core::Affine& transform,
                                     const SlideDrawContext& fields, bool editing);

// Draws a chart into its frame of w by h points placed by `transform`,
// charging the slide's budgets in `state`.
void render_chart(SlideRenderState& state, RasterContext& context, const model::StyleContext& style,
                  const model::Chart& chart, const core::Affine& transform, double w, double h);

}  // namespace vantrel::render
