// The warped-text point budget, charged before every offset path, outline
// and band is bent.
#include "text_draw/text_warp.hpp"
#include "vantrel/core/log.hpp"

namespace vantrel::render {
namespace {

constexpr const char* LOG_TARGET = "vantrel_render::renderer";

}  // namespace

bool spend_warp_points(core::WorkBudget& budget, bool& warned, std::uint64_t points) {
  if (budget.try_charge(points)) return true;
  if (!warned) {
    warned = true;
    core::warn(LOG_TARGET, "render: warped text drawn unwarped: the slide's warp budget is spent");
  }
  return false;
}

}  // namespace vantrel::render
