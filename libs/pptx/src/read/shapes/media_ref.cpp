// Media references: the r:embed or r:link of a blip, media element or sound,
// resolved through the part's relationships to a media id. External targets
// are registered as links (text only, never fetched); internal ones register
// their package part once and share its id.
#include <cstdint>
#include <optional>
#include <string_view>

#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/media_registry.hpp"
#include "vantrel/pptx/relationships.hpp"

namespace vantrel::pptx {
namespace {

// Whether the reference names a relationship of the part at all.
const Relationship* referenced_relationship(const PartContext& part, const XmlElement& element,
                                            std::string_view attribute) {
  const auto id = attr(element, attribute);
  if (!id || id->empty()) return nullptr;
  return find_relationship(part, *id);
}

std::optional<std::uint32_t> register_target(ReadContext& ctx, const Relationship& relationship) {
  if (relationship.external) return register_linked_media(ctx, relationship.target_part);
  return register_media_part(ctx, relationship.target_part);
}

}  // namespace

std::optional<std::uint32_t> read_blip_reference(ReadContext& ctx, const PartContext& part,
                                                 const XmlElement& element) {
  if (const Relationship* embedded = referenced_relationship(part, element, "r:embed")) {
    if (const auto id = register_target(ctx, *embedded)) return id;
  }
  const Relationship* linked = referenced_relationship(part, element, "r:link");
  if (linked == nullptr) return std::nullopt;
  return register_target(ctx, *linked);
}

}  // namespace vantrel::pptx
