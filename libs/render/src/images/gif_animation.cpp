/*
 * Decodes a GIF into an animation of resized, effect-applied frames with cumulative end times,
 * caches it, and picks the frame shown at a given time. decode_frames pulls frames from
 * GifFrameReader one at a time and caps frame count, total frame bytes and decoded pixels. Each
 * canvas is scaled so its long side fits MAX_GIF_FRAME_SIDE. Results live in the shared
 * PictureCache, keyed by the media buffer's address and the effects. Lookup and insert hold the
 * cache mutex, but decoding runs outside it, so two threads may decode the same key and the later
 * insert wins.
 */
#include "vantrel/render/gif_animation.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "images/gif_frames.hpp"
#include "images/image_format.hpp"
#include "images/picture_cache.hpp"
#include "images/resize.hpp"
#include "vantrel/core/log.hpp"

namespace vantrel::render {
namespace {

constexpr std::string_view LOG_TARGET = "vantrel_render::images";
// Delays of 10 ms and less are shown as 100 ms, as browsers do.
constexpr double SHORT_DELAY_MS = 10;
constexpr double DEFAULT_DELAY_SECONDS = 0.1;
// GIF delays are counted in hundredths of a second.
constexpr std::uint32_t MS_PER_CENTISECOND = 10;

std::optional<AnimatedGifHandle> decode_frames(std::span<const std::uint8_t> bytes, const ImageEffects& effects) {
  auto reader = GifFrameReader::open(bytes, MAX_GIF_CANVAS_PIXELS);
  if (!reader) return std::nullopt;
  const std::uint32_t canvas_w = reader->width();
  const std::uint32_t canvas_h = reader->height();
  const std::uint64_t canvas_pixels = std::uint64_t{canvas_w} * canvas_h;
  // The scale never exceeds 1, so a canvas within the side limit is not enlarged.
  const double s = std::min(1.0, MAX_GIF_FRAME_SIDE / std::max(canvas_w, canvas_h));
  const std::uint32_t w = scaled_side(canvas_w, s);
  const std::uint32_t h = scaled_side(canvas_h, s);
  // Each kept frame costs w x h x 4 bytes; this is the figure tested against the animation byte
  // limit.
  const std::uint64_t frame_bytes = std::uint64_t{w} * h * 4;

  // Every frame is resized to the same size: the filters are made once.
  std::optional<ResizeKernel> columns;
  std::optional<ResizeKernel> rows;
  auto animation = std::make_shared<AnimatedGif>();
  std::uint64_t decoded = 0;
  double t = 0;
  for (;;) {
    const std::size_t n = animation->frames.size();
    // Both limits are checked before decoding. (n + 1) counts the frame about to be added, so a
    // frame that would pass the byte limit is never decoded.
    if (n >= MAX_GIF_FRAMES || (n + 1) * frame_bytes > MAX_GIF_ANIMATION_BYTES) {
      core::log(core::LogLevel::Info, LOG_TARGET, "animated GIF: keeping its first {} frames", n);
      break;
    }
    // Every frame is charged the full canvas area up front, whatever its own size, because each
    // one is drawn onto and copied from the whole canvas.
    decoded += canvas_pixels;
    if (decoded > MAX_GIF_DECODED_PIXELS) {
      core::log(core::LogLevel::Info, LOG_TARGET, "animated GIF: canvas pixel limit reached");
      break;
    }
    // A frame larger than the canvas costs its own area: the excess comes out of what is left.
    const auto frame = reader->next_frame(canvas_pixels + (MAX_GIF_DECODED_PIXELS - decoded));
    // The end of the sequence, a decoding error and an oversized frame all end the loop, keeping
    // the frames gathered so far.
    if (!frame) break;
    if (frame->area > canvas_pixels) decoded += frame->area - canvas_pixels;

    const double delay_ms = static_cast<double>(frame->delay_centiseconds) * MS_PER_CENTISECOND;
    // A delay of 0 or 1 centisecond becomes 0.1 s, while 5 centiseconds gives 0.05 s.
    const double delay = delay_ms <= SHORT_DELAY_MS ? DEFAULT_DELAY_SECONDS : delay_ms / 1000;
    const bool whole = w == canvas_w && h == canvas_h;
    // The kernels are built for the first frame that needs resizing and then reused, since every
    // frame shares w and h.
    if (!whole && !columns) {
      columns = resize_kernel(canvas_w, w);
      rows = resize_kernel(canvas_h, h);
    }
    // The whole canvas is taken for each frame, so every stored frame is a complete picture rather
    // than a change against the previous one.
    DecodedImage image = whole ? untile(reader->canvas()) : resize_tiled(reader->canvas(), *columns, *rows);
    apply_picture_effects(image, effects);
    auto pixmap = image_to_pixmap(std::move(image));
    if (!pixmap) break;
    // end_times holds cumulative ends: delays of 0.1 and 0.5 give 0.1 and 0.6.
    t += delay;
    animation->frames.push_back(std::move(*pixmap));
    animation->end_times.push_back(t);
  }
  // A GIF with fewer than two frames, including one that fails on its first frame, gives none.
  if (animation->frames.size() < 2) return std::nullopt;
  return AnimatedGifHandle(std::move(animation));
}

std::uint64_t animation_bytes(const std::optional<AnimatedGifHandle>& animation) {
  if (!animation) return 0;
  std::uint64_t total = 0;
  for (const auto& frame : (*animation)->frames) total += pixmap_bytes(*frame);
  return total;
}

}  // namespace

std::optional<AnimatedGifHandle> decode_animated_gif_in(PictureCache& cache, const model::SharedBytes& media,
                                                        const ImageEffects& effects) {
  if (!media || sniff_image_format(*media) != ImageFormat::Gif) return std::nullopt;
  // Under other effects the same bytes get their own entry.
  const AnimationKey key{media.get(), effects_key(effects)};
  {
    const std::lock_guard lock(cache.mutex);
    if (auto it = cache.animations.find(key); it != cache.animations.end()) return it->second.animation;
  }

  auto result = decode_frames(*media, effects);

  const std::lock_guard lock(cache.mutex);
  // The bytes held are recounted over all entries on each insert.
  std::uint64_t held = 0;
  for (const auto& [k, entry] : cache.animations) held += animation_bytes(entry.animation);
  // When adding would pass the entry count or the byte budget, the whole cache is emptied rather
  // than single entries evicted. A lone oversized result is still stored, because an empty cache
  // is never cleared.
  if (!cache.animations.empty() && (cache.animations.size() >= MAX_CACHED_ANIMATIONS ||
                                    held + animation_bytes(result) > MAX_CACHED_ANIMATION_BYTES))
    cache.animations.clear();
  // A result of none is stored too, so a GIF that gives no animation is not decoded again under
  // the same key.
  cache.animations.insert_or_assign(key, PictureCache::AnimationEntry{media, result});
  return result;
}

std::optional<AnimatedGifHandle> decode_animated_gif(const model::SharedBytes& media,
                                                     const ImageEffects& effects) {
  return decode_animated_gif_in(picture_cache(), media, effects);
}

std::optional<PixmapHandle> gif_frame_at_time(const model::SharedBytes& media, const ImageEffects& effects,
                                              double time) {
  const auto animation = decode_animated_gif(media, effects);
  if (!animation) return std::nullopt;
  const auto& a = **animation;
  if (a.frames.empty()) return std::nullopt;
  const double total = a.end_times.empty() ? 0 : a.end_times.back();
  std::size_t index = 0;
  // A non-finite time or a zero total shows the first frame, and negative times count as 0.
  if (std::isfinite(time) && total > 0) {
    // The time wraps around the total, so the animation loops.
    const double e = std::fmod(std::fmax(time, 0.0), total);
    // upper_bound finds the first frame whose end is after e. With ends 0.1 and 0.6, e = 0.1 picks
    // frame 1, since a frame's end is the next one's start.
    index = static_cast<std::size_t>(std::upper_bound(a.end_times.begin(), a.end_times.end(), e) -
                                     a.end_times.begin());
    index = std::min(index, a.frames.size() - 1);
  }
  return a.frames[index];
}

}  // namespace vantrel::render
