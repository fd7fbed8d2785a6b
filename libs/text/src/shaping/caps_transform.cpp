// The capitals transform. Above Latin-1 it uses the full upper-case mapping
// (u_strToUpper) rather than the simple one: they differ for characters such
// as U+1F80, whose full mapping is two characters and so leaves it as it is.
#include "shaping/caps_transform.hpp"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>

namespace vantrel::text {

char32_t caps_transformed_char(char32_t c) {
  if (c < 0x80) return c >= U'a' && c <= U'z' ? c - 0x20 : c;
  if (c <= 0xFF) {
    if (c == 0xB5) return 0x39C;
    if (c == 0xFF) return 0x178;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;
  }
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return c;
  UChar source[2];
  std::int32_t source_length = 0;
  UBool error = false;
  U16_APPEND(source, source_length, 2, static_cast<UChar32>(c), error);
  if (error) return c;
  // Room for the longest full mapping of one character (three characters).
  UChar upper[8];
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = u_strToUpper(upper, 8, source, source_length, "", &status);
  if (U_FAILURE(status) || length <= 0 || length > 2) return c;
  std::int32_t at = 0;
  UChar32 mapped = 0;
  U16_NEXT(upper, at, length, mapped);
  if (at != length || mapped < 0) return c;
  return static_cast<char32_t>(mapped);
}

}  // namespace vantrel::text
