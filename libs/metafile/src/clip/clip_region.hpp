// Cutting a recorded drawing down to the polygon clip that the EMF+ player installs.
#pragma once
#include <span>
#include <vector>

#include "records/records.hpp"

namespace vantrel::metafile {

// The drawings (zero, one or two) that remain of `record` inside the clip polygon.
std::vector<DrawRecord> clip_draw_to_region(DrawRecord record, std::span<const core::Point> clip);

}  // namespace vantrel::metafile
