// Record-by-record conversion of the recorded drawings into picture items.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "picture/picture_conversion.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::metafile {
namespace {

// Counts the commands that are not closes, as checked in path_commands.
constexpr std::size_t MIN_PATH_COMMANDS = 2;

// Finite in single precision: f64 values beyond the f32 range do not count.
bool finite_f32(double v) { return std::isfinite(static_cast<float>(v)); }

// Subtracts the picture origin and then scales, so with origin_x 100 and scale_x 0.5, device x 300
// becomes 100 points.
double picture_x(double x, const PictureConversion& c) { return (x - c.origin_x) * c.scale_x; }
double picture_y(double y, const PictureConversion& c) { return (y - c.origin_y) * c.scale_y; }

// A path needs two commands that are not closes: a lone move, closed or not, draws nothing.
std::optional<std::vector<PathCommand>> path_commands(const std::vector<PathSegment>& segments,
                                                      const PictureConversion& c) {
  // A single segment that is not finite in single precision drops the whole path rather than just
  // that segment.
  auto commands = convert_segments_to_commands(segments, c);
  if (!commands) return std::nullopt;
  const auto drawn = std::count_if(commands->begin(), commands->end(),
                                   [](const PathCommand& p) { return p.kind != PathCommandKind::Close; });
  // [Move, Close] has one drawn command and is dropped; [Move, Line] has two and is kept.
  if (static_cast<std::size_t>(drawn) < MIN_PATH_COMMANDS) return std::nullopt;
  return commands;
}

std::optional<PictureItem> convert_path(PathDraw d, const PictureConversion& c) {
  auto commands = path_commands(d.segments, c);
  if (!commands) return std::nullopt;
  std::optional<PictureStroke> stroke;
  if (d.stroke) {
    // The device width is scaled by the mean of the two axis scales and capped at the picture
    // diagonal. Example: width 10 with mean_scale 0.75 gives 7.5, and a diagonal of 5 caps it at
    // 5.
    const double scaled = d.stroke->width * c.mean_scale;
    const double width = std::isnan(c.diagonal) ? scaled : std::fmin(scaled, c.diagonal);
    // A width that is not finite in single precision removes only the stroke; the path and its
    // fill are still emitted.
    if (finite_f32(width)) stroke = PictureStroke{d.stroke->color, static_cast<float>(width)};
  }
  auto clip = convert_clip_rects(d.clip, c);
  if (!clip) return std::nullopt;
  return PathItem{d.fill, d.even_odd, stroke, std::move(*clip), std::move(*commands)};
}

std::optional<PictureItem> convert_bitmap(BitmapDraw d, const PictureConversion& c) {
  const double x = picture_x(d.destination.x, c), y = picture_y(d.destination.y, c);
  // Width and height are extents, so they are scaled without subtracting the origin, unlike x and
  // y.
  const double w = d.destination.width * c.scale_x, h = d.destination.height * c.scale_y;
  if (!finite_f32(x) || !finite_f32(y) || !finite_f32(w) || !finite_f32(h)) return std::nullopt;
  auto clip = convert_clip_rects(d.clip, c);
  if (!clip) return std::nullopt;
  BitmapItem item;
  // The saturating casts clamp oversized pixel dimensions to the target type's range instead of
  // wrapping them.
  item.pixel_width = core::saturating_int_cast<std::uint32_t>(d.bitmap.width);
  item.pixel_height = core::saturating_int_cast<std::int32_t>(d.bitmap.height);
  item.x = static_cast<float>(x);
  item.y = static_cast<float>(y);
  item.width = static_cast<float>(w);
  item.height = static_cast<float>(h);
  item.clip = std::move(*clip);
  // The pixel buffer is moved out of the drawing, so the drawing no longer owns it afterwards.
  item.pixels = std::move(d.bitmap.pixels);
  return item;
}

// One picture pattern per tile address, built once and then reused from c.patterns. The cell is
// the tile's cell size in device units times the axis scale, so scale 0.5 with cell_size 8 gives
// 4-point cells. The origin is where device (0, 0) lands, which keeps the tiling anchored to the
// device origin.
std::shared_ptr<const PicturePattern> picture_pattern(const std::shared_ptr<const PatternTile>& tile,
                                                      PictureConversion& c) {
  if (!tile) return nullptr;
  if (const auto found = c.patterns.find(tile.get()); found != c.patterns.end()) return found->second;
  const double cell_w = c.scale_x * tile->cell_size, cell_h = c.scale_y * tile->cell_size;
  const double origin_x = picture_x(0, c), origin_y = picture_y(0, c);
  // A failed conversion returns null without caching, so each later drawing with the same tile
  // tries again.
  if (!finite_f32(cell_w) || !finite_f32(cell_h) || !finite_f32(origin_x) || !finite_f32(origin_y)) return nullptr;
  auto pattern = std::make_shared<PicturePattern>();
  pattern->pixels = tile->pixels;
  pattern->width = tile->width;
  pattern->height = tile->height;
  pattern->cell_width = static_cast<float>(cell_w);
  pattern->cell_height = static_cast<float>(cell_h);
  pattern->origin_x = static_cast<float>(origin_x);
  pattern->origin_y = static_cast<float>(origin_y);
  c.patterns.emplace(tile.get(), pattern);
  return pattern;
}

std::optional<PictureItem> convert_pattern_path(PatternPathDraw d, PictureConversion& c) {
  auto commands = path_commands(d.segments, c);
  if (!commands) return std::nullopt;
  std::shared_ptr<const PicturePattern> pattern = picture_pattern(d.pattern, c);
  // A tile that cannot be converted drops the pattern path entirely.
  if (!pattern) return std::nullopt;
  auto clip = convert_clip_rects(d.clip, c);
  if (!clip) return std::nullopt;
  return PatternPathItem{d.even_odd, std::move(pattern), std::move(*clip), std::move(*commands)};
}

std::optional<PictureItem> convert_text(TextDraw d, const PictureConversion& c) {
  if (!d.run) return std::nullopt;
  // The run moves out of the drawing when nothing else holds it.
  MetafileTextRun run = d.run.use_count() == 1 ? std::move(*d.run) : *d.run;
  const TextRunFrame f = run.frame;
  // Multiplies the frame by the diagonal scale: a and c scale with x, b and d with y, so the
  // columns (a, b) and (c, d) map into picture space.
  const TextRunFrame frame{f.a * c.scale_x, f.b * c.scale_y, f.c * c.scale_x, f.d * c.scale_y};
  const double ox = picture_x(run.origin_x, c), oy = picture_y(run.origin_y, c);
  // Any non-finite frame entry or origin drops the whole run.
  for (const double v : {frame.a, frame.b, frame.c, frame.d, ox, oy})
    if (!std::isfinite(v)) return std::nullopt;
  if (run.clip_box) {
    const TextRunRect& b = *run.clip_box;
    const double x0 = picture_x(b.left, c), x1 = picture_x(b.right, c);
    const double y0 = picture_y(b.top, c), y1 = picture_y(b.bottom, c);
    // fmin and fmax keep left at most right and top at most bottom even when a scale is negative;
    // a box with top 10 and bottom 0 becomes 0 to 10.
    const TextRunRect box{static_cast<float>(std::fmin(x0, x1)), static_cast<float>(std::fmin(y0, y1)),
                          static_cast<float>(std::fmax(x0, x1)), static_cast<float>(std::fmax(y0, y1))};
    for (const float v : {box.left, box.top, box.right, box.bottom})
      if (!std::isfinite(v)) return std::nullopt;
    run.clip_box = box;
  }
  auto clip = convert_clip_rects(d.clip, c);
  if (!clip) return std::nullopt;
  run.frame = frame;
  run.origin_x = ox;
  run.origin_y = oy;
  // The run's clip is replaced by the drawing's clip: an absent list clears it, while a present
  // list, even an empty one, is copied over rectangle by rectangle.
  if (*clip) {
    std::vector<TextRunRect> rects;
    rects.reserve((*clip)->size());
    for (const PictureClipRect& r : **clip) rects.push_back({r.left, r.top, r.right, r.bottom});
    run.clip = std::move(rects);
  } else {
    run.clip.reset();
  }
  return TextItem{std::move(run)};
}

}  // namespace

