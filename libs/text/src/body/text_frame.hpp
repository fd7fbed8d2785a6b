// The text frame of a body: the box (turned for vertical text), insets,
// content box, vertical kind and text angle, wrapping and columns.
#pragma once
#include <cstdint>

#include "vantrel/core/path.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/paragraph_shaping.hpp"

namespace vantrel::text {

struct TextFrame {
  // 0 horizontal (or unset), then vert, vert270, wordArtVert, eaVert,
  // mongolianVert, wordArtVertRtl as 1..6.
  std::uint8_t vertical_kind = 0;
  double angle = 0.0;  // degrees: rot plus the vertical kind's angle
  VerticalMode vertical_mode = VerticalMode::Horizontal;
  bool wrap = true;
  core::Rect box;      // the request's box, turned about its centre at 90 and 270 degrees
  core::Rect content;  // the box after insets
  std::uint32_t columns = 1;
  double column_gap = 0.0;
  bool rtl_columns = false;
  double column_width = 1.0;

  double content_width() const { return content.x1 - content.x0; }
  double content_height() const { return content.y1 - content.y0; }
  // The column's position from the left, 0-based.
  std::uint64_t visual_column(std::uint64_t column) const {
    return rtl_columns && column < columns ? columns - 1 - column : column;
  }
  // Where a column starts, relative to the content box's left edge.
  double column_offset(std::uint64_t column) const {
    return static_cast<double>(visual_column(column)) * (column_width + column_gap);
  }
};

TextFrame text_frame(const model::BodyProperties& properties, const core::Rect& box);

}  // namespace vantrel::text
