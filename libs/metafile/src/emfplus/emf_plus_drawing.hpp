// The EMF+ drawing records (Clear, the shape, path, curve and image records)
// and string records (DrawString, DrawDriverString), with what they share:
// the brush of a record and its single colour, the geometry builders, and
// filling, stroking and drawing images inside the drawing frame.
//
// Every record checks its fields against its data and is skipped silently on
// any failure. Every drawing ends as ordinary DrawRecords of the device
// context, cut by the EMF+ clip.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device_context/device_context.hpp"
#include "emfplus/emf_plus_objects.hpp"
#include "emfplus/emf_plus_state.hpp"

namespace vantrel::metafile {

// Clear, FillPie, DrawPie, DrawArc, FillRegion, the curve and Bezier records
// and the image records; every other type goes to play_emf_plus_shape_record.
void play_emf_plus_drawing_record(EmfPlusState& state, DeviceContext& dc, std::uint16_t type, std::uint16_t flags,
                                  std::span<const std::uint8_t> data);
// FillRects, DrawRects, FillPolygon, DrawLines, FillEllipse, DrawEllipse,
// FillPath and DrawPath; other types do nothing.
void play_emf_plus_shape_record(EmfPlusState& state, DeviceContext& dc, std::uint16_t type, std::uint16_t flags,
                                std::span<const std::uint8_t> data);
void play_emf_plus_string_record(EmfPlusState& state, DeviceContext& dc, std::uint16_t type, std::uint16_t flags,
                                 std::span<const std::uint8_t> data);

// The brush of a record's brush field: with flag 0x8000 the field is an ARGB
// colour (a solid brush), otherwise the id of a slot that must hold a brush
// (a copy of it). None when the slot is out of range, empty or of another kind.
std::optional<EmfPlusBrush> resolve_emf_plus_brush(const EmfPlusState& state, std::uint16_t flags,
                                                   std::uint32_t brush_field);

// A rectangle as (left, top, right, bottom) = (x, y, x + width, y + height).
struct EmfPlusRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// `n` rectangles (at most MAX_EMF_PLUS_RECTS) from `offset`, each as x, y,
// width, height points; none when any point is unusable.
std::optional<std::vector<EmfPlusRect>> read_emf_plus_rects(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                            std::uint64_t n, bool compressed);
// A move and four cubics around the ellipse inscribed in the rectangle, and a close.
std::vector<PathSegment> emf_plus_ellipse_path(const EmfPlusRect& rect);
// The arc of the inscribed ellipse from `start` over `sweep` degrees (angles
// as seen on the ellipse), at most four cubics; with `pie` from and back to
// the centre.
std::vector<PathSegment> arc_path(const EmfPlusRect& rect, double start, double sweep, bool pie);
// A cardinal spline through the points: open from point `offset` over at most
// `segments` segments, or closed over all points.
std::vector<PathSegment> cardinal_spline_path(std::span<const core::Point> points, double tension, bool closed,
                                              std::uint64_t offset, std::uint64_t segments);
// One cubic per complete group of three points (two controls, then the end).
void append_bezier_segments(std::vector<PathSegment>& path, std::span<const core::Point> points);

// Ends a drawing begun with begin_emf_plus_drawing: restore_dc(-1) and the
// polygon clip removed.
void end_emf_plus_drawing(DeviceContext& dc);
// Fills a world-space path with the brush inside the frame.
void fill_path_with_brush(const EmfPlusDrawFrame& frame, DeviceContext& dc, std::vector<PathSegment> path,
                          const EmfPlusBrush& brush);
// Strokes a world-space path with a solid pen of the colour and width (world units).
void stroke_path_with_pen(const EmfPlusDrawFrame& frame, DeviceContext& dc, std::vector<PathSegment> path,
                          PackedColor color, double width);
// The colour of a gradient or texture brush at a device point, mapped by
// `device_to_brush` into brush space.
PackedColor sample_brush_color(const EmfPlusBrush& brush, const XForm& device_to_brush, core::Point device);
// The matrix that undoes `m`; none when its determinant is not finite or below 1e-12 in magnitude.
std::optional<XForm> invert_emf_plus_matrix(const XForm& m);

// Each value rounded to the nearest integer, limited to +-1e9, NaN 0.
DibSourceRect round_source_rect(double x, double y, double width, double height);
// Draws an image object into the destination rectangle (world units) inside
// the current frame; `data` is the image record's data (source unit and rectangle).
void draw_emf_plus_image(const EmfPlusState& state, DeviceContext& dc, const EmfPlusImage& image,
                         std::span<const std::uint8_t> data, DibDestRect destination);

}  // namespace vantrel::metafile
