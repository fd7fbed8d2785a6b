// The placeholder chain: the layout and master placeholders a shape inherits from.
#include <cstdint>
#include <vector>

#include "vantrel/model/inheritance.hpp"

namespace vantrel::model {
namespace {

template <class Predicate>
const Shape* first_placeholder(const std::vector<Shape>& shapes, Predicate matches) {
  for (const Shape& shape : shapes)
    if (shape.placeholder && matches(*shape.placeholder)) return &shape;
  return nullptr;
}

const Shape* master_placeholder_for(const SlideMaster& master, PlaceholderType type) {
  PlaceholderType wanted = master_placeholder_type(type);
  return first_placeholder(master.shapes,
                           [&](const Placeholder& ph) { return ph.placeholder_type == wanted; });
}

// Types that can stand in for each other on a layout are those served by the
// same master placeholder type: titles, the content-like types, and each
// footer type alone.
const Shape* layout_placeholder_for(const SlideLayout& layout, const Placeholder& placeholder) {
  PlaceholderType type = placeholder.placeholder_type;
  PlaceholderType type_class = master_placeholder_type(type);
  const Shape* found = nullptr;
  if (placeholder.index != 0) {
    found = first_placeholder(layout.shapes, [&](const Placeholder& ph) {
      return ph.index == placeholder.index &&
             master_placeholder_type(ph.placeholder_type) == type_class;
    });
  }
  if (found == nullptr)
    found = first_placeholder(layout.shapes,
                              [&](const Placeholder& ph) { return ph.placeholder_type == type; });
  if (found == nullptr)
    found = first_placeholder(layout.shapes, [&](const Placeholder& ph) {
      return master_placeholder_type(ph.placeholder_type) == type_class;
    });
  return found;
}

}  // namespace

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
