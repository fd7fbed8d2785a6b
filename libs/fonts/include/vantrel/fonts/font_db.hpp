// The process-wide font database: the compiled-in face, faces loaded from
// files, the system catalogue built from the font directories, and the
// bookkeeping of family loading and fallback searches.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/fonts/face.hpp"

namespace vantrel::fonts {

// One name of one face of a catalogued font file.
struct CatalogEntry {
  std::string family;
  std::string style;
  std::filesystem::path path;
};

// A shared, immutable glyph outline in font units, y pointing down.
using GlyphOutline = std::shared_ptr<const core::Path>;

struct FontDb {
  std::vector<std::filesystem::path> directories;

  mutable std::shared_mutex faces_lock;
  std::vector<FaceHandle> faces;

  std::mutex outline_lock;
  std::unordered_map<std::uint64_t, GlyphOutline> outlines;

  mutable std::shared_mutex catalog_lock;
  std::vector<CatalogEntry> catalog;

  std::mutex loaded_families_lock;
  std::unordered_set<std::string> loaded_families;

  std::mutex searched_chars_lock;
  std::unordered_set<std::uint32_t> searched_chars;

  // Characters for which the emoji and symbol file searches found no file.
  // Kept per database: a character missing from one set of directories may
  // exist in another's.
  std::mutex emoji_misses_lock;
  std::unordered_set<std::uint32_t> emoji_search_misses;
  std::mutex symbol_misses_lock;
  std::unordered_set<std::uint32_t> symbol_search_misses;

  std::once_flag scan_once;
  std::mutex family_loading;

  // Whole font files read from disk by the loaders and searches.
  std::atomic<std::uint64_t> file_reads{0};
};

// A database over the given directories holding the compiled-in face.
std::unique_ptr<FontDb> new_font_db(std::vector<std::filesystem::path> directories);

// The process-wide database, built on first use over font_directories().
FontDb& font_db();

// The last-resort face, built once from the second copy of the compiled-in face.
FaceHandle last_resort_face();

// Runs the system scan of the database once; later callers wait for it.
void init_system_font_scan(FontDb& db);

// Font directories: on Windows the system's; elsewhere the same when WINDIR or
// LOCALAPPDATA is set, followed by the user's and the platform's font folders.
std::vector<std::filesystem::path> font_directories();
std::vector<std::filesystem::path> dedup_font_directories(std::vector<std::filesystem::path> list);

// Walks the directories and stores the catalogue; returns its entry count.
std::size_t scan_system_fonts(FontDb& db);
std::vector<CatalogEntry> catalog_file(const std::filesystem::path& path);

// Parses whole font files and appends the faces not yet present; returns the count added.
std::uint64_t add_font_files(FontDb& db, std::vector<std::vector<std::uint8_t>> files);
bool font_db_has_face(std::span<const FaceHandle> faces, std::string_view family,
                      std::string_view style);

// Reads a whole font file when it is a regular file of an accepted size (counted in file_reads).
std::optional<std::vector<std::uint8_t>> read_font_file(FontDb& db, const std::filesystem::path& path,
                                                        std::uint64_t max_bytes);

// The outline of one glyph, read once and then kept in the database's cache.
GlyphOutline cached_glyph_outline(FontDb& db, const FaceHandle& face, std::uint32_t glyph);

}  // namespace vantrel::fonts
