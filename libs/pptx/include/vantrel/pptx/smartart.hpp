// SmartArt diagram data: the nodes of a diagram's data model in display
// order, the built-in layout family, quick-style and colour-scheme kinds, and
// the texts of the layout, quick-style and colours parts.
//
//  read_smartart               the SmartArtDiagram of a frame's relIds and data root
//  read_diagram_data_model     the listed points of a data root, display order
//  read_diagram_picture_points the first picture of each listed node
//  builtin_diagram_layout_kind, diagram_quick_style_kind, diagram_color_scheme_kind
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/model/smartart.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

struct DiagramPoint {
  std::string model_id;
  model::DiagramNode node;
  friend bool operator==(const DiagramPoint&, const DiagramPoint&) = default;
};

struct DiagramPicturePoint {
  std::size_t node_index = 0;
  std::string relationship_id;  // r:embed of the picture's blip
  friend bool operator==(const DiagramPicturePoint&, const DiagramPicturePoint&) = default;
};

// None when the data model lists no node. The part texts are shared through
// the read context: one copy per part for the whole reading.
std::optional<model::SmartArtDiagram> read_smartart(ReadContext& ctx, const PartContext& part,
                                                    const XmlElement& rel_ids, const XmlElement& data_root);
std::vector<DiagramPoint> read_diagram_data_model(const XmlElement& data_root);
std::vector<model::DiagramNode> diagram_nodes_from_points(std::vector<DiagramPoint> points);
std::vector<DiagramPicturePoint> read_diagram_picture_points(const XmlElement& data_root);
// The text of the part the relIds attribute names; none when it is missing,
// above kMaxDiagramPartBytes or not UTF-8.
std::optional<std::string> read_diagram_rel_part(const PartContext& part, const XmlElement& rel_ids,
                                                 const Package& package, std::string_view attribute);

std::string builtin_diagram_layout_kind(std::string_view layout_id, std::string_view category);
std::string diagram_quick_style_kind(std::string_view id);
std::string diagram_color_scheme_kind(std::string_view id);

// The non-blank paragraph texts of a point's t element joined with one space.
std::string diagram_point_text(const XmlElement& t);
// The text of each p child: its descendant t texts concatenated.
std::vector<std::string> collect_paragraph_texts(const XmlElement& t);
// The paragraph's text; none when it is blank after trimming white space.
std::optional<std::string> next_paragraph_text(const XmlElement& p);
// None for the empty text.
std::optional<std::string> nonempty_string(std::optional<std::string> text);

}  // namespace vantrel::pptx
