// Morph plans of the slide renderer: the key a plan is cached under, the plan
// between the two bare geometries, and the outline of a bare geometry.
#pragma once
#include "vantrel/geom/built_geometry.hpp"
#include "vantrel/geom/morph.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/render/slide_job.hpp"

namespace vantrel::render {

MorphKey make_morph_key(const MorphEntry& entry, const model::Shape& shape);
// The plan from the source geometry at the source size to the target
// geometry at the target size.
geom::MorphPlan plan_morph(const MorphKey& key);
// The outline of a blank shape carrying only `geometry`, at w by h.
geom::BuiltGeometry outline_of_geometry(const model::Geometry& geometry, double w, double h);

}  // namespace vantrel::render
