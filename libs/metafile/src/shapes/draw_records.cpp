// Drawing mapped shapes: the path bracket, the ROP2 rules, fill and stroke,
// and recording drawings within the recording limits, with the budget that
// the drawings a clip drops are charged against.
#include <utility>

#include "clip/clip_rects.hpp"
#include "cliprect/clip_region.hpp"
#include "objects/gdi_objects.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Rough per-item byte costs used to keep recordings and dropped drawings within their limits.
constexpr std::uint64_t CLIP_RECT_BYTES = 32;
constexpr std::uint64_t SEGMENT_BYTES = 56;
constexpr std::uint64_t PATTERN_DRAW_BYTES = 64;
constexpr std::uint64_t ADVANCE_BYTES = 4;
constexpr std::uint64_t TEXT_DRAW_BYTES = 128;

// Every drawing alternative has a `clip` member, so one visitor reaches it.
ClipRects& clip_of(DrawRecord& record) {
  return std::visit([](auto& d) -> ClipRects& { return d.clip; }, record);
}

std::uint64_t estimate_bytes(const DrawRecord& record) {
  struct Estimate {
    std::uint64_t operator()(const PathDraw& d) const { return d.segments.size() * SEGMENT_BYTES; }
    std::uint64_t operator()(const PatternPathDraw& d) const {
      std::uint64_t bytes = d.segments.size() * SEGMENT_BYTES + PATTERN_DRAW_BYTES;
      // A tile shared with other holders is not charged again; only a tile this drawing alone
      // holds adds its pixel bytes.
      if (d.pattern && d.pattern.use_count() == 1) bytes += d.pattern->pixels.size();
      return bytes;
    }
    std::uint64_t operator()(const BitmapDraw& d) const { return d.bitmap.pixels.size(); }
    std::uint64_t operator()(const TextDraw& d) const {
      if (!d.run) return TEXT_DRAW_BYTES;
      return d.run->text.size() + ADVANCE_BYTES * d.run->advances.size() + d.run->family.size() + TEXT_DRAW_BYTES;
    }
  };
  // Clip rectangles count toward the estimate with the drawing's own cost.
  const ClipRects& clip = std::visit([](const auto& d) -> const ClipRects& { return d.clip; }, record);
  const std::uint64_t clip_bytes = clip ? clip->size() * CLIP_RECT_BYTES : 0;
  return clip_bytes + std::visit(Estimate{}, record);
}

// A drawing that a clip drops costs no recording, but its making was work:
// it is charged to the dropped-drawing budget, and passing it aborts playback.
void charge_dropped_drawing(DeviceContext& dc, std::uint64_t estimate) {
  // Written as two comparisons so that adding the estimate to the spent bytes can never overflow.
  if (estimate > dc.dropped_budget || dc.dropped_bytes > dc.dropped_budget - estimate) {
    dc.abort = true;
    return;
  }
  dc.dropped_bytes += estimate;
}

// The ROP2 rules for device segments that are not appended to a path.
void draw_device_segments(DeviceContext& dc, std::vector<PathSegment> segments, bool fill, bool stroke) {
  // Under the XOR pen nothing is recorded; a fill with a solid brush only remembers its colour in
  // xor_color.
  if (dc.rop2 == R2_XORPEN) {
    if (fill && dc.brush.style == BS_SOLID) dc.xor_color = dc.brush.color;
    return;
  }
  // Zero or one segment, at most a lone move, has nothing to draw.
  if (dc.rop2 == R2_NOP || segments.size() <= 1) return;
  BrushPaint paint = fill ? brush_paint(dc) : BrushPaint{NoPaint{}};
  std::optional<PenStroke> pen = stroke ? pen_stroke(dc) : std::nullopt;
  emit_fill_and_stroke(dc, std::move(segments), std::move(paint), pen);
}

}  // namespace

PathSegment map_segment_to_device(const DeviceContext& dc, const PathSegment& segment) {
  PathSegment out = segment;
  // A cubic carries three points, a close none, a move or line one.
  const std::size_t points = segment.kind == SegmentKind::Cubic ? 3 : segment.kind == SegmentKind::Close ? 0 : 1;
  for (std::size_t i = 0; i < points; ++i)
    out.points[i] = logical_to_device(dc.mapping, segment.points[i].x, segment.points[i].y);
  return out;
}

