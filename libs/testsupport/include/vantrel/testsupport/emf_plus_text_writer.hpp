// EMF+ string records built in code for tests and fuzz seeds: DrawString
// (font, brush, string format, layout rectangle, UTF-16 text) and
// DrawDriverString (glyph or character codes, one position each, an optional
// matrix), and a font object payload with a chosen size unit and style.
//
//   MetafileBytes label = emf_plus_draw_string({.font_id = 1, .rect = {0, 0, 100, 20}, .text = u"Sales"});
//   MetafileBytes file = emf_plus_file({emf_plus_object(1, EMF_PLUS_FONT_OBJECT, emf_plus_font(12, u"Arial")), label});
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/testsupport/emf_plus_writer.hpp"

namespace vantrel::testsupport {

inline constexpr std::uint16_t EMF_PLUS_DRAW_DRIVER_STRING = 0x4036;

// The record flag that makes the brush field an ARGB colour.
inline constexpr std::uint16_t EMF_PLUS_COLOR_BRUSH = 0x8000;
// DrawDriverString options: the codes are characters; the advances are realised (none passed on).
inline constexpr std::uint32_t EMF_PLUS_DRIVER_CHARACTERS = 0x1;
inline constexpr std::uint32_t EMF_PLUS_DRIVER_REALIZED_ADVANCE = 0x4;

struct EmfPlusDrawString {
  std::uint8_t font_id = 0;
  std::uint32_t brush = 0xFF000000;  // an ARGB colour when `color_brush`, else a brush object id
  bool color_brush = true;
  std::uint32_t format_id = 0xFFFFFFFF;  // no string format
  std::array<float, 4> rect{0, 0, 0, 0};  // x, y, width, height
  std::u16string text;
  std::optional<std::uint32_t> length;  // the text's length unless given
};
MetafileBytes emf_plus_draw_string(const EmfPlusDrawString& record);

struct EmfPlusDrawDriverString {
  std::uint8_t font_id = 0;
  std::uint32_t brush = 0xFF000000;
  bool color_brush = true;
  std::uint32_t options = EMF_PLUS_DRIVER_CHARACTERS;
  std::u16string codes;
  std::vector<std::array<float, 2>> positions;
  std::optional<std::array<float, 6>> matrix;  // m11, m12, m21, m22, dx, dy
  std::optional<std::uint32_t> count;          // the number of codes unless given
};
MetafileBytes emf_plus_draw_driver_string(const EmfPlusDrawDriverString& record);

// A font object with the size unit (0 world, 2 pixel, 3 point ...) and style bits (1 bold, 2 italic ...).
MetafileBytes emf_plus_styled_font(float em_size, std::u16string_view family, std::uint32_t unit,
                                   std::uint32_t style);

}  // namespace vantrel::testsupport
