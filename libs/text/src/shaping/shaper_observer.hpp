// A test-only observer of the calls that reach the OpenType shaper: one
// notice per piece actually shaped (not per cache hit), with what the
// shaper was given. Unset outside tests.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace vantrel::text {

struct ShaperCall {
  std::uint64_t piece_bytes = 0;  // bytes of the text the piece covers
  std::uint64_t piece_chars = 0;
  std::array<char, 4> script{};  // the buffer's script when shaped
  std::string_view language;     // the buffer's language when shaped
  bool rtl = false;
};

struct ShaperObserver {
  void (*on_shape)(void* context, const ShaperCall& call) = nullptr;
  void* context = nullptr;
};

// Installs the observer for the calling thread; a default-constructed one
// removes it.
void set_shaper_observer(ShaperObserver observer);
const ShaperObserver& shaper_observer();

}  // namespace vantrel::text
