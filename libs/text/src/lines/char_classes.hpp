// Character classes that line breaking and line building share.
#pragma once

#include "unicode/char_properties.hpp"

namespace vantrel::text {

// U+0009..U+000D, U+0020 and every other Unicode White_Space character.
inline bool is_layout_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || is_white_space(c);
}

}  // namespace vantrel::text
