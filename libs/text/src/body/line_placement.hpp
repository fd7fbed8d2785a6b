// Placing a body's built lines: distributing them over the columns, the
// overflow test, vertical anchoring, horizontal centring, and moving every
// line into the content box (mirrored for the vertical kinds that stack
// lines from the right).
#pragma once
#include <optional>
#include <span>

#include "body/text_frame.hpp"
#include "vantrel/text/line_building.hpp"

namespace vantrel::text {

// Where a body's lines go once they are in their columns.
struct LinePlacement {
  bool overflow = false;
  double dy = 0.0;        // vertical shift from the content box's top
  double origin_x = 0.0;  // horizontal origin of the columns
};

// Moves lines past the content height into the next column; every line then
// moves right by its column's offset.
void distribute_columns(std::span<LineRecord> records, const TextFrame& frame);

// The overflow flag, anchoring shift and horizontal origin of lines already
// in their columns; `used_height` is the height of the text stacked in one
// column.
LinePlacement place_lines(std::span<const LineRecord> records, const TextFrame& frame, double used_height,
                          std::optional<model::TextAnchor> anchor, bool anchor_center);

// Moves one line into the content box by the placement.
void move_line(LineRecord& record, const TextFrame& frame, const LinePlacement& placement);

}  // namespace vantrel::text
