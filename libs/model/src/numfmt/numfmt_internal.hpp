// Helpers shared by the number-format sources.
#pragma once
#include <string>
#include <string_view>

namespace vantrel::model {

// The exact value of v to the given number of decimals, ties to the even
// digit, in fixed notation ("-" for negative values); any number of decimals.
std::string fixed_digits(double v, int decimals);

// A non-negative value written as "General": up to ten significant digits,
// or scientific form outside 1e-9 .. 1e11.
std::string format_general(double x, std::string_view decimal_separator);

}  // namespace vantrel::model
