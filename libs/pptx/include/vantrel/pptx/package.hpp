// The package: every entry of the input ZIP archive decompressed into memory
// under its part key, read within fixed budgets (limits.hpp), with the
// content types of [Content_Types].xml read on first demand. Nothing touches
// the archive after read_package returns; every reader fetches parts here by
// name.
//
//  read_package         input bytes to a Package, or NotPptx
//  part_bytes           a part's bytes by name (any case, leading "/", "\")
//  part_stored_name     the entry name as stored ("\" made "/", no leading "/")
//  part_content_type    Override by part name, else Default by extension
//  normalize_part_name  the lookup key of a name
//  part_directory       the directory of a part name
//  parse_xml_part       a part's root element (no markup-compatibility pass)
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vantrel/core/result.hpp"
#include "vantrel/pptx/error.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

struct PackagePart {
  std::string stored_name;          // entry name, leading "/" removed and "\" made "/"
  std::vector<std::uint8_t> bytes;  // decompressed bytes
};

struct ContentTypes {
  // ASCII-lower-cased PartName as written (leading "/" included) to ContentType.
  std::unordered_map<std::string, std::string> overrides;
  // ASCII-lower-cased Extension to ContentType.
  std::unordered_map<std::string, std::string> defaults;
};

// The content types, read at most once per package, also when they give nothing.
struct ContentTypesCell {
  std::once_flag once;
  ContentTypes value;
};

struct Package {
  // Part key (normalize_part_name) to part; no operation lists the entries.
  std::unordered_map<std::string, PackagePart> parts;
  std::unique_ptr<ContentTypesCell> content_types = std::make_unique<ContentTypesCell>();
};

// Reads the archive. Fails (NotPptx) only when the archive cannot be opened or
// lists more entries than the limit; every other defect costs one part.
core::Result<Package, ConvertError> read_package(std::span<const std::uint8_t> input);

std::optional<std::span<const std::uint8_t>> part_bytes(const Package& package, std::string_view name);
std::optional<std::string_view> part_stored_name(const Package& package, std::string_view name);
std::optional<std::string> part_content_type(const Package& package, std::string_view name);

// Leading "/" removed, then "\" made "/", then ASCII lower case.
std::string normalize_part_name(std::string_view name);
// Leading "/" removed; the text before the last "/", or empty.
std::string part_directory(std::string_view name);

// The root element of an XML part; none when the part is absent (silently),
// too large or not well-formed (with a warning).
std::optional<XmlElement> parse_xml_part(const Package& package, std::string_view name);

}  // namespace vantrel::pptx
