// Fill painting: the one way a DrawingML Fill becomes pixels. apply_fill
// paints a path with solid colours (adjusted by the sub-path's fill mode),
// gradients (rasterizer paints, or the cell-grid path gradient of kinds
// "rect" and "shape"), preset patterns and picture fills. NoFill, group fills
// and use-background fills draw nothing here: callers substitute the group's
// or the slide background's fill before they call.
#pragma once
#include <optional>

#include "vantrel/core/path.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/gradient_paint.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/core/work_budget.hpp"

namespace vantrel::render {

// `style_color` is the colour phClr resolves to (none: accent1); `rect` the
// reference rectangle the fill is laid out on, in user units; `transform`
// maps user units to canvas pixels. The context's fill rule is used as set.
// Path gradients charge `budget` for their cell work.
void apply_fill(RasterContext& context, const model::StyleContext& style, const model::Fill& fill,
                std::optional<model::PackedColor> style_color, const core::Path& path, const core::Rect& rect,
                const core::Affine& transform, model::PathFillMode fill_mode, double opacity,
                const model::Presentation& presentation, core::WorkBudget& budget);

// The fill-mode adjustment: lighten and lightenLess move R, G and B 0.4 and
// 0.2 of the way to 255, darken and darkenLess to 0; alpha is kept.
model::PackedColor path_fill_mode_color(model::PackedColor color, model::PathFillMode mode);

// Each stop's position clamped to 0..1 and its colour resolved and adjusted
// by the fill mode, in document order.
GradientStops resolve_fill_stops(const std::vector<model::GradientStop>& stops, const model::StyleContext& style,
                                 std::optional<model::PackedColor> style_color, model::PathFillMode mode);

// A picture fill ready to draw: a copy with its duotone colours resolved, or
// the fill itself when it has no duotone.
struct ResolvedBlipFill {
  const model::BlipFill* borrowed = nullptr;
  std::optional<model::BlipFill> owned;
  const model::BlipFill& get() const { return owned ? *owned : *borrowed; }
};

ResolvedBlipFill resolve_fill_colors(const model::StyleContext& style, const model::BlipFill& fill,
                                     std::optional<model::PackedColor> style_color);

}  // namespace vantrel::render
