// The EMF+ drawing records: Clear, the shape records (rectangles, polygons,
// lines, ellipses, paths), pies and arcs, regions, curves, Beziers and
// images. Each builds world-space paths from its data, takes a brush or pen,
// and draws inside the current drawing frame; any unusable field skips it.
#include <cmath>
#include <utility>

#include "emfplus/emf_plus_drawing.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// play_emf_plus_drawing_record handles Clear, pies, arcs, regions, curves, Beziers and images. All
// other codes go to play_emf_plus_shape_record.
constexpr std::uint16_t CLEAR = 0x4009;
constexpr std::uint16_t FILL_RECTS = 0x400A;
constexpr std::uint16_t DRAW_RECTS = 0x400B;
constexpr std::uint16_t FILL_POLYGON = 0x400C;
constexpr std::uint16_t DRAW_LINES = 0x400D;
constexpr std::uint16_t FILL_ELLIPSE = 0x400E;
constexpr std::uint16_t DRAW_ELLIPSE = 0x400F;
constexpr std::uint16_t FILL_PIE = 0x4010;
constexpr std::uint16_t DRAW_PIE = 0x4011;
constexpr std::uint16_t DRAW_ARC = 0x4012;
constexpr std::uint16_t FILL_REGION = 0x4013;
constexpr std::uint16_t FILL_PATH = 0x4014;
constexpr std::uint16_t DRAW_PATH = 0x4015;
constexpr std::uint16_t FILL_CLOSED_CURVE = 0x4016;
constexpr std::uint16_t DRAW_CLOSED_CURVE = 0x4017;
constexpr std::uint16_t DRAW_CURVE = 0x4018;
constexpr std::uint16_t DRAW_BEZIERS = 0x4019;
constexpr std::uint16_t DRAW_IMAGE = 0x401A;
constexpr std::uint16_t DRAW_IMAGE_POINTS = 0x401B;

// These are bits of the record flags. COMPRESSED picks the compact point and rectangle encoding in
// the read helpers. CLOSED makes DrawLines join the last point to the first.
constexpr std::uint16_t COMPRESSED_FLAG = 0x4000;
constexpr std::uint16_t CLOSED_FLAG = 0x2000;

// One drawing record's flags and data.
struct DrawingRecord {
  std::uint16_t flags = 0;
  std::span<const std::uint8_t> data;
  core::ByteReader r;

  // The low 8 bits of the flags name the object slot of the pen, path, region or image.
  std::uint8_t object_id() const { return static_cast<std::uint8_t>(flags & 0xFF); }
  bool compressed() const { return (flags & COMPRESSED_FLAG) != 0; }
  std::optional<double> finite_f32(std::size_t at) const {
    const auto f = r.f32le_at(at);
    if (!f || !std::isfinite(*f)) return std::nullopt;
    return static_cast<double>(*f);
  }
  // The u32 at `count_at` is the point count. If it cannot be read, the result is nullopt, the
  // same as for unreadable points.
  std::optional<std::vector<core::Point>> points(std::size_t count_at, std::size_t points_at) const {
    const auto n = r.u32le_at(count_at);
    if (!n) return std::nullopt;
    return read_emf_plus_points(data, points_at, *n, compressed());
  }
  std::optional<EmfPlusRect> rect(std::size_t at) const {
    auto rects = read_emf_plus_rects(data, at, 1, compressed());
    if (!rects) return std::nullopt;
    return rects->front();
  }
};

template <class T>
const T* slot_object(const EmfPlusState& state, std::uint32_t id) {
  // Out-of-range ids and slots holding another type both give null. A record naming a pen slot
  // that holds a brush is therefore skipped.
  if (id >= EMF_PLUS_OBJECT_SLOTS) return nullptr;
  return std::get_if<T>(&state.objects[id]);
}

