// What one picture's decoding costs a slide's budget of picture pixels. The
// decoders pay before each strip, tile or band of rows with the pixels it
// will decode; a picture whose data is far too small for its declared size
// pays its declared size before anything is decoded. Every picture keeps its
// cost, so that a later slide finding it in the cache pays the same.
#pragma once
#include <cstdint>

#include "vantrel/core/work_budget.hpp"

namespace vantrel::render {

struct PixelCharge {
  // The slide's budget; none when the decoding is not the slide's to pay
  // (a picture it already paid for, a metafile's bitmaps).
  core::WorkBudget* budget = nullptr;
  // Pixels paid ahead of decoding; the bands use them up before paying more.
  std::uint64_t prepaid = 0;
  // Pixels the picture has cost so far, whether or not a budget paid them.
  std::uint64_t cost = 0;
  // The budget could not pay: the decoding stopped there.
  bool refused = false;
};

// Pays for `pixels` about to be decoded; true with no charge at all. Once a
// payment is refused the budget is spent to nothing, so that the slide's
// later pictures fare the same whether this one was decoded or found in the
// cache.
bool pay_pixels(PixelCharge* charge, std::uint64_t pixels);

// Pays ahead, before any band, for `pixels` to be decoded, less what is
// already paid ahead: the declared size of a picture whose data is far too
// small for it, or of one whose decoder works on the whole picture before
// it gives the first row.
bool prepay_pixels(PixelCharge* charge, std::uint64_t pixels);

// Pixels the charge can still pay for: what is paid ahead and what the
// budget has left; no bound without a charge or a budget.
std::uint64_t payable_pixels(const PixelCharge* charge);

// Takes what is left of a budget that could not pay.
void spend_budget(core::WorkBudget& budget);

}  // namespace vantrel::render
