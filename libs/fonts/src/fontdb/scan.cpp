// Font directories and the system scan: the catalogue of family and style
// names of every face in every accepted font file, read from name tables only.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unordered_set>

#include "fontdb/names.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/fonts/limits.hpp"

namespace vantrel::fonts {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view LOG_TARGET = "vantrel_fonts::fontdb";

// An unset variable gives none; a set but empty one gives an empty string.
std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::vector<std::uint8_t>> read_file_range(std::ifstream& file, std::uint64_t offset,
                                                         std::size_t length) {
  // Reads exactly length bytes at offset; a failed seek or a short read gives none. clear() first
  // resets fail and end-of-file flags, so one failed read does not spoil later reads on the same
  // stream.
  std::vector<std::uint8_t> out(length);
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  if (!file) return std::nullopt;
  file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(length));
  if (!file || file.gcount() != static_cast<std::streamsize>(length)) return std::nullopt;
  return out;
}

struct CatalogNames {
  std::pair<std::string, std::string> main;
  std::optional<LegacyNames> legacy;
};

bool has_outline_table(core::ByteReader records, std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) {
    // Each table record is 16 bytes with its tag first. A record outside the buffer reads as tag
    // 0, which matches none of these outline tags.
    auto tag = records.u32be_at(16 * std::size_t{i}).value_or(0);
    if (tag == 0x676C7966u /* glyf */ || tag == 0x43464620u /* CFF  */ ||
        tag == 0x43464632u /* CFF2 */ || tag == 0x56415243u /* VARC */)
      return true;
  }
  return false;
}

std::optional<CatalogNames> catalog_font_file_face(std::ifstream& file, std::uint64_t offset) {
  auto header = read_file_range(file, offset, 12);
  if (!header) return std::nullopt;
  // numTables sits at byte 4 of the table directory. A count of zero means no outline table, so
  // the face is skipped.
  std::uint16_t num_tables = core::ByteReader(*header).u16be_at(4).value_or(0);
  auto records = read_file_range(file, offset + 12, 16 * std::size_t{num_tables});
  if (!records) return std::nullopt;
  core::ByteReader rec(*records);
  if (!has_outline_table(rec, num_tables)) return std::nullopt;
  for (std::uint16_t i = 0; i < num_tables; ++i) {
    std::size_t at = 16 * std::size_t{i};
    if (rec.u32be_at(at).value_or(0) != 0x6E616D65u /* name */) continue;
    std::uint32_t table_offset = rec.u32be_at(at + 8).value_or(0);
    std::uint32_t length = rec.u32be_at(at + 12).value_or(0);
    // An oversized name table rejects the whole face instead of being read in part.
    if (length > MAX_CATALOG_NAME_TABLE_BYTES) return std::nullopt;
    // Table offsets count from the start of the file, even inside a collection, so the face's own
    // offset is not added.
    auto table = read_file_range(file, table_offset, length);
    if (!table) return std::nullopt;
    NameTable name_table = parse_name_table(*table);
    auto names = read_face_names(name_table);
    if (!names) return std::nullopt;
    // Only the first name record in the directory is used. Legacy names are read with the main
    // family passed in.
    auto legacy = read_legacy_face_names(name_table, names->first);
    return CatalogNames{std::move(*names), std::move(legacy)};
  }
  return std::nullopt;
}

// Accepts only ttf, otf, ttc and otc extensions in any ASCII case. A name like ".ttf" is rejected
// because its dot is at index 0.
bool accepted_font_name(const fs::path& path) {
  std::string name = path.filename().string();
  if (name.empty() || name == "..") return false;
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string ext = core::ascii_lower(std::string_view(name).substr(dot + 1));
  return ext == "ttf" || ext == "otf" || ext == "ttc" || ext == "otc";
}

}  // namespace

// Keeps the first occurrence of each path, in order, comparing path values without resolving
// links.
std::vector<fs::path> dedup_font_directories(std::vector<fs::path> list) {
  std::vector<fs::path> out;
  for (auto& p : list) {
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(std::move(p));
  }
  return out;
}

// Non-Windows builds add the Windows folders only when WINDIR or LOCALAPPDATA is set. Windows
// builds always add the system Fonts folder, using C:\Windows when WINDIR is unset.
std::vector<fs::path> font_directories() {
  std::vector<fs::path> list;
  auto windir = env("WINDIR");
  auto local = env("LOCALAPPDATA");
#ifndef _WIN32
  if (windir || local)
#endif
  {
    list.push_back(fs::path(windir.value_or("C:\\Windows")) / "Fonts");
    if (local) {
      list.push_back(fs::path(*local) / "Microsoft" / "Windows" / "Fonts");
      list.push_back(fs::path(*local) / "Microsoft" / "FontCache" / "4" / "CloudFonts");
    }
  }
#ifndef _WIN32
  auto home = env("HOME");
  // An empty XDG_DATA_HOME counts as unset and falls back to ~/.local/share/fonts.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty()) {
    list.push_back(fs::path(*xdg) / "fonts");
  } else if (home) {
    list.push_back(fs::path(*home) / ".local" / "share" / "fonts");
  }
  if (home) list.push_back(fs::path(*home) / ".fonts");
  list.emplace_back("/usr/local/share/fonts");
  list.emplace_back("/usr/share/fonts");
