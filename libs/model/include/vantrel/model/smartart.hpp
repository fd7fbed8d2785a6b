// SmartArt diagrams: the data of a SmartArt graphic frame, kept with the
// group of shapes its drawing part gave.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::model {

struct DiagramNode {
  std::string text;
  std::string title_text;
  std::optional<std::uint32_t> picture;  // media id
  bool assistant = false;
  std::uint8_t level = 0;  // depth below the document point, at most 8
  friend bool operator==(const DiagramNode&, const DiagramNode&) = default;
};

struct SmartArtDiagram {
  std::string layout_kind;
  std::vector<DiagramNode> nodes;  // display order
  std::string quick_style_kind;
  std::string color_scheme_kind;
  std::string layout_id;
  std::optional<std::string> layout_xml;
  std::optional<std::string> quick_style_xml;
  std::optional<std::string> colors_xml;
  friend bool operator==(const SmartArtDiagram&, const SmartArtDiagram&) = default;
};

}  // namespace vantrel::model
