// The second inline group: the ten stars and the two irregular seals;
// sixteen flowchart shapes join it from flowcharts.cpp.
#include <cmath>

#include "preset/builders.hpp"
#include "preset/flowcharts.hpp"
#include "preset/path_builder.hpp"

namespace vantrel::geom {
namespace {

using core::Rect;

// For four-pointed stars, the rectangle scales with q around the centre. For five-pointed stars,
// it reuses star_points' stretch factors and centre. Any other count insets each side by
// (1-q)*ss/4. For example, w=h=100 and q=0.5 give {12.5,12.5,87.5,87.5}.
Rect star_text_rect(int n, const PresetRequest& r, double q) {
  const double w = r.w;
  const double h = r.h;
  const double cx = w / 2;
  if (n == 4) {
    const double dx = w / 2 * q * 0.7071067811865476;
    const double dy = h / 2 * q * 0.7071067811865476;
    return {cx - dx, h / 2 - dy, cx + dx, h / 2 + dy};
  }
  if (n == 5) {
    const double cy = h / 2 * 1.10557;
    const double iy = cy * q;
    const double dx = w / 2 * 1.05146 * q * 0.9510565162951535;
    return {cx - dx, cy - 0.8090169943749475 * iy, cx + dx, cy + iy};
  }
  const double inset = (1 - q) * std::fmin(w, h) / 4;
  return {inset, inset, w - inset, h - inset};
}

// a is clamped to [0, 50000], and a non-finite value reads as 0. q is the inner vertices' radius
// ratio. The handle moves straight up from the centre and stands a*(h/2)/50000 above it. For
// example, h=100 and a=25000 give q=0.5 and a handle at y=25.
template <int N>
BuiltGeometry build_star(const PresetRequest& r) {
  const double a = clamp_adjust(adjust_value(r, 0), 50000);
  const double q = a / 50000;
  BuiltGeometry g =
      polygon_geometry(star_points(N, r.w, r.h, q), star_text_rect(N, r, q), r.w, r.h);
  g.handles.push_back({0, {r.w / 2, r.h / 2 - a * (r.h / 2) / 50000}, {r.w / 2, r.h / 2}, 0,
                       -(r.h / 2) / 50000, 0, 50000, false});
  return g;
}

// The seal's vertices are given in outline order on the 21600 grid.
constexpr GridPoint SEAL1[] = {
    {10800, 5800}, {14522, 0},     {14155, 5325}, {18380, 4457}, {16702, 7315}, {21097, 8137},
    {17607, 10475}, {21600, 13290}, {16837, 12942}, {18145, 18095}, {14020, 14457},
    {13247, 19737}, {10532, 14935}, {8485, 21600}, {7715, 15627}, {4762, 17617}, {5667, 13937},
    {135, 14587},  {3722, 11775},  {0, 8615},     {4627, 7617},  {370, 2295},   {7312, 6320},
    {8352, 2295},
};

constexpr GridPoint SEAL2[] = {
    {11462, 4342}, {14790, 0},     {14525, 5777}, {18007, 3172}, {16380, 6532},  {21600, 6645},
    {16985, 9402}, {18270, 11290}, {16380, 12310}, {18877, 15632}, {14640, 14350},
    {14942, 17370}, {12180, 15935}, {11612, 18842}, {9872, 17370}, {8700, 19712}, {7527, 18125},
    {4917, 21600}, {4805, 18240},  {1285, 17825}, {3330, 15370}, {0, 12877},     {3935, 11592},
    {1172, 8270},  {5372, 7817},   {4502, 3625},  {8550, 6382},  {9722, 1887},
};

// A seal's text rectangle, given on the grid.
Rect grid_rect(const PresetRequest& r, double l, double t, double rt, double b) {
  return {l * r.w / 21600, t * r.h / 21600, rt * r.w / 21600, b * r.h / 21600};
}

BuiltGeometry build_seal1(const PresetRequest& r) {
  return polygon_geometry(scale_grid_points(SEAL1, r.w, r.h),
                          grid_rect(r, 4627, 6320, 16702, 13937), r.w, r.h);
}

BuiltGeometry build_seal2(const PresetRequest& r) {
  return polygon_geometry(scale_grid_points(SEAL2, r.w, r.h),
                          grid_rect(r, 5372, 6382, 14640, 15935), r.w, r.h);
}

// build_named scans this table in order and returns the first exact, case-sensitive name match. A
// later entry with a duplicate name would never run.
constexpr NamedBuilder SECOND_GROUP[] = {
    {"star4", build_star<4>},   {"star5", build_star<5>},   {"star6", build_star<6>},
    {"star7", build_star<7>},   {"star8", build_star<8>},   {"star10", build_star<10>},
    {"star12", build_star<12>}, {"star16", build_star<16>}, {"star24", build_star<24>},
    {"star32", build_star<32>}, {"irregularSeal1", build_seal1}, {"irregularSeal2", build_seal2},
    {"flowChartOr", build_flow_chart_or},
    {"flowChartSummingJunction", build_flow_chart_summing_junction},
    {"flowChartDelay", build_flow_chart_delay},
    {"flowChartCollate", build_flow_chart_collate},
    {"flowChartDisplay", build_flow_chart_display},
    {"flowChartDocument", build_flow_chart_document},
    {"flowChartMultidocument", build_flow_chart_multidocument},
    {"flowChartTerminator", build_flow_chart_terminator},
    {"flowChartManualInput", build_flow_chart_manual_input},
    {"flowChartPunchedCard", build_flow_chart_punched_card},
    {"flowChartPunchedTape", build_flow_chart_punched_tape},
    {"flowChartMagneticTape", build_flow_chart_magnetic_tape},
    {"flowChartOnlineStorage", build_flow_chart_online_storage},
    {"flowChartInternalStorage", build_flow_chart_internal_storage},
    {"flowChartOffpageConnector", build_flow_chart_offpage_connector},
    {"flowChartPredefinedProcess", build_flow_chart_predefined_process},
};

}  // namespace

// This has the PresetStep signature. A name missing from the table gives no result instead of a
// default shape.
std::optional<BuiltGeometry> build_second_inline_group(const PresetRequest& r) {
  return build_named(SECOND_GROUP, r);
}

}  // namespace vantrel::geom