std::optional<EmfPlusBrush> record_brush(const EmfPlusState& state, const DrawingRecord& rec) {
  // The first u32 of the data is the brush field. resolve_emf_plus_brush reads it as an ARGB
  // colour or as a slot index, depending on the flags.
  const auto field = rec.r.u32le_at(0);
  if (!field) return std::nullopt;
  return resolve_emf_plus_brush(state, rec.flags, *field);
}

void fill(const EmfPlusState& state, DeviceContext& dc, std::vector<PathSegment> path, const EmfPlusBrush& brush) {
  fill_path_with_brush(current_draw_frame(state), dc, std::move(path), brush);
}

// Only the pen's colour and width reach the stroke.
void stroke(const EmfPlusState& state, DeviceContext& dc, std::vector<PathSegment> path, const EmfPlusPen& pen) {
  stroke_path_with_pen(current_draw_frame(state), dc, std::move(path), pen.color, pen.width);
}

// Layout: the brush field at 0, the count at 4 and the rectangles at 8.
void play_fill_rects(const EmfPlusState& state, DeviceContext& dc, const DrawingRecord& rec) {
  const auto brush = record_brush(state, rec);
  const auto n = rec.r.u32le_at(4);
  if (!brush || !n) return;
  const auto rects = read_emf_plus_rects(rec.data, 8, *n, rec.compressed());
  if (!rects) return;
  for (const EmfPlusRect& rect : *rects) {
    // dc.abort is checked before each rectangle, so a long list stops as soon as abort is set.
    if (dc.abort) return;
    fill(state, dc, rect_path(rect.left, rect.top, rect.right, rect.bottom), *brush);
  }
}

// Layout: the count at 0 and the rectangles at 4. The pen comes from the object id.
void play_draw_rects(const EmfPlusState& state, DeviceContext& dc, const DrawingRecord& rec) {
  const auto* pen = slot_object<EmfPlusPen>(state, rec.object_id());
  const auto n = rec.r.u32le_at(0);
  if (!pen || !n) return;
  const auto rects = read_emf_plus_rects(rec.data, 4, *n, rec.compressed());
  if (!rects) return;
  for (const EmfPlusRect& rect : *rects) {
    if (dc.abort) return;
    stroke(state, dc, rect_path(rect.left, rect.top, rect.right, rect.bottom), *pen);
  }
}

// A pie or arc: the angles and rectangle from `at`, filled with the brush or stroked with the pen.
std::optional<std::vector<PathSegment>> pie_or_arc(const DrawingRecord& rec, std::size_t at, bool pie) {
  // Layout: the start angle at `at`, the sweep at `at + 4` and the rectangle at `at + 8`. FillPie
  // passes `at` = 4 because its brush field comes first.
  const auto start = rec.finite_f32(at), sweep = rec.finite_f32(at + 4);
  const auto rect = rec.rect(at + 8);
  if (!start || !sweep || !rect) return std::nullopt;
  return arc_path(*rect, *start, *sweep, pie);
}

void play_fill_region(const EmfPlusState& state, DeviceContext& dc, const DrawingRecord& rec) {
  const auto brush = record_brush(state, rec);
  const auto* region = slot_object<EmfPlusRegion>(state, rec.object_id());
  // The region must hold a polygon with at least 3 points. Anything else draws nothing.
  if (!brush || !region || !region->region.polygon || region->region.polygon->size() <= 2) return;
  fill(state, dc, points_to_path(*region->region.polygon, true), *brush);
}

// A closed cardinal spline from the tension at `at`, the count at `at + 4`
// and the points after it.
std::optional<std::vector<PathSegment>> closed_curve(const DrawingRecord& rec, std::size_t at) {
  const auto tension = rec.finite_f32(at);
  const auto points = rec.points(at + 4, at + 8);
  if (!tension || !points) return std::nullopt;
  // Offset 0 and UINT64_MAX segments ask for the whole closed curve.
  return cardinal_spline_path(*points, *tension, true, 0, UINT64_MAX);
}

