// The capitals transform applied to a run's characters before shaping when
// the run asks for small or all capitals.
#pragma once

namespace vantrel::text {

// a..z and the Latin-1 lower-case letters take their capital (U+00DF and
// every other Latin-1 character stay); a character above U+00FF takes its
// full upper-case mapping when that mapping is one character, and stays
// otherwise.
char32_t caps_transformed_char(char32_t c);

}  // namespace vantrel::text
