// The reading steps of the presentation reader that the frame and the slide
// step call in their place: per slide, transitions, timing, media nodes and
// comments; per presentation, sections with the presentation's extension
// list, custom shows, view and show properties, the notes and handout
// masters, document properties and carried parts.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "vantrel/model/animation.hpp"
#include "vantrel/model/comment.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// sldId value to slide id, filled by the slide step.
using SlideIdsBySldId = std::unordered_map<std::uint32_t, std::uint32_t>;

// ---- Per slide ----

std::optional<model::Transition> read_transition(ReadContext& ctx, const PartContext& part,
                                                 const XmlElement& transition);
std::vector<model::AnimationEffect> read_timing(ShapeReadState& state, const XmlElement& timing,
                                                const std::vector<model::Shape>& shapes);
// Attaches the media settings of the timing tree to the shapes they target.
void read_media_nodes(const XmlElement& timing, ShapeReadState& state, std::vector<model::Shape>& shapes);
// One shared list per comments part the slide reads, in the order of its
// first relationship; modern parts win over legacy ones.
std::vector<model::SharedRecord<std::vector<model::Comment>>> read_slide_comments(
    ReadContext& ctx, const PartContext& presentation_part, const PartContext& slide_part);

// ---- Per presentation ----

// The section list and the presentation's extension list.
void read_sections(ReadContext& ctx, const PartContext& part, const XmlElement& root,
                   const SlideIdsBySldId& slide_ids_by_sld_id, model::Presentation& presentation);
// The slides of each custom show.
void read_custom_shows(ReadContext& ctx, const PartContext& part, const XmlElement& root,
                       model::Presentation& presentation);
// The guides of the view properties part.
void read_view_properties(ReadContext& ctx, const PartContext& part, model::Presentation& presentation);
// The show settings of the presentation properties part.
void read_show_properties(ReadContext& ctx, const PartContext& part, model::Presentation& presentation);
void read_notes_and_handout_masters(ReadContext& ctx, const PartContext& part, const XmlElement& root,
                                    model::Presentation& presentation);
void read_document_properties(ReadContext& ctx, std::span<const Relationship> package_relationships,
                              model::Presentation& presentation);
// Parsed afresh from the relationships parts, whose records need no Id here.
void read_carried_parts(ReadContext& ctx, const PartContext& part, model::Presentation& presentation);

}  // namespace vantrel::pptx
