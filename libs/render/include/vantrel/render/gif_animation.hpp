// Animated GIF: the frames of an animation decoded once (with disposal
// applied, at most 1,024 pixels on the longer side), kept in the picture
// cache, and the frame shown at a given time. A still or damaged GIF has no
// animation and is drawn as a still picture.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "vantrel/model/media.hpp"
#include "vantrel/render/picture.hpp"

namespace vantrel::render {

struct AnimatedGif {
  std::vector<PixmapHandle> frames;  // at least two, all of one size
  // End time of each frame in seconds: the sum of the delays up to and
  // including it, strictly growing.
  std::vector<double> end_times;
};

using AnimatedGifHandle = std::shared_ptr<const AnimatedGif>;

// The animation of a GIF with `effects` applied to every frame; none when
// the bytes are not a GIF of at least two frames.
std::optional<AnimatedGifHandle> decode_animated_gif(const model::SharedBytes& media,
                                                     const ImageEffects& effects);

// The frame shown `time` seconds after the animation started (it loops forever).
std::optional<PixmapHandle> gif_frame_at_time(const model::SharedBytes& media,
                                              const ImageEffects& effects, double time);

}  // namespace vantrel::render
