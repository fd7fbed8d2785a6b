/*
 * Turns the package size into a pixel budget, then charges each distinct picture against it once
 * and empties the bytes of any picture the budget cannot pay.
 */
#include "picture_budget.hpp"

#include <memory>
#include <unordered_set>
#include <vector>

#include "limits.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/work_budget.hpp"
#include "vantrel/render/picture.hpp"

namespace ordune {

// For a 1,000,000-byte package: 134,217,728 + 64,000,000 = 198,217,728 pixels.
std::uint64_t picture_pixel_budget(std::uint64_t package_bytes) {
  // Packages are at most MAX_INPUT_BYTES long, so this stays far from overflowing.
  return CONVERSION_PICTURE_PIXEL_BASE + package_bytes * PICTURE_PIXELS_PER_PACKAGE_BYTE;
}

std::uint64_t refuse_pictures_over_budget(vantrel::model::Presentation& presentation, std::uint64_t budget) {
  vantrel::core::WorkBudget left{budget};
  std::unordered_set<const void*> charged;
  const auto refused = std::make_shared<const std::vector<std::uint8_t>>();
  bool warned = false;
  for (vantrel::model::MediaItem& item : presentation.media) {
    // Pictures are keyed by the address of their byte buffer, so media items sharing one buffer
    // are charged only once.
    if (!item.data || !charged.insert(item.data.get()).second) continue;
    if (left.try_charge(vantrel::render::picture_decode_pixels(*item.data))) continue;
    // Every refused picture gets the same shared empty vector.
    item.data = refused;
    if (!warned) {
      warned = true;
      vantrel::core::log(vantrel::core::LogLevel::Warn, "ordune",
                         "Pictures skipped: the conversion's picture pixel budget is spent");
    }
  }
  return budget - left.remaining;
}

}  // namespace ordune
