/*
 * Registers media for the read, turning package parts, external link targets and XML parts
 * serialized to text into MediaItems. Each item is appended to ctx.media.items with an id from
 * take_next_id. Parts are deduplicated by normalized part name in part_ids, and links by their
 * exact target in link_ids, so a repeated registration returns the first id without adding an
 * item. Content types come from the package's content types, falling back to a file-extension
 * table that yields application/octet-stream for unknown names. XML parts lose ext elements
 * holding dataModelExt before serialization.
 */
#include "vantrel/pptx/media_registry.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "opc/ascii.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/read_context.hpp"

namespace vantrel::pptx {
namespace {

struct ExtensionType {
  std::string_view extension;
  std::string_view content_type;
};

// Keys are lowercase; content_type_for_extension lowers the extension before this linear search,
// so JPG finds jpg.
constexpr std::array<ExtensionType, 27> kExtensionTypes = {{
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpe", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"webp", "image/webp"},
    {"svg", "image/svg+xml"},
    {"emf", "image/x-emf"},
    {"wmf", "image/x-wmf"},
    {"mp4", "video/mp4"},
    {"m4v", "video/mp4"},
    {"mov", "video/quicktime"},
    {"wmv", "video/x-ms-wmv"},
    {"avi", "video/x-msvideo"},
    {"webm", "video/webm"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"m4a", "audio/mp4"},
    {"wma", "audio/x-ms-wma"},
    {"ogg", "audio/ogg"},
    {"flac", "audio/flac"},
    {"glb", "model/gltf-binary"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"fntdata", "application/x-fontdata"},
}};

constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::uint32_t append_item(ReadContext& ctx, std::uint32_t id, std::string_view file_name, std::string content_type,
                          model::SharedBytes data, std::optional<std::string> link) {
  ctx.media.items.push_back(model::MediaItem{id, std::string(file_name), std::move(content_type), std::move(data),
                                             std::move(link)});
  return id;
}

}  // namespace

std::optional<std::uint32_t> register_media_part(ReadContext& ctx, std::string_view part_name) {
  // The key lowers case, turns backslashes into slashes and strips leading slashes, so
  // /ppt/Media/A.png and ppt/media/a.png share one id.
  std::string key = normalize_part_name(part_name);
  if (const auto it = ctx.media.part_ids.find(key); it != ctx.media.part_ids.end()) return it->second;
  const auto bytes = part_bytes(ctx.package, part_name);
  // A part absent from the package fails here, before any id is taken.
  if (!bytes) return std::nullopt;
  // The bytes are copied into shared storage; the package keeps its own copy.
  auto data = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
  // The file name keeps the case stored in the archive and is the text after the last slash.
  const std::string_view file_name = opc::after_last(part_stored_name(ctx.package, part_name).value_or(""), '/');
  std::string content_type = part_content_type(ctx.package, part_name).value_or("");
  if (content_type.empty()) content_type = content_type_for_extension(file_name);
  const std::uint32_t id = take_next_id(ctx);
  ctx.media.part_ids.emplace(std::move(key), id);
  return append_item(ctx, id, file_name, std::move(content_type), std::move(data), std::nullopt);
}

std::uint32_t register_linked_media(ReadContext& ctx, std::string_view target) {
  // Link targets are keyed exactly as given, without normalization, so targets differing only in
  // case become separate items.
  const std::string key(target);
  if (const auto it = ctx.media.link_ids.find(key); it != ctx.media.link_ids.end()) return it->second;
  const std::uint32_t id = take_next_id(ctx);
  const std::string_view file_name = opc::after_last(target, '/');
  ctx.media.link_ids.emplace(key, id);
  // A linked item has empty data and records the target as its link; this function cannot fail.
  return append_item(ctx, id, file_name, content_type_for_extension(file_name),
                     std::make_shared<const std::vector<std::uint8_t>>(), key);
}

std::optional<std::uint32_t> register_xml_part_as_media(ReadContext& ctx, std::string_view part_name) {
  std::string key = normalize_part_name(part_name);
  if (const auto it = ctx.media.part_ids.find(key); it != ctx.media.part_ids.end()) return it->second;
  // Only a missing content type is cached as a failure; a part that fails to parse is parsed again
  // on each call.
  if (ctx.media.failed_xml_parts.contains(key)) return std::nullopt;
  auto tree = parse_xml_part(ctx.package, part_name);
  if (!tree) return std::nullopt;
  // ext elements carrying dataModelExt are removed before serialization, down to
  // kMaxDataModelExtDepth.
  strip_data_model_ext(*tree, 0);
  std::string text(kXmlDeclaration);
  write_element(*tree, text);
  const std::uint32_t id = take_next_id(ctx);
  auto content_type = part_content_type(ctx.package, part_name);
  if (!content_type) {
    ctx.media.failed_xml_parts.insert(std::move(key));
    return std::nullopt;
  }
  auto data = std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
  ctx.media.part_ids.emplace(std::move(key), id);
  return append_item(ctx, id, opc::after_last(part_name, '/'), std::move(*content_type), std::move(data),
                     std::nullopt);
}

std::string content_type_for_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  // No dot or a trailing dot means no extension: "README" and "file." both get
  // application/octet-stream, while ".png" still gives image/png.
  if (dot == std::string_view::npos || dot + 1 == name.size()) return std::string(kOctetStream);
  // For "clip.tar.MP4" the text after the last dot lowers to mp4, giving video/mp4.
  const std::string extension = core::ascii_lower(name.substr(dot + 1));
  const auto it = std::find_if(kExtensionTypes.begin(), kExtensionTypes.end(),
                               [&extension](const ExtensionType& e) { return e.extension == extension; });
  return std::string(it == kExtensionTypes.end() ? kOctetStream : it->content_type);
}

bool is_model3d_relationship(const Relationship& relationship) {
  // External relationships never count, whatever their type or target.
  if (relationship.external) return false;
  if (relationship.type_name == "model3d") return true;
  // Without the model3d type name, a target ending in .glb in any letter case still counts.
  return core::ascii_lower(relationship.target_part).ends_with(".glb");
}

void drop_data_model_ext(XmlElement& element) {
  // Only direct children are tested; an ext is dropped when first_descendant finds a dataModelExt
  // for it.
  std::erase_if(element.children, [](const XmlNode& node) {
    const auto* e = std::get_if<XmlElement>(&node);
    return e != nullptr && local_name(e->name) == "ext" && first_descendant(*e, "dataModelExt") != nullptr;
  });
}

void strip_data_model_ext(XmlElement& element, std::size_t depth) {
  if (depth > limits::kMaxDataModelExtDepth) return;
  // Dropping happens before recursing, so removed subtrees are never visited.
  drop_data_model_ext(element);
  for (XmlNode& node : element.children)
    if (auto* e = std::get_if<XmlElement>(&node)) strip_data_model_ext(*e, depth + 1);
}

}  // namespace vantrel::pptx
