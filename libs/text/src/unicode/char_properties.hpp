// Unicode character properties the text engine reads, so that no other file
// needs the Unicode library's headers.
#pragma once
#include <cstdint>

namespace vantrel::text {

// Unicode Bidi_Class values (UAX #9).
enum class BidiClass : std::uint8_t {
  L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON, LRE, LRO, RLE, RLO, PDF, LRI, RLI, FSI, PDI
};

// The character's bidi class; a code point the table does not list is L.
BidiClass bidi_class(char32_t c);
// LRE, LRO, RLE, RLO, PDF, LRI, RLI, FSI and PDI.
bool is_explicit_bidi_class(BidiClass cls);

bool is_white_space(char32_t c);
bool is_alphabetic(char32_t c);
bool is_lowercase(char32_t c);

// The Line_Break property value as the Unicode library numbers it
// (ULineBreak); line_break_class_named gives the number of a value by its
// short name ("BA", "ID", "CM", ...), or -1 when no value has that name.
int line_break_class(char32_t c);
int line_break_class_named(const char* short_name);

// The General_Category value as the Unicode library numbers it (UCharCategory);
// general_category_named gives the number of a short name ("Mn", "Zs", ...),
// or -1 when no value has that name.
int general_category(char32_t c);
int general_category_named(const char* short_name);

}  // namespace vantrel::text
