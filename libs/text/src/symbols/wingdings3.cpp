// Wingdings 3 codes and the Unicode characters that stand for them: arrows
// and triangles, a right-pointing triangle for every other code.
#include "symbols/symbol_tables.hpp"

namespace vantrel::text {

namespace {

constexpr SymbolCodeRange WINGDINGS_3[] = {
    {0x70, 0x70, 0x25B2}, {0x71, 0x71, 0x25BC}, {0x74, 0x74, 0x25C4}, {0x7C, 0x7C, 0x25C4},
    {0x75, 0x75, 0x25BA}, {0x7D, 0x7D, 0x25BA}, {0xC6, 0xC7, 0x2794},
};

}  // namespace

char32_t wingdings3_char(std::uint8_t code) { return symbol_range_lookup(WINGDINGS_3, code, 0x25B6); }

}  // namespace vantrel::text
