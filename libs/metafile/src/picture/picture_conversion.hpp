// Converting recorded drawings (device units) into picture items (points
// relative to the picture origin), dropping drawings whose coordinates are
// not finite in single precision and sharing one picture pattern per tile.
#pragma once
#include <optional>
#include <unordered_map>
#include <vector>

#include "records/records.hpp"
#include "vantrel/metafile/picture.hpp"

namespace vantrel::metafile {

struct PictureConversion {
  double origin_x = 0;
  double origin_y = 0;
  double width = 0;  // device extent
  double height = 0;
  double scale_x = 1;
  double scale_y = 1;
  double mean_scale = 1;
  double diagonal = 0;  // points
  // Keyed by the tile's address, so equal but separate tiles stay separate.
  std::unordered_map<const PatternTile*, std::shared_ptr<const PicturePattern>> patterns;
};

std::vector<PictureItem> collect_picture_items(std::vector<DrawRecord> records, PictureConversion& conversion);
std::optional<PictureItem> convert_draw_record(DrawRecord record, PictureConversion& conversion);
std::optional<std::vector<PathCommand>> convert_segments_to_commands(const std::vector<PathSegment>& segments,
                                                                     const PictureConversion& conversion);
std::optional<PathCommand> convert_segment(const PathSegment& segment, const PictureConversion& conversion);
// An absent list stays absent; none when any converted value is not finite.
std::optional<PictureClip> convert_clip_rects(const ClipRects& clip, const PictureConversion& conversion);

}  // namespace vantrel::metafile
