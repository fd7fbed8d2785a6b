// Walks over shape trees by id, and the largest id in use.
#include <cstdint>
#include <vector>

#include "vantrel/model/limits.hpp"
#include "vantrel/model/presentation.hpp"

namespace vantrel::model {
namespace {

// Depth-first search in list order: each shape is tested before its group's children, so a group
// whose own id matches is returned ahead of any descendant with that id. One body serves both the
// const and the mutable lookup through the two type parameters.
template <class ShapeList, class ShapePtr>
ShapePtr find_in(ShapeList& shapes, std::uint32_t id, unsigned depth) {
  // Past MAX_SHAPE_TREE_DEPTH the search gives up and reports no match, which bounds recursion on
  // deeply nested groups.
  if (depth > MAX_SHAPE_TREE_DEPTH) return nullptr;
  for (auto& shape : shapes) {
    if (shape.id == id) return &shape;
    if (auto* children = group_children(shape)) {
      if (ShapePtr found = find_in<ShapeList, ShapePtr>(*children, id, depth + 1)) return found;
    }
  }
  return nullptr;
}

void fold_shape_ids(std::uint32_t& running_max, const std::vector<Shape>& shapes) {
  visit_shapes(shapes, 0, [&](const Shape& shape, unsigned) { max_id_visitor(running_max, shape); });
}

// Only the master's own id and shapes are folded here; update_last_used_id walks a slide master's
// layouts itself.
void fold_master(std::uint32_t& running_max, const SlideMaster& master) {
  max_id_fold(running_max, master.id);
  fold_shape_ids(running_max, master.shapes);
}

}  // namespace

const Shape* find_shape_by_id(const std::vector<Shape>& shapes, std::uint32_t id, unsigned depth) {
  return find_in<const std::vector<Shape>, const Shape*>(shapes, id, depth);
}

Shape* find_shape_by_id_mut(std::vector<Shape>& shapes, std::uint32_t id, unsigned depth) {
  return find_in<std::vector<Shape>, Shape*>(shapes, id, depth);
}

// Starts from the stored last_used_id and folds in the ids of slides, masters, layouts and media,
// plus every shape id under them, then writes the result back once at the end.
void update_last_used_id(Presentation& presentation) {
  std::uint32_t m = presentation.last_used_id;
  for (const auto& slide : presentation.slides) {
    max_id_fold(m, slide->id);
    fold_shape_ids(m, slide->shapes);
  }
  for (const auto& master : presentation.masters) {
    fold_master(m, *master);
    for (const SlideLayout& layout : master->layouts) {
      max_id_fold(m, layout.id);
      fold_shape_ids(m, layout.shapes);
    }
  }
  for (const MediaItem& item : presentation.media) max_id_fold(m, item.id);
  if (presentation.notes_master) fold_master(m, *presentation.notes_master);
  if (presentation.handout_master) fold_master(m, *presentation.handout_master);
  presentation.last_used_id = m;
}

}  // namespace vantrel::model
