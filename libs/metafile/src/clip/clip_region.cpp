// Polygon clipping of recorded drawings. Nothing installs a polygon clip yet,
// so a drawing passes through whole.
#include "clip/clip_region.hpp"

#include <utility>

namespace vantrel::metafile {

std::vector<DrawRecord> clip_draw_to_region(DrawRecord record, std::span<const core::Point> /*clip*/) {
  std::vector<DrawRecord> out;
  out.push_back(std::move(record));
  return out;
}

}  // namespace vantrel::metafile
