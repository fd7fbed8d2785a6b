// Small operations that several drawing steps share: the placement of a
// shadow about its alignment anchor, the blur filter of an effect layer, a
// colour with an opacity factor as a solid paint, the sanity test every
// shape outline passes before it is drawn, and the showing of a laid-out
// text's set-aside runs for the shape being edited.
#pragma once
#include <memory>
#include <span>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/built_geometry.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/text/laid_out_text.hpp"

namespace vantrel::render {

// The shadow's scale and skew applied about its alignment anchor in the box
// (0, 0)-(w, h); the identity when the scale or skew is not finite.
core::Affine anchor_fractions(const model::Shadow& effect, double w, double h);

// A Gaussian blur with the deviation (device pixels) clamped to 0..500.
std::shared_ptr<const BlurFilter> make_blur_filter(double sigma);

// The colour as a straight solid paint, its alpha scaled by the factor
// (clamped to 0..1).
SolidPaint color_to_paint(model::PackedColor colour, double factor);

// A solid stroke of the width with round joins and caps (miter limit 4), as
// ink, icons, text outlines and seams are drawn.
StrokeSettings round_stroke(double width);

// True when every point of the outline is finite and the outline united
// with the shape box (0, 0)-(w, h), mapped through the transform, is finite
// and at most MAX_OUTLINE_DEVICE_EXTENT pixels wide and high.
bool outline_is_drawable(std::span<const geom::OutlinePath> outline, const core::Affine& transform, double w,
                         double h);

// Moves the set-aside runs to the end of the runs to draw, in opaque grey.
void merge_secondary_runs(text::LaidOutText& text);

}  // namespace vantrel::render
