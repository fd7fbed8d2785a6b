// The root of the document model: the presentation with its slides, masters
// (each holding its layouts and theme), notes and handout masters and
// presentation-wide settings, plus the walks over shape trees by id.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "vantrel/model/animation.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/comment.hpp"
#include "vantrel/model/custom_data.hpp"
#include "vantrel/model/document_info.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/limits.hpp"
#include "vantrel/model/media.hpp"
#include "vantrel/model/placeholder_index.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/show.hpp"
#include "vantrel/model/smartart.hpp"
#include "vantrel/model/table_style.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/model/theme.hpp"

namespace vantrel::model {

// The (name, value) attribute pairs of a clrMap or overrideClrMapping, in
// document order, names as written; "xmlns" attributes left out.
struct ColorMap {
  std::vector<std::pair<std::string, std::string>> entries;
  friend bool operator==(const ColorMap&, const ColorMap&) = default;
};

namespace background {
// A bgPr background.
struct Properties {
  Fill fill;
  friend bool operator==(const Properties&, const Properties&) = default;
};
// A bgRef background: a theme style index (1001 and above: background fills)
// and the colour that stands for phClr in it.
struct Reference {
  Color color = scheme_color(SchemeColor::bg1);
  std::uint32_t idx = 1001;
  friend bool operator==(const Reference&, const Reference&) = default;
};
}  // namespace background

using Background = std::variant<background::Properties, background::Reference>;

struct HeaderFooter {
  std::string footer_text;
  std::string date_text;
  bool has_date = false;
  bool has_slide_number = false;
  bool has_footer = false;
  friend bool operator==(const HeaderFooter&, const HeaderFooter&) = default;
};

struct MasterTextStyles {
  ListStyle title_style;
  ListStyle body_style;
  ListStyle other_style;
  friend bool operator==(const MasterTextStyles&, const MasterTextStyles&) = default;
};

struct SlideLayout {
  std::string name;
  std::vector<Shape> shapes;
  PlaceholderIndex placeholders;  // over shapes, see index_placeholders
  std::optional<Background> background;
  std::optional<ColorMap> color_map_override;
  std::optional<std::string> extension_xml;
  std::uint32_t id = 0;
  SlideLayoutType layout_type = SlideLayoutType::cust;
  bool show_master_shapes = true;
  bool preserve = false;
  friend bool operator==(const SlideLayout&, const SlideLayout&) = default;
};

struct SlideMaster {
  std::string name;
  Theme theme;
  std::vector<Shape> shapes;
  PlaceholderIndex placeholders;  // over shapes, see index_placeholders
  std::optional<Background> background;
  ListStyle title_style;
  ListStyle body_style;  // a notes master keeps its notesStyle here
  ListStyle other_style;
  std::vector<SlideLayout> layouts;
  ColorMap color_map;
  std::optional<std::string> extension_xml;
  std::uint32_t id = 0;
  bool preserve = false;
  friend bool operator==(const SlideMaster&, const SlideMaster&) = default;
};

struct Slide {
  std::string name;
  std::vector<Shape> shapes;
  std::optional<Background> background;
  std::optional<Transition> transition;
  std::vector<AnimationEffect> timing;
  SharedRecord<TextBody> notes;  // shared by the slides naming one notes part
  // One shared list per comments part the slide reads, in relationship order.
  std::vector<SharedRecord<std::vector<Comment>>> comments;
  std::optional<ColorMap> color_map_override;
  std::vector<CustomerDataTag> custom_data;
  std::optional<std::string> extension_xml;
  std::uint32_t id = 0;
  std::uint32_t layout_id = 0;  // 0: no layout
  bool hidden = false;
  bool show_master_shapes = true;
  friend bool operator==(const Slide&, const Slide&) = default;
};

struct Presentation {
  std::vector<std::shared_ptr<const Slide>> slides;
  std::vector<std::shared_ptr<const SlideMaster>> masters;
  std::shared_ptr<const SlideMaster> notes_master;    // may be null
  std::shared_ptr<const SlideMaster> handout_master;  // may be null
  std::vector<Section> sections;
  std::vector<CustomShow> custom_shows;
  ShowProperties show_properties;
  HeaderFooter header_footer;
  DocumentProperties document_properties;
  ListStyle default_text_style;
  std::vector<MediaItem> media;
  std::vector<EmbeddedFont> embedded_fonts;
  std::vector<TableStyle> table_styles;
  std::vector<CustomerDataTag> custom_data;
  std::vector<CarriedPart> carried_parts;
  std::vector<Guide> guides;
  std::optional<std::string> extension_xml;
  double slide_width = 960.0;  // points
  double slide_height = 540.0;
  double notes_width = 540.0;
  double notes_height = 720.0;
  std::uint32_t first_slide_number = 1;
  std::uint32_t last_used_id = 256;
};

// Sets `last_used_id` to the largest id in use anywhere in the document.
void update_last_used_id(Presentation& presentation);

// Pre-order depth-first search; the first match wins. Callers pass depth 0;
// groups deeper than MAX_SHAPE_TREE_DEPTH are not searched.
const Shape* find_shape_by_id(const std::vector<Shape>& shapes, std::uint32_t id, unsigned depth);
Shape* find_shape_by_id_mut(std::vector<Shape>& shapes, std::uint32_t id, unsigned depth);

// Calls visitor(shape, depth) for every shape, a group's children right after
// the group; callers pass depth 0.
template <class Visitor>
void visit_shapes(const std::vector<Shape>& shapes, unsigned depth, Visitor&& visitor) {
  if (depth > MAX_SHAPE_TREE_DEPTH) return;
  for (const Shape& shape : shapes) {
    visitor(shape, depth);
    if (const auto* children = group_children(shape)) visit_shapes(*children, depth + 1, visitor);
  }
}

inline void max_id_fold(std::uint32_t& running_max, std::uint32_t id) {
  if (id > running_max) running_max = id;
}
inline void max_id_visitor(std::uint32_t& running_max, const Shape& shape) {
  max_id_fold(running_max, shape.id);
}

}  // namespace vantrel::model
