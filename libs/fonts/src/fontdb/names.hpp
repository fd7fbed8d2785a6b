// The name table: English-or-first strings by name ID, decoded from the
// platform encodings, and the family, style and legacy names of a face.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "vantrel/fonts/face.hpp"

namespace vantrel::fonts {

using NameTable = std::span<const std::uint8_t>;

// The first non-empty string among the IDs, in order.
std::optional<std::string> name_table_string(NameTable table, std::initializer_list<std::uint16_t> ids);
// Family (IDs 16, 1) and style (IDs 17, 2, else "Regular").
std::optional<std::pair<std::string, std::string>> read_face_names(NameTable table);
// ID 1 when it differs from the family, with ID 2 (else "Regular").
std::optional<LegacyNames> read_legacy_face_names(NameTable table, std::string_view family);

}  // namespace vantrel::fonts
