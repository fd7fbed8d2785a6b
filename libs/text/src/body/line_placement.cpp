/*
 * Moves a body's built lines from their stacked layout into the frame's content box, in three
 * steps that must run in order. distribute_columns walks the lines in order. It opens a new column
 * when a line's bottom passes the content height, measured from the current column's top. It lifts
 * the lines of later columns back to start at y 0 and shifts every line right by its column's
 * offset. place_lines then reads these column-relative lines to get the overflow flag, the
 * anchoring shift and a centred horizontal origin. move_line applies that placement to each line,
 * and mirrors it vertically for kinds 3 and 5.
 */
#include "body/line_placement.hpp"

#include <cmath>
#include <limits>

namespace vantrel::text {
namespace {

constexpr double COLUMN_BREAK_TOLERANCE = 0.01;
constexpr double OVERFLOW_TOLERANCE = 0.5;
constexpr std::uint8_t WORD_ART_VERT = 3;
constexpr std::uint8_t MONGOLIAN_VERT = 5;

void shift_line_x(TextLine& line, double dx) {
  for (double& caret : line.carets) caret += dx;
  for (auto& [left, right] : line.extents) {
    left += dx;
    right += dx;
  }
  line.x_start += dx;
  line.x_end += dx;
}

void shift_line_y(TextLine& line, double dy) {
  line.top += dy;
  line.baseline += dy;
  line.bottom += dy;
}

}  // namespace

void distribute_columns(std::span<LineRecord> records, const TextFrame& frame) {
  std::uint64_t column = 0;
  double origin = 0.0;
  for (LineRecord& record : records) {
    TextLine& line = record.line;
    if (frame.columns > 1) {
      // With two columns and a content height of 100, a line with top 95 and bottom 110 breaks,
      // since 110 - 0 > 100.01. It goes to column 1, and origin becomes 95, so the line moves to
      // top 0. The last column never breaks, so it keeps every remaining line, even past the
      // height.
      if (line.bottom - origin > frame.content_height() + COLUMN_BREAK_TOLERANCE && column + 1 < frame.columns) {
        ++column;
        origin = line.top;
      }
      line.column = column;
      if (column > 0) shift_line_y(line, -origin);
    }
    // Uses the line's stored column, which this function only assigns when the frame has more than
    // one column.
    shift_line_x(line, frame.column_offset(line.column));
  }
}

LinePlacement place_lines(std::span<const LineRecord> records, const TextFrame& frame, double used_height,
                          std::optional<model::TextAnchor> anchor, bool anchor_center) {
  LinePlacement placement;
  double anchor_height = used_height;
  // With several columns, used_height counts every line stacked in one column. After distribution,
  // the deepest column bottom is the height the anchor has to fit.
  if (frame.columns >= 2) {
    anchor_height = 0.0;
    for (const LineRecord& record : records) anchor_height = std::fmax(anchor_height, record.line.bottom);
  }
  placement.overflow = anchor_height > frame.content_height() + OVERFLOW_TOLERANCE;

  switch (anchor.value_or(model::TextAnchor::t)) {
    case model::TextAnchor::t:
      break;
    case model::TextAnchor::ctr:
      placement.dy = (frame.content_height() - anchor_height) / 2.0;
      break;
    case model::TextAnchor::b:
    case model::TextAnchor::just:
    case model::TextAnchor::dist:
      placement.dy = frame.content_height() - anchor_height;
      break;
  }

  placement.origin_x = frame.content.x0;
  // Only horizontal, single-column, centre-anchored text is centred as a block: the middle of the
  // lines' span [min_x, max_x] goes to the middle of the content width. Lines with no characters
  // are left out. If every line is empty, max_x stays below min_x and the origin stays at the
  // content's left edge.
  if (!records.empty() && frame.vertical_kind == 0 && anchor_center && frame.columns == 1) {
    double min_x = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    for (const LineRecord& record : records) {
      if (record.line.end <= record.line.start) continue;
      min_x = std::fmin(min_x, record.line.x_start);
      max_x = std::fmax(max_x, record.line.x_end);
    }
    if (max_x >= min_x) placement.origin_x = frame.content.x0 + frame.content_width() / 2.0 - (min_x + max_x) / 2.0;
  }
  return placement;
}

void move_line(LineRecord& record, const TextFrame& frame, const LinePlacement& placement) {
  TextLine& line = record.line;
  // The anchoring shift dy is added on top of the content box's top edge, so it is relative to the
  // content box.
  shift_line_y(line, frame.content.y0 + placement.dy);
  shift_line_x(line, placement.origin_x);
  if (frame.vertical_kind == WORD_ART_VERT || frame.vertical_kind == MONGOLIAN_VERT) {
    // Reflects y about the content box's middle: top and bottom swap through mirror - value, and
    // the baseline keeps its depth below the new top. With content y 10..110 (mirror 120), a line
    // at top 10, bottom 30, baseline 26 becomes top 90, bottom 110, baseline 106.
    const double mirror = frame.content.y0 + frame.content.y1;
    const double baseline_depth = line.baseline - line.top;
    const double top = mirror - line.bottom;
    line.bottom = mirror - line.top;
    line.top = top;
    line.baseline = top + baseline_depth;
  }
}

}  // namespace vantrel::text
