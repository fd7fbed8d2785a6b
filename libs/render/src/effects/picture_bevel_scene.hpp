// Whether a picture's effects carry a bevel in a 3-D scene: such a picture
// keeps its border centred on the outline, and so does the border's shadow;
// any other picture draws its border, and its shadow, outside the picture.
#pragma once
#include <string>

#include "vantrel/model/drawing.hpp"

namespace vantrel::render {

inline bool picture_has_bevel_scene(const model::EffectList* effects) {
  return effects && effects->bevel_preset && effects->scene3d_xml &&
         effects->scene3d_xml->find("scene3d") != std::string::npos;
}

}  // namespace vantrel::render
