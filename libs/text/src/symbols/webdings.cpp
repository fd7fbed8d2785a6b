// Webdings codes and the Unicode characters that stand for them. Only codes
// 33..72 have their own entries; every other code is a bullet.
#include "symbols/symbol_tables.hpp"

namespace vantrel::text {

namespace {

constexpr SymbolCodeRange WEBDINGS[] = {
    {0x33, 0x33, 0x25C0}, {0x34, 0x34, 0x25B6}, {0x35, 0x35, 0x25B2}, {0x36, 0x36, 0x25BC},
    {0x61, 0x61, 0x2713}, {0x67, 0x67, 0x25A0}, {0x6E, 0x6E, 0x25CF}, {0x72, 0x72, 0x2715},
};

}  // namespace

char32_t webdings_char(std::uint8_t code) { return symbol_range_lookup(WEBDINGS, code, 0x2022); }

}  // namespace vantrel::text
