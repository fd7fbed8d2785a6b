// Questions asked of one face: coverage of characters and texts, glyph ids,
// advances and ligature carets.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vantrel/fonts/face.hpp"

namespace vantrel::fonts {

bool face_has_glyph(const FontFace& face, char32_t c);
std::uint32_t glyph_id_for_char(const FontFace& face, char32_t c);
double glyph_advance(const FontFace& face, std::uint32_t glyph);
// Characters that need no glyph (controls, white space, format characters,
// variation selectors) are skipped; every other one must be mapped.
bool is_ignorable_char(char32_t c);
bool face_covers_text(const FontFace& face, std::span<const char32_t> chars);
std::vector<std::int32_t> ligature_caret_positions(const FontFace& face, std::uint32_t glyph);

// Walks a face list for faces that cover a text, passing over excluded families.
struct CoveringFaceSearch {
  std::span<const FaceHandle> faces;
  std::size_t position = 0;
  std::vector<std::string> excluded_families;
};
FaceHandle next_covering_face(CoveringFaceSearch& state, std::span<const char32_t> chars);

}  // namespace vantrel::fonts
