// Family resolution: a family name and a style name from a document become
// one face of the database, through substitutes and a default chain; face
// queries by style, with variation instances built on request.
#pragma once
#include <span>
#include <string_view>

#include "vantrel/fonts/font_db.hpp"

namespace vantrel::fonts {

// The front door for a family named by a document; never fails.
FaceHandle resolve_face_for_family(FontDb& db, std::string_view family, std::string_view style);
// The family, its substitutes, the default chain, then the built-in faces; never fails.
FaceHandle query_face_with_fallbacks(FontDb& db, std::string_view family, std::string_view style);
// The first face of the list, else the chain for "Inter".
FaceHandle face_or_inter(std::span<const FaceHandle> faces, FontDb& db, std::string_view style);

std::span<const std::string_view> family_substitutes(std::string_view family);
bool is_core_family_name(std::string_view family);
bool is_monospace_family_name(std::string_view family);

// Loads the family from the catalogue on its first request, then asks query_face.
FaceHandle query_family_face(FontDb& db, std::string_view family, std::string_view style);
bool load_family_from_catalog(FontDb& db, std::string_view family);
// The best loaded face of the family for the style (null when none); a style
// with "{...}" settings builds a variation instance of a variable face.
FaceHandle query_face(FontDb& db, std::string_view family, std::string_view style);
bool font_db_has_loaded_family(const FontDb& db, std::string_view family);
bool font_db_has_family(FontDb& db, std::string_view family);

}  // namespace vantrel::fonts
