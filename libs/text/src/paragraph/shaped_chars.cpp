// The initial per-character records of a paragraph and the byte offsets of
// its characters.
#include <algorithm>

#include "unicode/offset_map.hpp"
#include "vantrel/text/paragraph_shaping.hpp"

namespace vantrel::text {

namespace {

// Builds the first records of a paragraph's characters and shifts character byte offsets by a
// base. build_shaped_chars appends one record per index in [begin, end), reading each input
// through value_or, which falls back past the end of a span: run and face 0, a space as code,
// level 0 and a grapheme start.
template <typename T>
T value_or(std::span<const T> values, std::size_t index, T fallback) {
  return index < values.size() ? values[index] : fallback;
}

}  // namespace

void build_shaped_chars(std::vector<ShapedChar>& out, std::span<const char32_t> chars,
                        std::span<const std::uint64_t> char_runs, std::span<const std::uint64_t> char_faces,
                        std::span<const std::uint8_t> levels, std::span<const std::uint8_t> grapheme_starts,
                        std::size_t begin, std::size_t end) {
  // An empty or inverted range appends nothing.
  if (end <= begin) return;
  out.reserve(out.size() + (end - begin));
  for (std::size_t i = begin; i < end; ++i) {
    ShapedChar record;
    record.run = value_or<std::uint64_t>(char_runs, i, 0);
    record.face = value_or<std::uint64_t>(char_faces, i, 0);
    // Each record starts as its own cluster head; shaping later points members at their head.
    record.cluster = i;
    record.code = static_cast<std::uint32_t>(value_or<char32_t>(chars, i, U' '));
    record.grapheme_start = value_or<std::uint8_t>(grapheme_starts, i, 1) != 0;
    record.level = value_or<std::uint8_t>(levels, i, 0);
    out.push_back(std::move(record));
  }
}

std::vector<std::uint64_t> collect_char_byte_offsets(std::string_view text, std::uint64_t base) {
  const std::vector<std::size_t> offsets = char_byte_offsets(text);
  std::vector<std::uint64_t> out;
  out.reserve(offsets.size());
  // Each offset moves by base, e.g. base 100 turns 0, 1, 3 into 100, 101, 103.
  for (const std::size_t offset : offsets) out.push_back(base + offset);
  return out;
}

}  // namespace vantrel::text
