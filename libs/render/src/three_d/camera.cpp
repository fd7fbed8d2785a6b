/*
 * Reads the camera element of a shape's raw 3-D text into a Camera3D, either from a named preset
 * row or from an explicit rotation, and returns none when the view comes out as the front view.
 * rotate_by_camera turns a point through the camera's angles, and project_rotated adds
 * perspective. camera_rotation fits an affine to the projected corners of the box, and the flat
 * shape is drawn through that affine.
 */
#include "three_d/camera.hpp"

#include <cmath>
#include <numbers>

#include "three_d/raw_xml.hpp"

namespace vantrel::render {

// Rows give a, b, r and p of Camera3D by name; find_preset returns the first row whose name
// matches.
const std::array<CameraPreset, 35> CAMERA_PRESETS{{
    {"orthographicFront", {0, 0, 0, 0}},
    {"isometricTopUp", {215.52, 134.75, 240.17, 0}},
    {"isometricTopDown", {324.69, 45.3, 299.88, 0}},
    {"isometricBottomUp", {215.52, 134.75, 240.17, 0}},
    {"isometricBottomDown", {215.36, 225.28, 119.86, 0}},
    {"isometricLeftUp", {324.94, 44.77, 0.03, 0}},
    {"isometricLeftDown", {144.84, 224.73, 179.95, 0}},
    {"isometricRightUp", {324.81, 44.75, 359.98, 0}},
    {"isometricRightDown", {144.84, 224.73, 179.95, 0}},
    {"isometricOffAxis1Left", {17.94, 64.06, 359.94, 0}},
    {"isometricOffAxis1Right", {341.8, 25.84, 0, 0}},
    {"isometricOffAxis1Top", {238.56, 127.22, 237.03, 0}},
    {"isometricOffAxis2Left", {161.88, 205.84, 179.98, 0}},
    {"isometricOffAxis2Right", {197.91, 244.06, 180.06, 0}},
    {"isometricOffAxis2Top", {301.42, 52.8, 302.97, 0}},
    {"isometricOffAxis3Left", {197.95, 244.05, 180.06, 0}},
    {"isometricOffAxis3Right", {161.88, 205.84, 179.98, 0}},
    {"isometricOffAxis3Bottom", {301.42, 52.78, 302.98, 0}},
    {"isometricOffAxis4Left", {198, 205.84, 180.05, 0}},
    {"isometricOffAxis4Right", {17.94, 64.06, 359.94, 0}},
    {"isometricOffAxis4Bottom", {121.42, 232.75, 237, 0}},
    {"perspectiveLeft", {359.91, 341.75, 0.02, 12.14}},
    {"perspectiveRight", {180.27, 198.23, 179.94, 8.02}},
    {"perspectiveAbove", {18.92, 0.38, 0.09, 16.61}},
    {"perspectiveBelow", {198.83, 180.39, 179.89, 9.31}},
    {"perspectiveAboveLeftFacing", {320.78, 346.02, 340.95, 11.54}},
    {"perspectiveAboveRightFacing", {219.25, 194.14, 198.98, 9.28}},
    {"perspectiveContrastingLeftFacing", {190.42, 136.41, 176.42, 12.21}},
    {"perspectiveContrastingRightFacing", {190.52, 223.59, 183.56, 9.53}},
    {"perspectiveHeroicLeftFacing", {10.89, 346.28, 2.75, 13.22}},
    {"perspectiveHeroicRightFacing", {169.53, 194, 177.22, 8.45}},
    {"perspectiveHeroicExtremeLeftFacing", {351.98, 325.89, 357, 5.98}},
    {"perspectiveHeroicExtremeRightFacing", {188.39, 214.22, 182.81, 5.26}},
    {"perspectiveRelaxed", {50.02, 0.03, 0, 11.32}},
    {"perspectiveRelaxedModerately", {34.42, 0.33, 0.16, 11.14}},
}};

namespace {

constexpr double DEGREES = std::numbers::pi / 180.0;
// Rotation attributes are in 1/60000 degree.
constexpr double ROT_UNITS_PER_DEGREE = 60000.0;
// The perspective factor of a "perspective..." preset without a row.
constexpr double DEFAULT_PERSPECTIVE = 11.0;
// Angles nearer than this to a whole turn count as no turn.
constexpr double FRONT_TOLERANCE = 1e-6;
// Smallest |determinant| of a camera affine; below it the box is edge-on.
constexpr double MIN_CAMERA_DETERMINANT = 1e-9;

const CameraPreset* find_preset(std::string_view name) {
  for (const CameraPreset& preset : CAMERA_PRESETS)
    if (preset.name == name) return &preset;
  return nullptr;
}

// Distance of an angle to the nearest whole turn; NaN for NaN.
double distance_to_turn(double degrees) {
  // fmod keeps the argument's sign, so negative angles are shifted into 0..360: -359.9999995 gives
  // 0.0000005, which lies within the tolerance of a whole turn.
  double rest = std::fmod(degrees, 360.0);
  if (rest < 0) rest += 360.0;
  return std::fmin(rest, 360.0 - rest);
}

bool near_turn(double degrees) {
  const double d = distance_to_turn(degrees);
  // NaN counts as not near, so a NaN angle never makes the camera the front view.
  return !std::isnan(d) && d < FRONT_TOLERANCE;
}

double rot_angle(std::string_view tag, std::string_view name) {
  const std::optional<double> value = raw_xml_number(tag, name);
  // An attribute with no value reads as 0; 2700000 units read as 45 degrees.
  return value ? *value / ROT_UNITS_PER_DEGREE : 0.0;
}

}  // namespace

std::optional<CameraRot> parse_camera_rot(std::string_view region, std::size_t position) {
  const auto tag = start_tag_at(region, position);
  if (!tag) return std::nullopt;
  return CameraRot{rot_angle(*tag, "lat"), rot_angle(*tag, "lon"), rot_angle(*tag, "rev")};
}

std::optional<Camera3D> parse_camera(std::string_view text) {
  // Only the first occurrence of camera followed by a space is read.
  const std::size_t at = text.find("camera ");
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(at);
  const auto tag = start_tag_at(rest, 0);
  if (!tag) return std::nullopt;
  const std::string_view name = raw_xml_attr_value(*tag, "prst").value_or("orthographicFront");
  const CameraPreset* row = find_preset(name);
  const double default_p = name.size() >= 11 && name.starts_with("perspective") ? DEFAULT_PERSPECTIVE : 0.0;

  std::optional<Camera3D> camera;
  if (!start_tag_is_self_closing(*tag)) {
    const std::size_t content_start = tag->size();
    const std::size_t end_tag = rest.find("camera>");
    const std::size_t content_end = end_tag == std::string_view::npos ? rest.size() : end_tag;
    const std::string_view content =
        content_end > content_start ? rest.substr(content_start, content_end - content_start) : std::string_view{};
    // A rotation replaces the row's angles: latitude and longitude are negated into a and b, and
    // revolution becomes r. The eye distance still comes from the row when it is positive,
    // otherwise from default_p.
    if (const std::size_t rot = content.find("rot "); rot != std::string_view::npos)
      if (const auto angles = parse_camera_rot(content, rot))
        camera = Camera3D{-angles->lat, -angles->lon, angles->rev,
                          row && row->camera.p > 0 ? row->camera.p : default_p};
  }
  // Without a usable rotation, the row is taken whole; an unknown name with no rotation gives
  // none.
  if (!camera && row) camera = row->camera;
  if (!camera) return std::nullopt;
  // When all three angles are within a millionth of a degree of a whole turn, the view counts as
  // front whatever p is.
  if (near_turn(camera->a) && near_turn(camera->b) && near_turn(camera->r)) return std::nullopt;
  return camera;
}

RotatedPoint rotate_by_camera(const Camera3D& camera, double x, double y, double z) {
  const double sa = std::sin(camera.a * DEGREES), ca = std::cos(camera.a * DEGREES);
  const double sb = std::sin(camera.b * DEGREES), cb = std::cos(camera.b * DEGREES);
  const double sr = std::sin(-camera.r * DEGREES), cr = std::cos(-camera.r * DEGREES);
  // Turns by b about the vertical axis (x with z), then by a about the horizontal axis (y with z),
  // then rolls by -r in the picture; with b = 90, (1,0,0) gives x1 = 0, z1 = -1.
  const double x1 = x * cb + z * sb;
  const double z1 = z * cb - x * sb;
  const double y2 = y * ca - z1 * sa;
  const double z2 = y * sa + z1 * ca;
  return {x1 * cr - y2 * sr, x1 * sr + y2 * cr, z2};
}

core::Point project_rotated(const Camera3D& camera, const RotatedPoint& p, double longer_side) {
  if (camera.p > 0) {
    const double distance = longer_side * camera.p;
    // Longer side 100 and p 10 put the eye at 1000, so z = 100 gives s = 1000/900, about 1.11:
    // nearer points grow. A non-finite or non-positive s falls back to no perspective.
    const double s = distance / (distance - p.z);
    if (std::isfinite(s) && s > 0) return {p.x * s, p.y * s};
  }
  return {p.x, p.y};
}

std::optional<core::Affine> camera_rotation(const Camera3D& camera, double w, double h) {
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
  const std::array<core::Point, 4> corners{{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}};
  const double longer = std::fmax(w, h);
  double sxx = 0, sxy = 0, syx = 0, syy = 0, mx = 0, my = 0;
  // Least-squares fit of the linear part: for the centred corners, sum x*x is w*w, sum y*y is h*h
  // and the cross sums are zero, which gives the divisions below.
  for (const core::Point& corner : corners) {
    const core::Point p = project_rotated(camera, rotate_by_camera(camera, corner.x, corner.y, 0), longer);
    sxx += corner.x * p.x;
    sxy += corner.x * p.y;
    syx += corner.y * p.x;
    syy += corner.y * p.y;
    mx += p.x / 4;
    my += p.y / 4;
  }
  const double a = sxx / (w * w), b = sxy / (w * w), c = syx / (h * h), d = syy / (h * h);
  // The offsets map the box centre (w/2, h/2) onto the mean of the projected corners shifted by
  // (w/2, h/2).
  const core::Affine m{a, b, c, d, a * (-w / 2) + c * (-h / 2) + mx + w / 2, b * (-w / 2) + d * (-h / 2) + my + h / 2};
  // A nearly singular fit means the box is seen edge-on.
  if (!m.is_finite() || !(std::fabs(m.determinant()) > MIN_CAMERA_DETERMINANT)) return std::nullopt;
  return m;
}

}  // namespace vantrel::render
