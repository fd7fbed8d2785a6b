// The section list of the presentation's extension list, and the rest of
// that list kept as text.
#include <cstdint>

#include "read/extension_lists.hpp"
#include "read/reader_steps.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

// The slide ids of the sldId children that name a slide, in order.
std::vector<std::uint32_t> collect_section_slide_ids(const XmlElement& list, std::string_view local,
                                                     const SlideIdsBySldId& slide_ids_by_sld_id) {
  std::vector<std::uint32_t> ids;
  for (const XmlElement& sld_id : children_named(list, local)) {
    // sldId entries without a readable id are skipped.
    const auto id = attr_i64(sld_id, "id");
    if (!id) continue;
    // Only sldIds that the slide step recorded match, so slides that are missing or failed to read
    // drop out of the section; the saturating cast pins out-of-range ids to an end value.
    const auto it = slide_ids_by_sld_id.find(core::saturating_int_cast<std::uint32_t>(*id));
    if (it != slide_ids_by_sld_id.end()) ids.push_back(it->second);
  }
  return ids;
}

std::vector<model::Section> read_section_list(const XmlElement& section_list, const SlideIdsBySldId& slide_ids_by_sld_id) {
  std::vector<model::Section> sections;
  for (const XmlElement& element : children_named(section_list, "section")) {
    // At most kMaxSections sections are kept; further section elements are ignored.
    if (sections.size() == limits::kMaxSections) break;
    model::Section section;
    section.name = std::string(attr(element, "name").value_or(""));
    // Without sldIdLst, the section is still kept, with no slides.
    if (const XmlElement* ids = child(element, "sldIdLst"))
      section.slide_ids = collect_section_slide_ids(*ids, "sldId", slide_ids_by_sld_id);
    sections.push_back(std::move(section));
  }
  return sections;
}

}  // namespace

void read_sections(ReadContext& /*ctx*/, const PartContext& part, const XmlElement& root,
                   const SlideIdsBySldId& slide_ids_by_sld_id, model::Presentation& presentation) {
  const XmlElement* ext_list = child(root, "extLst");
  // Without extLst, neither the sections nor the extension text is read.
  if (ext_list == nullptr) return;
  // first_descendant finds sectionLst at any depth under extLst, so it need not be a direct child.
  if (const XmlElement* section_list = first_descendant(*ext_list, "sectionLst"))
    presentation.sections = read_section_list(*section_list, slide_ids_by_sld_id);
  std::string text = collect_presentation_ext_text(ext_list->children, "ext", part);
  // Empty text leaves extension_xml as it was.
  if (!text.empty()) presentation.extension_xml = std::move(text);
}

}  // namespace vantrel::pptx
