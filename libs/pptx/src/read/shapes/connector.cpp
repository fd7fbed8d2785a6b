// Connectors (cxnSp). The shape ids they name are the file's; the tree
// reader points them at the ids the shapes were given.
#include "shape_tree_readers.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::pptx::shapes {
namespace {

std::optional<model::ConnectionRef> read_connection(const XmlElement* element) {
  // A missing stCxn or endCxn element, or one without an id, gives no connection.
  if (element == nullptr) return std::nullopt;
  const auto id = attr_i64(*element, "id");
  if (!id) return std::nullopt;
  const auto site = attr_i64(*element, "idx");
  // A missing idx means site 0; both values saturate into uint32.
  return model::ConnectionRef{core::saturating_int_cast<std::uint32_t>(*id),
                              site ? core::saturating_int_cast<std::uint32_t>(*site) : 0};
}

}  // namespace

model::Shape read_connector(ReadContext& ctx, const PartContext& part, ShapeReadState& state,
                            const XmlElement& cxn_sp) {
  const XmlElement* nv = child(cxn_sp, "nvCxnSpPr");
  model::Shape shape = read_nv_properties(ctx, part, state, nv);
  if (const XmlElement* sp_pr = child(cxn_sp, "spPr")) read_shape_properties(ctx, part, shape, *sp_pr);
  shape.style = read_optional_style(cxn_sp);
  model::shape_kind::Connector connector;
  // Connections are read only from nvCxnSpPr/cNvCxnSpPr; without them, the connector has neither a
  // start nor an end.
  if (const XmlElement* c_nv = nv != nullptr ? child(*nv, "cNvCxnSpPr") : nullptr) {
    connector.start = read_connection(child(*c_nv, "stCxn"));
    connector.end = read_connection(child(*c_nv, "endCxn"));
  }
  // The kind is set after the common properties, so it replaces whatever kind read_nv_properties
  // left.
  shape.kind = connector;
  return shape;
}

}  // namespace vantrel::pptx::shapes
