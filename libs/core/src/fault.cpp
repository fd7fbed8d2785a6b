/*
 * Raises InternalFault with the message, so internal_fault never returns normally.
 */
#include "vantrel/core/fault.hpp"

namespace vantrel::core {

void internal_fault(const std::string& message) { throw InternalFault(message); }

}  // namespace vantrel::core
