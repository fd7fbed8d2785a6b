// A shape's geometry as outlines at its size, the custom path-data parser,
// flattening to closed polylines, the preset-name tests of shape drawing, and
// the affine transforms of shape boxes and group child spaces.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/geom/built_geometry.hpp"
#include "vantrel/model/shape.hpp"

namespace vantrel::geom {

// Always a value: custom paths scaled to w x h, else the preset, else "rect",
// else no sub-paths with the text rectangle (0, 0, w, h).
BuiltGeometry build_shape_outline(const model::Shape& shape, double w, double h);

// Walks the tokens of a path-data string: pieces between white space and commas.
struct PathDataTokenizer {
  std::string_view rest;
};
std::optional<std::string_view> next_path_data_token(PathDataTokenizer& tokenizer);
std::vector<std::string_view> collect_path_data_tokens(std::string_view text);

// "M x y", "L x y", "Q x1 y1 x y", "C x1 y1 x2 y2 x y", "Z"; a malformed
// command is dropped with the tokens it consumes.
core::Path parse_path_data(std::string_view text);

using Polyline = std::vector<core::Point>;
// Closed polylines of 3 to 99,999 points, flattened within 0.25.
std::vector<Polyline> flatten_to_polylines(const core::Path& path);

bool is_open_path_preset(std::string_view name);
bool is_miter_join_preset(std::string_view name);

// From the shape's own box to its parent's space: flips, then rotation, about
// the box centre.
core::Affine shape_transform(const model::Transform2D& xfrm);
// From a group's child space (the child frame's corners m0, m1) to the
// group's parent space.
core::Affine group_child_transform(const model::Transform2D& xfrm, core::Point m0, core::Point m1);
// The inverse by the closed formula, without a determinant test: a singular
// transform gives infinite or NaN coefficients.
core::Affine invert_affine(const core::Affine& t);

}  // namespace vantrel::geom
