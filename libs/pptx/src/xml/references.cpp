/*
 * Resolves XML references and builds attribute values. append_reference maps the five predefined
 * entity names to their characters and hands "#..." names to append_char_reference, which appends
 * the code point as UTF-8. normalize_attribute_value first scans for any byte that needs work. If
 * it finds none, it returns the raw text. Otherwise it rewrites the value into the caller's
 * scratch buffer, calling append_reference for each "&...;" it meets.
 */
#include "xml/references.hpp"


#include "vantrel/core/utf.hpp"

namespace vantrel::pptx::xml {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

// "#" then decimal digits, or "#x" then hexadecimal digits (either case);
// no sign, no space, no upper-case X.
bool append_char_reference(std::string_view digits, std::string& out) {
  unsigned base = 10;
  // Only a lower-case "x" selects hexadecimal, so "#X41" fails on the "X".
  if (!digits.empty() && digits.front() == 'x') {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return false;
  char32_t value = 0;
  for (const char c : digits) {
    unsigned d = 0;
    if (c >= '0' && c <= '9') {
      d = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    // For example, "x41" gives 4 then 4*16+1 = 65, which appends "A".
    value = value * base + d;
    // Before the multiply the value is at most 0x10FFFF, so value*16+15 is at most 0x10FFFFF and
    // fits in char32_t.
    if (value > kMaxCodePoint) return false;  // also keeps the sum from overflowing
  }
  // Code point zero and UTF-16 surrogate values are refused rather than written as UTF-8.
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return false;
  core::append_utf8(out, value);
  return true;
}

}  // namespace

bool append_reference(std::string_view name, std::string& out) {
  if (name == "lt") {
    out.push_back('<');
  } else if (name == "gt") {
    out.push_back('>');
  } else if (name == "amp") {
    out.push_back('&');
  } else if (name == "quot") {
    out.push_back('"');
  } else if (name == "apos") {
    out.push_back('\'');
  } else if (name.starts_with('#')) {
    return append_char_reference(name.substr(1), out);
  } else {
    return false;
  }
  return true;
}

XmlString lossy_name(std::string_view bytes) {
  if (core::is_valid_utf8(bytes)) return XmlString(bytes);
  return XmlString(core::utf8_lossy(bytes));
}

XmlString normalize_attribute_value(std::string_view raw, std::string& scratch) {
  bool plain = true;
  for (const char c : raw) {
    if (c == '&' || c == '\t' || c == '\n' || c == '\r') {
      plain = false;
      break;
    }
  }
  // Invalid UTF-8 wins over everything else: the value comes back with replacement characters but
  // with no white-space or reference handling.
  if (!core::is_valid_utf8(raw)) return XmlString(core::utf8_lossy(raw));
  if (plain) return XmlString(raw);
  scratch.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r') {
      // A CR LF pair is consumed as one unit, so "a\r\nb" becomes "a b" and not "a  b".
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      scratch.push_back(' ');
    } else if (c == '\t' || c == '\n') {
      scratch.push_back(' ');
    } else if (c == '&') {
      const std::size_t semi = raw.find(';', i + 1);
      // A missing ";" or an unknown reference abandons the rewrite, and the whole raw value is
      // returned, not a partly resolved one.
      if (semi == std::string_view::npos || !append_reference(raw.substr(i + 1, semi - i - 1), scratch))
        return XmlString(raw);  // raw value, already known to be valid UTF-8
      // The loop's ++i then steps past the ";".
      i = semi;
    } else {
      scratch.push_back(c);
    }
  }
  return XmlString(scratch);
}

}  // namespace vantrel::pptx::xml
