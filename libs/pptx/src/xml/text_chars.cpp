/*
 * Trims UTF-8 text to a count of characters. truncate_chars keeps a prefix of n code points.
 * sanitize_xml_chars also drops characters XML does not allow, and counts only the ones it keeps
 * toward n.
 */
#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {
namespace {

// The characters XML 1.0 allows in a document.
bool is_xml_char(char32_t c) {
  // Controls below 0x20 other than TAB, LF and CR fail this test, and so do U+FFFE and U+FFFF.
  return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

}  // namespace

std::string truncate_chars(std::string_view text, std::size_t n) { return std::string(core::utf8_prefix(text, n)); }

std::string sanitize_xml_chars(std::string_view text, std::size_t n) {
  std::string out;
  std::size_t kept = 0, pos = 0;
  while (kept < n && pos < text.size()) {
    const char32_t c = *core::next_code_point(text, pos);
    // A dropped character does not count toward n.
    if (!is_xml_char(c)) continue;
    core::append_utf8(out, c);
    ++kept;
  }
  return out;
}

}  // namespace vantrel::pptx
