/*
 * Wraps the ICU character property functions so the rest of the engine can read Unicode properties
 * without ICU's headers. Each function passes the code point as a UChar32 and converts or forwards
 * ICU's answer. Bidi classes are translated into the engine's own enum, while line-break and
 * general-category values stay as ICU's integers and are found by short name.
 */
#include "unicode/char_properties.hpp"

#include <unicode/uchar.h>

namespace vantrel::text {

BidiClass bidi_class(char32_t c) {
  // Each ICU direction value maps to the BidiClass of the same meaning.
  switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_LEFT_TO_RIGHT: return BidiClass::L;
    case U_RIGHT_TO_LEFT: return BidiClass::R;
    case U_RIGHT_TO_LEFT_ARABIC: return BidiClass::AL;
    case U_EUROPEAN_NUMBER: return BidiClass::EN;
    case U_EUROPEAN_NUMBER_SEPARATOR: return BidiClass::ES;
    case U_EUROPEAN_NUMBER_TERMINATOR: return BidiClass::ET;
    case U_ARABIC_NUMBER: return BidiClass::AN;
    case U_COMMON_NUMBER_SEPARATOR: return BidiClass::CS;
    case U_DIR_NON_SPACING_MARK: return BidiClass::NSM;
    case U_BOUNDARY_NEUTRAL: return BidiClass::BN;
    case U_BLOCK_SEPARATOR: return BidiClass::B;
    case U_SEGMENT_SEPARATOR: return BidiClass::S;
    case U_WHITE_SPACE_NEUTRAL: return BidiClass::WS;
    case U_OTHER_NEUTRAL: return BidiClass::ON;
    case U_LEFT_TO_RIGHT_EMBEDDING: return BidiClass::LRE;
    case U_LEFT_TO_RIGHT_OVERRIDE: return BidiClass::LRO;
    case U_RIGHT_TO_LEFT_EMBEDDING: return BidiClass::RLE;
    case U_RIGHT_TO_LEFT_OVERRIDE: return BidiClass::RLO;
    case U_POP_DIRECTIONAL_FORMAT: return BidiClass::PDF;
    case U_LEFT_TO_RIGHT_ISOLATE: return BidiClass::LRI;
    case U_RIGHT_TO_LEFT_ISOLATE: return BidiClass::RLI;
    case U_FIRST_STRONG_ISOLATE: return BidiClass::FSI;
    case U_POP_DIRECTIONAL_ISOLATE: return BidiClass::PDI;
    // Any direction value not listed above is treated as left-to-right.
    default: return BidiClass::L;
  }
}

// True only for the embedding, override, isolate and pop classes, which open or close directional
// scopes.
bool is_explicit_bidi_class(BidiClass cls) {
  switch (cls) {
    case BidiClass::LRE:
    case BidiClass::LRO:
    case BidiClass::RLE:
    case BidiClass::RLO:
    case BidiClass::PDF:
    case BidiClass::LRI:
    case BidiClass::RLI:
    case BidiClass::FSI:
    case BidiClass::PDI: return true;
    default: return false;
  }
}

// ICU returns a UBool, compared with 0 to give a plain bool.
bool is_white_space(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0; }
bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0; }
bool is_lowercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE) != 0; }

// The raw ULineBreak value, meant to be compared with numbers from line_break_class_named.
int line_break_class(char32_t c) { return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK); }

int line_break_class_named(const char* short_name) {
  return u_getPropertyValueEnum(UCHAR_LINE_BREAK, short_name);
}

// u_charType yields the UCharCategory value, matching the numbers general_category_named returns.
int general_category(char32_t c) { return u_charType(static_cast<UChar32>(c)); }

int general_category_named(const char* short_name) {
  return u_getPropertyValueEnum(UCHAR_GENERAL_CATEGORY, short_name);
}

}  // namespace vantrel::text
