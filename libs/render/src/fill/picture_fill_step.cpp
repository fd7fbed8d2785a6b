// The picture-fill step: finds the fill's picture among the presentation's
// media, has it decoded at the size it is drawn (or takes the current frame
// of an animated GIF), and paints it stretched or tiled, at the fill's
// opacity. A picture that is missing or undecodable shows as a crossed box.
#include "fill/picture_fill_step.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "picture_fill/limits.hpp"
#include "picture_fill/picture_fill.hpp"
#include "vantrel/render/gif_animation.hpp"
#include "vantrel/render/picture.hpp"
#include "vantrel/render/picture_effects.hpp"

namespace vantrel::render {
namespace {

const model::MediaItem* find_media(const model::Presentation& presentation, std::optional<std::uint32_t> id) {
  if (!id) return nullptr;
  const auto found = std::find_if(presentation.media.begin(), presentation.media.end(),
                                  [&](const model::MediaItem& item) { return item.id == *id; });
  return found == presentation.media.end() || !found->data ? nullptr : &*found;
}

// The device pixels the picture's longer side is decoded for; a NaN side is ignored.
double wanted_picture_size(const PictureFrame& frame, double device_scale) {
  return std::fmax(std::fmax(std::fabs(frame.width), std::fabs(frame.height)) * device_scale, 1.0);
}

std::optional<PixmapHandle> picture_pixmap(const model::MediaItem& media, const ImageEffects& effects,
                                           double wanted, std::optional<double> animation_time) {
  if (animation_time) {
    if (std::optional<PixmapHandle> frame = gif_frame_at_time(media.data, effects, *animation_time)) return frame;
  }
  return decode_picture_cached(media.data, wanted, effects);
}

// The picture's natural size in points: its recorded size, else one point
// per 0.75 pixel of the pixmap.
core::Point natural_size_points(const model::MediaItem& media, const Pixmap& pixmap) {
  constexpr double points_per_unit = 0.75;
  const std::optional<std::pair<double, double>> natural = picture_natural_size(*media.data);
  const auto [w, h] = natural.value_or(std::pair{double(pixmap.width), double(pixmap.height)});
  return {w * points_per_unit, h * points_per_unit};
}

}  // namespace

void draw_picture_fill(RasterContext& context, const model::Presentation& presentation, const model::BlipFill& fill,
                       const core::Rect& rect, const core::Affine& transform, std::optional<double> animation_time) {
  // The missing-picture box is drawn where the picture would be.
  context.set_transform(transform);
  const model::MediaItem* media = find_media(presentation, fill.image);
  if (media == nullptr) {
    draw_missing_picture(context, rect);
    return;
  }
  const double device_scale = std::sqrt(std::fabs(transform.determinant()));
  const auto* stretch = std::get_if<model::StretchMode>(&fill.mode);
  const PictureFrame frame = stretch ? stretched_picture_frame(rect, fill.source_rect, stretch->fill_rect)
                                     : PictureFrame{rect.x0, rect.y0, rect.width(), rect.height()};
  const std::optional<PixmapHandle> pixmap = picture_pixmap(*media, image_effects_of(fill),
                                                            wanted_picture_size(frame, device_scale), animation_time);
  if (!pixmap || !*pixmap) {
    draw_missing_picture(context, rect);
    return;
  }

  const double alpha = std::fmin(std::fmax(fill.alpha_mod_fix.value_or(1.0), 0.0), 1.0);
  const bool translucent = alpha < OPAQUE_PICTURE_ALPHA;
  if (translucent) {
    LayerSettings layer;
    layer.opacity = static_cast<float>(alpha);
    context.push_layer(std::move(layer));
  }
  if (stretch) {
    draw_stretched_picture(context, *pixmap, frame, transform);
  } else if (const std::optional<TileLayout> layout =
                 tile_layout(std::get<model::TileMode>(fill.mode), rect, natural_size_points(*media, **pixmap),
                             device_scale)) {
    draw_tiled_picture(context, *pixmap, *layout, rect, transform);
  }
  if (translucent) context.pop_layer();
}

}  // namespace vantrel::render
