/*
 * Rasterizes a played metafile picture into straight RGBA on a canvas sized from the requested
 * longer side. render_metafile_picture converts the picture's bitmaps to pixmaps once, then draws
 * items as place_picture_items_each yields them. Each item's clip is cut down to the rectangles
 * near it, its area is charged to an AreaBudget, and fill_stroke_path_item, draw_image_item,
 * fill_pattern_item or draw_text_item draws it inside a clip layer. Drawing stops when the budget
 * is spent or the rasterizer reports a failure, and the canvas-wide layer pushed first is popped
 * before the pixels are taken.
 */
#include "metafile/metafile_render.hpp"

#include <algorithm>
#include <cmath>

#include "images/resize.hpp"
#include "metafile/metafile_image_decoder.hpp"
#include "metafile/metafile_text.hpp"
#include "raster/unpremultiply.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/metafile/player.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/metafile.hpp"
#include "vantrel/render/picture.hpp"

namespace vantrel::render {
namespace {

constexpr std::string_view LOG_TARGET = "vantrel_render::metafile";
// The largest side that rgba_to_pixmap accepts.
constexpr std::uint32_t MAX_PIXMAP_SIDE = 65535;

FillRule rule_of(bool even_odd) { return even_odd ? FillRule::EvenOdd : FillRule::NonZero; }

// A layer clipped to `clip`, filled non-zero so that overlapping clip
// rectangles leave no hole, whatever rule the last fill left.
void push_clip(RasterContext& context, core::Path clip) {
  context.set_fill_rule(FillRule::NonZero);
  LayerSettings layer;
  layer.clip = std::move(clip);
  context.push_layer(std::move(layer));
}

// Pushes the item's clip layer, when it has one, for the scope's lifetime.
class ClipScope {
 public:
  // The context is held only when a layer was pushed, so the destructor pops exactly what the
  // constructor pushed.
  ClipScope(RasterContext& context, const core::Path* clip) : context_(clip ? &context : nullptr) {
    if (context_) push_clip(*context_, *clip);
  }
  ~ClipScope() {
    if (context_) context_->pop_layer();
  }
  // A copy would pop the same layer twice.
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  RasterContext* context_;
};

// Margin, in pixels, around an item's geometry that its anti-aliased edges may touch.
constexpr double EDGE_MARGIN = 2.0;

core::Rect grown(const core::Rect& r, double by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

// Where the item can draw; none for text, whose glyphs are placed later.
std::optional<core::Rect> item_reach(const metafile::PlacedItem& placed) {
  if (const auto* p = std::get_if<metafile::PlacedPath>(&placed)) {
    const auto box = p->path.bounding_box();
    // A path with no bounds gets an empty reach, which no clip rectangle overlaps.
    if (!box) return core::Rect{};
    // A stroke reaches half its width past the path, at least half a pixel because strokes are
    // drawn at least 1 wide; a width of 6 plus EDGE_MARGIN grows the box by 5.
    return grown(*box, (p->stroke ? std::fmax(p->stroke_width, 1.0) * 0.5 : 0.0) + EDGE_MARGIN);
  }
  if (const auto* p = std::get_if<metafile::PlacedPattern>(&placed)) {
    const auto box = p->path.bounding_box();
    return box ? grown(*box, EDGE_MARGIN) : core::Rect{};
  }
  if (const auto* p = std::get_if<metafile::PlacedImage>(&placed)) return grown(p->rect, EDGE_MARGIN);
  // Text has no reach, so its clip is kept whole.
  return std::nullopt;
}

// The rectangles of a clip (its sub-paths) that reach into `reach`; the
// others change nothing the item draws, and a clip spread over the canvas
// would otherwise make the item's layer as large as the canvas. `covers` is
// set when one rectangle holds all of `reach`: the clip then changes no pixel.
struct NearClip {
  core::Path path;
  bool covers = false;
};

NearClip clip_within(const core::Path& clip, const core::Rect& reach) {
  NearClip out;
  const auto& elements = clip.elements();
  // Each sub-path runs from a Move up to the element before the next Move.
  for (std::size_t start = 0; start < elements.size();) {
    std::size_t end = start + 1;
    while (end < elements.size() && elements[end].verb != core::PathVerb::Move) ++end;
    // The box starts at the sub-path's first point and grows over the first point of each element;
    // Close carries no point and is skipped.
    core::Rect box{elements[start].pts[0].x, elements[start].pts[0].y, elements[start].pts[0].x,
                   elements[start].pts[0].y};
    for (std::size_t i = start; i < end; ++i) {
      if (elements[i].verb == core::PathVerb::Close) continue;
      const core::Point p = elements[i].pts[0];
      box = {std::fmin(box.x0, p.x), std::fmin(box.y0, p.y), std::fmax(box.x1, p.x), std::fmax(box.y1, p.y)};
    }
    // A rectangle holding the whole reach leaves the clip with nothing to cut, so scanning stops
    // and the returned path stays empty.
    if (box.x0 <= reach.x0 && reach.x1 <= box.x1 && box.y0 <= reach.y0 && reach.y1 <= box.y1) {
      out.covers = true;
      return out;
    }
    // The comparisons are strict, so a rectangle that only touches the reach along an edge is
    // dropped.
    if (box.x0 < reach.x1 && reach.x0 < box.x1 && box.y0 < reach.y1 && reach.y0 < box.y1)
      out.path.elements().insert(out.path.elements().end(), elements.begin() + static_cast<std::ptrdiff_t>(start),
                                 elements.begin() + static_cast<std::ptrdiff_t>(end));
    start = end;
  }
  return out;
}

std::uint32_t canvas_side(double v) {
  const double r = std::round(v);
  // NaN or anything below 1 becomes 1, so 0.4 gives 1; larger values are capped at
  // METAFILE_MAX_SIDE.
  if (!(r >= 1.0)) return 1;
  return static_cast<std::uint32_t>(std::fmin(r, METAFILE_MAX_SIDE));
}

// The area an item pays before it is drawn.
double item_area(const AreaBudget& budget, const metafile::PlacedItem& placed) {
  if (const auto* p = std::get_if<metafile::PlacedPath>(&placed)) {
    // A path that is both filled and stroked pays for both.
    double area = p->fill ? fill_area(budget, p->path) : 0.0;
    if (p->stroke) area += stroke_area(budget, p->path, std::fmax(p->stroke_width, 1.0));
    return area;
  }
  if (const auto* p = std::get_if<metafile::PlacedPattern>(&placed)) return fill_area(budget, p->path);
  if (const auto* p = std::get_if<metafile::PlacedImage>(&placed)) return budget.area_within(p->rect);
  // Text pays nothing here; the caller skips its charge and hands the budget to
  // draw_metafile_text.
  return 0.0;
}

// The pixmap as drawn into a rectangle of width x height device pixels:
// reduced more than METAFILE_IMAGE_MAX_REDUCTION times along a side, it is
// resized (triangle filter) to the pixels it covers, so that cairo samples it
// at a scale it can hold; otherwise the pixmap itself.
SharedPixmap pixmap_for_rect(const SharedPixmap& pixmap, double width, double height) {
  const double w = std::fabs(width), h = std::fabs(height);
  // A 4000-pixel-wide pixmap drawn 100 pixels wide is reduced along x when 4000 exceeds 100 times
  // METAFILE_IMAGE_MAX_REDUCTION.
  const bool reduce_x = pixmap->width > w * METAFILE_IMAGE_MAX_REDUCTION;
  const bool reduce_y = pixmap->height > h * METAFILE_IMAGE_MAX_REDUCTION;
  if (!reduce_x && !reduce_y) return pixmap;
  const auto covered = [](std::uint32_t pixels, double drawn, bool reduce) {
    // A reduced side becomes the drawn size rounded up, kept between 1 and the pixmap's own side,
    // so 99.2 gives 100; a side that is not reduced keeps its pixels.
    return reduce ? static_cast<std::uint32_t>(std::clamp(std::ceil(drawn), 1.0, double(pixels))) : pixels;
  };
  DecodedImage straight;
  straight.width = pixmap->width;
  straight.height = pixmap->height;
  // A copy of the pixmap's premultiplied bytes; resize_triangle weighs straight colour by alpha
  // itself, so the copy is unpremultiplied first.
  straight.pixels = pixmap->data;
  raster::unpremultiply_rgba(straight.pixels);
  auto resized = image_to_pixmap(
      resize_triangle(straight, covered(pixmap->width, w, reduce_x), covered(pixmap->height, h, reduce_y)));
  // When the conversion fails, null is returned and the image is not drawn.
  return resized ? *resized : nullptr;
}

const metafile::DeviceClip& clip_of(const metafile::PlacedItem& placed) {
  // Every kind of placed item has a clip member, read through one visit.
  return std::visit([](const auto& item) -> const metafile::DeviceClip& { return item.clip; }, placed);
}

}  // namespace

SharedPixmap rgba_to_pixmap(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba) {
  // Both sides must be between 1 and 65535. A buffer shorter than width x height x 4 bytes is
  // refused, and only the first width x height x 4 bytes of a longer one are used.
  if (width < 1 || height < 1 || width > MAX_PIXMAP_SIDE || height > MAX_PIXMAP_SIDE) return nullptr;
  const std::uint64_t bytes = std::uint64_t{width} * height * 4;
  if (rgba.size() < bytes) return nullptr;
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(bytes));
  auto pixmap = image_to_pixmap(std::move(image));
  return pixmap ? *pixmap : nullptr;
}

std::vector<SharedPixmap> picture_bitmaps_to_pixmaps(std::vector<metafile::PictureItem>& items) {
  std::vector<SharedPixmap> pixmaps(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* bitmap = std::get_if<metafile::BitmapItem>(&items[i]);
    if (!bitmap) continue;
    // The bytes are taken out of the item, which is left empty, so the picture does not keep a
    // second copy once pixmaps are made.
    std::vector<std::uint8_t> pixels = std::move(bitmap->pixels);
    bitmap->pixels = {};
    const std::uint32_t w = bitmap->pixel_width;
    const std::int64_t h = bitmap->pixel_height;
    if (w < 1 || w > MAX_METAFILE_BITMAP_SIDE || h < 1 || h > MAX_METAFILE_BITMAP_SIDE) continue;
    // The buffer must hold exactly four bytes per pixel; otherwise the slot stays null and
    // draw_image_item skips that item.
    if (pixels.size() != std::uint64_t{w} * static_cast<std::uint64_t>(h) * 4) continue;
    pixmaps[i] = rgba_to_pixmap(w, static_cast<std::uint32_t>(h), pixels);
  }
  return pixmaps;
}

ColorF pattern_average_color(const metafile::PicturePattern& pattern) {
  const std::size_t n = pattern.pixels.size() / 4;
  std::uint64_t r = 0, g = 0, b = 0, alpha = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = pattern.pixels.data() + i * 4;
    // Colour is weighted by alpha, so transparent pixels add nothing: (255,0,0,255) and
    // (0,0,255,0) average to red at alpha 127.
    r += std::uint64_t{p[0]} * p[3];
    g += std::uint64_t{p[1]} * p[3];
    b += std::uint64_t{p[2]} * p[3];
    alpha += p[3];
  }
  // No pixels, or only transparent ones, give transparent black, which also keeps the divisions
  // below from dividing by zero.
  if (n == 0 || alpha == 0) return {0, 0, 0, 0};
  const auto channel = [](std::uint64_t v) { return static_cast<float>(std::min<std::uint64_t>(v, 255)) / 255.0f; };
  return {channel(r / alpha), channel(g / alpha), channel(b / alpha), channel(alpha / n)};
}

