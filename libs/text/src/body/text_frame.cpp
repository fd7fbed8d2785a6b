/*
 * Derives a body's text frame from its properties and the request box. The vertical kind adds an
 * angle to the rotation. At a total of 90 or 270 degrees the box is turned about its centre, so
 * width and height swap, and the insets then apply to that turned box to give the content box.
 * Wrapping is settled next, and it is turned off for path-bending warps. The column count, gap and
 * per-column width come last, because the column width depends on the content width.
 */
#include "body/text_frame.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace vantrel::text {
namespace {

constexpr double DEFAULT_SIDE_INSET = 7.2;
constexpr double DEFAULT_END_INSET = 3.6;

// Angles of the vertical kinds, indexed by kind.
constexpr std::array<double, 7> VERTICAL_ANGLES = {0.0, 90.0, 270.0, 90.0, 90.0, 90.0, 90.0};

// Warps that bend lines along a path: their text is never wrapped.
constexpr std::array<std::string_view, 4> UNWRAPPED_WARPS = {"textArchUp", "textArchDown", "textCircle",
                                                              "textButton"};

// Shrinks two opposite insets in proportion when together they exceed the
// extent; negative insets are used as they are.
void fit_insets(double& a, double& b, double extent) {
  // With insets 7.2 and 7.2 in an extent of 10, the factor 10/14.4 leaves about 4.86 each, so
  // their ratio is kept. A negative extent counts as 0, which shrinks both insets to 0.
  const double room = std::fmax(extent, 0.0);
  if (a >= 0.0 && b >= 0.0 && a + b > 0.0 && a + b > room) {
    const double factor = room / (a + b);
    a *= factor;
    b *= factor;
  }
}

}  // namespace

TextFrame text_frame(const model::BodyProperties& properties, const core::Rect& box) {
  TextFrame frame;
  frame.vertical_kind = properties.vertical ? static_cast<std::uint8_t>(*properties.vertical) : 0;
  // Kinds past the table fall back to horizontal, so VERTICAL_ANGLES is never read past its end.
  if (frame.vertical_kind >= VERTICAL_ANGLES.size()) frame.vertical_kind = 0;
  frame.angle = properties.rotation.value_or(0.0) + VERTICAL_ANGLES[frame.vertical_kind];
  if (properties.vertical == model::TextVertical::eaVert) frame.vertical_mode = VerticalMode::EastAsian;
  if (properties.vertical == model::TextVertical::wordArtVert ||
      properties.vertical == model::TextVertical::wordArtVertRtl) {
    frame.vertical_mode = VerticalMode::Stacked;
  }

  frame.box = box;
  // Only totals within a tiny tolerance of 90 or 270 turn the box. For example, rot 180 with kind
  // vert (180 + 90) also turns it, while any other total leaves the box as given.
  if (std::fabs(frame.angle - 90.0) < 0.000001 || std::fabs(frame.angle - 270.0) < 0.000001) {
    const double cx = (box.x0 + box.x1) / 2.0;
    const double cy = (box.y0 + box.y1) / 2.0;
    const double half_w = (box.x1 - box.x0) / 2.0;
    const double half_h = (box.y1 - box.y0) / 2.0;
    // A box 0..200 by 0..50 has centre (100, 25), half_w 100 and half_h 25. It becomes 75..125 by
    // -75..125.
    frame.box = {cx - half_h, cy - half_w, cx + half_h, cy + half_w};
  }

  double left = properties.left_inset.value_or(DEFAULT_SIDE_INSET);
  double right = properties.right_inset.value_or(DEFAULT_SIDE_INSET);
  double top = properties.top_inset.value_or(DEFAULT_END_INSET);
  double bottom = properties.bottom_inset.value_or(DEFAULT_END_INSET);
  fit_insets(left, right, frame.box.x1 - frame.box.x0);
  fit_insets(top, bottom, frame.box.y1 - frame.box.y0);
  frame.content.x0 = frame.box.x0 + left;
  frame.content.y0 = frame.box.y0 + top;
  // fmax keeps the content width and height at least 0. This matters when one inset is negative
  // and the other alone exceeds the extent, a case fit_insets does not shrink.
  frame.content.x1 = std::fmax(frame.box.x1 - right, frame.content.x0);
  frame.content.y1 = std::fmax(frame.box.y1 - bottom, frame.content.y0);

  frame.wrap = properties.wrap.value_or(true);
  if (properties.warp_preset) {
    for (const std::string_view warp : UNWRAPPED_WARPS) {
      if (*properties.warp_preset == warp) frame.wrap = false;
    }
  }

  const std::uint32_t columns = properties.column_count.value_or(1);
  // A count of 0 means one column, and larger counts are capped at MAX_TEXT_COLUMNS.
  frame.columns = columns == 0 ? 1 : std::min(columns, MAX_TEXT_COLUMNS);
  frame.column_gap = properties.column_spacing ? std::fmax(*properties.column_spacing, 0.0) : 0.0;
  frame.rtl_columns = frame.columns >= 2 && properties.rtl_columns.value_or(false);
  const double n = static_cast<double>(frame.columns);
  // Each column gets an equal share of the content width left after the n - 1 gaps. For example,
  // width 300 with 3 columns and gap 15 gives (300 - 30) / 3 = 90. The floor of 1 keeps the width
  // positive when the gaps use up the content width.
  frame.column_width = std::fmax(1.0, (frame.content_width() - (n - 1.0) * frame.column_gap) / n);
  return frame;
}

}  // namespace vantrel::text
