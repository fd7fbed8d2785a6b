// What a package says about itself and carries along: document properties,
// parts carried unread, and embedded fonts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::model {

struct DocumentProperties {
  std::string title;
  std::string subject;
  std::string creator;
  std::string keywords;
  std::string description;
  std::string category;
  std::string company;
  std::string created;
  std::string modified;
  std::string last_modified_by;
  std::uint32_t revision = 0;
  friend bool operator==(const DocumentProperties&, const DocumentProperties&) = default;
};

struct CarriedPart {
  std::string part_name;
  std::string content_type;
  std::string text;
  std::string relationship_type;
  bool from_package_root = false;
  friend bool operator==(const CarriedPart&, const CarriedPart&) = default;
};

// One embedded font family; at least one of the four faces is present.
struct EmbeddedFont {
  std::string typeface;
  std::optional<std::uint32_t> regular;  // media ids of the font parts
  std::optional<std::uint32_t> bold;
  std::optional<std::uint32_t> italic;
  std::optional<std::uint32_t> bold_italic;
  std::optional<std::string> panose;
  std::optional<std::uint8_t> pitch_family;
  std::optional<std::uint8_t> charset;
  friend bool operator==(const EmbeddedFont&, const EmbeddedFont&) = default;
};

}  // namespace vantrel::model
