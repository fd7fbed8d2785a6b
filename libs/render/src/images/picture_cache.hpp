// The process-wide picture cache: decoded pixmaps by picture, size class and
// effect settings, the pictures that failed to decode, and the animations of
// animated GIFs, all under one mutex. The lock is held only to look up and to
// insert; decoding runs outside it, so two callers may decode the same
// picture and the later insertion wins.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "images/limits.hpp"
#include "vantrel/render/gif_animation.hpp"
#include "vantrel/render/picture.hpp"

namespace vantrel::render {

// Every effect setting that changes pixels, in a form compared bit for bit
// (so that equal settings always meet, NaN included). The cache keys hold it
// whole: a hash alone would let two settings share an entry.
struct EffectsKey {
  std::uint64_t brightness = 0;
  std::uint64_t contrast = 0;
  bool grayscale = false;
  std::optional<std::uint64_t> bi_level;
  bool alpha_inverse = false;
  std::optional<std::uint32_t> color_key;  // RGB only
  std::optional<std::array<std::optional<std::uint32_t>, 2>> duotone;
  friend bool operator==(const EffectsKey&, const EffectsKey&) = default;
};

EffectsKey effects_key(const ImageEffects& effects);
std::uint64_t hash_effects_key(const EffectsKey& key);

struct PictureKey {
  const void* identity = nullptr;  // the media buffer
  std::uint32_t size_class = 0;
  EffectsKey effects;
  friend bool operator==(const PictureKey&, const PictureKey&) = default;
};

struct AnimationKey {
  const void* identity = nullptr;
  EffectsKey effects;
  friend bool operator==(const AnimationKey&, const AnimationKey&) = default;
};

struct PictureKeyHash {
  std::size_t operator()(const PictureKey& key) const;
};
struct AnimationKeyHash {
  std::size_t operator()(const AnimationKey& key) const;
};

struct PictureCache {
  struct Entry {
    model::SharedBytes media;  // keeps the identity alive
    PixmapHandle pixmap;
    std::uint64_t stamp = 0;
    // Picture pixels its decoding cost, which a slide finding it here pays.
    std::uint64_t cost = 0;
  };
  struct AnimationEntry {
    model::SharedBytes media;
    std::optional<AnimatedGifHandle> animation;  // none: the bytes gave no animation
  };

  // Pixel bytes the picture map may hold while it holds more than one entry.
  std::uint64_t budget_bytes = PICTURE_CACHE_BUDGET_BYTES;

  std::mutex mutex;
  std::unordered_map<PictureKey, Entry, PictureKeyHash> pictures;
  std::map<std::uint64_t, PictureKey> by_stamp;  // least recently used first
  std::uint64_t total_bytes = 0;
  std::uint64_t use_counter = 0;
  std::unordered_map<const void*, model::SharedBytes> failed;
  std::deque<const void*> failed_queue;  // oldest first
  std::uint64_t failed_bytes = 0;
  std::unordered_map<AnimationKey, AnimationEntry, AnimationKeyHash> animations;
};

// The one record of the process, created on first use and never dropped.
PictureCache& picture_cache();

// The pixel bytes (width x height x 4) the cache counts for a pixmap.
std::uint64_t pixmap_bytes(const Pixmap& pixmap);

// The power-of-two size class (4..15) of a wanted longer side in pixels.
std::uint32_t size_class_of(double wanted_size);

// decode_picture_cached and decode_animated_gif over a given cache record.
// Each picture (size class and effects included) is paid for once per slide
// from the calling thread's slide budget of picture pixels: as it decodes,
// or its recorded cost when the cache holds it. One the budget cannot pay
// gives none, with one warning for the slide, spends what is left of the
// budget, and is not remembered as failed.
std::optional<PixmapHandle> decode_picture_in(PictureCache& cache, const model::SharedBytes& media,
                                              double wanted_size, const ImageEffects& effects);
std::optional<AnimatedGifHandle> decode_animated_gif_in(PictureCache& cache,
                                                        const model::SharedBytes& media,
                                                        const ImageEffects& effects);

}  // namespace vantrel::render