void draw_shape(DeviceContext& dc, std::vector<PathSegment> segments, bool fill, bool stroke) {
  // Segments are mapped before either branch, so open paths hold device coordinates.
  for (PathSegment& s : segments) s = map_segment_to_device(dc, s);
  // Inside an open path the shape is only appended, up to MAX_PATH_SEGMENTS with the rest dropped;
  // nothing is drawn until the path is filled or stroked.
  if (dc.path_open) {
    for (const PathSegment& s : segments) {
      if (dc.path.size() >= MAX_PATH_SEGMENTS) break;
      dc.path.push_back(s);
    }
    return;
  }
  draw_device_segments(dc, std::move(segments), fill, stroke);
}

void emit_fill_and_stroke(DeviceContext& dc, std::vector<PathSegment> segments, BrushPaint paint,
                          std::optional<PenStroke> stroke) {
  if (const auto* solid = std::get_if<SolidPaint>(&paint)) {
    emit_clipped_record(dc, PathDraw{stroke, std::move(segments), std::nullopt, solid->color, dc.even_odd});
  } else if (auto* pattern = std::get_if<PatternPaint>(&paint)) {
    std::shared_ptr<const PatternTile> tile = std::move(pattern->tile);
    // A pattern fill with an outline becomes two drawings, fill then stroke on top, so the
    // segments are copied for the first and moved into the second.
    if (stroke) {
      emit_clipped_record(dc, PatternPathDraw{segments, std::nullopt, std::move(tile), dc.even_odd});
      emit_clipped_record(dc, PathDraw{stroke, std::move(segments), std::nullopt, std::nullopt, dc.even_odd});
    } else {
      emit_clipped_record(dc, PatternPathDraw{std::move(segments), std::nullopt, std::move(tile), dc.even_odd});
    }
  } else if (stroke) {
    emit_clipped_record(dc, PathDraw{stroke, std::move(segments), std::nullopt, std::nullopt, dc.even_odd});
  }
}

void emit_clipped_record(DeviceContext& dc, DrawRecord record) {
  if (!dc.clip_polygon) {
    push_draw_record(dc, std::move(record));
    return;
  }
  // Estimated before clipping because the record is moved into the clipper.
  const std::uint64_t estimate = estimate_bytes(record);
  std::vector<DrawRecord> pieces = clip_draw_to_region(std::move(record), *dc.clip_polygon);
  // A clip that leaves no pieces still charges the drawing to the dropped-drawing budget.
  if (pieces.empty()) charge_dropped_drawing(dc, estimate);
  for (DrawRecord& piece : pieces) push_draw_record(dc, std::move(piece));
}

void push_draw_record(DeviceContext& dc, DrawRecord record) {
  ClipRects& clip = clip_of(record);
  if (clip) {
    // A drawing that brings its own rectangles (a replayed nested picture)
    // is visible where they meet the context's.
    clip = combine_clip_rects(dc.clip_rects, *clip, RGN_AND, dc.device_bounds);
  } else {
    clip = dc.clip_rects;
  }
  // An empty combined rectangle list means nothing can show, so the drawing is charged as dropped
  // and not recorded.
  if (clip && clip->empty()) {
    charge_dropped_drawing(dc, estimate_bytes(record));
    return;
  }
  const std::uint64_t estimate = estimate_bytes(record);
  // Passing the count or byte limit sets the abort flag, which ends the record loop; the drawing
  // is not recorded.
  if (dc.drawings.size() >= MAX_DRAW_RECORDS || dc.estimated_bytes > MAX_RECORDED_BYTES ||
      estimate > MAX_RECORDED_BYTES - dc.estimated_bytes) {
    dc.abort = true;
    return;
  }
  dc.estimated_bytes += estimate;
  dc.drawings.push_back(std::move(record));
}

void draw_current_path(DeviceContext& dc, bool fill, bool stroke) {
  // After a move the vector is valid but unspecified, so clearing leaves the path surely empty.
  std::vector<PathSegment> segments = std::move(dc.path);
  dc.path.clear();
  draw_device_segments(dc, std::move(segments), fill, stroke);
}

void close_figure(DeviceContext& dc) {
  // A close segment is added only inside an open path and below the segment limit.
  if (dc.path_open && dc.path.size() < MAX_PATH_SEGMENTS) dc.path.push_back(PathSegment{SegmentKind::Close, {}});
}

}  // namespace vantrel::metafile
