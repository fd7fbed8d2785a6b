/*
 * Maps each of the nine rectangle alignment keywords to the fractions of width and height that
 * place its anchor, by a linear search over a fixed table.
 */
#include "helpers/rect_alignment.hpp"

#include <array>
#include <utility>

namespace vantrel::render {

std::optional<core::Point> rect_alignment(std::string_view keyword) {
  static constexpr std::array<std::pair<std::string_view, core::Point>, 9> fractions{{
      {"tl", {0, 0}},
      {"t", {0.5, 0}},
      {"tr", {1, 0}},
      {"l", {0, 0.5}},
      {"ctr", {0.5, 0.5}},
      {"r", {1, 0.5}},
      {"bl", {0, 1}},
      {"b", {0.5, 1}},
      {"br", {1, 1}},
  }};
  // Matching is exact and case-sensitive, so "TL" or " tl" gives none.
  for (const auto& [name, fraction] : fractions)
    if (name == keyword) return fraction;
  return std::nullopt;
}

}  // namespace vantrel::render
