// The Unicode stand-ins of the symbol fonts' codes and the candidate code
// points of the Symbol font's codes, all looked up by the low byte of a code.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace vantrel::text {

// Codes first..last stand for `result`.
struct SymbolCodeRange {
  std::uint8_t first = 0;
  std::uint8_t last = 0;
  char32_t result = 0;
};

// The result of the range holding the code, else the table's default.
constexpr char32_t symbol_range_lookup(std::span<const SymbolCodeRange> table, std::uint8_t code,
                                       char32_t otherwise) {
  for (const SymbolCodeRange& range : table) {
    if (code >= range.first && code <= range.last) return range.result;
  }
  return otherwise;
}

char32_t wingdings_char(std::uint8_t code);
char32_t wingdings2_char(std::uint8_t code);
char32_t wingdings3_char(std::uint8_t code);
char32_t webdings_char(std::uint8_t code);

// A code of the Symbol font and the code points that may show it, in the
// order they are tried.
struct SymbolFontRow {
  std::uint8_t code = 0;
  std::uint8_t count = 0;
  std::array<char32_t, 2> candidates{};
};

// The candidates of the code in a face of the Symbol family; empty when the
// code has no row.
std::span<const char32_t> symbol_font_candidates(std::uint8_t code);

}  // namespace vantrel::text
