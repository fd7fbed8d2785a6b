// Document properties from the core and extended properties parts named by
// the package's own relationships.
#include <cstdint>

#include "read/reader_steps.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx {
namespace {

// The root of the part of the first relationship of that type; none when
// there is none or its part is missing or malformed.
std::optional<XmlElement> first_part_of_type(const Package& package, std::span<const Relationship> relationships,
                                             std::string_view type_name) {
  for (const Relationship& rel : relationships)
    if (rel.type_name == type_name) return parse_xml_part(package, rel.target_part);
  return std::nullopt;
}

// A decimal number after trimming white space, a leading "+" allowed; 0 otherwise.
std::uint32_t read_revision(std::string_view text) {
  return core::parse_int<std::uint32_t>(core::trim_unicode_white_space(text)).value_or(0);
}

void read_core_field(const XmlElement& element, model::DocumentProperties& properties) {
  const std::string_view name = local_name(element.name);
  std::string text = text_content(element);
  if (name == "title") properties.title = std::move(text);
  else if (name == "subject") properties.subject = std::move(text);
  else if (name == "creator") properties.creator = std::move(text);
  else if (name == "created") properties.created = std::move(text);
  else if (name == "keywords") properties.keywords = std::move(text);
  else if (name == "category") properties.category = std::move(text);
  else if (name == "modified") properties.modified = std::move(text);
  else if (name == "description") properties.description = std::move(text);
  else if (name == "lastModifiedBy") properties.last_modified_by = std::move(text);
  else if (name == "revision") properties.revision = read_revision(text);
}

}  // namespace

void read_document_properties(ReadContext& ctx, std::span<const Relationship> package_relationships,
                              model::Presentation& presentation) {
  model::DocumentProperties& properties = presentation.document_properties;
  if (const auto core = first_part_of_type(ctx.package, package_relationships, "core-properties"))
    for (const XmlNode& node : core->children)
      if (const auto* element = std::get_if<XmlElement>(&node)) read_core_field(*element, properties);
  if (const auto extended = first_part_of_type(ctx.package, package_relationships, "extended-properties")) {
    const XmlElement* company = child(*extended, "Company");
    properties.company = company != nullptr ? text_content(*company) : std::string();
  }
}

}  // namespace vantrel::pptx
