// The coverage index of the system catalogue: for every catalogued font file
// and each of its faces that the fallback file searches test, whether the
// face has colour tables and a usable character map, which characters that
// map maps (as ranges), and its weight and italic flag. It is read from the
// files' table directories and their cmap, maxp, OS/2, head and name tables,
// never from whole files, once per database at the first search that needs
// it. A file whose structure the index does not model exactly is marked to
// be read whole, as the searches did without the index.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "vantrel/fonts/font_db.hpp"

namespace vantrel::fonts {

struct CodeRange {
  char32_t first = 0;
  char32_t last = 0;
};

struct IndexedFace {
  std::uint32_t face_index = 0;
  bool color = false;        // a COLR, CBDT, sbix or SVG table
  bool usable_cmap = false;  // a cmap table longer than 3 bytes
  bool italic = false;
  bool variable = false;  // an fvar table: its named instances carry other weights
  float weight = 400;
  // The characters the face's character map maps to a glyph other than 0:
  // CoverageIndex::ranges[ranges_begin, ranges_end), sorted, disjoint.
  std::size_t ranges_begin = 0;
  std::size_t ranges_end = 0;
};

struct IndexedFile {
  std::filesystem::path path;
  std::uint64_t size = 0;
  // The searches read this file whole and test its faces as they are loaded.
  bool read_whole = false;
  // The faces the file's description lists, one per face index, in order.
  std::vector<IndexedFace> faces;
};

struct CoverageIndex {
  // The catalogue's file paths, sorted, each once.
  std::vector<IndexedFile> files;
  std::vector<CodeRange> ranges;
  // The union of every indexed face's ranges.
  std::vector<CodeRange> mapped_anywhere;
  bool any_read_whole = false;
};

// The catalogue's file paths, sorted, each once (the system scan runs first).
std::vector<std::filesystem::path> catalog_file_paths(FontDb& db);
// The database's index of those files, built on the first call.
const CoverageIndex& coverage_index(FontDb& db);

// Builds the index of the given files (as the catalogue lists them).
CoverageIndex build_coverage_index(FontDb& db, std::vector<std::filesystem::path> paths);

bool face_maps(const CoverageIndex& index, const IndexedFace& face, char32_t c);
bool face_maps_text(const CoverageIndex& index, const IndexedFace& face, std::span<const char32_t> text);
// False when c is surely mapped by no catalogued face: no indexed face maps it
// and no file is read whole.
bool may_be_mapped(const CoverageIndex& index, char32_t c);
// The memory the index holds, in bytes.
std::size_t coverage_index_bytes(const CoverageIndex& index);

}  // namespace vantrel::fonts
