// The 3-D camera of a shape: the preset table, the camera reader over the raw
// 3-D text, and the planar affine that best fits the four projected corners of
// the shape's box, which the shape is drawn through.
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "vantrel/core/path.hpp"

namespace vantrel::render {

// Tilt about the horizontal axis (A), turn about the vertical axis (B) and
// roll in the picture plane (R), in degrees; P is the eye distance in
// multiples of the box's longer side, 0 or less for none.
struct Camera3D {
  double a = 0;
  double b = 0;
  double r = 0;
  double p = 0;
};

struct CameraPreset {
  std::string_view name;
  Camera3D camera;
};

extern const std::array<CameraPreset, 35> CAMERA_PRESETS;

// Latitude, longitude and revolution of a camera rotation, in degrees.
struct CameraRot {
  double lat = 0;
  double lon = 0;
  double rev = 0;
};

// The scene's camera; none for the front view or a preset without a row
// and no rotation.
std::optional<Camera3D> parse_camera(std::string_view text);
// The rotation of the `rot` start tag at `position` in the region.
std::optional<CameraRot> parse_camera_rot(std::string_view region, std::size_t position);
// The affine of a w x h box seen through the camera; none for an empty box
// or one seen edge-on.
std::optional<core::Affine> camera_rotation(const Camera3D& camera, double w, double h);

// A point rotated by the camera, before perspective: x, y in the picture,
// z towards the viewer.
struct RotatedPoint {
  double x = 0, y = 0, z = 0;
};
RotatedPoint rotate_by_camera(const Camera3D& camera, double x, double y, double z);
// The rotated point's picture position under the camera's perspective for
// a box of the given longer side.
core::Point project_rotated(const Camera3D& camera, const RotatedPoint& p, double longer_side);

}  // namespace vantrel::render
