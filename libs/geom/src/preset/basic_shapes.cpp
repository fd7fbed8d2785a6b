// The first inline group: the rectangle family, ellipse, diamond, triangles,
// parallelogram and trapezoid; nine flowchart shapes and the action buttons
// join it from their own files.
#include <algorithm>
#include <array>
#include <string_view>

#include "preset/builders.hpp"
#include "preset/families.hpp"
#include "preset/flowcharts.hpp"
#include "preset/path_builder.hpp"

namespace vantrel::geom {
namespace {

using core::Point;
using core::Rect;

// Multiplied by a corner radius, it gives the inset at which a quarter-circle corner's 45° point
// lies, so text stays inside the curve; a radius of 100 gives an inset of about 29.3.
constexpr double ROUND_INSET = 0.29289;  // 1 - cos 45 degrees: text stays clear of round corners

// Corner size of adjust value i, the value clamped to [0, 50000].
double corner_size(const PresetRequest& r, std::size_t i) {
  // The adjust is read as a fraction of 100000 of ss_of(r): with ss 200 and an adjust of 30000,
  // the corner is 60. Any adjust above 50000 stops at ss/2.
  return ss_of(r) * clamp_adjust(adjust_value(r, i), 50000) / 100000;
}

// Every rectangle-family builder passes its four corners here. The text rectangle is the box
// shrunk by the same inset on all four sides, so builders that need an uneven text area overwrite
// text_rect on the result.
BuiltGeometry cornered(const PresetRequest& r, const std::array<CornerSpec, 4>& corners,
                       double inset) {
  return finish_single_path_geometry(rect_with_corners_path(r.w, r.h, corners),
                                     Rect{inset, inset, r.w - inset, r.h - inset}, r.w, r.h);
}

// Takes only w and h from the request; the caller computes the points and the text rectangle in
// full.
BuiltGeometry polygon(const PresetRequest& r, std::span<const Point> pts, Rect text_rect) {
  return polygon_geometry(pts, text_rect, r.w, r.h);
}

// Square corners carry size 0; round and snip corners carry the size from corner_size.
constexpr CornerSpec square{CornerKind::Square, 0};
CornerSpec round(double size) { return {CornerKind::Round, size}; }
CornerSpec snip(double size) { return {CornerKind::Snip, size}; }

// Shared by rect and textBox: four square corners and the whole box as the text area.
BuiltGeometry build_rect(const PresetRequest& r) {
  return cornered(r, {square, square, square, square}, 0);
}

BuiltGeometry build_round_rect(const PresetRequest& r) {
  const double rad = corner_size(r, 0);
  BuiltGeometry g = cornered(r, {round(rad), round(rad), round(rad), round(rad)}, ROUND_INSET * rad);
  // The handle for adjust 0 starts at (rad, 0) on the top edge. Its factor ss/100000 and its 0 to
  // 50000 range are the same scale and clamp that corner_size applies.
  g.handles.push_back({0, {rad, 0}, {0, 0}, ss_of(r) / 100000, 0, 0, 50000, false});
  return g;
}

BuiltGeometry build_snip1_rect(const PresetRequest& r) {
  const double rad = corner_size(r, 0);
  BuiltGeometry g = cornered(r, {square, snip(rad), square, square}, 0);
  // The text area gives up half the snip on the top and right: with w 400 and rad 60, it runs from
  // x 0 to 370 and from y 30 down.
  g.text_rect = Rect{0, rad / 2, r.w - rad / 2, r.h};
  // The handle sits where the snip begins on the top edge, at w - rad, and moves left as the value
  // grows, matching the negative factor.
  g.handles.push_back({0, {r.w - rad, 0}, {r.w, 0}, -ss_of(r) / 100000, 0, 0, 50000, false});
  return g;
}

BuiltGeometry build_round1_rect(const PresetRequest& r) {
  const double rad = corner_size(r, 0);
  return cornered(r, {square, round(rad), square, square}, ROUND_INSET * rad);
}

BuiltGeometry build_snip2_same_rect(const PresetRequest& r) {
  const double r1 = corner_size(r, 0);
  const double r2 = corner_size(r, 1);
  // Adjust 0 sizes the first two corner slots and adjust 1 the last two. The text inset is half
  // the larger snip, so text clears both.
  return cornered(r, {snip(r1), snip(r1), snip(r2), snip(r2)}, std::fmax(r1, r2) / 2);
}

BuiltGeometry build_snip2_diag_rect(const PresetRequest& r) {
  const double r1 = corner_size(r, 0);
  const double r2 = corner_size(r, 1);
  // Here the two sizes alternate, so each size lands on one diagonal pair.
  return cornered(r, {snip(r1), snip(r2), snip(r1), snip(r2)}, std::fmax(r1, r2) / 2);
}

BuiltGeometry build_snip_round_rect(const PresetRequest& r) {
  const double r1 = corner_size(r, 0);
  const double r2 = corner_size(r, 1);
  // Half the larger size is the inset even for the round corner, rather than ROUND_INSET.
  return cornered(r, {round(r1), snip(r2), square, square}, std::fmax(r1, r2) / 2);
}

BuiltGeometry build_round2_same_rect(const PresetRequest& r) {
  const double r1 = corner_size(r, 0);
  const double r2 = corner_size(r, 1);
  // The larger of the two radii sets the inset, so text clears the bigger pair of curves.
  return cornered(r, {round(r1), round(r1), round(r2), round(r2)},
                  ROUND_INSET * std::fmax(r1, r2));
}

BuiltGeometry build_round2_diag_rect(const PresetRequest& r) {
  const double r1 = corner_size(r, 0);
  const double r2 = corner_size(r, 1);
  return cornered(r, {round(r1), round(r2), round(r1), round(r2)},
                  ROUND_INSET * std::fmax(r1, r2));
}

BuiltGeometry build_ellipse(const PresetRequest& r) {
  PathBuilder b;
  // Centre and radii are both half the box, so the ellipse touches all four edges.
  path_ellipse(b, r.w / 2, r.h / 2, r.w / 2, r.h / 2);
  // 0.14645 and 0.85355 are (1 - cos 45°)/2 and (1 + cos 45°)/2, so the text rectangle's corners
  // lie on the ellipse at its 45° points.
  BuiltGeometry g = finish_single_path_geometry(
      std::move(b.elements), Rect{0.14645 * r.w, 0.14645 * r.h, 0.85355 * r.w, 0.85355 * r.h},
      r.w, r.h);
  // Ellipse-specific connection sites replace those set by finish_single_path_geometry.
  g.sites = ellipse_connection_sites(r.w, r.h);
  return g;
}

BuiltGeometry build_diamond(const PresetRequest& r) {
  // The vertices are the edge midpoints, and the text rectangle is the middle half of the box in
  // each direction.
  const Point pts[] = {{r.w / 2, 0}, {r.w, r.h / 2}, {r.w / 2, r.h}, {0, r.h / 2}};
  return polygon(r, pts, Rect{r.w / 4, r.h / 4, 3 * r.w / 4, 3 * r.h / 4});
}

BuiltGeometry build_triangle(const PresetRequest& r) {
  const double w = r.w;
  const double h = r.h;
  // The apex x is the adjust as a fraction of w over [0, 100000]. With w 300, an adjust of 50000
  // puts the apex at 150, and 0 puts it above the bottom-left corner.
  const double x = w * clamp_adjust(adjust_value(r, 0), 100000) / 100000;
  const Point pts[] = {{0, h}, {x, 0}, {w, h}};
  // The text rectangle spans between the midpoints of the two slanted sides, (x/2, h/2) and ((w +
  // x)/2, h/2), down to the base.
  BuiltGeometry g = polygon(r, pts, Rect{x / 2, h / 2, (w + x) / 2, h});
  // Six sites: apex, left side midpoint, bottom-left corner, base middle, bottom-right corner and
  // right side midpoint.
  g.sites = {{x, 0}, {x / 2, h / 2}, {0, h}, {w / 2, h}, {w, h}, {(w + x) / 2, h / 2}};
  // This handle scales by w/100000, not ss/100000, because the apex position is measured against
  // the width.
  g.handles.push_back({0, {x, 0}, {0, 0}, w / 100000, 0, 0, 100000, false});
  return g;
}

BuiltGeometry build_rt_triangle(const PresetRequest& r) {
  const Point pts[] = {{0, 0}, {0, r.h}, {r.w, r.h}};
  // The right angle is at the bottom-left; the text rectangle is fixed in twelfths of the box.
  return polygon(r, pts, Rect{r.w / 12, 7 * r.h / 12, 7 * r.w / 12, 11 * r.h / 12});
}

// parallelogram and trapezoid: the slant x = ss * a / 100000 with a in [0, max].
double slant(const PresetRequest& r, double max) {
  return ss_of(r) * clamp_adjust(adjust_value(r, 0), max) / 100000;
}

BuiltGeometry build_parallelogram(const PresetRequest& r) {
  // max is chosen so the slant can reach exactly w, since ss·max/100000 = w; with w 300 and ss
  // 100, max is 300000. The fmax keeps a zero ss from dividing by zero.
  const double max = 100000 * r.w / std::fmax(ss_of(r), 1e-9);
  const double x = slant(r, max);
  // The top edge runs from x to w and the bottom from 0 to w - x, so both sides have the same
  // slant.
  const Point pts[] = {{0, r.h}, {x, 0}, {r.w, 0}, {r.w - x, r.h}};
  BuiltGeometry g = polygon(r, pts, Rect{0.7 * x, 0.08 * r.h, r.w - 0.7 * x, 0.92 * r.h});
  g.handles.push_back({0, {x, 0}, {0, 0}, ss_of(r) / 100000, 0, 0, max, false});
  return g;
}

BuiltGeometry build_trapezoid(const PresetRequest& r) {
  // Half the parallelogram's bound caps the slant at w/2, so the top edge from x to w - x shrinks
  // at most to a point and never reverses.
  const double max = 50000 * r.w / std::fmax(ss_of(r), 1e-9);
  const double x = slant(r, max);
  const Point pts[] = {{0, r.h}, {x, 0}, {r.w - x, 0}, {r.w, r.h}};
  BuiltGeometry g = polygon(r, pts, Rect{0.66 * x, 0.2 * r.h, r.w - 0.66 * x, r.h});
  g.handles.push_back({0, {x, 0}, {0, 0}, ss_of(r) / 100000, 0, 0, max, false});
  return g;
}

BuiltGeometry build_action_button_preset(const PresetRequest& r) {
  // The preset name is passed on, so one builder serves all twelve action buttons in the table.
  return build_action_button(r.name, r.w, r.h);
}

// build_named looks the request's name up here; rect and textBox share one builder.
constexpr NamedBuilder FIRST_GROUP[] = {
    {"rect", build_rect},
    {"textBox", build_rect},
    {"roundRect", build_round_rect},
    {"snip1Rect", build_snip1_rect},
    {"snip2SameRect", build_snip2_same_rect},
    {"snip2DiagRect", build_snip2_diag_rect},
    {"snipRoundRect", build_snip_round_rect},
    {"round1Rect", build_round1_rect},
    {"round2SameRect", build_round2_same_rect},
    {"round2DiagRect", build_round2_diag_rect},
    {"ellipse", build_ellipse},
    {"diamond", build_diamond},
    {"triangle", build_triangle},
    {"rtTriangle", build_rt_triangle},
    {"parallelogram", build_parallelogram},
    {"trapezoid", build_trapezoid},
    {"flowChartProcess", build_flow_chart_process},
    {"flowChartAlternateProcess", build_flow_chart_alternate_process},
    {"flowChartDecision", build_flow_chart_decision},
    {"flowChartInputOutput", build_flow_chart_input_output},
    {"flowChartConnector", build_flow_chart_connector},
    {"flowChartSort", build_flow_chart_sort},
    {"flowChartMerge", build_flow_chart_merge},
    {"flowChartExtract", build_flow_chart_extract},
    {"flowChartManualOperation", build_flow_chart_manual_operation},
    {"actionButtonBackPrevious", build_action_button_preset},
    {"actionButtonForwardNext", build_action_button_preset},
    {"actionButtonBeginning", build_action_button_preset},
    {"actionButtonEnd", build_action_button_preset},
    {"actionButtonHome", build_action_button_preset},
    {"actionButtonInformation", build_action_button_preset},
    {"actionButtonReturn", build_action_button_preset},
    {"actionButtonMovie", build_action_button_preset},
    {"actionButtonDocument", build_action_button_preset},
    {"actionButtonSound", build_action_button_preset},
    {"actionButtonHelp", build_action_button_preset},
    {"actionButtonBlank", build_action_button_preset},
};

}  // namespace

// An empty result leaves the name to the dispatcher's later steps.
std::optional<BuiltGeometry> build_first_inline_group(const PresetRequest& r) {
  return build_named(FIRST_GROUP, r);
}

}  // namespace vantrel::geom
