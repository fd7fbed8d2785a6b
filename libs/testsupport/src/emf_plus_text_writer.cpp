/*
 * Builds the data payloads of EMF+ text records (DrawString, DrawDriverString) and a font object
 * payload with a caller-chosen style, using EmfPlusData for the little-endian encoding. The two
 * draw functions wrap their payload with emf_plus_record. The font function returns a bare payload
 * for use as an object's contents.
 */
#include "vantrel/testsupport/emf_plus_text_writer.hpp"

namespace vantrel::testsupport {
namespace {

constexpr std::uint32_t EMF_PLUS_VERSION = 0xDBC01002;

// The low byte carries the font object id; the colour-brush bit is OR-ed in when the brush field
// holds a colour rather than an object id.
std::uint16_t brush_flags(std::uint8_t font_id, bool color_brush) {
  return static_cast<std::uint16_t>(font_id | (color_brush ? EMF_PLUS_COLOR_BRUSH : 0));
}

}  // namespace

MetafileBytes emf_plus_draw_string(const EmfPlusDrawString& record) {
  EmfPlusData d;
  d.u32(record.brush).u32(record.format_id);
  // A set length is written as-is even when it differs from the text's real unit count, so a
  // record can claim more or fewer characters than it holds.
  d.u32(record.length.value_or(static_cast<std::uint32_t>(record.text.size())));
  for (float v : record.rect) d.f32(v);
  d.utf16(record.text);
  return emf_plus_record(EMF_PLUS_DRAW_STRING, brush_flags(record.font_id, record.color_brush), d.bytes());
}

MetafileBytes emf_plus_draw_driver_string(const EmfPlusDrawDriverString& record) {
  EmfPlusData d;
  // The third word is 1 only when a matrix is present; the six matrix floats are then appended
  // after the positions.
  d.u32(record.brush).u32(record.options).u32(record.matrix ? 1 : 0);
  // Like DrawString's length, count overrides codes.size() in the header word only; all codes and
  // positions are still written.
  d.u32(record.count.value_or(static_cast<std::uint32_t>(record.codes.size())));
  d.utf16(record.codes);
  for (const auto& p : record.positions) d.f32(p[0]).f32(p[1]);
  if (record.matrix)
    for (float v : *record.matrix) d.f32(v);
  return emf_plus_record(EMF_PLUS_DRAW_DRIVER_STRING, brush_flags(record.font_id, record.color_brush), d.bytes());
}

MetafileBytes emf_plus_styled_font(float em_size, std::u16string_view family, std::uint32_t unit,
                                   std::uint32_t style) {
  return EmfPlusData()
      .u32(EMF_PLUS_VERSION)
      .f32(em_size)
      .u32(unit)
      .u32(style)
      .u32(0)
      .u32(static_cast<std::uint32_t>(family.size()))
      .utf16(family)
      .bytes();
}

}  // namespace vantrel::testsupport
