// The placeholder chain: the layout and master placeholders a shape inherits
// from, looked up in the placeholder index of the layout and master.
#include <cstdint>
#include <vector>

#include "vantrel/model/inheritance.hpp"
#include "vantrel/model/placeholder_index.hpp"

namespace vantrel::model {
namespace {

// Types that can stand in for each other on a layout are those served by the
// same master placeholder type: titles, the content-like types, and each
// footer type alone.
std::size_t type_class(PlaceholderType type) { return static_cast<std::size_t>(master_placeholder_type(type)); }

std::uint64_t index_in_class_key(std::uint32_t index, PlaceholderType type) {
  return (std::uint64_t{index} << 8) | type_class(type);
}

void keep_first(std::optional<std::uint32_t>& slot, std::uint32_t position) {
  if (!slot) slot = position;
}

// The index kept with a shape list when it was built over that list; else
// (a list assembled without one) an index built now into `scratch`.
const PlaceholderIndex& index_for(const PlaceholderIndex& kept, const std::vector<Shape>& shapes,
                                  PlaceholderIndex& scratch) {
  if (kept.shape_count == shapes.size()) return kept;
  scratch = index_placeholders(shapes);
  return scratch;
}

const Shape* at(const std::vector<Shape>& shapes, std::optional<std::uint32_t> position) {
  return position ? &shapes[*position] : nullptr;
}

const Shape* master_placeholder_for(const SlideMaster& master, PlaceholderType type) {
  PlaceholderIndex scratch;
  const PlaceholderIndex& index = index_for(master.placeholders, master.shapes, scratch);
  return at(master.shapes, index.by_type[static_cast<std::size_t>(master_placeholder_type(type))]);
}

// The first layout placeholder with the same index in the same class, else
// the first of the same type, else the first of the same class.
const Shape* layout_placeholder_for(const SlideLayout& layout, const Placeholder& placeholder) {
  PlaceholderIndex scratch;
  const PlaceholderIndex& index = index_for(layout.placeholders, layout.shapes, scratch);
  const PlaceholderType type = placeholder.placeholder_type;
  if (placeholder.index != 0) {
    const auto found = index.by_index_in_class.find(index_in_class_key(placeholder.index, type));
    if (found != index.by_index_in_class.end()) return &layout.shapes[found->second];
  }
  if (const auto position = index.by_type[static_cast<std::size_t>(type)]) return &layout.shapes[*position];
  return at(layout.shapes, index.by_class[type_class(type)]);
}

}  // namespace

PlaceholderIndex index_placeholders(const std::vector<Shape>& shapes) {
  PlaceholderIndex index;
  index.shape_count = shapes.size();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (!shapes[i].placeholder) continue;
    const Placeholder& placeholder = *shapes[i].placeholder;
    const auto position = static_cast<std::uint32_t>(i);
    index.by_index_in_class.try_emplace(index_in_class_key(placeholder.index, placeholder.placeholder_type),
                                        position);
    keep_first(index.by_type[static_cast<std::size_t>(placeholder.placeholder_type)], position);
    keep_first(index.by_class[type_class(placeholder.placeholder_type)], position);
  }
  return index;
}

PlaceholderType master_placeholder_type(PlaceholderType type) {
  switch (type) {
    case PlaceholderType::title:
    case PlaceholderType::ctrTitle:
      return PlaceholderType::title;
    case PlaceholderType::dt:
    case PlaceholderType::ftr:
    case PlaceholderType::sldNum:
    case PlaceholderType::hdr:
      return type;
    default:
      return PlaceholderType::body;
  }
}

PlaceholderChain placeholder_chain(const StyleContext& context, const Shape& shape) {
  if (!shape.placeholder) return {};
  const Placeholder& placeholder = *shape.placeholder;
  if (context.level == SLIDE_LEVEL) {
    const Shape* layout_placeholder =
        context.layout ? layout_placeholder_for(*context.layout, placeholder) : nullptr;
    PlaceholderType type = layout_placeholder ? layout_placeholder->placeholder->placeholder_type
                                              : placeholder.placeholder_type;
    return {layout_placeholder, master_placeholder_for(*context.master, type)};
  }
  if (context.level == LAYOUT_LEVEL)
    return {nullptr, master_placeholder_for(*context.master, placeholder.placeholder_type)};
  return {};
}

}  // namespace vantrel::model
