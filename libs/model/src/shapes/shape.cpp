// Placeholder and layout keyword maps and the small shape constructors.
#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>

#include "vantrel/model/shape.hpp"

namespace vantrel::model {
namespace {

// Position i holds the keyword of the PlaceholderType enumerator with value i, because
// parse_placeholder_type casts the index, so this array and the enum must stay in the same order.
constexpr std::array<std::string_view, 16> PLACEHOLDER_TYPES{
    "title", "ctrTitle", "subTitle", "body", "obj", "chart", "tbl",    "clipArt",
    "dgm",   "media",    "pic",      "dt",   "ftr", "sldNum", "hdr", "sldImg"};

// Several keywords can map to one layout: "tx" reads as obj and "twoColTx" reads as twoObj.
constexpr std::array<std::pair<std::string_view, SlideLayoutType>, 13> LAYOUT_TYPES{{
    {"title", SlideLayoutType::title},
    {"obj", SlideLayoutType::obj},
    {"tx", SlideLayoutType::obj},
    {"secHead", SlideLayoutType::secHead},
    {"twoObj", SlideLayoutType::twoObj},
    {"twoColTx", SlideLayoutType::twoObj},
    {"twoTxTwoObj", SlideLayoutType::twoTxTwoObj},
    {"titleOnly", SlideLayoutType::titleOnly},
    {"blank", SlideLayoutType::blank},
    {"objTx", SlideLayoutType::objTx},
    {"picTx", SlideLayoutType::picTx},
    {"vertTx", SlideLayoutType::vertTx},
    {"vertTitleAndTx", SlideLayoutType::vertTitleAndTx},
}};

}  // namespace

// This is a linear search, and any keyword not in the array yields body rather than no value.
PlaceholderType parse_placeholder_type(std::string_view keyword) {
  for (std::size_t i = 0; i < PLACEHOLDER_TYPES.size(); ++i)
    if (PLACEHOLDER_TYPES[i] == keyword) return static_cast<PlaceholderType>(i);
  return PlaceholderType::body;
}

// Any keyword outside the table becomes cust.
SlideLayoutType parse_layout_type(std::string_view keyword) {
  for (const auto& [name, type] : LAYOUT_TYPES)
    if (name == keyword) return type;
  return SlideLayoutType::cust;
}

bool has_geometry(const Geometry& geometry) {
  // Every geometry other than CustomGeometry counts as present, while a custom one counts only
  // when it has at least one path.
  const auto* custom = std::get_if<CustomGeometry>(&geometry);
  return custom == nullptr || !custom->paths.empty();
}

// Returns null for any shape that is not a group. The pointer refers into the shape's kind, so it
// stays valid only while that kind remains a group.
const std::vector<Shape>* group_children(const Shape& shape) {
  const auto* group = std::get_if<shape_kind::Group>(&shape.kind);
  return group ? &group->children : nullptr;
}

std::vector<Shape>* group_children(Shape& shape) {
  auto* group = std::get_if<shape_kind::Group>(&shape.kind);
  return group ? &group->children : nullptr;
}

bool is_table(const Shape& shape) { return std::holds_alternative<shape_kind::Table>(shape.kind); }

Shape blank_shape() { return Shape{}; }

// The table starts with style "medium2-accent1" and with the first-row and banded-row flags on,
// and the given text becomes the shape's text.
Shape table_shape(TextBody text) {
  Shape shape;
  Table table;
  table.style_id = "medium2-accent1";
  table.first_row = true;
  table.band_row = true;
  shape.kind = shape_kind::Table{std::move(table)};
  shape.text = std::move(text);
  return shape;
}

TableCell table_cell_from_text(std::string_view text) {
  // Built once, on the first call, from an empty string, which gives a body with one paragraph and
  // no runs. Every empty cell then shares this body instead of building its own.
  static const auto empty_text = std::make_shared<const TextBody>(text_body_from_plain_text(""));
  TableCell cell;
  cell.text = text.empty() ? SharedRecord<TextBody>(empty_text)
                           : SharedRecord<TextBody>(text_body_from_plain_text(text));
  return cell;
}

}  // namespace vantrel::model
