/*
 * Decodes, validates and converts UTF-8 to and from UTF-16 and UTF-32. Every reader goes through
 * decode_one, which advances a byte position and yields U+FFFD for a malformed sequence. Every
 * writer goes through append_utf8, which replaces surrogates and values above U+10FFFF with
 * U+FFFD. Because they share these two routines, lossy conversion, length, prefixes and the wide
 * conversions all split malformed input into the same code points.
 */
#include "vantrel/core/utf.hpp"

#include <cstring>

namespace vantrel::core {
namespace {

// Length of the leading run of ASCII bytes, read eight at a time.
std::size_t ascii_prefix_length(std::string_view s) {
  // Each eight-byte word is copied with memcpy, so the data need not be aligned. The mask tests
  // the high bit of all eight bytes at once, and the byte loop then finishes any tail or the word
  // that held a non-ASCII byte.
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Decodes one UTF-8 sequence at `pos`. On an invalid sequence returns U+FFFD
// and advances past the maximal invalid subpart (at least one byte).
char32_t decode_one(std::string_view s, std::size_t& pos) {
  // Callers must ensure that pos < s.size().
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int need = 0;
  char32_t cp = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  // C0, C1 and F5..FF are rejected as lead bytes. C0 and C1 could only start overlong two-byte
  // forms, and F5..FF would go past U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1; cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2; cp = b0 & 0x0F;
    // The second byte's range rejects overlong forms after E0 and F0. It also keeps ED from
    // encoding the surrogates D800..DFFF and keeps F4 at or below U+10FFFF.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3; cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    ++pos;
    return REPLACEMENT_CHARACTER;
  }
  std::size_t i = pos + 1;
  for (int k = 0; k < need; ++k, ++i) {
    if (i >= s.size()) {
      // pos stops at the byte that fails, not past it, so the next decode starts there. For
      // example, E2 82 41 yields U+FFFD for E2 82 and then 'A'.
      pos = i;
      return REPLACEMENT_CHARACTER;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    const unsigned char l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
    if (b < l || b > h) {
      pos = i;
      return REPLACEMENT_CHARACTER;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  pos = i;
  return cp;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  // The ASCII prefix is always valid, so only the rest is decoded.
  std::size_t pos = ascii_prefix_length(bytes);
  while (pos < bytes.size()) {
    const std::size_t start = pos;
    if (decode_one(bytes, pos) == REPLACEMENT_CHARACTER) {
      // A literal U+FFFD (EF BF BD) is valid; anything else that decodes to it is not.
      if (!(pos - start == 3 && bytes.substr(start, 3) == "\xEF\xBF\xBD")) return false;
    }
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  // Valid input is copied byte for byte. Otherwise each decoded code point is re-encoded, so every
  // maximal invalid subpart becomes one U+FFFD.
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  std::size_t pos = 0;
  while (pos < bytes.size()) append_utf8(out, decode_one(bytes, pos));
  return out;
}

void append_utf8(std::string& out, char32_t cp) {
  // UTF-8 cannot hold surrogates or values above U+10FFFF, so they are written as U+FFFD.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = REPLACEMENT_CHARACTER;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Returns nullopt only at the end of the text; malformed bytes still give a value and advance pos.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  return decode_one(text, pos);
}

std::u32string utf8_to_utf32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(decode_one(text, pos));
  return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = decode_one(text, pos);
    // Code points above the BMP become a surrogate pair. For example, U+1F600 gives v = 0xF600, a
    // high unit of 0xD800 + 0x3D = 0xD83D and a low unit of 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf32_to_utf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) append_utf8(out, cp);
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // A high surrogate combines only when a low surrogate follows it; otherwise each unit goes to
    // append_utf8 on its own.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      append_utf8(out, u);  // an unpaired surrogate becomes U+FFFD there
    }
  }
  return out;
}

namespace {

std::string utf16_bytes_to_utf8(std::span<const std::uint8_t> bytes, bool little_endian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // Bytes are read in pairs. A trailing odd byte is not a unit and becomes one U+FFFD at the end.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = bytes[i], b = bytes[i + 1];
    units.push_back(static_cast<char16_t>(little_endian ? (a | (b << 8)) : ((a << 8) | b)));
  }
  std::string out = utf16_to_utf8(units);
  if (bytes.size() % 2 != 0) append_utf8(out, REPLACEMENT_CHARACTER);
  return out;
}

}  // namespace

std::string utf16le_to_utf8(std::span<const std::uint8_t> bytes) {
  return utf16_bytes_to_utf8(bytes, true);
}

std::string utf16be_to_utf8(std::span<const std::uint8_t> bytes) {
  return utf16_bytes_to_utf8(bytes, false);
}

// Each malformed subpart counts as one code point, matching what utf8_lossy and utf8_to_utf32
// produce.
std::size_t utf8_length(std::string_view text) {
  std::size_t n = 0, pos = 0;
  while (pos < text.size()) {
    decode_one(text, pos);
    ++n;
  }
  return n;
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_chars) {
  std::size_t pos = 0;
  // The prefix always ends on a sequence boundary, so it never splits a character.
  for (std::size_t n = 0; n < max_chars && pos < text.size(); ++n) decode_one(text, pos);
  return text.substr(0, pos);
}

// Returns the longest run of whole sequences that fits in max_bytes. For example, "aé" (61 C3 A9)
// with max_bytes 2 gives "a", because the two-byte sequence would end at byte 3.
std::string_view utf8_prefix_bytes(std::string_view text, std::size_t max_bytes) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    decode_one(text, next);
    if (next > max_bytes) break;
    pos = next;
  }
  return text.substr(0, pos);
}

}  // namespace vantrel::core
