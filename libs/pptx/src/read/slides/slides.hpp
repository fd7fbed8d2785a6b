// The slide step: each readable slide of the slide list becomes a Slide with
// its layout link, flags, colour-map override, shapes, control pictures,
// transition, timing, extension list, notes text and comments.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "read/masters/masters.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/pptx/read_context.hpp"

namespace vantrel::pptx {

// One readable slide as the slide list hands it to the slide step.
struct SlideEntry {
  std::string part_name;       // as resolved, case kept
  std::uint32_t sld_id = 0;    // the sldId's id
  std::uint32_t slide_id = 0;  // taken from the id counter
};

// Notes part key to its text, so that slides sharing one notes part read it
// once and hold one copy.
using NotesCache = std::unordered_map<std::string, model::SharedRecord<model::TextBody>>;

// What every slide of one reading is read against.
struct SlideStepContext {
  const LayoutIdsByPart& layout_ids_by_part;
  std::uint32_t default_layout_id = 0;
  const PartContext& presentation_part;
  NotesCache& notes_cache;
};

// Parses the entry's part and reads it; none only when the part does not load.
std::optional<model::Slide> read_slide(ReadContext& ctx, const SlideEntry& entry, SlideStepContext& step);

// The first body placeholder's text of a notes slide, without its list
// style; none when the part is missing or malformed (nothing is cached then).
std::optional<model::SharedRecord<model::TextBody>> read_notes_text(ReadContext& ctx, std::string_view notes_part, NotesCache& cache);

}  // namespace vantrel::pptx