// Layout: tension at 0, segment offset at 4, segment count at 8, point count at 12 and points at
// 16.
void play_draw_curve(const EmfPlusState& state, DeviceContext& dc, const DrawingRecord& rec) {
  const auto* pen = slot_object<EmfPlusPen>(state, rec.object_id());
  const auto tension = rec.finite_f32(0);
  const auto offset = rec.r.u32le_at(4), segments = rec.r.u32le_at(8);
  const auto points = rec.points(12, 16);
  if (!pen || !tension || !offset || !segments || !points) return;
  stroke(state, dc, cardinal_spline_path(*points, *tension, false, *offset, *segments), *pen);
}

void play_draw_beziers(const EmfPlusState& state, DeviceContext& dc, const DrawingRecord& rec) {
  const auto* pen = slot_object<EmfPlusPen>(state, rec.object_id());
  const auto points = rec.points(0, 4);
  // An empty point list is skipped. The first point starts the path, and append_bezier_segments
  // consumes the rest.
  if (!pen || !points || points->empty()) return;
  std::vector<PathSegment> path{{SegmentKind::Move, {points->front()}}};
  append_bezier_segments(path, std::span(*points).subspan(1));
  stroke(state, dc, std::move(path), *pen);
}

void play_image(const EmfPlusState& state, DeviceContext& dc, std::uint16_t type, const DrawingRecord& rec) {
  const auto* slot = slot_object<std::shared_ptr<const EmfPlusImage>>(state, rec.object_id());
  if (!slot || !*slot) return;
  // The shared_ptr copy keeps the image alive even if the slot is replaced while drawing.
  const std::shared_ptr<const EmfPlusImage> image = *slot;  // held for the time of the drawing
  DibDestRect destination;
  if (type == DRAW_IMAGE) {
    // The rectangle is read at 24, after the leading fields. draw_emf_plus_image gets the whole
    // record data for those fields.
    const auto rect = rec.rect(24);
    if (!rect) return;
    destination = {rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
  } else {
    const auto p = read_emf_plus_points(rec.data, 28, 3, rec.compressed());
    if (!p || p->size() != 3) return;
    const core::Point p0 = (*p)[0], p1 = (*p)[1], p2 = (*p)[2];
    // The size is the sum of the two edge vectors from p0. For example, p0 (10,10), p1 (110,10)
    // and p2 (10,60) give width 100 and height 50.
    destination = {p0.x, p0.y, (p1.x - p0.x) + (p2.x - p0.x), (p1.y - p0.y) + (p2.y - p0.y)};
  }
  draw_emf_plus_image(state, dc, *image, rec.data, destination);
}

// Fills the header bounds with the colour in device space, whatever the EMF+
// transforms and clip are.
void play_clear(const EmfPlusState& state, DeviceContext& dc, const DrawingRecord& rec) {
  const auto argb = rec.r.u32le_at(0);
  if (!argb || !state.header_bounds) return;
  const EmfPlusBounds& b = *state.header_bounds;
  const PackedColor color = argb_color(*argb);
  // `!(x > 0)` also rejects NaN sizes. A colour with alpha byte 0 draws nothing.
  if (!(b.width > 0) || !(b.height > 0) || (color >> 24) == 0) return;
  // The frame transform is the inverse of the device mapping, so the two cancel and the bounds
  // land in device space. A mapping that cannot be inverted skips the Clear.
  const auto inverse = invert_emf_plus_matrix(device_mapping_matrix(dc));
  if (!inverse) return;
  const EmfPlusDrawFrame frame{ClipRegion::everything(), *inverse};
  fill_path_with_brush(frame, dc, rect_path(b.x, b.y, b.x + b.width, b.y + b.height), EmfPlusSolidBrush{color});
}

}  // namespace

