// The process-wide font database: the compiled-in face, faces loaded from
// files, the system catalogue built from the font directories, and the
// bookkeeping of family loading and fallback searches.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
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

// What the fallback file searches know of every catalogued file without
// reading it whole (built inside the library).
struct CoverageIndex;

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

  // The coverage index of the catalogue, built at the first file search
  // that needs it. With `use_coverage_index` false the searches read every
  // catalogued file whole instead (tests compare both ways).
  std::once_flag coverage_index_once;
  std::shared_ptr<const CoverageIndex> coverage_index;
  bool use_coverage_index = true;

  // Whole font files read from disk by the loaders and searches.
  std::atomic<std::uint64_t> file_reads{0};
  // Bytes read from font files: whole files, and the index's ranged reads.
  std::atomic<std::uint64_t> file_bytes_read{0};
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

// ---- Changes in slide order, for callers that draw several slides at once ----
//
// The database grows as slides need it, and later queries break ties and
// search by that history. A thread drawing a slide ahead installs a turn:
// every step that may change the database first waits until the turn lets
// the thread change it. Only a change that can alter a later lookup's answer
// is counted: faces appended (a family's files, a fallback file, a variation
// instance) and a character newly remembered as missing. Marking a family
// loaded whose loading appended nothing, or remembering a character already
// remembered, alters no answer and is not counted. Each thread keeps a
// record of its current slide: the change count at its first lookup and the
// changes it made, from which the caller tells whether an earlier slide
// changed the database after this one looked.

struct ChangeTurn {
  // Returns once the calling thread may change the database. It may throw to
  // give the thread's slide up; the exception leaves through the caller.
  std::function<void()> wait;
};

// Installs the calling thread's turn (borrowed), or with null lets the
// thread change the database at any time (the default).
void set_thread_change_turn(const ChangeTurn* turn);

// What the calling thread's current slide did to the database.
struct ChangeRecord {
  // The change count at the slide's first lookup; none before any lookup.
  std::optional<std::uint64_t> first_lookup;
  // Counted changes the slide made itself.
  std::uint64_t own_changes = 0;
};

// Starts a new, empty record for the calling thread's next slide.
void begin_change_record();
ChangeRecord change_record();

// Counted changes made to any font database of the process so far.
std::uint64_t font_db_change_count();

enum class FontDbChange { FacesAppended, VariationInstance, MissRemembered };

// Steps that could have changed the database, by what they did: counted
// changes by kind, and steps that changed no answer.
struct FontDbChangeCounts {
  std::uint64_t faces_appended = 0;
  std::uint64_t variation_instances = 0;
  std::uint64_t misses_remembered = 0;
  std::uint64_t no_change = 0;
};
FontDbChangeCounts font_db_change_counts();

// Called by the database: a lookup of its history; a step about to change
// it (waits for the thread's turn; no database lock may be held); and the
// step completed, `changed` when it altered what a later lookup can answer
// (counted only once the change is visible to every lookup).
void note_font_db_lookup();
void before_font_db_change();
void after_font_db_change(FontDbChange kind, bool changed);
// The number of faces the database holds.
std::size_t font_db_face_count(const FontDb& db);

}  // namespace vantrel::fonts
