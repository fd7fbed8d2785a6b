// Shapes: one node of a shape tree and what kind of node it is (plain shape,
// picture, group, connector, table, chart, media, ink, 3-D content part or a
// graphic frame kept as XML), with the placeholder, transform, geometry and
// table records, the two keyword maps of placeholders and layouts, and the
// small shape and table-cell constructors.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vantrel/model/color.hpp"
#include "vantrel/model/custom_data.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/hyperlink.hpp"
#include "vantrel/model/shared_record.hpp"
#include "vantrel/model/smartart.hpp"
#include "vantrel/model/text.hpp"

namespace vantrel::model {

// The chart model of a chart graphic frame; its record is defined in
// chart.hpp. A shape owns its chart through this handle.
struct Chart;

enum class PlaceholderType : std::uint8_t {
  title = 0, ctrTitle, subTitle, body, obj, chart, tbl, clipArt, dgm, media, pic, dt, ftr, sldNum,
  hdr, sldImg,
};

enum class SlideLayoutType : std::uint8_t {
  title = 0, obj, secHead, twoObj, twoTxTwoObj, titleOnly, blank, objTx, picTx, vertTx,
  vertTitleAndTx, cust,
};

// "title" .. "sldImg", exact case; every other keyword gives body.
PlaceholderType parse_placeholder_type(std::string_view keyword);
// Exact case; every keyword not in the table gives cust.
SlideLayoutType parse_layout_type(std::string_view keyword);

struct Placeholder {
  std::optional<std::string> size;  // `sz` as written
  std::uint32_t index = 0;
  bool vertical = false;
  bool has_custom_prompt = false;
  PlaceholderType placeholder_type = PlaceholderType::obj;
  friend bool operator==(const Placeholder&, const Placeholder&) = default;
};

struct Transform2D {
  double x = 0.0;  // points
  double y = 0.0;
  double cx = 0.0;  // never negative
  double cy = 0.0;
  double rotation = 0.0;  // degrees, finite
  bool flip_h = false;
  bool flip_v = false;
  friend bool operator==(const Transform2D&, const Transform2D&) = default;
};

enum class PathFillMode : std::uint8_t {
  norm = 0, none = 1, lighten = 2, lightenLess = 3, darken = 4, darkenLess = 5,
};

// One path of a custom geometry: drawing commands in the path's own
// coordinate space ("M x y", "L x y", "Q x1 y1 x y", "C x1 y1 x2 y2 x y", "Z").
struct GeometryPath {
  std::string path_data;
  double width = 21600.0;
  double height = 21600.0;
  bool stroke = true;
  PathFillMode fill_mode = PathFillMode::norm;
  friend bool operator==(const GeometryPath&, const GeometryPath&) = default;
};

struct PresetGeometry {
  std::string name = "rect";
  std::vector<double> adjust_values;  // 1/100000 units; empty: the preset's defaults
  friend bool operator==(const PresetGeometry&, const PresetGeometry&) = default;
};

// A custom geometry without paths marks a placeholder with no geometry of its own.
struct CustomGeometry {
  std::vector<GeometryPath> paths;
  friend bool operator==(const CustomGeometry&, const CustomGeometry&) = default;
};

using Geometry = std::variant<PresetGeometry, CustomGeometry>;

// True unless the geometry is a custom geometry without paths.
bool has_geometry(const Geometry& geometry);

struct CellMargins {
  double left = 7.2;  // points
  double right = 7.2;
  double top = 3.6;
  double bottom = 3.6;
  friend bool operator==(const CellMargins&, const CellMargins&) = default;
};

// The properties of a table cell (tcPr); all unset by default.
struct TableCellProperties {
  std::optional<CellMargins> margins;
  std::optional<Line> border_left;
  std::optional<Line> border_right;
  std::optional<Line> border_top;
  std::optional<Line> border_bottom;
  std::optional<Line> border_diagonal_down;
  std::optional<Line> border_diagonal_up;
  std::optional<Fill> fill;
  std::optional<TextAnchor> anchor;
  std::optional<TextVertical> vertical;
  friend bool operator==(const TableCellProperties&, const TableCellProperties&) = default;
};

// The default handles are shared: the empty text body (no paragraphs) and
// the properties with every field unset.
struct TableCell {
  SharedRecord<TextBody> text;
  SharedRecord<TableCellProperties> properties;
  std::uint32_t grid_span = 1;  // 1..1000
  std::uint32_t row_span = 1;   // 1..1000
  bool h_merge = false;
  bool v_merge = false;
  friend bool operator==(const TableCell&, const TableCell&) = default;
};

struct TableRow {
  double height = 0.0;  // points, 0..20000
  std::vector<TableCell> cells;
  friend bool operator==(const TableRow&, const TableRow&) = default;
};

struct Table {
  std::optional<Fill> background;
  std::vector<double> column_widths;  // points
  std::vector<TableRow> rows;
  std::string style_id;
  bool first_row = false;
  bool first_col = false;
  bool last_row = false;
  bool last_col = false;
  bool band_row = false;
  bool band_col = false;
  // Right to left: the first grid column is drawn at the right.
  bool rtl = false;
  friend bool operator==(const Table&, const Table&) = default;
};

struct MediaPoster {
  std::uint32_t image = 0;  // media id
  RelativeRect source_rect;
  friend bool operator==(const MediaPoster&, const MediaPoster&) = default;
};

struct MediaBookmark {
  std::string name;
  std::uint32_t time = 0;  // milliseconds
  friend bool operator==(const MediaBookmark&, const MediaBookmark&) = default;
};

// A video or audio picture.
struct MediaObject {
  std::uint32_t media = 0;
  bool video = true;
  std::optional<MediaPoster> poster;
  std::vector<MediaBookmark> bookmarks;
  std::uint32_t trim_start = 0;  // milliseconds
  std::uint32_t trim_end = 0;
  std::uint32_t fade_in = 0;
  std::uint32_t fade_out = 0;
  double volume = 1.0;  // 0..1
  bool looping = false;
  bool hide_when_stopped = false;
  bool full_screen = false;
  friend bool operator==(const MediaObject&, const MediaObject&) = default;
};

struct InkPoint {
  double x = 0.0;  // points
  double y = 0.0;
  float pressure = 0.0f;
  friend bool operator==(const InkPoint&, const InkPoint&) = default;
};

struct InkStroke {
  std::vector<InkPoint> points;
  double width = 0.0;  // points
  PackedColor color = OPAQUE_BLACK;
  bool highlighter = false;
  friend bool operator==(const InkStroke&, const InkStroke&) = default;
};

// A package part that an opaque graphic frame refers to, kept as a medium.
struct RelatedPart {
  std::string relationship_id;
  std::string relationship_type;
  std::uint32_t media = 0;
  friend bool operator==(const RelatedPart&, const RelatedPart&) = default;
};

// One end of a connector: the shape it is glued to and the connection site.
struct ConnectionRef {
  std::uint32_t shape_id = 0;
  std::uint32_t site = 0;
  friend bool operator==(const ConnectionRef&, const ConnectionRef&) = default;
};

struct Shape;

namespace shape_kind {
struct Plain {
  friend bool operator==(const Plain&, const Plain&) = default;
};
struct Picture {
  BlipFill blip;
  friend bool operator==(const Picture&, const Picture&) = default;
};
struct Group {
  std::vector<Shape> children;
  std::optional<Transform2D> child_transform;  // chOff and chExt; rotation 0, no flips
  friend bool operator==(const Group&, const Group&) = default;
};
struct Connector {
  std::optional<ConnectionRef> start;
  std::optional<ConnectionRef> end;
  friend bool operator==(const Connector&, const Connector&) = default;
};
struct Table {
  model::Table table;
  friend bool operator==(const Table&, const Table&) = default;
};
struct Chart {
  std::shared_ptr<const model::Chart> chart;
  friend bool operator==(const Chart&, const Chart&) = default;
};
struct Media {
  MediaObject media;
  friend bool operator==(const Media&, const Media&) = default;
};
struct Ink {
  std::vector<InkStroke> strokes;
  friend bool operator==(const Ink&, const Ink&) = default;
};
struct ContentPart {
  std::uint32_t model = 0;  // media id of the 3-D model part
  std::optional<std::uint32_t> fallback_image;
  friend bool operator==(const ContentPart&, const ContentPart&) = default;
};
struct OtherGraphic {
  std::string graphic_data_xml;
  std::string label;
  std::vector<RelatedPart> related_parts;
  std::optional<std::uint32_t> fallback_image;  // media id
  friend bool operator==(const OtherGraphic&, const OtherGraphic&) = default;
};
}  // namespace shape_kind

using ShapeKind =
    std::variant<shape_kind::Plain, shape_kind::Picture, shape_kind::Group, shape_kind::Connector,
                 shape_kind::Table, shape_kind::Chart, shape_kind::Media, shape_kind::Ink,
                 shape_kind::ContentPart, shape_kind::OtherGraphic>;

// The large drawing records a shape often leaves out (fill, line, effects,
// style, SmartArt data) are held through shared handles: unset, they cost a
// pointer; set, they are shared with every copy of the shape.
struct Shape {
  std::uint32_t id = 0;
  std::string name;
  std::optional<Transform2D> transform;
  ShapeKind kind;
  Geometry geometry;
  std::optional<Placeholder> placeholder;
  SharedOptional<Fill> fill;
  SharedOptional<Line> line;
  SharedOptional<EffectList> effects;
  SharedOptional<ShapeStyle> style;
  std::optional<TextBody> text;
  bool hidden = false;
  bool locked = false;
  bool text_box = false;
  std::string description;
  std::string title;
  bool decorative = false;
  std::optional<HyperlinkAction> click_action;
  std::optional<HyperlinkAction> hover_action;
  std::vector<CustomerDataTag> custom_data;
  SharedOptional<SmartArtDiagram> smartart;
  friend bool operator==(const Shape&, const Shape&) = default;
};

// The children of a group, or none for any other kind.
const std::vector<Shape>* group_children(const Shape& shape);
std::vector<Shape>* group_children(Shape& shape);
bool is_table(const Shape& shape);

Shape blank_shape();
// A carrier shape for a table cell's text, so that it resolves as table text.
Shape table_shape(TextBody text);
// The empty text gives one shared body (one paragraph without runs).
TableCell table_cell_from_text(std::string_view text);

}  // namespace vantrel::model
