// One typeface of a font file parsed into a FontFace, shared read-only through
// FaceHandles; how faces are found in a file (describe_font_faces) and built
// (build_font_face); the rules that turn style words into a weight and an
// italic flag.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct hb_font_t;

namespace vantrel::fonts {

// Bytes that live as long as the program (the compiled-in face).
struct StaticFontBytes {
  std::span<const std::uint8_t> bytes;
};
// The whole contents of one font file, shared by all faces built from it.
using SharedFontFile = std::shared_ptr<const std::vector<std::uint8_t>>;
using FontData = std::variant<StaticFontBytes, SharedFontFile>;

std::span<const std::uint8_t> font_bytes(const FontData& data);

// One user coordinate: axis tag bytes in file order and a value in the axis's user units.
struct VariationSetting {
  std::array<char, 4> tag{};
  float value = 0;
  friend bool operator==(const VariationSetting&, const VariationSetting&) = default;
};
using UserCoordinates = std::vector<VariationSetting>;

// Unscaled metrics in font units at the face's variation coordinates.
struct FaceMetrics {
  double units_per_em = 1;
  double ascender = 0;
  double descender = 0;  // positive below the baseline
  double cap_height = 0;
  double x_height = 0;
  double ascent_ratio = 0.8;
  double underline_position = 0;  // positive below the baseline
  double underline_thickness = 0;
  double strikeout_position = 0;  // positive above the baseline
  double strikeout_thickness = 0;
};

struct LegacyNames {
  std::string family;
  std::string style;
  friend bool operator==(const LegacyNames&, const LegacyNames&) = default;
};

// The shaper's per-face data (owned inside the library).
struct ShaperData;

// Code points U+0000..U+FFFF mapped to a glyph other than 0, one bit each.
using BmpCoverage = std::array<std::uint64_t, 1024>;

struct FontFace {
  std::vector<int> normalized_coords;  // 2.14 fixed point, one per fvar axis
  std::string family;
  std::string style;
  std::shared_ptr<const ShaperData> shaper;
  UserCoordinates user_coords;
  std::optional<LegacyNames> legacy_names;
  FontData data;
  FaceMetrics metrics;
  std::uint32_t face_id = 0;
  float weight = 400;
  std::uint32_t face_index = 0;
  bool italic = false;

  // Computed on first use and then fixed (face_coverage, face_is_color).
  mutable std::once_flag coverage_once;
  mutable std::unique_ptr<const BmpCoverage> coverage;
  mutable std::once_flag color_once;
  mutable bool is_color = false;
};

using FaceHandle = std::shared_ptr<const FontFace>;

// One face found in a font file.
struct FaceDescriptor {
  std::string family;
  std::string style;
  std::uint32_t face_index = 0;
  UserCoordinates coords;
};

// Builds a face from font bytes; null when the face at the index does not open.
FaceHandle build_font_face(FontData data, std::uint32_t face_index, std::string family,
                           std::string style, UserCoordinates coords);

// The faces of a font file or collection, with named instances of variable fonts.
std::vector<FaceDescriptor> describe_font_faces(std::span<const std::uint8_t> bytes);

// The shaper's font object of a face (immutable, shared by all users of the face).
hb_font_t* shaper_font(const FontFace& face);

// The face's coverage set (built on first use) and its colour flag.
const BmpCoverage& face_coverage(const FontFace& face);
bool face_is_color(const FontFace& face);

// True when the face at the index has a COLR, CBDT, sbix or SVG table.
bool has_color_glyph_tables(std::span<const std::uint8_t> bytes, std::uint32_t face_index);

// Style words: the key keeps alphanumeric characters, lower-cased.
std::string style_key(std::string_view style);
bool style_keys_match(std::string_view a, std::string_view b);
bool style_is_italic(std::string_view style);
float weight_from_style_name(std::string_view style);
std::string instance_style_words(std::string_view style);


}  // namespace vantrel::fonts
