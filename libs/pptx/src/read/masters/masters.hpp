// Slide masters and their layouts: every listed master read from the parsed
// parts with its theme, colour map, background, shapes, text styles and the
// layouts it claims first; the default master when none is readable.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantrel/model/presentation.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// Layout part key to the id of the layout read from it.
using LayoutIdsByPart = std::unordered_map<std::string, std::uint32_t>;

// Reads each listed master in order into the presentation's masters; a
// master missing from the parsed parts is skipped with a warning.
void read_masters(ReadContext& ctx, const ParsedParts& parsed, std::span<const std::string> master_names,
                  model::Presentation& presentation, LayoutIdsByPart& layout_ids_by_part);

// When no master was read: the default master for the slide size, its ids
// based at the counter, which then moves on by kDefaultMasterIdRange.
void add_default_master_if_none(ReadContext& ctx, model::Presentation& presentation);

// The id of the first layout of the first master, or 0.
std::uint32_t default_layout_id(const model::Presentation& presentation);

// The cSld's bg: bgPr (its first fill, else NoFill) before bgRef.
std::optional<model::Background> read_background(ReadContext& ctx, const PartContext& part,
                                                 const XmlElement& c_sld);
// Every attribute but namespace declarations, as written.
model::ColorMap collect_attribute_pairs(std::span<const XmlAttribute> attributes);

// Background, shapes and colour map of a master-like part (notes and handout masters).
void read_common_slide_data(ReadContext& ctx, const PartContext& part, const XmlElement& root,
                            model::SlideMaster& master);
// The first theme relationship's part into the master's theme; true when one was read.
bool read_master_theme(ReadContext& ctx, std::span<const Relationship> relationships, model::SlideMaster& master);

}  // namespace vantrel::pptx
