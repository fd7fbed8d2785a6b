// The conversion's budget of picture pixels, decided from the package before
// any slide is drawn, so that what it allows is the same for any number of
// drawing workers.
#pragma once
#include <cstdint>

#include "vantrel/model/presentation.hpp"

namespace ordune {

// Picture pixels the conversion of a package of `package_bytes` bytes may
// decode: a base that ordinary decks stay well within, and an allowance for
// every byte of the package.
std::uint64_t picture_pixel_budget(std::uint64_t package_bytes);

// Charges every distinct picture of the presentation its declared pixels,
// once, in the order the reading met them (masters, layouts, then slides in
// order). A picture the budget cannot pay loses its bytes, so that every
// slide showing it draws the missing-picture box; the first such picture is
// logged. Returns the pixels charged.
std::uint64_t refuse_pictures_over_budget(vantrel::model::Presentation& presentation, std::uint64_t budget);

}  // namespace ordune
