// The icons of empty placeholders in the edit view (chart, table, and a
// picture for diagram, media and picture placeholders) and the badge of a
// media shape: a play disc for a video, a speaker for audio. Drawn in the
// shape's own space under the transform already set.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "slide/shape_draw.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace vantrel::render {
namespace {

// Accuracy of the circles and arcs, in user units.
constexpr double CURVE_ACCURACY = 0.1;
// Smallest and largest side of a placeholder icon, and its share of the
// placeholder's shorter side.
constexpr double MIN_ICON_SIDE = 10.0;
constexpr double MAX_ICON_SIDE = 48.0;
constexpr double ICON_SIDE_SHARE = 0.18;

ColorF rgba(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

core::Path polygon(std::initializer_list<core::Point> points) {
  core::Path path;
  bool first = true;
  for (const core::Point& p : points) {
    if (first) path.move_to(p);
    else path.line_to(p);
    first = false;
  }
  path.close();
  return path;
}

// The shorter side of the rectangle; a side that is not a number is ignored.
double shorter_side(const core::Rect& rect) { return std::fmin(rect.width(), rect.height()); }

void draw_chart_icon(RasterContext& context, const core::Rect& box, double s) {
  core::Path bars;
  for (const auto& [offset, height] : {std::pair{0.1, 0.45}, std::pair{0.4, 0.8}, std::pair{0.7, 0.6}})
    bars.append(core::rect_path({box.x0 + offset * s, box.y1 - height * s, box.x0 + (offset + 0.2) * s, box.y1}));
  context.fill_path(bars);
}

void draw_table_icon(RasterContext& context, const core::Rect& box, double s) {
  context.stroke_path(core::rect_path(box));
  core::Path grid;
  for (const double k : {1.0, 2.0}) {
    const double x = box.x0 + k * s / 3;
    const double y = box.y0 + k * s / 3;
    grid.move_to({x, box.y0});
    grid.line_to({x, box.y1});
    grid.move_to({box.x0, y});
    grid.line_to({box.x1, y});
  }
  context.stroke_path(grid);
}

// A framed landscape: two hills and a sun.
void draw_picture_icon(RasterContext& context, const core::Rect& box, double s) {
  context.stroke_path(core::rect_path(box));
  context.fill_path(polygon({{box.x0, box.y1},
                             {box.x0 + 0.35 * s, box.y0 + 0.45 * s},
                             {box.x0 + 0.6 * s, box.y0 + 0.7 * s},
                             {box.x0 + 0.75 * s, box.y0 + 0.55 * s},
                             {box.x1, box.y1}}));
  context.fill_path(core::circle_path({box.x0 + 0.72 * s, box.y0 + 0.25 * s}, 0.1 * s, CURVE_ACCURACY));
}

void draw_video_badge(RasterContext& context, core::Point c, double m) {
  const double o = 0.18 * m;
  context.set_paint(SolidPaint{rgba(255, 255, 255, 220)});
  context.fill_path(core::circle_path(c, 1.4 * o, CURVE_ACCURACY));
  context.set_paint(SolidPaint{rgba(30, 30, 30, 255)});
  context.fill_path(polygon({{c.x - 0.45 * o, c.y - 0.7 * o}, {c.x + 0.75 * o, c.y}, {c.x - 0.45 * o, c.y + 0.7 * o}}));
}

// A speaker with two sound waves bulging to the right.
void draw_audio_badge(RasterContext& context, core::Point c, double m) {
  const double u = m / 48;
  context.set_paint(SolidPaint{rgba(46, 111, 216, 255)});
  context.fill_path(polygon({{c.x - 14 * u, c.y - 6 * u},
                             {c.x - 6 * u, c.y - 6 * u},
                             {c.x + 4 * u, c.y - 15 * u},
                             {c.x + 4 * u, c.y + 15 * u},
                             {c.x - 6 * u, c.y + 6 * u},
                             {c.x - 14 * u, c.y + 6 * u}}));
  core::Path waves;
  for (const double radius : {9 * u, 15 * u}) {
    const core::Arc arc{{c.x + 4 * u, c.y}, radius, radius, -0.8, 1.6, 0};
    waves.move_to(core::arc_start(arc));
    core::append_arc_cubics(waves, arc, CURVE_ACCURACY);
  }
  context.set_stroke(round_stroke(2.5 * u));
  context.stroke_path(waves);
}

}  // namespace

void draw_placeholder_icon(RasterContext& context, model::PlaceholderType type, const core::Rect& rect) {
  const double s = std::fmin(std::fmax(shorter_side(rect) * ICON_SIDE_SHARE, MIN_ICON_SIDE), MAX_ICON_SIDE);
  const double cx = (rect.x0 + rect.x1) / 2;
  // Above the middle, leaving room for the bottom-anchored prompt.
  const double cy = (rect.y0 + rect.y1) / 2 - 0.3 * s;
  const core::Rect box{cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2};
  context.set_paint(SolidPaint{rgba(140, 140, 140, 255)});
  context.set_stroke(round_stroke(0.06 * s));
  switch (type) {
    case model::PlaceholderType::chart: draw_chart_icon(context, box, s); break;
    case model::PlaceholderType::tbl: draw_table_icon(context, box, s); break;
    default: draw_picture_icon(context, box, s); break;
  }
}

void draw_media_placeholder_icon(RasterContext& context, bool video, const core::Rect& rect) {
  const core::Point centre{(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
  if (video) draw_video_badge(context, centre, shorter_side(rect));
  else draw_audio_badge(context, centre, shorter_side(rect));
}

}  // namespace vantrel::render
