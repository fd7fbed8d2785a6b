// The nine alignment keywords of a rectangle ("tl", "t", "tr", "l", "ctr",
// "r", "bl", "b", "br") as fractions of its width and height.
#pragma once
#include <optional>
#include <string_view>

#include "vantrel/core/path.hpp"

namespace vantrel::render {

// The point's x and y are each 0, 0.5 or 1; none for any other keyword.
std::optional<core::Point> rect_alignment(std::string_view keyword);

}  // namespace vantrel::render
