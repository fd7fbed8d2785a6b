// Questions asked of one face: coverage, glyph ids, advances, whole-text
// coverage and ligature caret positions.
#include "vantrel/fonts/coverage.hpp"

#include <algorithm>

#include "vantrel/core/text.hpp"
#include "fontdb/opentype.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/fonts/limits.hpp"

namespace vantrel::fonts {
namespace {

// The glyph the face's character map gives c, if any (0 when unmapped).
std::uint32_t mapped_glyph(const FontFace& face, char32_t c) {
  hb_font_t* font = shaper_font(face);
  // A face whose cmap table is absent or shorter than 4 bytes is treated as mapping nothing.
  if (!font || table_bytes(hb_font_get_face(font), "cmap").size() < 4) return 0;
  hb_codepoint_t glyph = 0;
  if (!hb_font_get_nominal_glyph(font, c, &glyph)) return 0;
  return glyph;
}

// Gives the coverage index of glyph in a format 1 or 2 coverage table at `at`, or none when the
// glyph is absent, the table is unreadable or the format is another one.
std::optional<std::uint32_t> coverage_index(const core::ByteReader& table, std::size_t at, std::uint32_t glyph) {
  auto format = table.u16be_at(at);
  auto count = table.u16be_at(at + 2);
  if (!format || !count) return std::nullopt;
  for (std::uint32_t i = 0; i < *count; ++i) {
    if (*format == 1) {
      auto g = table.u16be_at(at + 4 + 2 * std::size_t{i});
      if (!g) return std::nullopt;
      // Format 1 lists glyphs, and the index is the position in the list, found by linear scan.
      if (*g == glyph) return i;
    } else if (*format == 2) {
      std::size_t rec = at + 4 + 6 * std::size_t{i};
      auto start = table.u16be_at(rec);
      auto end = table.u16be_at(rec + 2);
      auto first_index = table.u16be_at(rec + 4);
      if (!start || !end || !first_index) return std::nullopt;
      // Format 2 lists ranges; for example, range 10-20 starting at index 5 gives glyph 13 the
      // index 8.
      if (glyph >= *start && glyph <= *end) return *first_index + (glyph - *start);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// CaretValue tables of one LigGlyph: coordinates of formats 1 and 3.
std::vector<std::int32_t> collect_caret_values(const core::ByteReader& table, std::size_t lig_glyph) {
  std::vector<std::int32_t> out;
  // count comes from the LigGlyph, and at most MAX_LIGATURE_CARETS values are kept.
  std::uint16_t count = table.u16be_at(lig_glyph).value_or(0);
  for (std::uint16_t i = 0; i < count && out.size() < MAX_LIGATURE_CARETS; ++i) {
    auto offset = table.u16be_at(lig_glyph + 2 + 2 * std::size_t{i});
    if (!offset) break;
    // Null offsets are skipped, while an unreadable offset ends the list.
    if (*offset == 0) continue;
    std::size_t at = lig_glyph + *offset;
    auto format = table.u16be_at(at);
    auto coordinate = table.u16be_at(at + 2);
    // Format 2 gives a contour point rather than a coordinate and is skipped; formats 1 and 3 both
    // hold a coordinate at byte 2.
    if (!format || !coordinate || (*format != 1 && *format != 3)) continue;
    // Coordinates are signed, so 0xFFF6 is read as -10.
    out.push_back(static_cast<std::int16_t>(*coordinate));
  }
  return out;
}

}  // namespace

bool face_has_glyph(const FontFace& face, char32_t c) {
  // Characters in the BMP use the face's coverage bitmap of 64-bit words; for example, c 0x41 is
  // bit 1 of word 1. All other characters go through the character map.
  if (c <= 0xFFFF) return (face_coverage(face)[c / 64] >> (c % 64)) & 1;
  return mapped_glyph(face, c) != 0;
}

std::uint32_t glyph_id_for_char(const FontFace& face, char32_t c) { return mapped_glyph(face, c); }

double glyph_advance(const FontFace& face, std::uint32_t glyph) {
  hb_font_t* font = shaper_font(face);
  // An unavailable font or an out-of-range glyph gets half an em as its advance.
  if (!font || glyph >= hb_face_get_glyph_count(hb_font_get_face(font))) return face.metrics.units_per_em / 2;
  return static_cast<double>(hb_font_get_glyph_h_advance(font, glyph));
}

bool is_ignorable_char(char32_t c) {
  // Covers controls, spaces, invisible format characters and variation selectors, which a face
  // need not cover to count as covering text.
  return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200F) ||
         c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202F) || c == 0x205F ||
         (c >= 0x2060 && c <= 0x2069) || c == 0x3000 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

bool face_covers_text(const FontFace& face, std::span<const char32_t> chars) {
  // Empty text counts as covered.
  return std::all_of(chars.begin(), chars.end(),
                     [&](char32_t c) { return is_ignorable_char(c) || face_has_glyph(face, c); });
}

std::vector<std::int32_t> ligature_caret_positions(const FontFace& face, std::uint32_t glyph) {
  hb_font_t* font = shaper_font(face);
  if (!font) return {};
  core::ByteReader gdef(table_bytes(hb_font_get_face(font), "GDEF"));
  // A GDEF header needs at least 12 bytes to hold the ligature caret list offset at byte 8.
  if (gdef.size() < 12) return {};
  std::uint16_t list = gdef.u16be_at(8).value_or(0);
  if (list == 0 || list >= gdef.size()) return {};
  std::uint16_t cov = gdef.u16be_at(list).value_or(0);
  std::uint16_t count = gdef.u16be_at(list + 2).value_or(0);
  if (cov == 0) return {};
  auto index = coverage_index(gdef, std::size_t{list} + cov, glyph);
  // The coverage index selects the LigGlyph offset; an index at or past the list's count means no
  // carets.
  if (!index || *index >= count) return {};
  std::uint16_t lig_offset = gdef.u16be_at(list + 4 + 2 * std::size_t{*index}).value_or(0);
  std::size_t lig_glyph = std::size_t{list} + lig_offset;
  if (lig_offset == 0 || lig_glyph + 2 > gdef.size()) return {};
  auto carets = collect_caret_values(gdef, lig_glyph);
  // Carets come back in ascending order, whatever their order in the table.
  std::sort(carets.begin(), carets.end());
  return carets;
}

FaceHandle next_covering_face(CoveringFaceSearch& state, std::span<const char32_t> chars) {
  while (state.position < state.faces.size()) {
    // position persists in state, so repeated calls resume after the last face returned and never
    // return an earlier one.
    const FaceHandle& face = state.faces[state.position++];
    bool excluded = std::any_of(state.excluded_families.begin(), state.excluded_families.end(),
                                [&](const std::string& f) { return core::ascii_iequals(f, face->family); });
    if (!excluded && face_covers_text(*face, chars)) return face;
  }
  // Returns nullptr once every remaining face has been tried.
  return nullptr;
}

}  // namespace vantrel::fonts
