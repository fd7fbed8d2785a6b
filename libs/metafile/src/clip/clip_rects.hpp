// The device context's clip as a short list of device rectangles: mapping
// logical rectangles, intersecting, excluding, selecting and combining by
// region mode, and the handlers of the clip-rectangle records.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device_context/device_context.hpp"

namespace vantrel::metafile {

inline constexpr std::uint32_t RGN_AND = 1;
inline constexpr std::uint32_t RGN_OR = 2;
inline constexpr std::uint32_t RGN_XOR = 3;
inline constexpr std::uint32_t RGN_DIFF = 4;
inline constexpr std::uint32_t RGN_COPY = 5;

// Stores the header bounds when they are finite and more than 1e-6 wide and high.
void set_device_bounds(DeviceContext& dc, double left, double top, double right, double bottom);
std::optional<DeviceRect> logical_rect_to_device(const DeviceContext& dc, const LogicalRect& logical);
void intersect_clip_rect(DeviceContext& dc, const LogicalRect& logical);
void exclude_clip_rect(DeviceContext& dc, const LogicalRect& logical);
void select_clip_rects(DeviceContext& dc, const std::vector<LogicalRect>& logical, std::uint32_t mode);
ClipRects combine_clip_rects(const ClipRects& clip, const std::vector<DeviceRect>& rects, std::uint32_t mode,
                             const std::optional<DeviceRect>& bounds);
std::vector<DeviceRect> subtract_clip_rects(const std::vector<DeviceRect>& list,
                                            const std::vector<DeviceRect>& removals);

// EMR_INTERSECTCLIPRECT, EMR_EXCLUDECLIPRECT and EMR_EXTSELECTCLIPRGN; false for other types.
bool play_clip_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record);

}  // namespace vantrel::metafile
