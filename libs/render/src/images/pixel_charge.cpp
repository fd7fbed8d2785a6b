/*
 * Pays a picture's decoded pixels from an optional slide budget, drawing on the pixels paid ahead
 * first. A null charge pays for anything, and a refused charge stays refused. prepay_pixels raises
 * the prepaid count, pay_pixels uses it up, and payable_pixels reports what can still be paid.
 */
#include "images/pixel_charge.hpp"

#include <algorithm>
#include <limits>

namespace vantrel::render {

void spend_budget(core::WorkBudget& budget) { budget.remaining = 0; }

bool pay_pixels(PixelCharge* charge, std::uint64_t pixels) {
  if (charge == nullptr) return true;
  if (charge->refused) return false;
  // With 100 prepaid and 150 pixels, 100 come from prepaid and 50 are due from the budget.
  const std::uint64_t from_prepaid = std::min(charge->prepaid, pixels);
  charge->prepaid -= from_prepaid;
  const std::uint64_t due = pixels - from_prepaid;
  if (charge->budget != nullptr && !charge->budget->try_charge(due)) {
    spend_budget(*charge->budget);
    charge->refused = true;
    return false;
  }
  charge->cost += due;
  return true;
}

std::uint64_t payable_pixels(const PixelCharge* charge) {
  if (charge == nullptr) return std::numeric_limits<std::uint64_t>::max();
  if (charge->refused) return 0;
  if (charge->budget == nullptr) return std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t left = charge->budget->remaining;
  // Saturates instead of wrapping when the budget's remainder plus prepaid exceeds 64 bits.
  return left > std::numeric_limits<std::uint64_t>::max() - charge->prepaid ? std::numeric_limits<std::uint64_t>::max()
                                                                            : left + charge->prepaid;
}

bool prepay_pixels(PixelCharge* charge, std::uint64_t pixels) {
  if (charge == nullptr) return true;
  const std::uint64_t held = charge->prepaid;
  // With 300 held and 1000 asked, 700 more are paid. Prepaid is zeroed first, so pay_pixels
  // charges all 700 to the budget instead of drawing on what is held.
  const std::uint64_t more = pixels - std::min(pixels, held);
  charge->prepaid = 0;
  if (!pay_pixels(charge, more)) return false;
  charge->prepaid = held + more;
  return true;
}

}  // namespace vantrel::render
