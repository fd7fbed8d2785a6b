// The slides of each custom show, second pass: each sld entry leads through
// the presentation part's relationships to a slide that was read.
#include <cstdint>
#include <utility>

#include "read/reader_steps.hpp"
#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx {
namespace {

// Whether the part is a slide of the reading, and its slide id.
std::pair<bool, std::uint32_t> part_exists(const ReadContext& ctx, std::string_view part_name) {
  const auto it = ctx.slide_ids_by_part.find(normalize_part_name(part_name));
  if (it == ctx.slide_ids_by_part.end()) return {false, 0};
  return {true, it->second};
}

std::vector<std::uint32_t> collect_custom_show_slides(const XmlElement& list, std::string_view local,
                                                      const PartContext& part, const ReadContext& ctx) {
  std::vector<std::uint32_t> ids;
  for (const XmlElement& sld : children_named(list, local)) {
    const Relationship* rel = find_relationship(part, attr(sld, "r:id").value_or(""));
    if (rel == nullptr) continue;
    if (const auto [found, id] = part_exists(ctx, rel->target_part); found) ids.push_back(id);
  }
  return ids;
}

}  // namespace

void read_custom_shows(ReadContext& ctx, const PartContext& part, const XmlElement& root,
                       model::Presentation& presentation) {
  const XmlElement* list = child(root, "custShowLst");
  if (list == nullptr) return;
  for (const XmlElement& show : children_named(*list, "custShow")) {
    model::CustomShow custom;
    custom.name = std::string(attr(show, "name").value_or(""));
    if (const XmlElement* slides = child(show, "sldLst"))
      custom.slide_ids = collect_custom_show_slides(*slides, "sld", part, ctx);
    presentation.custom_shows.push_back(std::move(custom));
  }
}

}  // namespace vantrel::pptx
