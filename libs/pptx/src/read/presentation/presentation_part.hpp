// The presentation part's own settings: the master and slide lists (one
// entry per part), the custom show names, the starting presentation with its
// sizes, first slide number and default text style, and the table styles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/model/presentation.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// One sldId of the slide list.
struct SlideIdRef {
  std::uint32_t id = 0;   // the sldId's id, 0 when absent or below 1
  std::string part_name;  // the resolved target, case kept
};

// The target of each element with the given local name whose r:id names one
// of the part's relationships (the first with that id), in order.
std::vector<std::string> collect_rid_targets(std::span<const XmlNode> children, std::string_view local,
                                             const PartContext& part);
std::vector<std::string> collect_master_targets(std::span<const XmlNode> children, std::string_view local,
                                                const PartContext& part);
// The target of every relationship with that type name, in file order.
std::vector<std::string> collect_rel_targets_of_type(std::span<const Relationship> relationships,
                                                     std::string_view type_name);
// Keep the first entry of each part key, in order.
void dedupe_master_targets(std::vector<std::string>& names);
void dedupe_slide_ids(std::vector<SlideIdRef>& refs);

std::optional<SlideIdRef> read_slide_id(const PartContext& part, const XmlElement& element);
// The first `limit` elements of that local name, unresolved ones dropped.
std::vector<SlideIdRef> collect_slide_ids(std::span<const XmlNode> children, std::string_view local,
                                          std::size_t limit, const PartContext& part);

// sldMasterIdLst, else the slideMaster relationships; one entry per part.
std::vector<std::string> read_master_list(const XmlElement& root, const PartContext& part);
// sldIdLst; one entry per part.
std::vector<SlideIdRef> read_slide_list(const XmlElement& root, const PartContext& part);

// custShow id to name in the read context; a later id replaces the name.
void read_custom_show_names(ReadContext& ctx, const XmlElement& root);

// The default presentation without masters, media and default text style,
// with the part's slide size, notes size, first slide number and
// defaultTextStyle.
model::Presentation start_presentation(ReadContext& ctx, const PartContext& part, const XmlElement& root);

// The first tableStyles relationship's part into the presentation's table
// styles and the read context's style ids; nothing when it does not load.
void read_table_styles_part(ReadContext& ctx, const PartContext& part, model::Presentation& presentation);

}  // namespace vantrel::pptx
