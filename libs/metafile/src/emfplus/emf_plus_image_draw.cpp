// EMF+ images drawn into a destination rectangle: a bitmap cropped to its
// source rectangle, or a nested metafile picture replayed item by item
// through the matrix that stretches it onto the destination.
#include <algorithm>
#include <cmath>
#include <utility>

#include "bitmap/bitmap_records.hpp"
#include "emfplus/emf_plus_drawing.hpp"
#include "shapes/shapes.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::metafile {
namespace {

// Only this source unit uses the record's source rectangle; any other unit draws the whole bitmap.
constexpr std::uint32_t UNIT_PIXEL = 2;
constexpr double MAX_SOURCE_COORDINATE = 1'000'000'000;
constexpr double MIN_CLIP_RECT_SIDE = 1e-6;

// Rounds half away from zero, and clamps before the cast so the conversion stays defined.
// Examples: 2.5 becomes 3, and 5e12 becomes 1e9.
std::int64_t round_source_value(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<std::int64_t>(std::clamp(std::round(v), -MAX_SOURCE_COORDINATE, MAX_SOURCE_COORDINATE));
}

// Uses the row-vector convention: x' = x·m11 + y·m21 + dx.
core::Point map_point(const XForm& m, double x, double y) {
  return {x * m.m11 + y * m.m21 + m.dx, x * m.m12 + y * m.m22 + m.dy};
}

// Leaves out the translation, so direction vectors such as the text frame axes keep only the
// scale, rotation and shear.
core::Point map_vector(const XForm& m, double x, double y) { return {x * m.m11 + y * m.m21, x * m.m12 + y * m.m22}; }

// The command kind is cast directly to SegmentKind, and every point is mapped through m.
std::vector<PathSegment> map_commands(const XForm& m, const std::vector<PathCommand>& commands) {
  std::vector<PathSegment> segments;
  segments.reserve(commands.size());
  for (const PathCommand& c : commands) {
    PathSegment s{static_cast<SegmentKind>(c.kind), {}};
    for (std::size_t i = 0; i < s.points.size(); ++i) s.points[i] = map_point(m, c.points[i].x, c.points[i].y);
    segments.push_back(s);
  }
  return segments;
}

// The item's clip rectangles mapped to device space, when the matrix neither
// rotates nor shears (otherwise the rectangles would not stay rectangles);
// a mapped rectangle that is not valid is left out.
ClipRects map_clip_rects(const XForm& m, const PictureClip& clip) {
  // When the matrix has rotation or shear, the item's own clip is dropped. Otherwise fmin and fmax
  // reorder the corners a negative scale swaps: m11 = −1 maps left 10 and right 20 to −10 and −20,
  // which gives left −20, right −10.
  if (!clip || m.m12 != 0 || m.m21 != 0) return std::nullopt;
  std::vector<DeviceRect> rects;
  for (const PictureClipRect& r : *clip) {
    const core::Point a = map_point(m, r.left, r.top), b = map_point(m, r.right, r.bottom);
    const DeviceRect d{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
    // A rectangle is dropped when it is non-finite or has a side of 1e-6 or less.
    if (std::isfinite(d.left) && std::isfinite(d.top) && std::isfinite(d.right) && std::isfinite(d.bottom) &&
        d.right - d.left > MIN_CLIP_RECT_SIDE && d.bottom - d.top > MIN_CLIP_RECT_SIDE)
      rects.push_back(d);
  }
  return rects;
}

// Converts the text run's clip to the picture-clip type so that map_clip_rects can handle it.
std::optional<std::vector<PictureClipRect>> text_clip_as_picture_clip(const MetafileTextRun& run) {
  if (!run.clip) return std::nullopt;
  std::vector<PictureClipRect> rects;
  rects.reserve(run.clip->size());
  for (const TextRunRect& r : *run.clip) rects.push_back({r.left, r.top, r.right, r.bottom});
  return rects;
}

// One picture item as a device drawing, or none when it cannot be drawn.
std::optional<DrawRecord> replayed_record(const PictureItem& item, const XForm& m, double scale) {
  if (const auto* path = std::get_if<PathItem>(&item)) {
    std::optional<PenStroke> stroke;
    // The pen width is multiplied by the matrix's area scale, because one width cannot follow
    // unequal axis scales.
    if (path->stroke) stroke = PenStroke{path->stroke->color, path->stroke->width * scale};
    return PathDraw{stroke, map_commands(m, path->commands), map_clip_rects(m, path->clip), path->fill,
                    path->even_odd};
  }
  if (const auto* bitmap = std::get_if<BitmapItem>(&item)) {
    DibBitmap pixels{bitmap->pixels, bitmap->pixel_width,
                     static_cast<std::uint64_t>(std::max<std::int32_t>(bitmap->pixel_height, 0)), false};
    const core::Point p0 = map_point(m, bitmap->x, bitmap->y);
    const core::Point p1 = map_point(m, bitmap->x + bitmap->width, bitmap->y + bitmap->height);
    // When the matrix flips an axis, the mapped far corner lies before the near one. The pixels
    // are then mirrored on that axis and the destination is rebuilt with a positive width and
    // height.
    mirror_dib_pixels(pixels, p1.x < p0.x, p1.y < p0.y);
    const DibDestRect destination{std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fabs(p1.x - p0.x),
                                  std::fabs(p1.y - p0.y)};
    return BitmapDraw{std::move(pixels), map_clip_rects(m, bitmap->clip), destination};
  }
  if (const auto* pattern = std::get_if<PatternPathItem>(&item)) {
    // A pattern item that has no pattern is not drawn.
    if (!pattern->pattern) return std::nullopt;
    auto tile = std::make_shared<PatternTile>();
    tile->pixels = pattern->pattern->pixels;
    tile->width = pattern->pattern->width;
    tile->height = pattern->pattern->height;
    tile->cell_size = pattern->pattern->cell_width * scale;
    return PatternPathDraw{map_commands(m, pattern->commands), map_clip_rects(m, pattern->clip), std::move(tile),
                           pattern->even_odd};
  }
  // Any item not handled above is taken as a text item. Its run is copied before it is changed, so
  // the picture itself stays unchanged.
  const MetafileTextRun& source = std::get<TextItem>(item).run;
  auto run = std::make_shared<MetafileTextRun>(source);
  const core::Point origin = map_point(m, source.origin_x, source.origin_y);
  run->origin_x = origin.x;
  run->origin_y = origin.y;
  const core::Point along = map_vector(m, source.frame.a, source.frame.b);
  const core::Point across = map_vector(m, source.frame.c, source.frame.d);
  run->frame = {along.x, along.y, across.x, across.y};
  if (source.clip_box) {
    const TextRunRect& b = *source.clip_box;
    const core::Point a = map_point(m, b.left, b.top), c = map_point(m, b.right, b.bottom);
    // The clip box is reordered like the clip rectangles and narrowed to float.
    run->clip_box = TextRunRect{static_cast<float>(std::fmin(a.x, c.x)), static_cast<float>(std::fmin(a.y, c.y)),
                                static_cast<float>(std::fmax(a.x, c.x)), static_cast<float>(std::fmax(a.y, c.y))};
  }
  return TextDraw{map_clip_rects(m, text_clip_as_picture_clip(source)), std::move(run)};
}

void replay_picture(DeviceContext& dc, const MetafilePicture& picture, DibDestRect destination) {
  // Maps picture units onto the destination. Example: a 200×100 picture drawn into 400×100 at (10,
  // 20) gives m11 = 2, m22 = 1, dx = 10, dy = 20.
  const XForm stretch{destination.width / picture.width, 0, 0, destination.height / picture.height, destination.x,
                      destination.y};
  // The stretch is applied first, then the device context's logical-to-device mapping.
  const XForm m = compose_xforms(stretch, device_mapping_matrix(dc));
  // Square root of the absolute determinant, the geometric mean of the two axis scales. For m11 =
  // 2 and m22 = 1 it is about 1.414. It scales pen widths and pattern cells.
  const double scale = std::sqrt(std::abs(m.m11 * m.m22 - m.m12 * m.m21));
  for (const PictureItem& item : picture.items) {
    // Abort is checked before every item. The caller's end_emf_plus_drawing still runs after an
    // early return.
    if (dc.abort) return;
    if (auto record = replayed_record(item, m, scale)) emit_clipped_record(dc, std::move(*record));
  }
}

void draw_bitmap_image(const EmfPlusState& state, DeviceContext& dc, const DibBitmap& bitmap,
                       std::span<const std::uint8_t> data, DibDestRect destination) {
  const core::ByteReader r(data);
  // The code needs 24 bytes: the source unit at 4, then the source x, y, width and height as f32
  // at 8 to 20. Because of this size check, the u32 dereference below is valid.
  if (data.size() < 24) return;
  double source[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const auto v = r.f32le_at(8 + 4 * i);
    // A non-finite source value stops the draw, even when the unit is not pixels.
    if (!v || !std::isfinite(*v)) return;
    source[i] = static_cast<double>(*v);
  }
  DibSourceRect cut;  // empty: the whole bitmap
  if (*r.u32le_at(4) == UNIT_PIXEL) cut = round_source_rect(source[0], source[1], source[2], source[3]);
  auto cropped = crop_dib_source(bitmap, cut, destination);
  // When crop_dib_source gives no result, nothing is drawn.
  if (!cropped) return;
  begin_emf_plus_drawing(current_draw_frame(state), dc, XForm{});
  draw_bitmap(dc, cropped->destination, std::move(cropped->bitmap));
  end_emf_plus_drawing(dc);
}

}  // namespace

DibSourceRect round_source_rect(double x, double y, double width, double height) {
  return {round_source_value(x), round_source_value(y), round_source_value(width), round_source_value(height)};
}

void draw_emf_plus_image(const EmfPlusState& state, DeviceContext& dc, const EmfPlusImage& image,
                         std::span<const std::uint8_t> data, DibDestRect destination) {
  // Bitmaps are cropped and drawn as one image. Any other image is a nested metafile, replayed
  // item by item between one begin and end pair.
  if (const auto* bitmap = std::get_if<DibBitmap>(&image)) {
    draw_bitmap_image(state, dc, *bitmap, data, destination);
    return;
  }
  begin_emf_plus_drawing(current_draw_frame(state), dc, XForm{});
  replay_picture(dc, std::get<MetafilePicture>(image), destination);
  end_emf_plus_drawing(dc);
}

}  // namespace vantrel::metafile
