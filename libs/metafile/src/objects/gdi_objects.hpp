// The GDI object table of the device context: storing, selecting and deleting
// pens, brushes and fonts, the stock objects, the paint and stroke a drawing
// records from the selected brush and pen, hatch tiles, and the handlers of
// the EMF object records.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "device_context/device_context.hpp"

namespace vantrel::metafile {

inline constexpr std::uint32_t BS_SOLID = 0;
inline constexpr std::uint32_t BS_NULL = 1;
inline constexpr std::uint32_t BS_HATCHED = 2;
inline constexpr std::uint32_t BS_DIBPATTERNPT = 6;
inline constexpr std::uint32_t PS_NULL = 5;

// EMF mode stores at `index`; WMF mode takes the first empty slot.
void put_gdi_object(DeviceContext& dc, bool emf_mode, std::uint32_t index, GdiObject object);
void select_gdi_object(DeviceContext& dc, std::uint32_t index);
void delete_gdi_object(DeviceContext& dc, std::uint32_t index);

// A BS_DIBPATTERNPT brush of the bitmap; none unless each side is 1 to
// MAX_PATTERN_SIDE pixels and the pixels fill it exactly.
std::optional<GdiObject> pattern_brush_object(DibBitmap bitmap, bool monochrome);

BrushPaint brush_paint(const DeviceContext& dc);
std::optional<PenStroke> pen_stroke(const DeviceContext& dc);

// 8 x 8 RGBA pixels of a hatch style (0 to 5), top row first; none for other styles.
std::optional<std::vector<std::uint8_t>> hatch_tile(std::uint32_t style, PackedColor color,
                                                    std::optional<PackedColor> background);

// The object records and EMR_SELECTOBJECT, EMR_DELETEOBJECT; false for other types.
bool play_object_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record);

}  // namespace vantrel::metafile