void fill_stroke_path_item(RasterContext& context, const metafile::PlacedPath& item) {
  if (item.fill) {
    context.set_paint(SolidPaint{metafile_color(*item.fill)});
    context.set_fill_rule(rule_of(item.even_odd));
    context.fill_path(item.path);
  }
  if (item.stroke) {
    context.set_paint(SolidPaint{metafile_color(*item.stroke)});
    StrokeSettings stroke;
    // Strokes thinner than 1 pixel are drawn 1 wide, the same width that item_area charges for.
    stroke.width = std::fmax(item.stroke_width, 1.0);
    stroke.join = LineJoin::Round;
    stroke.start_cap = LineCap::Round;
    stroke.end_cap = LineCap::Round;
    stroke.miter_limit = 4.0;
    context.set_stroke(std::move(stroke));
    context.stroke_path(item.path);
  }
}

void fill_pattern_item(RasterContext& context, const metafile::MetafilePicture& picture, PatternPaintCache& cache,
                       const metafile::PlacedPattern& item) {
  if (item.item_index >= picture.items.size()) return;
  const auto* source = std::get_if<metafile::PatternPathItem>(&picture.items[item.item_index]);
  if (!source || !source->pattern) return;
  const metafile::PicturePattern& pattern = *source->pattern;
  // Patterns are cached by address, so a pattern that many items use is converted and averaged
  // once per render.
  auto [entry, inserted] = cache.try_emplace(&pattern);
  if (inserted) {
    entry->second.pixmap = rgba_to_pixmap(pattern.width, pattern.height, pattern.pixels);
    entry->second.average = pattern_average_color(pattern);
  }
  const PatternPaint& paint = entry->second;
  context.set_fill_rule(rule_of(item.even_odd));
  // k is the transform's linear scale, the square root of its area scale. Below
  // METAFILE_PATTERN_IMAGE_MIN_SCALE, or without a pixmap, the pattern is filled as its average
  // colour.
  const double k = std::sqrt(std::fabs(item.transform.determinant()));
  if (k >= METAFILE_PATTERN_IMAGE_MIN_SCALE && paint.pixmap) {
    context.set_paint(ImagePaint{paint.pixmap, Extend::Repeat, Extend::Repeat, ImageQuality::Low, 1.0f});
    context.set_paint_transform(item.transform);
    context.fill_path(item.path);
    // The paint transform is reset so that later paints are not placed through this pattern's
    // transform.
    context.set_paint_transform(core::Affine::identity());
    return;
  }
  context.set_paint(SolidPaint{paint.average});
  context.fill_path(item.path);
}

