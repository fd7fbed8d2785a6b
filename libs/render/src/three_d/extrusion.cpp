/*
 * Draws the side walls of an extruded outline. Each flattened segment gives a quadrilateral from
 * its camera-mapped position to the same edge shifted by the projected depth offset. Walls whose
 * rotated outward normal faces away are culled, and the rest are lit by that normal and charged to
 * the budget. They are then ordered from far to near by the rotated depth of their midpoints, and
 * filled and stroked so the seams between them close.
 */
#include "three_d/extrusion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "vantrel/core/numbers.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

constexpr double DEGREES = std::numbers::pi / 180.0;
// Segments shorter than this give no face.
constexpr double MIN_FACE_SEGMENT = 1e-9;
// Faces whose rotated normal points further away from the viewer are culled.
constexpr double BACK_FACE_Z = -0.02;
// Width of the seam stroke around every face, in device pixels.
constexpr double FACE_STROKE_PIXELS = 0.6;

double signed_area(const geom::Polyline& line) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) sum += line[i].x * line[i + 1].y - line[i + 1].x * line[i].y;
  return sum / 2;
}

// Device-pixel area of the quadrilateral under the transform.
std::uint64_t device_area(const std::array<core::Point, 4>& quad, const core::Affine& transform) {
  double sum = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const core::Point p = transform.apply(quad[i]), q = transform.apply(quad[(i + 1) % 4]);
    sum += p.x * q.y - q.x * p.y;
  }
  return core::saturating_cast<std::uint64_t>(std::ceil(std::fabs(sum) / 2));
}

}  // namespace

bool draw_extrusion_faces(RasterContext& canvas, const core::Path& path, double w, double h, const Camera3D& camera,
                          double depth, const core::Affine& transform, const core::Affine& camera_affine,
                          model::PackedColor color, const LightingSetup& lighting, core::WorkBudget& budget) {
  // Offset of the back edge from the front, in box units: the projection of (0,0,-depth) through
  // the camera.
  const core::Point o = project_rotated(camera, rotate_by_camera(camera, 0, 0, -depth), std::fmax(w, h));
  // Only the transform's linear part is applied, giving the offset's length in device pixels;
  // walls thinner than MIN_EXTRUSION_OFFSET_PIXELS are skipped and the call reports success.
  const double offset_length = std::hypot(transform.a * o.x + transform.c * o.y, transform.b * o.x + transform.d * o.y);
  if (!std::isfinite(offset_length) || offset_length < MIN_EXTRUSION_OFFSET_PIXELS) return true;

  // The same sines and cosines rotate_by_camera uses, kept for each face's depth key.
  const double sa = std::sin(camera.a * DEGREES), ca = std::cos(camera.a * DEGREES);
  const double sb = std::sin(camera.b * DEGREES), cb = std::cos(camera.b * DEGREES);
  std::vector<ExtrusionFace> faces;
  for (const geom::Polyline& line : geom::flatten_to_polylines(path)) {
    if (line.size() > MAX_EXTRUSION_CONTOUR_POINTS) continue;
    const double sign = signed_area(line) > 0 ? 1.0 : -1.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const core::Point p0 = line[i], p1 = line[i + 1];
      const double length = std::hypot(p1.x - p0.x, p1.y - p0.y);
      if (!(length >= MIN_FACE_SEGMENT)) continue;
      const RotatedPoint n =
          rotate_by_camera(camera, sign * (p1.y - p0.y) / length, -sign * (p1.x - p0.x) / length, 0);
      // The slightly negative threshold keeps walls seen nearly edge-on.
      if (n.z < BACK_FACE_Z) continue;
      const core::Point c0 = camera_affine.apply(p0), c1 = camera_affine.apply(p1);
      const std::array<core::Point, 4> quad{{c0, c1, {c1.x + o.x, c1.y + o.y}, {c0.x + o.x, c0.y + o.y}}};
      const std::uint64_t area = device_area(quad, transform);
      // A wall cut off part way would show the shape half extruded: past the
      // budget the shape keeps no wall at all.
      if (!budget.try_charge(area > UINT64_MAX - EXTRUSION_FACE_COST ? UINT64_MAX : area + EXTRUSION_FACE_COST))
        return false;
      ExtrusionFace face;
      face.path.move_to(quad[0]);
      face.path.line_to(quad[1]);
      face.path.line_to(quad[2]);
      face.path.line_to(quad[3]);
      face.path.close();
      face.color = shade_color(lighting, color, n.x, n.y, n.z);
      // Midpoint of the segment in coordinates centred on the box, at half the depth, rotated as
      // in rotate_by_camera; its rotated z is the key.
      const double x = (p0.x + p1.x) / 2 - w / 2, y = (p0.y + p1.y) / 2 - h / 2;
      const double z1 = -depth / 2 * cb - x * sb;
      face.depth_key = y * sa + z1 * ca;
      faces.push_back(std::move(face));
    }
  }
  // Ascending keys paint far faces first; the stable sort keeps outline order among equal keys.
  std::stable_sort(faces.begin(), faces.end(),
                   [](const ExtrusionFace& l, const ExtrusionFace& r) { return core::total_less(l.depth_key, r.depth_key); });

  canvas.set_transform(transform);
  // The stroke is set under the transform, so 0.6 device pixels is divided by the transform's
  // average scale to give box units.
  canvas.set_stroke(round_stroke(FACE_STROKE_PIXELS / std::fmax(std::sqrt(std::fabs(transform.determinant())), 1e-6)));
  for (const ExtrusionFace& face : faces) {
    canvas.set_paint(color_to_paint(face.color, 1.0));
    canvas.fill_path(face.path);
    canvas.stroke_path(face.path);
  }
  return true;
}

void shaded_face_paint(RasterContext& canvas, const core::Path& path, const core::Affine& transform, double width,
                       model::PackedColor color, const LightingSetup& lighting) {
  canvas.set_transform(transform);
  canvas.set_paint(color_to_paint(shade_color(lighting, color, 0, 0, 1), 1.0));
  // A stroke straddles the path, so twice the width puts the full contour width on each side.
  canvas.set_stroke(round_stroke(2 * width));
  canvas.stroke_path(path);
}

}  // namespace vantrel::render
