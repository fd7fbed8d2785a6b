// SmartArt diagrams: the data of a SmartArt graphic frame, kept with the
// group of shapes its drawing part gave; the part texts are held through
// SharedRecord (shared_record.hpp).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/shared_record.hpp"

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
  // The part texts, one shared copy per part for all diagrams naming it.
  std::optional<SharedRecord<std::string>> layout_xml;
  std::optional<SharedRecord<std::string>> quick_style_xml;
  std::optional<SharedRecord<std::string>> colors_xml;
  friend bool operator==(const SmartArtDiagram&, const SmartArtDiagram&) = default;
};

}  // namespace vantrel::model
