// The walk of a COLR version 1 paint graph, calling the painter operations of
// a sink, and the reading of clip boxes, both at the face's variation
// coordinates when deltas are given.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "color/colr_table.hpp"
#include "color/item_variations.hpp"
#include "vantrel/fonts/color_glyph.hpp"

namespace vantrel::fonts::colr {

struct WalkResult {
  bool completed = false;
  std::uint32_t visited = 0;
};

// Walks the graph from the paint at `root` (an absolute offset in the table).
// The walk ends with failure on an unreadable paint, a paint nested deeper
// than MAX_COLR_PAINT_DEPTH, a paint that is already on its own path, and
// beyond MAX_COLR_PAINT_RECORDS records (paints and colour stops together);
// pushes it made are popped either way.
WalkResult walk_paint_graph(const ColrTable& colr, const ItemVariations* vars, const ColorPaintSink& sink,
                            std::size_t root);

// x min, y min, x max, y max of the clip box at `offset`; none when unreadable.
std::optional<std::array<float, 4>> read_clip_box(const ColrTable& colr, const ItemVariations* vars,
                                                  std::size_t offset);

}  // namespace vantrel::fonts::colr
