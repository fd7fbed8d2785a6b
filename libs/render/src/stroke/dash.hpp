// Dash patterns of outline stroking: the lengths handed to the rasterizer and
// the square-cap patches that stand in for square caps at the two ends of a
// dashed open path.
#pragma once
#include <optional>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/drawing.hpp"

namespace vantrel::render {

// Length of the whole path: lines exactly, curves within `accuracy`, a close
// counted as the line back to the sub-path start.
double path_length(const core::Path& path, double accuracy);

// The dash lengths in points for a line drawn at `width` (the caller's width)
// and `stroke_width` (what the rasterizer draws): scaled by the width,
// compensated for round caps, stretched to at most MAX_DASH_PERIODS periods
// along the path. Empty for a solid line and for a pattern that cannot be
// used (an entry not above 0, a path of undefined length).
std::vector<double> prepare_dash_lengths(const model::LineDash& dash, std::optional<model::LineCap> cap,
                                         double width, double stroke_width, const core::Path& path);

// Closed four-sided patches, half the stroke width deep, at the start of
// every open sub-path and at its end when the end falls inside a dash of
// `pattern` (restarted at every sub-path).
core::Path square_cap_patches(const core::Path& path, double half_width, const std::vector<double>& pattern);

}  // namespace vantrel::render
