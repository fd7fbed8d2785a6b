// The shape reader: shape trees of slides, layouts, masters, notes, handout
// masters and diagram drawings become the document model's shapes, and text
// bodies become its paragraphs and runs. Reading never fails: what cannot be
// read is skipped or left at its default, and every list stops at its limit.
//
//  ShapeReadState          ids, id map and shape budget of one shape tree
//  read_shape_tree         spTree or grpSp to shapes in document order
//  read_control_pictures   the pictures of a slide's controls
//  read_text_body          txBody to a text body
//  keep_first_matching_child_xml   scene3d and sp3d children kept as XML text
//  append_element_texts    the text of several elements joined
//  read_customer_data      the tags of an element's custDataLst
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vantrel/model/custom_data.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// The reading state of one shape tree, shared by the tree, a slide's control
// pictures and the readers that refer to its shapes by id.
struct ShapeReadState {
  std::unordered_set<std::uint32_t> used_ids;               // ids given to shapes of this tree
  std::unordered_map<std::uint32_t, std::uint32_t> id_map;  // id in the file to id given
  std::uint64_t shape_count = 0;                            // shapes read so far (the budget)
  bool renumber_all = false;                                // every shape gets a new id
  bool diagram_drawing = false;  // every shape is charged to the reading's diagram shape budget
};

// The shapes of a shape-tree element (spTree or grpSp) in document order.
// Callers pass depth 0 and a fresh state; the outermost call ends by pointing
// connectors at the ids their shapes were given.
std::vector<model::Shape> read_shape_tree(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                          const XmlElement& element, std::uint32_t depth);

// The pic of each control child, in order, under the state's shape budget.
std::vector<model::Shape> read_control_pictures(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                                const XmlElement& controls);

// Body properties, list style and at most limits::kMaxParagraphsPerBody paragraphs.
model::TextBody read_text_body(ReadContext& ctx, const PartContext& part, const XmlElement& element);

// Every scene3d and sp3d among the children as a standalone XML fragment with
// the part's namespace declarations, concatenated; empty when there is none.
std::string keep_first_matching_child_xml(std::span<const XmlNode> children, const PartContext& part);

// Appends the descendant text of each element in turn, nothing between them.
void append_element_texts(std::span<const XmlElement* const> elements, std::string& out);

// The tags of the element's custDataLst; empty when it has none.
std::vector<model::CustomerDataTag> read_customer_data(ReadContext& ctx, const PartContext& part,
                                                       const XmlElement& element);

}  // namespace vantrel::pptx
