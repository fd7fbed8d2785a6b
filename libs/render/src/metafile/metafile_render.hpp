// The pieces of metafile rendering: picture bitmaps and patterns as pixmaps,
// and the drawing of each kind of placed item onto the metafile canvas.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "metafile/area_budget.hpp"
#include "vantrel/metafile/placement.hpp"
#include "vantrel/render/decoded_image.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {

using SharedPixmap = std::shared_ptr<const Pixmap>;

// What the fills of one picture pattern need, made on its first use.
struct PatternPaint {
  SharedPixmap pixmap;  // null when it cannot be made
  ColorF average{0, 0, 0, 0};
};
// Keyed by the pattern's identity.
using PatternPaintCache = std::unordered_map<const metafile::PicturePattern*, PatternPaint>;

// One premultiplied pixmap per item, in item order, for the bitmaps whose
// sides are 1..MAX_METAFILE_BITMAP_SIDE and whose buffers hold exactly their
// pixels; null for every other item. Takes the pixel buffers out of the bitmaps.
std::vector<SharedPixmap> picture_bitmaps_to_pixmaps(std::vector<metafile::PictureItem>& items);

// The first width x height pixels premultiplied into a new pixmap; null when a
// side is outside 1..65535 or the buffer is short.
SharedPixmap rgba_to_pixmap(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);

// The pattern's average colour, each channel weighted by alpha; transparent
// black for no pixels or no alpha.
ColorF pattern_average_color(const metafile::PicturePattern& pattern);

// The drawing of one item; the caller has charged the area budget and pushed
// the item's clip.
void fill_stroke_path_item(RasterContext& context, const metafile::PlacedPath& item);
void fill_pattern_item(RasterContext& context, const metafile::MetafilePicture& picture, PatternPaintCache& cache,
                       const metafile::PlacedPattern& item);
void draw_image_item(RasterContext& context, std::span<const SharedPixmap> pixmaps,
                     const metafile::PlacedImage& item);
// Text pays its area glyph by glyph; its clip box is pushed here.
void draw_text_item(RasterContext& context, const metafile::MetafilePicture& picture,
                    const metafile::PlacedText& item, AreaBudget& budget);

// What one rendering spent, for benchmarks and tests.
struct MetafileRenderStats {
  std::uint64_t area_charged = 0;
  std::uint64_t area_budget = 0;
  bool budget_spent = false;
  std::size_t placed_items = 0;
};

// The canvas of a picture of w x h points for a wanted longer side: the side
// clamped to METAFILE_MIN_SIDE..METAFILE_MAX_SIDE, each canvas side rounded and
// clamped to 1..METAFILE_MAX_SIDE; none without a finite positive size.
std::optional<std::pair<std::uint32_t, std::uint32_t>> metafile_canvas_size(double w, double h,
                                                                          std::uint32_t longer_side);

// A played picture drawn on its canvas (render_metafile after the playing);
// none, with a warning, when the rasterizer fails on it.
std::optional<DecodedImage> render_metafile_picture(metafile::MetafilePicture picture, std::uint32_t longer_side,
                                                    MetafileRenderStats& stats, RasterObserver* observer = nullptr);

// render_metafile with the figures of the call; an observer, when given, hears
// every call to the canvas.
std::optional<DecodedImage> render_metafile_with_stats(std::span<const std::uint8_t> bytes,
                                                       std::uint32_t longer_side, MetafileRenderStats& stats,
                                                       RasterObserver* observer = nullptr);

}  // namespace vantrel::render
