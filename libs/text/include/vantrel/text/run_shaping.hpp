// Run shaping: a byte range of a UTF-8 text, with one face, becomes
// positioned glyphs in font units. The OpenType shaper sees the range in
// pieces of at most 1,024 bytes; a face it cannot use, or a piece whose
// output explodes, is mapped character by character through the character
// map instead (the *_without_layout twins). Clusters are byte offsets into
// the whole text handed in, never into the range or a piece.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/fallback.hpp"

namespace vantrel::text {

// One output glyph; values in font units, y growing upwards.
struct ShapedGlyph {
  std::uint64_t cluster = 0;  // byte offset of the cluster's first character in the whole text
  std::uint32_t glyph_id = 0;
  std::int32_t x_advance = 0;
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;  // upwards
  friend bool operator==(const ShapedGlyph&, const ShapedGlyph&) = default;
};

// One OpenType feature setting, passed to the shaper unchanged.
struct ShapeFeature {
  std::array<char, 4> tag{};
  std::uint32_t value = 1;  // 0 switches the feature off
  std::uint32_t start = 0;  // buffer range the setting covers; 0 and the largest u32 cover everything
  std::uint32_t end = 0xFFFF'FFFFu;
  friend bool operator==(const ShapeFeature&, const ShapeFeature&) = default;
};

// What the caller asks for; everything is borrowed for the call.
struct ShapeRequest {
  std::optional<std::string_view> language;  // as written, e.g. a run's lang
  std::span<const ShapeFeature> features;
  std::optional<fonts::ScriptTag> script;  // as the script table writes it ("Arab")
  bool rtl = false;
};

// Character transforms of the paragraph shaper's runs.
struct ShapeTransforms {
  bool caps = false;                             // small or all capitals
  fonts::FaceHandle face;                        // the face being shaped with
  std::optional<std::string_view> sym_typeface;  // the run's symbol typeface
};

// Shapes text[start, end) with the transforms; glyphs in visual order.
// An invalid range (outside the text or not on character boundaries) gives
// nothing.
std::vector<ShapedGlyph> shape_run_into_chars(const fonts::FontFace& face, std::string_view text, std::uint64_t start,
                                              std::uint64_t end, const ShapeRequest& request,
                                              const ShapeTransforms& transforms);
// The same without character transforms.
std::vector<ShapedGlyph> shape_text_segment(const fonts::FontFace& face, std::string_view text, std::uint64_t start,
                                            std::uint64_t end, const ShapeRequest& request);
// The metafile text shaper's entry point; the same as shape_text_segment.
std::vector<ShapedGlyph> shape_metafile_segment(const fonts::FontFace& face, std::string_view text, std::uint64_t start,
                                                std::uint64_t end, const ShapeRequest& request);

// Character-map-only twins: one glyph per character, its advance and no
// offsets; reversed when rtl.
std::vector<ShapedGlyph> shape_run_without_layout(const fonts::FontFace& face, std::string_view text,
                                                  std::uint64_t start, std::uint64_t end, bool rtl,
                                                  const ShapeTransforms& transforms);
std::vector<ShapedGlyph> shape_segment_without_layout(const fonts::FontFace& face, std::string_view text,
                                                      std::uint64_t start, std::uint64_t end, bool rtl);
std::vector<ShapedGlyph> shape_metafile_segment_without_layout(const fonts::FontFace& face, std::string_view text,
                                                               std::uint64_t start, std::uint64_t end, bool rtl);

// Shapes a whole text one directional run at a time; each run's glyphs in
// logical order (a right-to-left run sorted by cluster), runs in text order.
std::vector<ShapedGlyph> shape_text_by_direction(const fonts::FontFace& face, std::string_view text,
                                                 std::span<const ShapeFeature> features);

// The language a script implies when a run names none ("Arab" gives "ar").
std::optional<std::string_view> default_language_for_script(const fonts::ScriptTag& tag);

}  // namespace vantrel::text
