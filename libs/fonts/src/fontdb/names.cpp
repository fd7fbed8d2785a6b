/*
 * Reads a face's OpenType name table: parse_name_table splits the record array from the string
 * storage, pick_record chooses one record per name ID by language preference, and decode turns
 * that record's bytes into UTF-8 from UTF-16BE or Mac OS Roman. name_table_string tries its IDs in
 * order until one yields a non-empty string, and the family and legacy readers build on it with
 * their fallbacks.
 */
#include "fontdb/names.hpp"

#include <array>

#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::fonts {
namespace {

// Mac OS Roman, bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> MAC_ROMAN_HIGH = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// The ranking pick_record uses: EnUs wins at once, then the first En, then the first Unknown, then
// the first record of any language.
enum class Language { EnUs, En, Other, Unknown };

// Platform 1 counts language 0 as English; platform 3 gives EnUs for code 0x0409 and En for any
// code whose low ten bits equal 0x09; other platforms are Unknown.
Language language_of(const NameRecord& r) {
  switch (r.platform) {
    case 1:
      return r.language == 0 ? Language::En : Language::Other;
    case 3:
      if (r.language >= 0x8000) return Language::Unknown;  // language-tag records
      if (r.language == 0x0409) return Language::EnUs;
      if ((r.language & 0x03FF) == 0x09) return Language::En;
      return Language::Other;
    default:
      return Language::Unknown;
  }
}

// Empty when the record's span falls outside the storage or the platform and encoding pair is not
// handled; an empty result makes name_table_string move to the next ID.
std::string decode(const NameTable& names, const NameRecord& rec) {
  auto bytes = names.storage.sub(rec.offset, rec.length);
  if (!bytes) return {};
  auto data = bytes->data();
  bool utf16 = rec.platform == 0 ||
               (rec.platform == 3 && (rec.encoding == 0 || rec.encoding == 1 || rec.encoding == 10));
  // An odd byte count is rounded down: a length of 7 decodes 6 bytes, three UTF-16 units.
  if (utf16) return core::utf16be_to_utf8(data.first(data.size() & ~std::size_t{1}));
  if (rec.platform == 1 && rec.encoding == 0) {
    std::string out;
    for (std::uint8_t b : data) {
      // Bytes below 0x80 map to themselves, and the rest index the 128-entry table from 0.
      core::append_utf8(out, b < 0x80 ? char32_t{b} : char32_t{MAC_ROMAN_HIGH[b - 0x80]});
    }
    return out;
  }
  return {};
}

// English-or-first record of one name ID.
const NameRecord* pick_record(const NameTable& names, std::uint16_t id) {
  const NameRecord* en = nullptr;
  const NameRecord* unknown = nullptr;
  const NameRecord* first = nullptr;
  for (const auto& rec : names.records) {
    if (rec.name_id != id) continue;
    Language lang = language_of(rec);
    // A US English record returns at once; every other kind keeps only its first occurrence.
    if (lang == Language::EnUs) return &rec;
    if (!first) first = &rec;
    if (lang == Language::En && !en) en = &rec;
    if (lang == Language::Unknown && !unknown) unknown = &rec;
  }
  if (en) return en;
  if (unknown) return unknown;
  // nullptr when no record carries the ID.
  return first;
}

}  // namespace

NameTable parse_name_table(std::span<const std::uint8_t> bytes) {
  NameTable out;
  core::ByteReader r(bytes);
  // The six header bytes hold version, count and storage offset, and the version is skipped
  // unread.
  if (bytes.size() < 6) return out;
  r.skip(2);
  std::uint16_t count = *r.u16be();
  std::uint16_t storage = *r.u16be();
  // Every 12-byte record must fit after the header, or no records are returned. Example: a count
  // of 3 needs 6 + 36 = 42 bytes.
  if (6 + std::size_t{count} * 12 > bytes.size()) return out;
  out.records.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    NameRecord rec;
    rec.platform = *r.u16be();
    rec.encoding = *r.u16be();
    rec.language = *r.u16be();
    rec.name_id = *r.u16be();
    rec.length = *r.u16be();
    rec.offset = *r.u16be();
    out.records.push_back(rec);
  }
  // An offset beyond the table leaves the storage empty, so each decode returns nothing while the
  // records remain.
  if (storage <= bytes.size()) out.storage = core::ByteReader(bytes.subspan(storage));
  return out;
}

std::optional<std::string> name_table_string(const NameTable& table, std::initializer_list<std::uint16_t> ids) {
  for (std::uint16_t id : ids) {
    const NameRecord* rec = pick_record(table, id);
    if (!rec) continue;
    std::string text = decode(table, *rec);
    if (!text.empty()) return text;
  }
  return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> read_face_names(const NameTable& table) {
  auto family = name_table_string(table, {16, 1});
  if (!family) return std::nullopt;
  auto style = name_table_string(table, {17, 2});
  // A missing style falls back to "Regular", while a missing family makes the whole result
  // nullopt.
  return std::pair{std::move(*family), style ? std::move(*style) : std::string("Regular")};
}

std::optional<LegacyNames> read_legacy_face_names(const NameTable& table, std::string_view family) {
  auto f = name_table_string(table, {1});
  // No legacy names when ID 1 is absent or equals the family ignoring ASCII case.
  if (!f || core::ascii_iequals(*f, family)) return std::nullopt;
  auto style = name_table_string(table, {2});
  return LegacyNames{std::move(*f), style ? std::move(*style) : std::string("Regular")};
}

}  // namespace vantrel::fonts