void draw_image_item(RasterContext& context, std::span<const SharedPixmap> pixmaps,
                     const metafile::PlacedImage& item) {
  if (item.item_index >= pixmaps.size() || !pixmaps[item.item_index]) return;
  const core::Rect& r = item.rect;
  const SharedPixmap pixmap = pixmap_for_rect(pixmaps[item.item_index], r.width(), r.height());
  if (!pixmap) return;
  // Keeps the divisions below from dividing by a zero side.
  const double pw = std::max<std::uint32_t>(pixmap->width, 1);
  const double ph = std::max<std::uint32_t>(pixmap->height, 1);
  context.set_paint(ImagePaint{pixmap, Extend::Pad, Extend::Pad, ImageQuality::Medium, 1.0f});
  // Maps the pixmap's pixel grid onto r, scaled by r's size over the pixmap's size and moved to
  // r's corner; a 200 x 100 pixmap drawn into a 50 x 25 rectangle at (10, 10) is scaled by 0.25
  // both ways.
  context.set_paint_transform({r.width() / pw, 0, 0, r.height() / ph, r.x0, r.y0});
  context.fill_rect(r);
  context.set_paint_transform(core::Affine::identity());
}

void draw_text_item(RasterContext& context, const metafile::MetafilePicture& picture,
                    const metafile::PlacedText& item, AreaBudget& budget) {
  if (item.item_index >= picture.items.size()) return;
  const auto* source = std::get_if<metafile::TextItem>(&picture.items[item.item_index]);
  if (!source) return;
  fonts::FontDb& db = fonts::font_db();
  if (!item.clip_box) {
    draw_metafile_text(db, context, source->run, item.transform, budget);
    return;
  }
  // The text's clip box is applied as its own layer, which is popped once the run is drawn.
  push_clip(context, core::rect_path(*item.clip_box));
  draw_metafile_text(db, context, source->run, item.transform, budget);
  context.pop_layer();
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> metafile_canvas_size(double w, double h,
                                                                          std::uint32_t longer_side) {
  // NaN, infinite, zero or negative sizes have no canvas.
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
  const std::uint32_t side = std::clamp(longer_side, METAFILE_MIN_SIDE, METAFILE_MAX_SIDE);
  // The longer side is scaled to `side` and the other in proportion: 800 x 600 with a side of 400
  // gives 400 x 300.
  const double s = side / std::fmax(w, h);
  return std::pair{canvas_side(w * s), canvas_side(h * s)};
}

std::optional<DecodedImage> render_metafile_picture(metafile::MetafilePicture picture, std::uint32_t longer_side,
                                                    MetafileRenderStats& stats, RasterObserver* observer) {
  const auto size = metafile_canvas_size(picture.width, picture.height, longer_side);
  if (!size) return std::nullopt;
  const auto [width, height] = *size;

  // This empties the bitmap items' pixel buffers; from here on images are drawn from these
  // pixmaps, indexed like the items.
  const std::vector<SharedPixmap> pixmaps = picture_bitmaps_to_pixmaps(picture.items);
  PatternPaintCache patterns;
  // A failure of the rasterizer loses this picture only: it is checked below.
  RasterContext context(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                        RasterFailures::Report);
  context.set_observer(observer);
  const core::Rect canvas{0, 0, static_cast<double>(width), static_cast<double>(height)};
  // The allowance is METAFILE_AREA_BUDGET_CANVASES canvases' worth of pixels, so the items may
  // together cover the canvas that many times.
  AreaBudget budget = AreaBudget::for_canvas(canvas.x1, canvas.y1,
                                             std::uint64_t{width} * height * METAFILE_AREA_BUDGET_CANVASES);
  // A canvas-sized clip layer wraps all the drawing; it is popped after placement ends.
  push_clip(context, core::rect_path(canvas));

  // Items are drawn as they are placed, so that only one clip path at a time is alive.
  std::size_t placed = 0;
  // When the callback returns false, placement stops; true moves on to the next item.
  metafile::place_picture_items_each(picture, canvas, {0, 0, 0, 0}, [&](metafile::PlacedItem&& item) {
    ++placed;
    const metafile::DeviceClip& shared_clip = clip_of(item);
    const core::Path* clip = shared_clip.get();
    NearClip near;
    if (clip) {
      if (const auto reach = item_reach(item)) {
        // Keeping only the clip rectangles near the item keeps its layer small.
        near = clip_within(*clip, *reach);
        // Outside every clip rectangle the item shows nothing.
        if (!near.covers && near.path.empty()) return true;
        // When one rectangle covers the item, no clip layer is pushed at all.
        clip = near.covers ? nullptr : &near.path;
      }
    }
    // The budget is limited by the same clip the item is drawn under, so the area it pays matches
    // where it can draw.
    budget.set_clip(clip);
    // A refused charge ends the whole drawing, not only this item.
    if (!std::holds_alternative<metafile::PlacedText>(item) && !budget.charge(item_area(budget, item))) return false;
    const ClipScope scope(context, clip);
    std::visit(
        [&](const auto& p) {
          using T = std::decay_t<decltype(p)>;
          if constexpr (std::is_same_v<T, metafile::PlacedPath>) {
            fill_stroke_path_item(context, p);
          } else if constexpr (std::is_same_v<T, metafile::PlacedImage>) {
            draw_image_item(context, pixmaps, p);
          } else if constexpr (std::is_same_v<T, metafile::PlacedPattern>) {
            fill_pattern_item(context, picture, patterns, p);
          } else {
            // Text also limits its budget to its own clip box.
            budget.set_clip(clip, p.clip_box);
            draw_text_item(context, picture, p, budget);
          }
        },
        item);
    // Placement goes on only while the budget lasts and the rasterizer has reported no failure.
    return !budget.spent && context.failure().empty();
  });
  if (budget.spent)
    core::warn(LOG_TARGET, "metafile drawing cut short: the picture's area budget of {} pixels is spent",
               budget.charged + budget.budget.remaining);
  // The canvas clip is popped before finish, and the observer is detached before the function
  // returns.
  context.pop_layer();
  context.set_observer(nullptr);
  if (!context.failure().empty()) {
    core::warn(LOG_TARGET, "metafile picture not drawn: {}", context.failure());
    return std::nullopt;
  }

  std::vector<std::uint8_t> pixels = context.finish();
  // The rasterizer's premultiplied output is turned into straight RGBA, the form decoded images
  // are kept in.
  raster::unpremultiply_rgba(pixels);
  stats.area_charged = budget.charged;
  stats.area_budget = budget.charged + budget.budget.remaining;
  stats.budget_spent = budget.spent;
  stats.placed_items = placed;
  DecodedImage image;
  image.pixels = std::move(pixels);
  image.width = width;
  image.height = height;
  return image;
}

std::optional<DecodedImage> render_metafile_with_stats(std::span<const std::uint8_t> bytes,
                                                       std::uint32_t longer_side, MetafileRenderStats& stats,
                                                       RasterObserver* observer) {
  // Embedded compressed images are decoded through metafile_image_decoder while the metafile is
  // played.
  auto picture = metafile::play_metafile(bytes, metafile_image_decoder());
  if (!picture) return std::nullopt;
  return render_metafile_picture(std::move(*picture), longer_side, stats, observer);
}

std::optional<DecodedImage> render_metafile(std::span<const std::uint8_t> bytes, std::uint32_t longer_side) {
  // The stats are gathered and then dropped.
  MetafileRenderStats stats;
  return render_metafile_with_stats(bytes, longer_side, stats);
}

}  // namespace vantrel::render
