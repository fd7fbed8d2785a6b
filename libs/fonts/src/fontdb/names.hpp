// The name table: English-or-first strings by name ID, decoded from the
// platform encodings, and the family, style and legacy names of a face.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/core/byte_reader.hpp"
#include "vantrel/fonts/face.hpp"

namespace vantrel::fonts {

struct NameRecord {
  std::uint16_t platform = 0;
  std::uint16_t encoding = 0;
  std::uint16_t language = 0;
  std::uint16_t name_id = 0;
  std::uint16_t length = 0;
  std::uint16_t offset = 0;
};

// A name table's records, parsed once for all the look-ups of one face; the
// storage reads the table's bytes, which must outlive it.
struct NameTable {
  std::vector<NameRecord> records;
  core::ByteReader storage;
};

// The records and string storage of the table (none when it is malformed).
NameTable parse_name_table(std::span<const std::uint8_t> bytes);

// The first non-empty string among the IDs, in order.
std::optional<std::string> name_table_string(const NameTable& table, std::initializer_list<std::uint16_t> ids);
// Family (IDs 16, 1) and style (IDs 17, 2, else "Regular").
std::optional<std::pair<std::string, std::string>> read_face_names(const NameTable& table);
// ID 1 when it differs from the family, with ID 2 (else "Regular").
std::optional<LegacyNames> read_legacy_face_names(const NameTable& table, std::string_view family);

}  // namespace vantrel::fonts
