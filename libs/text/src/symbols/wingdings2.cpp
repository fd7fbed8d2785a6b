// Wingdings 2 codes and the Unicode characters that stand for them.
#include "symbols/symbol_tables.hpp"

namespace vantrel::text {

namespace {

constexpr SymbolCodeRange WINGDINGS_2[] = {
    {0x50, 0x50, 0x2713}, {0x97, 0x98, 0x25CF}, {0x9E, 0xA1, 0x25A0},
    {0xA2, 0xA5, 0x25C6}, {0xB7, 0xBF, 0x25CB}, {0xEA, 0xF3, 0x2605},
};

}  // namespace

char32_t wingdings2_char(std::uint8_t code) { return symbol_range_lookup(WINGDINGS_2, code, 0x2022); }

}  // namespace vantrel::text
