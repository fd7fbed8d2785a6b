// Painting a picture's pixmap, stretched or tiled, and the missing-picture box.
#include "picture_fill/picture_fill.hpp"

#include <cmath>

namespace vantrel::render {
namespace {

// Device pixels around the canvas kept when a fill is cut to what can show.
constexpr double CANVAS_MARGIN_PIXELS = 2.0;

core::Rect normalized(const core::Rect& r) {
  return {std::fmin(r.x0, r.x1), std::fmin(r.y0, r.y1), std::fmax(r.x0, r.x1), std::fmax(r.y0, r.y1)};
}

// The part of `rect` (user units under `transform`) that can reach the
// canvas. A picture magnified by a deep crop may span far more pixels than
// the rasterizer takes; only the part near the canvas is handed to it, which
// draws the same pixels.
core::Rect visible_part(const RasterContext& context, const core::Rect& rect, const core::Affine& transform) {
  const std::optional<core::Affine> inverse = transform.inverse();
  if (!inverse || !inverse->is_finite()) return rect;
  const double m = CANVAS_MARGIN_PIXELS;
  const double w = context.width() + m;
  const double h = context.height() + m;
  const core::Point corners[] = {inverse->apply({-m, -m}), inverse->apply({w, -m}), inverse->apply({w, h}),
                                 inverse->apply({-m, h})};
  core::Rect canvas{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const core::Point& c : corners) canvas = canvas.united({c.x, c.y, c.x, c.y});
  return normalized(rect).intersected(canvas);
}

ImagePaint picture_paint(const PixmapHandle& pixmap, Extend extend_x, Extend extend_y) {
  ImagePaint paint;
  paint.pixmap = pixmap;
  paint.extend_x = extend_x;
  paint.extend_y = extend_y;
  paint.quality = ImageQuality::High;
  paint.opacity = 1;
  return paint;
}

}  // namespace

void draw_stretched_picture(RasterContext& context, const PixmapHandle& pixmap, const PictureFrame& frame,
                            const core::Affine& transform) {
  const core::Affine placed = transform * pixmap_placement(frame, pixmap->width, pixmap->height);
  context.set_transform(placed);
  context.set_paint(picture_paint(pixmap, Extend::Pad, Extend::Pad));
  context.set_paint_transform(core::Affine::identity());
  const core::Rect whole{0, 0, double(pixmap->width), double(pixmap->height)};
  const core::Rect shown = visible_part(context, whole, placed);
  if (!shown.is_empty()) context.fill_rect(shown);
}

void draw_tiled_picture(RasterContext& context, const PixmapHandle& pixmap, const TileLayout& layout,
                        const core::Rect& rect, const core::Affine& transform) {
  const PictureFrame first_tile{layout.origin.x, layout.origin.y, layout.tile_width, layout.tile_height};
  context.set_transform(transform);
  context.set_paint(picture_paint(pixmap, layout.extend_x, layout.extend_y));
  context.set_paint_transform(pixmap_placement(first_tile, pixmap->width, pixmap->height));
  const core::Rect shown = visible_part(context, rect, transform);
  if (!shown.is_empty()) context.fill_rect(shown);
  context.set_paint_transform(core::Affine::identity());
}

void draw_missing_picture(RasterContext& context, const core::Rect& rect) {
  constexpr float light_grey = 230.0f / 255.0f;
  constexpr float dark_grey = 160.0f / 255.0f;
  context.set_paint(SolidPaint{ColorF{light_grey, light_grey, light_grey, 1}});
  context.fill_rect(rect);
  StrokeSettings stroke;
  stroke.width = 1;
  stroke.miter_limit = 4;
  stroke.join = LineJoin::Round;
  stroke.start_cap = LineCap::Round;
  stroke.end_cap = LineCap::Round;
  context.set_stroke(std::move(stroke));
  context.set_paint(SolidPaint{ColorF{dark_grey, dark_grey, dark_grey, 1}});
  core::Path cross;
  cross.move_to({rect.x0, rect.y0});
  cross.line_to({rect.x1, rect.y1});
  cross.move_to({rect.x1, rect.y0});
  cross.line_to({rect.x0, rect.y1});
  context.stroke_path(cross);
}

}  // namespace vantrel::render