// Type codes not listed here are ignored.
void play_emf_plus_shape_record(EmfPlusState& state, DeviceContext& dc, std::uint16_t type, std::uint16_t flags,
                                std::span<const std::uint8_t> data) {
  const DrawingRecord rec{flags, data, core::ByteReader(data)};
  switch (type) {
    case FILL_RECTS:
      play_fill_rects(state, dc, rec);
      return;
    case DRAW_RECTS:
      play_draw_rects(state, dc, rec);
      return;
    // Layout: the brush field at 0, the count at 4 and the points at 8.
    case FILL_POLYGON: {
      const auto brush = record_brush(state, rec);
      const auto points = rec.points(4, 8);
      if (brush && points) fill(state, dc, points_to_path(*points, true), *brush);
      return;
    }
    case DRAW_LINES: {
      const auto* pen = slot_object<EmfPlusPen>(state, rec.object_id());
      const auto points = rec.points(0, 4);
      if (pen && points) stroke(state, dc, points_to_path(*points, (flags & CLOSED_FLAG) != 0), *pen);
      return;
    }
    case FILL_ELLIPSE: {
      const auto brush = record_brush(state, rec);
      // The rectangle follows the 4-byte brush field.
      const auto rect = rec.rect(4);
      if (brush && rect) fill(state, dc, emf_plus_ellipse_path(*rect), *brush);
      return;
    }
    case DRAW_ELLIPSE: {
      const auto* pen = slot_object<EmfPlusPen>(state, rec.object_id());
      const auto rect = rec.rect(0);
      if (pen && rect) stroke(state, dc, emf_plus_ellipse_path(*rect), *pen);
      return;
    }
    case FILL_PATH: {
      const auto brush = record_brush(state, rec);
      const auto* path = slot_object<EmfPlusPath>(state, rec.object_id());
      if (brush && path) fill(state, dc, path->segments, *brush);
      return;
    }
    case DRAW_PATH: {
      // The path comes from the object id in the flags. The pen's slot index is the u32 at 0.
      const auto pen_id = rec.r.u32le_at(0);
      const auto* path = slot_object<EmfPlusPath>(state, rec.object_id());
      const auto* pen = pen_id ? slot_object<EmfPlusPen>(state, *pen_id) : nullptr;
      if (pen && path) stroke(state, dc, path->segments, *pen);
      return;
    }
    default:
      return;
  }
}

// Type codes not handled here are passed on to play_emf_plus_shape_record.
void play_emf_plus_drawing_record(EmfPlusState& state, DeviceContext& dc, std::uint16_t type, std::uint16_t flags,
                                  std::span<const std::uint8_t> data) {
  const DrawingRecord rec{flags, data, core::ByteReader(data)};
  switch (type) {
    case CLEAR:
      play_clear(state, dc, rec);
      return;
    case FILL_PIE: {
      const auto brush = record_brush(state, rec);
      auto path = pie_or_arc(rec, 4, true);
      if (brush && path) fill(state, dc, std::move(*path), *brush);
      return;
    }
    case DRAW_PIE:
    case DRAW_ARC: {
      const auto* pen = slot_object<EmfPlusPen>(state, rec.object_id());
      auto path = pie_or_arc(rec, 0, type == DRAW_PIE);
      if (pen && path) stroke(state, dc, std::move(*path), *pen);
      return;
    }
    case FILL_REGION:
      play_fill_region(state, dc, rec);
      return;
    case FILL_CLOSED_CURVE: {
      const auto brush = record_brush(state, rec);
      auto path = closed_curve(rec, 4);
      if (brush && path) fill(state, dc, std::move(*path), *brush);
      return;
    }
    case DRAW_CLOSED_CURVE: {
      const auto* pen = slot_object<EmfPlusPen>(state, rec.object_id());
      auto path = closed_curve(rec, 0);
      if (pen && path) stroke(state, dc, std::move(*path), *pen);
      return;
    }
    case DRAW_CURVE:
      play_draw_curve(state, dc, rec);
      return;
    case DRAW_BEZIERS:
      play_draw_beziers(state, dc, rec);
      return;
    case DRAW_IMAGE:
    case DRAW_IMAGE_POINTS:
      play_image(state, dc, type, rec);
      return;
    default:
      play_emf_plus_shape_record(state, dc, type, flags, data);
      return;
  }
}

}  // namespace vantrel::metafile
