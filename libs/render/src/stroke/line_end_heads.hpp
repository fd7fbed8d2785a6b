// The geometry of line-end heads, worked out before drawing: each head is a
// closed shape to fill, or the open arrow with the stroke it is drawn with.
#pragma once
#include <optional>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

// Head width W and length L of an end on a line of `width` points.
struct HeadSize {
  double width = 0;
  double length = 0;
};
HeadSize line_end_size(const model::LineEnd& end, double width);

struct LineEndHead {
  core::Path path;
  // Set for the open arrow, which is stroked; every other head is filled.
  std::optional<StrokeSettings> stroke;
};

// The heads of `line` for a sub-path: the head end at its first point, the
// tail end at its last, each pointing along the last step between distinct
// points. Points are mapped by `local_transform` first.
std::vector<LineEndHead> line_end_heads(const model::Line& line, const core::Path& sub_path,
                                        const core::Affine& local_transform, double width);

}  // namespace vantrel::render
