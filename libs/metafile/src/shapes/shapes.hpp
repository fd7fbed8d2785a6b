// Shapes and paths: building shapes as logical path segments, drawing them
// through the device context (the path bracket, the ROP2 rules, fill and
// stroke), recording the drawings under the recording limits, pattern and
// gradient fills, and the handlers of the shape and path records.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "device_context/device_context.hpp"

namespace vantrel::metafile {

enum class ArcKind : std::uint8_t { Arc, Chord, Pie };

// A colour for a device point, sampled by gradient fills.
using ColorFunction = std::function<PackedColor(double x, double y)>;

void draw_shape(DeviceContext& dc, std::vector<PathSegment> segments, bool fill, bool stroke);
PathSegment map_segment_to_device(const DeviceContext& dc, const PathSegment& segment);
void emit_fill_and_stroke(DeviceContext& dc, std::vector<PathSegment> segments, BrushPaint paint,
                          std::optional<PenStroke> stroke);
void emit_clipped_record(DeviceContext& dc, DrawRecord record);
// Records the drawing under the context's clip rectangles (met with the
// drawing's own, when it brings some); a drawing that a clip drops is charged
// to the dropped-drawing budget instead.
void push_draw_record(DeviceContext& dc, DrawRecord record);

void draw_current_path(DeviceContext& dc, bool fill, bool stroke);
void close_figure(DeviceContext& dc);

// `count` points from `offset`: two i32 each when `wide`, else two i16; none
// unless they all lie inside the record.
std::optional<std::vector<core::Point>> read_record_points(std::span<const std::uint8_t> record, std::uint64_t offset,
                                                           std::uint64_t count, bool wide);
void draw_polyline(DeviceContext& dc, std::span<const core::Point> points, bool closed, bool fill, bool stroke);
void draw_polybezier(DeviceContext& dc, std::span<const core::Point> points);
std::vector<PathSegment> group_bezier_points(std::span<const core::Point> points);
void line_to_points(DeviceContext& dc, std::span<const core::Point> points, bool fill, bool stroke);
void bezier_to_points(DeviceContext& dc, std::span<const core::Point> points);
std::vector<PathSegment> polypoly_path(std::span<const core::Point> points, std::span<const std::uint32_t> counts,
                                       bool closed);

std::vector<PathSegment> rect_path(double x0, double y0, double x1, double y1);
std::vector<PathSegment> ellipse_path(const LogicalRect& box);
std::vector<PathSegment> round_rect_path(const LogicalRect& box, double corner_width, double corner_height);
std::vector<PathSegment> arc_chord_pie_path(const LogicalRect& box, core::Point start, core::Point end, ArcKind kind);
// The cubics of an elliptic arc, without a leading move.
std::vector<PathSegment> arc_to_beziers(double cx, double cy, double rx, double ry, double start, double sweep);

void fill_logical_rect(DeviceContext& dc, double x0, double y0, double x1, double y1, PackedColor color);
void fill_path_with_tile(DeviceContext& dc, std::vector<PathSegment> segments, std::shared_ptr<const PatternTile> tile);
void fill_path_with_color_function(DeviceContext& dc, std::vector<PathSegment> segments, const ColorFunction& color);

// The box shapes, EMR_LINETO and the path bracket records; false for other types.
bool play_shape_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record);

}  // namespace vantrel::metafile