std::optional<PathCommand> convert_segment(const PathSegment& segment, const PictureConversion& c) {
  PathCommand command;
  command.kind = static_cast<PathCommandKind>(segment.kind);
  // A cubic uses three points, a close uses none and a move or line uses one; any other points in
  // the segment are ignored.
  const std::size_t points = segment.kind == SegmentKind::Cubic ? 3 : segment.kind == SegmentKind::Close ? 0 : 1;
  for (std::size_t i = 0; i < points; ++i) {
    const double x = picture_x(segment.points[i].x, c), y = picture_y(segment.points[i].y, c);
    if (!finite_f32(x) || !finite_f32(y)) return std::nullopt;
    command.points[i] = {static_cast<float>(x), static_cast<float>(y)};
  }
  return command;
}

std::optional<std::vector<PathCommand>> convert_segments_to_commands(const std::vector<PathSegment>& segments,
                                                                     const PictureConversion& c) {
  std::vector<PathCommand> commands;
  commands.reserve(segments.size());
  for (const PathSegment& s : segments) {
    const auto command = convert_segment(s, c);
    if (!command) return std::nullopt;
    commands.push_back(*command);
  }
  return commands;
}

std::optional<PictureClip> convert_clip_rects(const ClipRects& clip, const PictureConversion& c) {
  if (!clip) return PictureClip{};
  std::vector<PictureClipRect> rects;
  rects.reserve(clip->size());
  for (const DeviceRect& r : *clip) {
    const double x0 = picture_x(r.left, c), x1 = picture_x(r.right, c);
    const double y0 = picture_y(r.top, c), y1 = picture_y(r.bottom, c);
    // Each rectangle is normalised in the same way as the text clip box, so rectangles come out
    // ordered even when an axis flips.
    const PictureClipRect out{static_cast<float>(std::fmin(x0, x1)), static_cast<float>(std::fmin(y0, y1)),
                              static_cast<float>(std::fmax(x0, x1)), static_cast<float>(std::fmax(y0, y1))};
    for (const float v : {out.left, out.top, out.right, out.bottom})
      if (!std::isfinite(v)) return std::nullopt;
    rects.push_back(out);
  }
  return PictureClip{std::move(rects)};
}

