// The media registry of one reading: every picture, medium, font and kept part
// is registered once and referred to by its media id, which comes from the
// read context's id counter. The item list becomes the presentation's media.
//
//  register_media_part         a package part, once per part key
//  register_linked_media       an external target, once per target text
//  register_xml_part_as_media  a related XML part, re-serialised without
//                              SmartArt data-model extensions
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vantrel/model/media.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

struct ReadContext;

struct MediaRegistry {
  std::vector<model::MediaItem> items;                       // in registration order
  std::unordered_map<std::string, std::uint32_t> part_ids;   // part key to id, package parts only
  std::unordered_map<std::string, std::uint32_t> link_ids;   // link target to the id of its first item
  std::unordered_set<std::string> failed_xml_parts;          // XML parts without a content type, by part key
};

// The id of a package part, registering it on first use; none when the
// package has no such part.
std::optional<std::uint32_t> register_media_part(ReadContext& ctx, std::string_view part_name);
// The id of an external medium; two registrations of one target give one id.
std::uint32_t register_linked_media(ReadContext& ctx, std::string_view target);
// The id of a related XML part held as XML text; none when the part is
// missing, unparsable or has no content type (an id is spent in that last
// case, the first time only: the part is not looked at again).
std::optional<std::uint32_t> register_xml_part_as_media(ReadContext& ctx, std::string_view part_name);

// The MIME type of a file name by its extension; "application/octet-stream"
// when unknown.
std::string content_type_for_extension(std::string_view name);

// Whether an internal relationship leads to a 3-D model part.
bool is_model3d_relationship(const Relationship& relationship);

// Removes, at every level down to kMaxDataModelExtDepth, the "ext" children
// that hold a "dataModelExt" element.
void strip_data_model_ext(XmlElement& element, std::size_t depth);
void drop_data_model_ext(XmlElement& element);

}  // namespace vantrel::pptx
