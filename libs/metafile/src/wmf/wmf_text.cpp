// The WMF font and text records: META_CREATEFONTINDIRECT's LOGFONT,
// META_TEXTOUT and META_EXTTEXTOUT with their 16-bit advances, decoded under
// the selected font's charset.
#include <algorithm>
#include <string>
#include <utility>

#include "text/text_records.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/metafile/limits.hpp"
#include "wmf/wmf_player.hpp"
#include "wmf/wmf_records.hpp"

namespace vantrel::metafile {
namespace {

// Height and width sit at 6 and 8; shorter records give no font.
constexpr std::size_t FONT_MIN_BYTES = 8;
constexpr std::size_t FACE_NAME_OFFSET = 24;
constexpr std::size_t FACE_NAME_BYTES = 32;
// Weights are clamped to 0..1000, so -5 becomes 0 and 2000 becomes 1000.
constexpr std::int16_t MAX_FONT_WEIGHT = 1000;
// META_TEXTOUT stores the byte count at 6 and the string at 8, then y and x after the padded
// string.
constexpr std::size_t TEXT_OUT_STRING = 8;
constexpr std::size_t EXT_TEXT_OUT_MIN_BYTES = 14;
constexpr std::size_t EXT_TEXT_OUT_STRING = 14;
constexpr std::size_t EXT_TEXT_OUT_RECT_STRING = 22;
// Either flag means an 8-byte rectangle at 14 comes before the string, which then starts at 22.
constexpr std::uint32_t RECT_OPTIONS = ETO_OPAQUE | ETO_CLIPPED;

// Without a selected font, the text is decoded as charset 0.
std::uint8_t font_charset(const DeviceContext& dc) { return dc.font ? dc.font->charset : 0; }

// Strings are padded to a whole word, so 5 becomes 6 and 6 stays 6.
std::uint64_t padded_to_even(std::uint64_t n) { return n + (n & 1); }

double value(const core::ByteReader& r, std::size_t at) { return r.i16le_at(at).value_or(0); }

// The face name: up to 32 bytes from offset 24, up to the first NUL, as charset-0 text.
std::string read_face_name(std::span<const std::uint8_t> record) {
  if (record.size() <= FACE_NAME_OFFSET) return {};
  std::span<const std::uint8_t> name = record.subspan(FACE_NAME_OFFSET);
  name = name.first(std::min(name.size(), FACE_NAME_BYTES));
  // Cuts at the first NUL; a name with no NUL keeps all 32 bytes.
  name = name.first(static_cast<std::size_t>(std::find(name.begin(), name.end(), 0) - name.begin()));
  return std::string(core::trim_unicode_white_space(decode_ansi_text(name, 0, {}).text));
}

}  // namespace

// Values are read in order, and the list ends at the first one that does not fit, so it can hold
// fewer than n.
std::vector<float> read_wmf_text_advances(std::span<const std::uint8_t> record, std::uint64_t offset,
                                          std::uint64_t n) {
  const core::ByteReader r(record);
  std::vector<float> advances;
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t at = offset + 2 * i;
    if (at + 2 > record.size()) break;  // this and every later value lie outside
    advances.push_back(static_cast<float>(r.i16le_at(at).value_or(0)));
  }
  return advances;
}

std::optional<LogFont> read_wmf_font(std::span<const std::uint8_t> record) {
  if (record.size() < FONT_MIN_BYTES) return std::nullopt;
  const core::ByteReader r(record);
  LogFont font;
  font.height = static_cast<float>(value(r, 6));
  font.width = static_cast<float>(value(r, 8));
  font.escapement = value(r, 10);
  font.weight = static_cast<std::uint16_t>(std::clamp<std::int16_t>(r.i16le_at(14).value_or(0), 0, MAX_FONT_WEIGHT));
  font.italic = r.u8_at(16).value_or(0) != 0;
  font.underline = r.u8_at(17).value_or(0) != 0;
  font.strike_out = r.u8_at(18).value_or(0) != 0;
  font.charset = r.u8_at(19).value_or(0);
  font.family = read_face_name(record);
  return font;
}

void play_wmf_text_out(DeviceContext& dc, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  const std::uint64_t length = std::min<std::uint64_t>(r.u16le_at(6).value_or(0), MAX_TEXT_CHARS);
  const std::uint64_t padded = padded_to_even(length);
  // Example: length 5 pads to 6, so y is at 14 and x at 16, and the record needs 18 bytes.
  if (record.size() < TEXT_OUT_STRING + length || record.size() < padded + 12) return;
  const double y = value(r, TEXT_OUT_STRING + padded), x = value(r, TEXT_OUT_STRING + padded + 2);
  DecodedText text = decode_ansi_text(record.subspan(TEXT_OUT_STRING, length), font_charset(dc), {});
  place_text(dc, x, y, std::move(text), 0, std::nullopt);
}

void play_wmf_ext_text_out(DeviceContext& dc, std::span<const std::uint8_t> record) {
  if (record.size() < EXT_TEXT_OUT_MIN_BYTES) return;
  const core::ByteReader r(record);
  const double y = value(r, 6), x = value(r, 8);
  const std::uint16_t count = r.u16le_at(10).value_or(0);
  const std::uint16_t options = r.u16le_at(12).value_or(0);
  std::optional<LogicalRect> rect;
  std::size_t start = EXT_TEXT_OUT_STRING;
  if (options & RECT_OPTIONS) {
    // This rectangle is read in stored order from 14, unlike the reversed layout of rect_at.
    rect = LogicalRect{value(r, 14), value(r, 16), value(r, 18), value(r, 20)};
    start = EXT_TEXT_OUT_RECT_STRING;
  }
  const std::uint64_t after_start = record.size() > start ? record.size() - start : 0;
  // The length is the smallest of the count, MAX_TEXT_CHARS and the bytes after the string start.
  const std::uint64_t length = std::min<std::uint64_t>({count, MAX_TEXT_CHARS, after_start});
  const std::uint64_t advances_at = start + padded_to_even(length);
  std::vector<float> advances;
  // Advances are used only when every one of them fits; otherwise an empty list is passed.
  // Example: 3 characters from 14 pad to 4, so the advances start at 18, need 6 bytes and call for
  // a record of 24.
  if (length > 0 && advances_at <= record.size() && record.size() - advances_at >= 2 * length)
    advances = read_wmf_text_advances(record, advances_at, length);
  const auto chars = length > 0 ? record.subspan(start, length) : std::span<const std::uint8_t>{};
  DecodedText text = decode_ansi_text(chars, font_charset(dc), advances);
  place_text(dc, x, y, std::move(text), options, rect);
}

}  // namespace vantrel::metafile
