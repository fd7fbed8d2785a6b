// The settings of a shape effect's layers, computed from the effect and the
// shape's size and device scale before anything is drawn: opacity, blur
// deviation in device pixels, stroke widths in points and the transforms
// that place the effect in the shape's box. Also the silhouette alpha of a
// fill and the mix mode of a fill overlay's blend keyword.
#pragma once
#include <optional>
#include <string_view>

#include "vantrel/core/path.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

struct OuterShadowLayer {
  float opacity = 1;
  double deviation = 0;           // device pixels
  core::Affine placement;         // in the shape box: scale and skew about the anchor, plus a turning offset
  core::Point device_offset;      // added in device pixels, when the offset keeps its page direction
};
// `colour` is the resolved shadow colour; `s` the device pixels per point.
OuterShadowLayer outer_shadow_layer(const model::Shadow& shadow, model::PackedColor colour, double w, double h,
                                    double s);

struct GlowLayer {
  float opacity = 1;
  double deviation = 0;     // device pixels
  double stroke_width = 0;  // points
};
GlowLayer glow_layer(const model::Glow& glow, model::PackedColor colour, double s);

struct ReflectionLayer {
  float opacity = 1;
  double deviation = 0;  // device pixels
  core::Affine mirror;   // the box turned upside down below its bottom edge
  double fade_end_y = 0;  // where the fade reaches transparency, in the mirrored box
};
ReflectionLayer reflection_layer(const model::Reflection& reflection, double h, double s);

struct SoftEdgeLayer {
  double deviation = 0;     // device pixels
  double stroke_width = 0;  // points; the band cut from the mask is half of it
};
SoftEdgeLayer soft_edge_layer(double radius, double s);

struct InnerShadowLayer {
  double deviation = 0;  // device pixels
  core::Point offset;    // where the hole moves, points in the shape box
  double margin = 0;     // of the painted frame around the box, points
};
InnerShadowLayer inner_shadow_layer(const model::Shadow& shadow, double w, double h, double s);

// The alpha a fill gives a silhouette: a solid fill's colour alpha, the mean
// stop alpha of a gradient, 1 otherwise; 0..1.
double fill_silhouette_alpha(const model::StyleContext& style, const model::Fill& fill,
                             std::optional<model::PackedColor> style_color);

// The mix mode of a fill overlay's blend keyword.
MixMode overlay_mix_mode(std::string_view blend);

}  // namespace vantrel::render