#endif
  return dedup_font_directories(std::move(list));
}

std::vector<CatalogEntry> catalog_file(const fs::path& path) {
  std::vector<CatalogEntry> out;
  std::ifstream file(path, std::ios::binary);
  if (!file) return out;
  auto head = read_file_range(file, 0, 12);
  if (!head) return out;
  core::ByteReader r(*head);
  std::vector<std::uint32_t> offsets;
  // A collection header holds the face count at byte 8, followed by one 4-byte offset per face
  // from byte 12. The count is capped at MAX_CATALOG_COLLECTION_FACES.
  if (r.u32be_at(0) == 0x74746366u) {  // "ttcf"
    std::uint32_t m = std::min(r.u32be_at(8).value_or(0), MAX_CATALOG_COLLECTION_FACES);
    // If the offset table cannot be read in full, the collection yields no entries.
    if (auto table = read_file_range(file, 12, 4 * std::size_t{m})) {
      core::ByteReader t(*table);
      for (std::uint32_t i = 0; i < m; ++i) offsets.push_back(t.u32be_at(4 * std::size_t{i}).value_or(0));
    }
  } else {
    // A single font's table directory starts at byte 0.
    offsets.push_back(0);
  }
  for (std::uint32_t offset : offsets) {
    auto names = catalog_font_file_face(file, offset);
    if (!names) continue;
    out.push_back({std::move(names->main.first), std::move(names->main.second), path});
    // A face with legacy names gets a second entry under those names, pointing to the same file.
    if (names->legacy) out.push_back({std::move(names->legacy->family), std::move(names->legacy->style), path});
  }
  return out;
}

std::size_t scan_system_fonts(FontDb& db) {
  // Depth-first walk with an explicit stack. Roots start at depth 0, and subdirectories are
  // followed down to MAX_SCAN_DEPTH.
  std::vector<std::pair<fs::path, std::uint32_t>> stack;
  for (const auto& d : db.directories) stack.emplace_back(d, 0);
  std::unordered_set<std::string> visited;
  std::uint64_t entries = 0;
  std::vector<CatalogEntry> catalog;
  while (!stack.empty()) {
    auto [dir, depth] = std::move(stack.back());
    stack.pop_back();
    std::error_code ec;
    // Canonical paths mean linked or repeated directories are visited once. When canonicalization
    // fails, the raw path is the key.
    fs::path key = fs::canonical(dir, ec);
    if (ec) key = dir;
    if (!visited.insert(key.string()).second) continue;
    fs::directory_iterator it(dir, ec);
    if (ec) continue;
    bool stopped = false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      // The entry count covers every directory together. Past the limit the whole walk stops,
      // keeping the faces catalogued so far.
      if (++entries > MAX_SCAN_ENTRIES) {
        core::warn(LOG_TARGET, "font scan stopped after {} entries", MAX_SCAN_ENTRIES);
        stopped = true;
        break;
      }
      const fs::path& path = it->path();
      std::error_code sec;
      // fs::status follows symlinks, so linked directories and files are treated as their targets.
      fs::file_status status = fs::status(path, sec);
      if (sec) continue;
      if (fs::is_directory(status)) {
        if (depth + 1 <= MAX_SCAN_DEPTH) stack.emplace_back(path, depth + 1);
        continue;
      }
      if (!accepted_font_name(path) || !fs::is_regular_file(status)) continue;
      std::uint64_t size = fs::file_size(path, sec);
      // Files outside the size bounds are skipped without being opened.
      if (sec || size < MIN_FONT_FILE_BYTES || size > MAX_FONT_FILE_BYTES) continue;
      auto found = catalog_file(path);
      std::move(found.begin(), found.end(), std::back_inserter(catalog));
    }
    if (stopped) stack.clear();
  }
  core::debug(LOG_TARGET, "cataloged {} system font faces", catalog.size());
  std::size_t count = catalog.size();
  // The catalogue is replaced in one step under the exclusive lock after the walk, so readers
  // never see a partial list.
  std::unique_lock lock(db.catalog_lock);
  db.catalog = std::move(catalog);
  return count;
}

}  // namespace vantrel::fonts