// The visitor takes each alternative by non-const reference so it can move it out of the record
// into its converter.
std::optional<PictureItem> convert_draw_record(DrawRecord record, PictureConversion& conversion) {
  struct Convert {
    PictureConversion& c;
    std::optional<PictureItem> operator()(PathDraw& d) { return convert_path(std::move(d), c); }
    std::optional<PictureItem> operator()(BitmapDraw& d) { return convert_bitmap(std::move(d), c); }
    std::optional<PictureItem> operator()(PatternPathDraw& d) { return convert_pattern_path(std::move(d), c); }
    std::optional<PictureItem> operator()(TextDraw& d) { return convert_text(std::move(d), c); }
  };
  return std::visit(Convert{conversion}, record);
}

std::vector<PictureItem> collect_picture_items(std::vector<DrawRecord> records, PictureConversion& conversion) {
  std::vector<PictureItem> items;
  // The reserve assumes one item per record; records that are dropped leave part of that capacity
  // unused.
  items.reserve(records.size());
  for (DrawRecord& record : records) {
    if (auto item = convert_draw_record(std::move(record), conversion)) items.push_back(std::move(*item));
    // Assigning an empty record destroys whatever the moved-from alternative still holds, which
    // releases each drawing's storage during the loop rather than when records is destroyed.
    record = DrawRecord{};
  }
  return items;
}

}  // namespace vantrel::metafile
