// The readers behind read_shape_tree, one per kind of shape-tree child and
// per group of shape properties, and the small text helpers they share.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/model/shape.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::shapes {

inline constexpr std::string_view kShapesLogTarget = "vantrel_pptx::read::shapes";

// ---- Identity ----

// A new shape with its id settled (kept from the file when free and in
// range, else taken from the id counter) and its non-visual properties read
// from `element` (nvSpPr, nvPicPr ...), which may be null.
model::Shape read_nv_properties(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                const XmlElement* element);

// ---- Shape properties ----

struct TransformRead {
  model::Transform2D transform;
  std::optional<model::Transform2D> child_frame;  // chOff and chExt, when both are present
};

TransformRead read_transform(const XmlElement& xfrm);
// Transform, geometry, fill, line, effects and 3-D settings of an spPr.
void read_shape_properties(ReadContext& ctx, const PartContext& part, model::Shape& shape, const XmlElement& sp_pr);
model::ShapeStyle read_shape_style(const XmlElement& style);
// The style of the element's style child; none without one.
std::optional<model::ShapeStyle> read_optional_style(const XmlElement& element);
// A placeholder whose spPr is missing or holds no prstGeom or custGeom gets
// the custom geometry without paths, which stands for "inherit".
void mark_placeholder_without_geometry(model::Shape& shape, const XmlElement* sp_pr);

// The paths of a custGeom; width and height are the shape's size in the
// file's units, used by paths that state no size of their own. The guide
// formulas are evaluated once for each distinct path space, all of them
// charged to `guide_budget` first; none when it cannot pay.
std::optional<std::vector<model::GeometryPath>> read_custom_geometry_paths(const XmlElement& cust_geom, double width,
                                                                           double height,
                                                                           core::WorkBudget& guide_budget);

// ---- Other kinds ----

model::Shape read_picture(ReadContext& ctx, const PartContext& part, ShapeReadState& state, const XmlElement& pic);
model::Shape read_connector(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                            const XmlElement& cxn_sp);
std::optional<model::Shape> read_content_part(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                              const XmlElement& content_part);
model::Shape read_graphic_frame(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                                const XmlElement& frame, std::uint32_t depth);
// The media object of a picture whose clip resolves; none otherwise.
std::optional<model::MediaObject> read_media_object(ReadContext& ctx, const PartContext& part, const XmlElement& pic,
                                                    const std::optional<model::BlipFill>& poster);

// ---- Text ----

model::Paragraph read_paragraph(ReadContext& ctx, const PartContext& part, const XmlElement& p);
// The element as a standalone fragment carrying the part's root and nested
// namespace declarations that it uses.
std::string serialize_with_part_namespaces(const PartContext& part, const XmlElement& element);

// ---- Shared helpers ----

// The index an adjust guide name gives: "adj" is 0, "adjN" (N from 1 to
// max_number, one leading "+" allowed) is N - 1; none for any other name.
std::optional<std::size_t> adjust_index(std::string_view name, std::uint64_t max_number);
// The number of a "val N" formula; none for another formula or a value that
// is not a finite number.
std::optional<double> adjust_formula_value(std::string_view formula);

struct AdjustGuide {
  std::size_t index = 0;
  double value = 0.0;
};
// A gd whose name gives an adjust index up to max_number and whose formula
// is "val N"; none otherwise.
std::optional<AdjustGuide> read_adjust_guide(const XmlElement& gd, std::uint64_t max_number);

}  // namespace vantrel::pptx::shapes
