// Markup compatibility: every mc:AlternateContent below a part's root is
// replaced in place by the children of the one branch this system reads (the
// first Choice whose Requires prefixes it understands, else the Fallback).
// An AlternateContent whose Choice holds a 3-D model content part is kept for
// the shape reader when the part's relationships are given.
#pragma once
#include <cstddef>
#include <span>

#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// Rewrites the descendants of the element (never the element itself).
// Empty relationships make no AlternateContent count as a 3-D model; the
// index is the one built over the relationships given.
void resolve_alternate_content(XmlElement& element, std::size_t depth,
                               std::span<const Relationship> relationships = {},
                               const RelationshipIndex& index = {});

// Whether the element or a descendant (to kMaxModel3dSearchDepth) is a
// contentPart whose r:id names a 3-D model relationship.
bool find_model3d_rel_id(const XmlElement& element, std::span<const Relationship> relationships,
                         const RelationshipIndex& index, std::size_t depth);

}  // namespace vantrel::pptx
