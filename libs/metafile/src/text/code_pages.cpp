// 8-bit metafile text: GDI charsets mapped through the Windows code pages
// 1250, 1251 and 1252 (tables taken once per process from ICU's converters),
// the symbol charset's private-use mapping and DBCS pairs.
#include <unicode/ucnv.h>

#include <array>
#include <mutex>

#include "text/text_records.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::metafile {
namespace {

// Turns 8-bit metafile text into UTF-8 one character at a time. DBCS charsets consume lead-byte
// pairs, and the symbol charset offsets every byte into a private-use range. Other bytes at or
// above 0x80 go through one of three 128-entry tables chosen by charset, with cp1252 as the
// fallback. The tables are filled from ICU converters on first use under std::call_once and are
// only read afterwards.
constexpr std::uint8_t SYMBOL_CHARSET = 2;
constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
constexpr std::uint8_t HANGUL_CHARSET = 129;
constexpr std::uint8_t JOHAB_CHARSET = 130;
constexpr std::uint8_t GB2312_CHARSET = 134;
constexpr std::uint8_t CHINESEBIG5_CHARSET = 136;
constexpr std::uint8_t RUSSIAN_CHARSET = 204;
constexpr std::uint8_t EASTEUROPE_CHARSET = 238;
constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t SYMBOL_BASE = 0xF000;

// The characters of the bytes 0x80 to 0xFF.
using HighTable = std::array<char32_t, 128>;

struct CodePageTables {
  HighTable cp1250;
  HighTable cp1251;
  HighTable cp1252;
};

// ICU maps the positions the Windows tables leave undefined to C1 controls;
// those, and anything that is not exactly one code unit, become U+FFFD.
HighTable load_table(const char* name) {
  HighTable table;
  table.fill(REPLACEMENT);
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &status);
  // Without the converter every high byte keeps U+FFFD.
  if (U_FAILURE(status) || converter == nullptr) return table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const char byte = static_cast<char>(0x80 + i);
    std::array<UChar, 4> out{};
    UErrorCode s = U_ZERO_ERROR;
    // Resetting before each byte keeps one conversion's state from carrying into the next.
    ucnv_reset(converter);
    const std::int32_t n = ucnv_toUChars(converter, out.data(), static_cast<std::int32_t>(out.size()), &byte, 1, &s);
    // A byte that converts to no unit or to several units keeps the replacement, as does a C1
    // control.
    if (U_SUCCESS(s) && n == 1 && !(out[0] >= 0x80 && out[0] <= 0x9F)) table[i] = out[0];
  }
  ucnv_close(converter);
  return table;
}

const CodePageTables& code_page_tables() {
  static std::once_flag once;
  static CodePageTables tables;
  // call_once makes concurrent first callers wait for a single loading.
  std::call_once(once, [] {
    tables.cp1250 = load_table("windows-1250");
    tables.cp1251 = load_table("windows-1251");
    tables.cp1252 = load_table("windows-1252");
  });
  return tables;
}

bool is_dbcs(std::uint8_t charset) {
  return charset == SHIFTJIS_CHARSET || charset == HANGUL_CHARSET || charset == JOHAB_CHARSET ||
         charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET;
}

char32_t single_byte_char(std::uint8_t byte, std::uint8_t charset) {
  // This is checked before the ASCII test, so every byte maps; for example, 0x41 becomes U+F041.
  if (charset == SYMBOL_CHARSET) return SYMBOL_BASE + byte;
  if (byte < 0x80) return byte;
  const CodePageTables& tables = code_page_tables();
  // Charsets other than Russian and Eastern European, including 0 and the DBCS ones, fall back to
  // cp1252.
  const HighTable& table = charset == RUSSIAN_CHARSET      ? tables.cp1251
                           : charset == EASTEUROPE_CHARSET ? tables.cp1250
                                                           : tables.cp1252;
  return table[byte - 0x80u];
}

}  // namespace

DecodedText decode_ansi_text(std::span<const std::uint8_t> bytes, std::uint8_t charset,
                             std::span<const float> advances) {
  DecodedText out;
  out.text.reserve(bytes.size());
  if (!advances.empty()) out.advances.reserve(bytes.size());
  auto advance_at = [&](std::size_t i) { return i < advances.size() ? advances[i] : 0.0f; };
  const bool dbcs = is_dbcs(charset);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    // A lead byte of 0x81 or more with any byte after it is read as a pair and shown as one space.
    // A lead byte at the very end falls through to single_byte_char instead.
    if (dbcs && b >= 0x81 && i + 1 < bytes.size()) {
      core::append_utf8(out.text, U' ');
      // The pair's two advances are added, so the run keeps its total width; advances missing from
      // a short list count as 0.
      if (!advances.empty()) out.advances.push_back(advance_at(i) + advance_at(i + 1));
      i += 2;
      continue;
    }
    core::append_utf8(out.text, single_byte_char(b, charset));
    if (!advances.empty()) out.advances.push_back(advance_at(i));
    ++i;
  }
  return out;
}

}  // namespace vantrel::metafile
