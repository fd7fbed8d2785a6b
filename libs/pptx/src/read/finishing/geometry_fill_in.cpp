/*
 * Gives every shape a geometry after reading. Master shapes without one get the rect preset
 * directly. Top-level layout and slide shapes without one look up their placeholder chain and
 * borrow the geometry of the layout or master placeholder, else take the preset. These changes are
 * gathered as PendingGeometry while the presentation is only read, then written through
 * make_mutable. A last sweep covers group children and any shape still bare.
 */
#include <cstddef>
#include <optional>

#include "read/finishing/finishing.hpp"
#include "read/finishing/mutable_handle.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/model/style_context.hpp"

namespace vantrel::pptx {
namespace {

// A new geometry for one top-level shape of a layout or slide.
struct PendingGeometry {
  // owner indexes master.layouts or presentation.slides, and shape indexes that owner's top-level
  // shapes.
  std::size_t owner = 0;  // layout or slide position
  std::size_t shape = 0;
  model::Geometry geometry;
};

std::optional<model::Geometry> geometry_of(const model::Shape* shape) {
  if (shape == nullptr || !model::has_geometry(shape->geometry)) return std::nullopt;
  return shape->geometry;
}

void walk_all(std::vector<model::Shape>& shapes) { walk_shapes_mut(shapes, default_rect_geometry); }

void fill_in_masters(model::Presentation& presentation) {
  for (auto& master : presentation.masters) walk_all(make_mutable(master).shapes);
}

// Layout placeholders inherit their master placeholder's geometry.
void fill_in_layouts(model::Presentation& presentation) {
  for (auto& master_handle : presentation.masters) {
    std::vector<PendingGeometry> pending;
    const model::SlideMaster& master = *master_handle;
    for (std::size_t l = 0; l < master.layouts.size(); ++l) {
      const model::SlideLayout& layout = master.layouts[l];
      const model::StyleContext context = model::style_context_for_layout(presentation, master, layout);
      for (std::size_t s = 0; s < layout.shapes.size(); ++s) {
        const model::Shape& shape = layout.shapes[s];
        if (model::has_geometry(shape.geometry)) continue;
        const auto chain = model::placeholder_chain(context, shape);
        // Only top-level layout shapes are handled here. Group children are left for the walk_all
        // sweep in fill_in_geometry.
        pending.push_back({l, s, geometry_of(chain.master_placeholder).value_or(model::PresetGeometry{})});
      }
    }
    // A master with nothing pending is never passed to make_mutable, so a shared handle is not
    // copied for no change.
    if (pending.empty()) continue;
    model::SlideMaster& target = make_mutable(master_handle);
    for (PendingGeometry& change : pending)
      target.layouts[change.owner].shapes[change.shape].geometry = std::move(change.geometry);
  }
}

// Slide placeholders inherit from their layout placeholder, else their master placeholder.
void fill_in_slides(model::Presentation& presentation) {
  std::vector<PendingGeometry> pending;
  for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
    const model::Slide& slide = *presentation.slides[i];
    const auto context = model::style_context_for_slide(presentation, slide);
    // A slide without a style context inherits nothing. Its shapes still get rect in the later
    // sweep.
    if (!context) continue;
    for (std::size_t s = 0; s < slide.shapes.size(); ++s) {
      const model::Shape& shape = slide.shapes[s];
      if (model::has_geometry(shape.geometry)) continue;
      const auto chain = model::placeholder_chain(*context, shape);
      auto geometry = geometry_of(chain.layout_placeholder);
      if (!geometry) geometry = geometry_of(chain.master_placeholder);
      pending.push_back({i, s, geometry.value_or(model::PresetGeometry{})});
    }
  }
  for (PendingGeometry& change : pending)
    make_mutable(presentation.slides[change.owner]).shapes[change.shape].geometry = std::move(change.geometry);
}

}  // namespace

void default_rect_geometry(model::Shape& shape) {
  if (!model::has_geometry(shape.geometry)) shape.geometry = model::PresetGeometry{};
}

void fill_in_geometry(model::Presentation& presentation) {
  // The order matters. Layouts borrow from master placeholders that were just filled, and slides
  // then borrow from layout placeholders that fill_in_layouts has set.
  fill_in_masters(presentation);
  fill_in_layouts(presentation);
  fill_in_slides(presentation);
  for (auto& slide : presentation.slides) walk_all(make_mutable(slide).shapes);
  for (auto& master : presentation.masters)
    for (model::SlideLayout& layout : make_mutable(master).layouts) walk_all(layout.shapes);
}

}  // namespace vantrel::pptx
