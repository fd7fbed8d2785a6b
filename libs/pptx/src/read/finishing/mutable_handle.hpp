// Write access to a master or slide that the reader still owns alone; a
// handle shared elsewhere is copied first.
#pragma once
#include <memory>

namespace vantrel::pptx {

template <class T>
T& make_mutable(std::shared_ptr<const T>& handle) {
  if (handle.use_count() != 1) handle = std::make_shared<T>(*handle);
  // Every handle was made from a non-const T, and no one else sees it.
  return const_cast<T&>(*handle);
}

}  // namespace vantrel::pptx
