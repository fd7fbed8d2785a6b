// Where the placeholders of one top-level shape list first appear, so that
// the placeholder chain finds a match without searching the list: by index
// within a type class, by type, and by type class. Each entry is the position
// of the first placeholder in list order that matches, so a lookup gives what
// a search in list order gives. Layouts and masters keep one, built once when
// their shapes are read.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "vantrel/model/shape.hpp"

namespace vantrel::model {

// PlaceholderType values: title 0 .. sldImg 15.
inline constexpr std::size_t PLACEHOLDER_TYPE_COUNT = 16;

struct PlaceholderIndex {
  std::size_t shape_count = 0;  // length of the shape list it was built over
  // By (index, type class) packed as index << 8 | class.
  std::unordered_map<std::uint64_t, std::uint32_t> by_index_in_class;
  std::array<std::optional<std::uint32_t>, PLACEHOLDER_TYPE_COUNT> by_type{};
  // By type class, at the class's master placeholder type.
  std::array<std::optional<std::uint32_t>, PLACEHOLDER_TYPE_COUNT> by_class{};
  // Derived from the shapes alone, so it never tells two shape lists apart.
  friend bool operator==(const PlaceholderIndex&, const PlaceholderIndex&) { return true; }
};

PlaceholderIndex index_placeholders(const std::vector<Shape>& shapes);

}  // namespace vantrel::model
