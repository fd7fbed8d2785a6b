// Font databases for tests, fuzz targets and benchmarks that never reach the
// system's fonts: built on no directories, so that no family lookup or
// fallback search scans a catalogue, and filled with chosen font files.
//
//   auto db = font_db_with_fonts({fixtures / "text", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"});
//   auto db = font_db_with_fonts(installed_script_fonts());
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "vantrel/fonts/font_db.hpp"

namespace vantrel::testsupport {

// A database holding the compiled-in face and the faces of the given font
// files and of the font files (.ttf, .otf, .ttc) directly inside the given
// folders, in name order. Paths that do not exist are skipped.
std::unique_ptr<fonts::FontDb> font_db_with_fonts(const std::vector<std::filesystem::path>& paths);

// The installed Debian font files (scripts/install-deps.sh) that cover the
// scripts of the text tests, those present only: Latin (Liberation Sans,
// Carlito), Arabic (Noto Sans Arabic, Noto Naskh Arabic), Hebrew (Noto Sans
// Hebrew), Devanagari (Noto Sans Devanagari) and CJK (Noto Sans CJK).
std::vector<std::filesystem::path> installed_script_fonts();

}  // namespace vantrel::testsupport
