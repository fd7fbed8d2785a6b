// Text records: reading the text and advances of EMR_EXTTEXTOUTA,
// EMR_EXTTEXTOUTW and EMR_SMALLTEXTOUT, decoding UTF-16 and 8-bit text, and
// placing a text run in the device context as one text drawing.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device_context/device_context.hpp"

namespace vantrel::metafile {

inline constexpr std::uint32_t ETO_OPAQUE = 0x2;
inline constexpr std::uint32_t ETO_CLIPPED = 0x4;
inline constexpr std::uint32_t ETO_GLYPH_INDEX = 0x10;
inline constexpr std::uint32_t ETO_NO_RECT = 0x100;
inline constexpr std::uint32_t ETO_SMALL_CHARS = 0x200;
inline constexpr std::uint32_t ETO_PDY = 0x2000;

// Text in UTF-8 with one advance per character, or no advances.
struct DecodedText {
  std::string text;
  std::vector<float> advances;
};

// `count` i32 advances from `offset` (stride 8 under ETO_PDY); none when the
// offset is 0 or any of them lies outside the record.
std::vector<float> read_text_advances(std::span<const std::uint8_t> record, std::uint32_t offset,
                                      std::uint64_t count, std::uint32_t options);
// UTF-16 units to UTF-8; an unpaired surrogate becomes U+FFFD. With advances,
// each character gets the sum of its units' advances.
DecodedText decode_utf16_text(std::span<const char16_t> units, std::span<const float> advances);
// 8-bit text under a GDI charset: DBCS pairs become spaces, SYMBOL_CHARSET maps
// to U+F000 + byte, other charsets through Windows code page 1250, 1251 or 1252.
DecodedText decode_ansi_text(std::span<const std::uint8_t> bytes, std::uint8_t charset,
                             std::span<const float> advances);

// Records one text drawing at the logical reference point with the context's
// font, colours and alignment; moves the current position under TA_UPDATECP.
void place_text(DeviceContext& dc, double x, double y, DecodedText text, std::uint32_t options,
                const std::optional<LogicalRect>& rect);

// EMR_EXTTEXTOUTA, EMR_EXTTEXTOUTW and EMR_SMALLTEXTOUT; false for other types.
bool play_text_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record);

}  // namespace vantrel::metafile
