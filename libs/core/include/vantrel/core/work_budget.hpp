// A work budget: a count of work units set once for a slide and only ever
// decremented. Every input-driven step that shares it charges what it is
// about to do; once the budget cannot pay, that work is skipped.
#pragma once
#include <cstdint>

namespace vantrel::core {

struct WorkBudget {
  std::uint64_t remaining = 0;

  // Takes `units` when that many remain; otherwise leaves the budget as it is
  // and returns false.
  bool try_charge(std::uint64_t units) {
    if (units > remaining) return false;
    remaining -= units;
    return true;
  }
};

}  // namespace vantrel::core
