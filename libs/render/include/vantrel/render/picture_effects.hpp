// Picture colour effects: the image-effect settings of a picture fill that
// change its decoded pixels (luminance, grayscale, bi-level, duotone, colour
// key, alpha inversion), and the pass that applies them to a decoded image
// once, before it becomes a pixmap. Opacity (alphaModFix) is not among them:
// it is applied when the picture is drawn.
#pragma once
#include <array>
#include <optional>

#include "vantrel/model/color.hpp"
#include "vantrel/render/decoded_image.hpp"

namespace vantrel::model {
struct BlipFill;
}

namespace vantrel::render {

struct ImageEffects {
  double brightness = 0;  // lum bright as a fraction, -1..1
  double contrast = 0;    // lum contrast as a fraction, -1..1
  bool grayscale = false;
  std::optional<double> bi_level;  // threshold 0..1
  // The two duotone colours once resolved; a colour that did not resolve to
  // an RGB colour is none (black stands in for the first, white for the second).
  std::optional<std::array<std::optional<model::PackedColor>, 2>> duotone;
  // The colour a clrChange makes transparent (its alpha is not used).
  std::optional<model::PackedColor> color_key;
  bool alpha_inverse = false;
};

// The effects of a picture fill whose duotone colours are already resolved.
ImageEffects image_effects_of(const model::BlipFill& fill);

// Changes the pixels in place; a picture without effects is left untouched.
void apply_picture_effects(DecodedImage& image, const ImageEffects& effects);

}  // namespace vantrel::render
