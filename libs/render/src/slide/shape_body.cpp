// The body of one shape: its fill, a picture, a video or audio frame, or the
// fallback image of a graphic frame.
#include <algorithm>
#include <variant>

#include "fill/picture_fill_step.hpp"
#include "slide/shape_draw.hpp"

namespace vantrel::render {
namespace {

// Dereferences d.fill, so callers must check that it holds a value.
void fill_outline(const ShapeDrawing& d) {
  fill_geometry_paths(d.state, d.context, *d.draw_context.presentation, d.style, *d.fill, d.fill_style_color,
                      d.geometry.paths, d.w, d.h, d.transform, d.morph_opacities);
}

// A picture shape's own fill is painted under its picture.
void fill_under_picture(const ShapeDrawing& d) {
  // d.fill may be a frame colour override, so both the shape's own fill and the drawing fill must
  // be present.
  if (is_painted(d.shape.fill) && d.fill) fill_outline(d);
}

// Each push must be matched by a pop_layer once the clipped content is drawn.
void push_outline_clip(const ShapeDrawing& d) {
  d.context.set_transform(d.transform);
  LayerSettings clip;
  clip.clip = d.whole_outline;
  d.context.push_layer(std::move(clip));
}

// Returns the seconds of the first entry for this shape id, or nothing when no entry matches.
std::optional<double> picture_time(const RenderOptions& options, std::uint32_t shape_id) {
  const auto entry = std::find_if(options.picture_times.begin(), options.picture_times.end(),
                                  [shape_id](const PictureTime& t) { return t.shape_id == shape_id; });
  if (entry == options.picture_times.end()) return std::nullopt;
  return entry->seconds;
}

// A stretched blip fill for the whole media item, cut to the given source rectangle.
model::BlipFill stretched_picture(std::uint32_t media, const model::RelativeRect& source) {
  model::BlipFill fill;
  fill.image = media;
  fill.source_rect = source;
  fill.mode = model::StretchMode{};
  return fill;
}

void draw_picture(const ShapeDrawing& d, const model::BlipFill& blip) {
  fill_under_picture(d);
  const ResolvedBlipFill resolved = resolve_fill_colors(d.style, blip, d.fill_style_color);
  push_outline_clip(d);
  draw_picture_fill(d.context, *d.draw_context.presentation, resolved.get(), core::Rect{0, 0, d.w, d.h},
                    d.transform, picture_time(*d.draw_context.options, d.shape.id));
  d.context.pop_layer();
}

// A poster is drawn clipped to the outline. A video without a poster gets a dark rectangle
// instead. Audio without a poster gets no background.
void draw_media(const ShapeDrawing& d, const model::MediaObject& media) {
  const core::Rect box{0, 0, d.w, d.h};
  if (media.poster) {
    push_outline_clip(d);
    draw_picture_fill(d.context, *d.draw_context.presentation,
                      stretched_picture(media.poster->image, media.poster->source_rect), box, d.transform,
                      std::nullopt);
    d.context.pop_layer();
  } else if (media.video) {
    d.context.set_transform(d.transform);
    d.context.set_paint(SolidPaint{ColorF{20 / 255.0f, 20 / 255.0f, 24 / 255.0f, 1}});
    d.context.fill_rect(box);
  }
  // The badge is skipped only for a video with a poster, so audio shows its speaker even over a
  // poster.
  if (!(media.video && media.poster)) {
    d.context.set_transform(d.transform);
    draw_media_placeholder_icon(d.context, media.video, box);
  }
}

// Unlike draw_picture, the image is not clipped to the outline.
void draw_fallback_image(const ShapeDrawing& d, std::uint32_t media) {
  fill_under_picture(d);
  draw_picture_fill(d.context, *d.draw_context.presentation, stretched_picture(media, {}),
                    core::Rect{0, 0, d.w, d.h}, d.transform, std::nullopt);
}

void draw_plain_fill(const ShapeDrawing& d) {
  if (!d.fill) return;
  // In the edit view an empty placeholder that says nothing of its own shows
  // only its dashed frame.
  const model::Shape& s = d.shape;
  if (d.empty_placeholder && d.draw_context.options->edit_view && !s.fill && !s.line && !s.style) return;
  fill_outline(d);
}

}  // namespace

// The checks run in order: picture, media, another graphic with a fallback image, then a plain
// fill.
void draw_shape_body(const ShapeDrawing& d) {
  if (const auto* picture = std::get_if<model::shape_kind::Picture>(&d.shape.kind)) {
    draw_picture(d, picture->blip);
  } else if (const auto* media = std::get_if<model::shape_kind::Media>(&d.shape.kind)) {
    draw_media(d, media->media);
  } else if (const auto* other = std::get_if<model::shape_kind::OtherGraphic>(&d.shape.kind);
             other && other->fallback_image) {
    draw_fallback_image(d, *other->fallback_image);
  } else {
    draw_plain_fill(d);
  }
}

}  // namespace vantrel::render
