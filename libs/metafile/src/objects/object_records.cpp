// Handlers of the EMF records that create, select and delete GDI objects.
#include <algorithm>
#include <string>

#include "objects/gdi_objects.hpp"
#include "records/emf_types.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Bits 16 to 19 of an extended pen style; when any of them is set, ext_create_pen keeps the width
// field, otherwise the width becomes 0.
constexpr std::uint32_t PEN_TYPE_MASK = 0xF0000;
constexpr std::uint32_t PEN_STYLE_MASK = 0xF;
constexpr std::uint32_t DIB_PAL_COLORS = 1;
constexpr std::size_t FACE_NAME_OFFSET = 40;
constexpr std::size_t FACE_NAME_UNITS = 32;
constexpr std::int32_t MAX_FONT_WEIGHT = 1000;

// Layout read: object index at 8, style at 12, x width at 16 and COLORREF at 24; the 4 bytes at 20
// are not read. The 28-byte minimum covers the colour field.
void create_pen(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < 28) return;
  const core::ByteReader r(record);
  const PenObject pen{static_cast<double>(r.i32le_at(16).value_or(0)), r.u32le_at(12).value_or(0),
                      colorref_color(r.u32le_at(24).value_or(0))};
  put_gdi_object(dc, true, r.u32le_at(8).value_or(0), pen);
}

void ext_create_pen(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < 44) return;
  const core::ByteReader r(record);
  const std::uint32_t style = r.u32le_at(28).value_or(0);
  const std::uint32_t width = r.u32le_at(32).value_or(0);
  const std::uint32_t brush_style = r.u32le_at(36).value_or(0);
  // Example: style 0x10001 with width 5 gives a width of 5 and style 1, while style 0x00002 with
  // width 5 gives width 0 and style 2. A BS_NULL brush style turns the pen into PS_NULL whatever
  // its own style bits say.
  const PenObject pen{(style & PEN_TYPE_MASK) != 0 ? static_cast<double>(width) : 0.0,
                      brush_style == BS_NULL ? PS_NULL : style & PEN_STYLE_MASK,
                      colorref_color(r.u32le_at(40).value_or(0))};
  put_gdi_object(dc, true, r.u32le_at(8).value_or(0), pen);
}

// Reads style at 12, colour at 16 and hatch at 20; the minimum is only 20 bytes, so a 20-byte
// BS_HATCHED record has no hatch field and gets hatch 0 from value_or.
void create_brush_indirect(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < 20) return;
  const core::ByteReader r(record);
  const std::uint32_t style = r.u32le_at(12).value_or(0);
  // Brush styles other than BS_HATCHED always store hatch 0, even when the record has a value at
  // offset 20.
  const std::uint32_t hatch = style == BS_HATCHED ? r.u32le_at(20).value_or(0) : 0;
  put_gdi_object(dc, true, r.u32le_at(8).value_or(0),
                 BrushObject{nullptr, style, colorref_color(r.u32le_at(16).value_or(0)), hatch});
}

// A range of the record given by a u32 offset and size; none unless it lies inside.
std::optional<std::span<const std::uint8_t>> record_range(std::span<const std::uint8_t> record, std::uint32_t offset,
                                                          std::uint32_t size) {
  // The sum is taken in 64 bits so a large offset cannot wrap around: offset 0xFFFFFFF0 with size
  // 0x20 gives an end past any record, so the result is none.
  const std::uint64_t end = std::uint64_t{offset} + size;
  if (end > record.size()) return std::nullopt;
  return record.subspan(offset, size);
}

