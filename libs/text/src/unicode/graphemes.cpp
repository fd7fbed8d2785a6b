#include "unicode/graphemes.hpp"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "unicode/offset_map.hpp"

namespace vantrel::text {
namespace {

struct BreakIteratorCloser {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Opening a character break iterator costs more than segmenting a paragraph,
// so each thread keeps one and points it at new text with ubrk_setUText.
UBreakIterator* thread_character_breaks() {
  thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) {
      ubrk_close(it);
      it = nullptr;
    }
    return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(it);
  }();
  return iterator.get();
}

}  // namespace

std::vector<std::size_t> grapheme_break_offsets(std::string_view utf8) {
  // Without a working break iterator every character is its own cluster.
  const std::vector<std::size_t> starts = char_byte_offsets(utf8);
  UBreakIterator* it = thread_character_breaks();
  if (it == nullptr || utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return starts;
  }
  UErrorCode status = U_ZERO_ERROR;
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<std::int64_t>(utf8.size()), &status);
  if (U_FAILURE(status)) {
    utext_close(text);
    return starts;
  }
  ubrk_setUText(it, text, &status);
  if (U_FAILURE(status)) {
    utext_close(text);
    return starts;
  }
  // Keep only boundaries that are character starts of core's decoding, so a
  // cluster never begins inside what the rest of the engine sees as one
  // character. Both walks are ascending, so one pass merges them.
  std::vector<std::size_t> out;
  out.reserve(starts.size());
  std::size_t next_char = 0;
  for (std::int32_t b = ubrk_first(it); b != UBRK_DONE; b = ubrk_next(it)) {
    const auto offset = static_cast<std::size_t>(b);
    while (next_char < starts.size() && starts[next_char] < offset) ++next_char;
    if (next_char < starts.size() && starts[next_char] == offset) {
      if (out.empty() || out.back() != offset) out.push_back(offset);
    }
  }
  // Detach the iterator from the text before the text goes away.
  UText* empty = utext_openUTF8(nullptr, "", 0, &status);
  ubrk_setUText(it, empty, &status);
  utext_close(text);
  utext_close(empty);
  if (out.empty() || out.front() != 0) out.insert(out.begin(), 0);
  if (out.back() != utf8.size()) out.push_back(utf8.size());
  return out;
}

}  // namespace vantrel::text
