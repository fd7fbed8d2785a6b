// Morph keys, plans and the outlines of bare geometries.
#include "morph/morph_plan.hpp"

#include "vantrel/geom/outline.hpp"

namespace vantrel::render {

// The source geometry and both sizes come from the entry, but the target geometry comes from the
// shape's current geometry rather than from the entry.
MorphKey make_morph_key(const MorphEntry& entry, const model::Shape& shape) {
  return MorphKey{entry.source_geometry, shape.geometry,     entry.source_width,
                  entry.source_height,   entry.target_width, entry.target_height};
}

geom::MorphPlan plan_morph(const MorphKey& key) {
  return geom::prepare_morph(outline_of_geometry(key.source_geometry, key.source_width, key.source_height),
                             outline_of_geometry(key.target_geometry, key.target_width, key.target_height));
}

// The outline builder takes a whole shape, so the geometry is copied into a blank one; every other
// field keeps the value blank_shape gives it, and the outline depends only on the geometry and w
// by h.
geom::BuiltGeometry outline_of_geometry(const model::Geometry& geometry, double w, double h) {
  model::Shape shape = model::blank_shape();
  shape.geometry = geometry;
  return geom::build_shape_outline(shape, w, h);
}

}  // namespace vantrel::render
