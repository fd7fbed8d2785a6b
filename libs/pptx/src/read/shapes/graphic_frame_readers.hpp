// The pieces of read_graphic_frame: the table branch, the opaque frame with
// its preview picture and related parts, and the legacy VML image search.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::shapes {

// The widths in points of the first `limit` children named `name`: w in EMU,
// 72 when absent or not a number, clamped to 0..20000.
std::vector<double> collect_grid_columns(std::span<const XmlNode> children, std::string_view name,
                                         std::size_t limit);
// A tbl element as a table; its rows are charged to the reading's cell budget.
model::Table read_table(ReadContext& ctx, const PartContext& part, const XmlElement& tbl);
// The style id a tableStyleId text resolves to.
std::string resolve_table_style_id(const ReadContext& ctx, std::string_view text);

// Expands a SmartArt frame into a group of its drawing's shapes carrying the
// diagram's data; false (shape untouched) when it cannot be expanded.
bool read_diagram_frame(ReadContext& ctx, const PartContext& part, model::Shape& shape,
                        const XmlElement& graphic_data, std::uint32_t depth);

// Text boxes (txXfrm) of a diagram drawing's shapes: insets widened where the
// box fits the text rectangle, else the text moved into a text-only shape
// placed after its owner. Containers at depth 33 or more stay as read.
std::vector<model::Shape> apply_smartart_text_transforms(ReadContext& ctx, ShapeReadState& state,
                                                         const XmlElement& container,
                                                         std::vector<model::Shape> shapes, std::uint32_t depth);
// One plain shape with a text box; the text-only shape when the text moved.
std::optional<model::Shape> map_smartart_drawing_shapes(ReadContext& ctx, ShapeReadState& state,
                                                        model::Shape& shape, const model::Transform2D& text_box);
// The text rectangle of a geometry at this size; a custom geometry's whole box.
core::Rect preset_text_rect(const model::Geometry& geometry, double width, double height);

// One related part per id, in order; none as soon as one id fails.
std::optional<std::vector<model::RelatedPart>> collect_frame_related_parts(std::span<const std::string> ids,
                                                                            const PartContext& part,
                                                                            ReadContext& ctx);
// The part a relationship id names, registered as a medium; none when the
// relationship is missing or external, its target has relationships of its
// own, or the target cannot be registered.
std::optional<model::RelatedPart> next_related_part(std::string_view id, const PartContext& part,
                                                    ReadContext& ctx);
// The image part of the VML shape with this id, searched in the part's legacy
// VML drawings (each parsed once per reading), registered as a medium.
std::optional<std::uint32_t> find_vml_preview(ReadContext& ctx, const PartContext& part, std::string_view spid);
// The graphic frame as an opaque frame: kind OtherGraphic, and the OLE
// picture's fill and line when the shape has none.
void make_opaque_frame(ReadContext& ctx, const PartContext& part, model::Shape& shape, const XmlElement& frame,
                       const XmlElement* graphic_data);
// The first blip below the element that resolves to a medium.
std::optional<std::uint32_t> first_resolving_blip(ReadContext& ctx, const PartContext& part,
                                                  const XmlElement& element);

}  // namespace vantrel::pptx::shapes
