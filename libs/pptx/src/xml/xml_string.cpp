/*
 * An XmlString keeps text either inline or on the heap. In the heap form, bytes_ stores the
 * pointer, then a 32-bit length, and kHeapTag in the byte at kInlineCapacity marks which form is
 * live. Copy assignment reuses construction from the viewed text.
 */
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "vantrel/core/fault.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

XmlString& XmlString::operator=(const XmlString& other) {
  if (this != &other) *this = XmlString(other.view());
  return *this;
}

void XmlString::assign_heap(std::string_view text) {
  // The length is stored as 32 bits, so longer text is an internal fault.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) core::internal_fault("XmlString longer than 4 GiB");
  char* p = static_cast<char*>(::operator new(text.size()));
  std::memcpy(p, text.data(), text.size());
  const auto size = static_cast<std::uint32_t>(text.size());
  // The pointer and the size are copied in bytewise, so bytes_ needs no pointer alignment.
  std::memcpy(bytes_, &p, sizeof p);
  std::memcpy(bytes_ + sizeof p, &size, sizeof size);
  bytes_[kInlineCapacity] = static_cast<char>(kHeapTag);
}

void XmlString::free_heap() noexcept {
  char* p = nullptr;
  std::memcpy(&p, bytes_, sizeof p);
  ::operator delete(p);
  // The string is left as an empty inline string.
  set_inline_size(0);
}

}  // namespace vantrel::pptx