// Offsets read: colour usage at 12, bitmap header offset and size at 16 and 20, bits offset and
// size at 24 and 28. Either range lying outside the record, or a failed decode, stores nothing and
// leaves the slot as it was.
void create_pattern_brush(DeviceContext& dc, std::span<const std::uint8_t> record, bool mono_record) {
  if (record.size() < 32) return;
  const core::ByteReader r(record);
  const auto header = record_range(record, r.u32le_at(16).value_or(0), r.u32le_at(20).value_or(0));
  const auto bits = record_range(record, r.u32le_at(24).value_or(0), r.u32le_at(28).value_or(0));
  if (!header || !bits) return;
  // A pattern bigger than the side limit is refused anyway: cap the decoding at its area.
  auto bitmap = decode_dib(*header, *bits, false, MAX_PATTERN_SIDE * MAX_PATTERN_SIDE);
  if (!bitmap) return;
  // u32le_at returns an optional, so a missing usage field compares unequal and only a usage of 1
  // (DIB_PAL_COLORS) or the mono-brush record makes the pattern monochrome.
  const bool monochrome = mono_record || r.u32le_at(12) == DIB_PAL_COLORS;
  auto brush = pattern_brush_object(std::move(*bitmap), monochrome);
  // pattern_brush_object rejects sides outside 1 to MAX_PATTERN_SIDE, and in that case no object
  // is put at the index.
  if (brush) put_gdi_object(dc, true, r.u32le_at(8).value_or(0), std::move(*brush));
}

// The face name: UTF-16 units from offset 40 up to the first zero, while a whole unit lies inside the record.
std::string read_face_name(const core::ByteReader& r) {
  std::u16string units;
  for (std::size_t i = 0; i < FACE_NAME_UNITS; ++i) {
    const auto unit = r.u16le_at(FACE_NAME_OFFSET + 2 * i);
    if (!unit || *unit == 0) break;
    units.push_back(static_cast<char16_t>(*unit));
  }
  // Trimming comes after the UTF-16 to UTF-8 conversion, so a name that is only white space
  // becomes an empty family string.
  return std::string(core::trim_unicode_white_space(core::utf16_to_utf8(units)));
}

// Only 16 bytes are required, and every field past the end reads as 0 through value_or: a 16-byte
// record sets the height from offset 12, leaves every other field 0 and gives an empty face name.
void ext_create_font(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < 16) return;
  const core::ByteReader r(record);
  auto font = std::make_shared<LogFont>();
  font->height = static_cast<float>(r.i32le_at(12).value_or(0));
  font->width = static_cast<float>(r.i32le_at(16).value_or(0));
  font->escapement = r.i32le_at(20).value_or(0);
  // The clamp comes before the narrowing to 16 bits: -5 becomes 0 and 1200 becomes 1000.
  font->weight = static_cast<std::uint16_t>(std::clamp(r.i32le_at(28).value_or(0), 0, MAX_FONT_WEIGHT));
  font->italic = r.u8_at(32).value_or(0) != 0;
  font->underline = r.u8_at(33).value_or(0) != 0;
  font->strike_out = r.u8_at(34).value_or(0) != 0;
  font->charset = r.u8_at(35).value_or(0);
  font->family = read_face_name(r);
  put_gdi_object(dc, true, r.u32le_at(8).value_or(0), FontObject{std::move(font)});
}

}  // namespace

// Each handled type returns true even when its handler returns early for a short or malformed
// record, so the caller stops trying other handlers. Select and delete act only when the index at
// offset 8 can be read.
bool play_object_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record) {
  switch (type) {
    case EMR_CREATEPEN: create_pen(dc, record); return true;
    case EMR_EXTCREATEPEN: ext_create_pen(dc, record); return true;
    case EMR_CREATEBRUSHINDIRECT: create_brush_indirect(dc, record); return true;
    case EMR_CREATEMONOBRUSH: create_pattern_brush(dc, record, true); return true;
    case EMR_CREATEDIBPATTERNBRUSHPT: create_pattern_brush(dc, record, false); return true;
    case EMR_EXTCREATEFONTINDIRECTW: ext_create_font(dc, record); return true;
    case EMR_SELECTOBJECT:
      if (const auto index = core::ByteReader(record).u32le_at(8)) select_gdi_object(dc, *index);
      return true;
    case EMR_DELETEOBJECT:
      if (const auto index = core::ByteReader(record).u32le_at(8)) delete_gdi_object(dc, *index);
      return true;
    default: return false;
  }
}

}  // namespace vantrel::metafile
