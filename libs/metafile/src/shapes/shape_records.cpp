// Handlers of the EMF box-shape records, EMR_LINETO and the path bracket records.
#include <optional>

#include "records/emf_types.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/core/byte_reader.hpp"

namespace vantrel::metafile {
namespace {

// Each shape handler reads fixed little-endian i32 fields with ByteReader, builds a logical path
// with the shape builders and draws it through draw_shape. A field lying past the record's end
// makes that handler draw nothing. The path bracket records open the bracket and clear the
// collected path, close it, close its figure, or draw it with draw_current_path.
std::optional<core::Point> read_point(const core::ByteReader& r, std::size_t at) {
  const auto x = r.i32le_at(at), y = r.i32le_at(at + 4);
  if (!x || !y) return std::nullopt;
  return core::Point{static_cast<double>(*x), static_cast<double>(*y)};
}

// The box (left, top, right, bottom) at offset 8.
std::optional<LogicalRect> read_box(const core::ByteReader& r) {
  const auto lt = read_point(r, 8), rb = read_point(r, 16);
  if (!lt || !rb) return std::nullopt;
  return LogicalRect{lt->x, lt->y, rb->x, rb->y};
}

void play_arc_record(DeviceContext& dc, const core::ByteReader& r, ArcKind kind) {
  const auto box = read_box(r);
  // The start and end points follow the box, at offsets 24 and 32.
  const auto start = read_point(r, 24), end = read_point(r, 32);
  if (!box || !start || !end) return;
  // An arc is only stroked, while chords and pies are also filled.
  const bool filled = kind != ArcKind::Arc;
  draw_shape(dc, arc_chord_pie_path(*box, *start, *end, kind), filled, true);
}

}  // namespace

bool play_shape_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  switch (type) {
    case EMR_RECTANGLE:
      if (const auto box = read_box(r))
        draw_shape(dc, rect_path(box->left, box->top, box->right, box->bottom), true, true);
      break;
    case EMR_ELLIPSE:
      if (const auto box = read_box(r)) draw_shape(dc, ellipse_path(*box), true, true);
      break;
    case EMR_ROUNDRECT: {
      const auto box = read_box(r);
      const auto corner = read_point(r, 24);
      if (box && corner) draw_shape(dc, round_rect_path(*box, corner->x, corner->y), true, true);
      break;
    }
    case EMR_ARC: play_arc_record(dc, r, ArcKind::Arc); break;
    case EMR_CHORD: play_arc_record(dc, r, ArcKind::Chord); break;
    case EMR_PIE: play_arc_record(dc, r, ArcKind::Pie); break;
    case EMR_LINETO:
      // The single point is passed as a one-element span so line_to_points also moves the current
      // position.
      if (const auto p = read_point(r, 8)) line_to_points(dc, std::span<const core::Point>(&*p, 1), false, true);
      break;
    case EMR_BEGINPATH:
      dc.path_open = true;
      // Opening a bracket discards any earlier path. EMR_ENDPATH only clears path_open, leaving
      // the path for the fill and stroke records.
      dc.path.clear();
      break;
    case EMR_ENDPATH: dc.path_open = false; break;
    case EMR_CLOSEFIGURE: close_figure(dc); break;
    case EMR_FILLPATH: draw_current_path(dc, true, false); break;
    case EMR_STROKEANDFILLPATH: draw_current_path(dc, true, true); break;
    case EMR_STROKEPATH: draw_current_path(dc, false, true); break;
    default: return false;
  }
  // Handled types report true even when a short record drew nothing.
  return true;
}

}  // namespace vantrel::metafile
