// The extra set of presets: the builders that shape files of the set share
// with the dispatcher, the circular-arrow band and head, and the ribbon of
// two arrows.
#pragma once
#include <optional>

#include "preset/request.hpp"

namespace vantrel::geom {

// The elliptic band a circular arrow runs along.
struct ArcBand {
  core::Point centre;
  double rx = 0;  // radii of the band's mid-line ellipse
  double ry = 0;
  double thickness = 0;
  double head_half_width = 0;
};

// The five points of a circular arrowhead, in drawing order.
struct ArrowHeadPoints {
  core::Point f;  // outer join on the outer ellipse
  core::Point g;  // outer barb
  core::Point a;  // tip
  core::Point b;  // inner barb
  core::Point e;  // inner join on the inner ellipse
};

// The head whose base stands at direction `a` of the band and whose tip lies
// at direction a + s (degrees, clockwise on the screen).
ArrowHeadPoints circular_arrow_head(const ArcBand& band, double a, double s);

// leftRightRibbon from its three adjust values.
BuiltGeometry build_left_right_ribbon(double w, double h, double adj0, double adj1, double adj2);

// Gears, swoosh, curved and circular arrows and the ribbons of the extra set;
// no result for any other name.
std::optional<BuiltGeometry> build_extra_curved(const PresetRequest& r);

}  // namespace vantrel::geom
