// The shapes of a slide by id, built once so that every reference of the
// timing tree is one lookup: pre-order, the first shape with an id wins, and
// groups nested deeper than the shape-tree depth limit are not looked into,
// so each entry is what find_shape_by_id gives for that id.
#pragma once
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "vantrel/model/limits.hpp"
#include "vantrel/model/shape.hpp"

namespace vantrel::pptx {

template <class ShapeT>
using ShapeIndex = std::unordered_map<std::uint32_t, ShapeT*>;

template <class ShapeT>
void index_shapes(std::conditional_t<std::is_const_v<ShapeT>, const std::vector<model::Shape>, std::vector<model::Shape>>&
                      shapes,
                  unsigned depth, ShapeIndex<ShapeT>& index) {
  if (depth > model::MAX_SHAPE_TREE_DEPTH) return;
  for (ShapeT& shape : shapes) {
    index.try_emplace(shape.id, &shape);
    if (auto* children = model::group_children(shape)) index_shapes<ShapeT>(*children, depth + 1, index);
  }
}

inline ShapeIndex<const model::Shape> index_shapes_by_id(const std::vector<model::Shape>& shapes) {
  ShapeIndex<const model::Shape> index;
  index_shapes<const model::Shape>(shapes, 0, index);
  return index;
}

inline ShapeIndex<model::Shape> index_shapes_by_id_mut(std::vector<model::Shape>& shapes) {
  ShapeIndex<model::Shape> index;
  index_shapes<model::Shape>(shapes, 0, index);
  return index;
}

}  // namespace vantrel::pptx
