#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "vantrel/core/fault.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

XmlString::XmlString(std::string_view text) {
  set_inline_size(0);
  assign(text);
}

XmlString::XmlString(XmlString&& other) noexcept {
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  other.set_inline_size(0);
}

XmlString& XmlString::operator=(const XmlString& other) {
  if (this != &other) {
    // Copy first: the source may not be touched by releasing our own buffer.
    XmlString copy(other);
    *this = std::move(copy);
  }
  return *this;
}

XmlString& XmlString::operator=(XmlString&& other) noexcept {
  if (this != &other) {
    release();
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.set_inline_size(0);
  }
  return *this;
}

XmlString::~XmlString() { release(); }

void XmlString::assign(std::string_view text) {
  if (text.size() <= kInlineCapacity) {
    if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
    set_inline_size(text.size());
    return;
  }
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) core::internal_fault("XmlString longer than 4 GiB");
  char* p = static_cast<char*>(::operator new(text.size()));
  std::memcpy(p, text.data(), text.size());
  const auto size = static_cast<std::uint32_t>(text.size());
  std::memcpy(bytes_, &p, sizeof p);
  std::memcpy(bytes_ + sizeof p, &size, sizeof size);
  bytes_[kInlineCapacity] = static_cast<char>(kHeapTag);
}

void XmlString::release() noexcept {
  if (!is_inline()) {
    char* p = nullptr;
    std::memcpy(&p, bytes_, sizeof p);
    ::operator delete(p);
  }
  set_inline_size(0);
}

}  // namespace vantrel::pptx
