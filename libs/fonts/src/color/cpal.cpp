// Palette 0 of the CPAL table.
#include "fontdb/opentype.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/fonts/color_glyph.hpp"

namespace vantrel::fonts {
namespace {

// The CPAL header is 12 bytes; the first palette's starting record index sits right after it, at
// byte 12.
constexpr std::size_t CPAL_HEADER_BYTES = 12;
constexpr std::size_t COLOR_RECORD_BYTES = 4;

}  // namespace

std::vector<PaletteColor> color_palette(const FontFace& face) {
  hb_face_t* opened = shaper_face(face);
  if (!opened) return {};
  core::ByteReader r(table_bytes(opened, "CPAL"));
  auto entries = r.u16be_at(2);
  auto palettes = r.u16be_at(4);
  auto records = r.u16be_at(6);
  auto records_offset = r.u32be_at(8);
  auto first = r.u16be_at(CPAL_HEADER_BYTES);
  // Every header field and palette 0's first record index must be readable, and a table with no
  // palettes gives no colours.
  if (!entries || !palettes || !records || !records_offset || !first || *palettes == 0) return {};
  // The colour-record array must lie inside the table, and palette 0 inside the array.
  if (!r.sub(*records_offset, std::size_t{*records} * COLOR_RECORD_BYTES)) return {};
  // Example: 4 entries starting at record 10 need at least 14 records, so a table with 13 returns
  // empty.
  if (std::size_t{*first} + *entries > *records) return {};
  std::vector<PaletteColor> out;
  out.reserve(*entries);
  for (std::size_t i = 0; i < *entries; ++i) {
    // Record index is first + i; for example, offset 100, first 10 and i 2 give 100 + 12 * 4 =
    // 148.
    std::size_t at = *records_offset + (std::size_t{*first} + i) * COLOR_RECORD_BYTES;
    // A record stores blue, green, red and alpha, so the reads pass red, green, blue and alpha;
    // the range check above keeps each read inside the array.
    out.push_back(PaletteColor{r.u8_at(at + 2).value_or(0), r.u8_at(at + 1).value_or(0), r.u8_at(at).value_or(0),
                               r.u8_at(at + 3).value_or(0)});
  }
  return out;
}

}  // namespace vantrel::fonts
