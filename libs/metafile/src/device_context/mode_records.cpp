// Handlers of the EMF records that set the mapping, the modes and the colours,
// move the current position, and save or restore the device context.
#include <cstdint>
#include <optional>
#include <span>

#include "device_context/device_context.hpp"
#include "records/emf_types.hpp"
#include "vantrel/core/byte_reader.hpp"

namespace vantrel::metafile {
namespace {

// Record values compared against. Any other value clears background_opaque or sets even_odd.
constexpr std::uint32_t OPAQUE_MODE = 2;
constexpr std::uint32_t WINDING_MODE = 2;

// Six f32 at offset 8 (m11, m12, m21, m22, dx, dy); the caller checked the size.
XForm read_xform(const core::ByteReader& r) {
  // A missing float would read as 0, but both callers check the record size first.
  auto f = [&](std::size_t at) { return static_cast<double>(r.f32le_at(at).value_or(0)); };
  return {f(8), f(12), f(16), f(20), f(24), f(28)};
}

// Two i32 at offsets 8 and 12.
std::optional<core::Point> read_point_pair(const core::ByteReader& r) {
  const auto x = r.i32le_at(8), y = r.i32le_at(12);
  if (!x || !y) return std::nullopt;
  return core::Point{static_cast<double>(*x), static_cast<double>(*y)};
}

// Leaves the field and the flag untouched when either coordinate is missing.
void set_point_field(const core::ByteReader& r, core::Point& field, bool* set_flag) {
  const auto p = read_point_pair(r);
  if (!p) return;
  field = *p;
  if (set_flag) *set_flag = true;
}

}  // namespace

// Offsets count from the type field, so offset 8 is the first parameter after type and size.
bool play_device_context_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  // Read once for all single-value records; when it is absent, those records change nothing.
  const std::optional<std::uint32_t> value = r.u32le_at(8);
  switch (type) {
    // Extent records also set their flag, while origin records pass none.
    case EMR_SETWINDOWEXTEX: set_point_field(r, dc.mapping.window_extent, &dc.window_extent_set); break;
    case EMR_SETWINDOWORGEX: set_point_field(r, dc.mapping.window_origin, nullptr); break;
    case EMR_SETVIEWPORTEXTEX: set_point_field(r, dc.mapping.viewport_extent, &dc.viewport_extent_set); break;
    case EMR_SETVIEWPORTORGEX: set_point_field(r, dc.mapping.viewport_origin, nullptr); break;
    case EMR_SETMAPMODE:
      if (value) dc.mapping.map_mode = *value;
      break;
    case EMR_SETBKMODE:
      if (value) dc.background_opaque = *value == OPAQUE_MODE;
      break;
    case EMR_SETPOLYFILLMODE:
      if (value) dc.even_odd = *value != WINDING_MODE;
      break;
    case EMR_SETROP2:
      if (value) dc.rop2 = *value;
      break;
    case EMR_SETTEXTALIGN:
      if (value) dc.text_align = *value;
      break;
    case EMR_SETTEXTCOLOR:
      if (value) dc.text_color = colorref_color(*value);
      break;
    case EMR_SETBKCOLOR:
      if (value) dc.background_color = colorref_color(*value);
      break;
    case EMR_SETWORLDTRANSFORM:
      // The six floats end at offset 32.
      if (record.size() >= 32) dc.mapping.world = read_xform(r);
      break;
    case EMR_MODIFYWORLDTRANSFORM:
      // Needs 36 bytes so that the mode u32 after the six floats is present.
      if (record.size() >= 36) modify_world_transform(dc, read_xform(r), r.u32le_at(32).value_or(0));
      break;
    case EMR_MOVETOEX:
      if (const auto p = read_point_pair(r)) move_to(dc, p->x, p->y);
      break;
    case EMR_SAVEDC: save_dc(dc); break;
    case EMR_RESTOREDC:
      // Signed, since negative values count back from the newest saved state.
      if (const auto n = r.i32le_at(8)) restore_dc(dc, *n);
      break;
    // Any other type is left untouched and reported with false.
    default: return false;
  }
  return true;
}

}  // namespace vantrel::metafile
