// InternalFault: an unexpected internal error. Thrown only where the program
// cannot go on with the current slide or conversion; caught by exactly two
// guards (per slide, and around the whole conversion in the driver).
#pragma once
#include <stdexcept>
#include <string>

namespace vantrel::core {

struct InternalFault : std::logic_error {
  using std::logic_error::logic_error;
};

// Throws InternalFault with the given message.
[[noreturn]] void internal_fault(const std::string& message);

}  // namespace vantrel::core
