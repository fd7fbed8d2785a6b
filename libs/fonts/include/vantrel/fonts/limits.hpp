// Every defensive limit of the font database, one constant per limit.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::fonts {

// Directory entries examined by one system scan, all directories together.
inline constexpr std::uint64_t MAX_SCAN_ENTRIES = 200'000;
// Depth down to which the scan follows subdirectories (depth 0 = a font directory).
inline constexpr std::uint32_t MAX_SCAN_DEPTH = 12;
// Smallest font file the scan and the loaders accept, in bytes.
inline constexpr std::uint64_t MIN_FONT_FILE_BYTES = 13;
// Largest font file the scan and the loaders accept, in bytes (512 MiB).
inline constexpr std::uint64_t MAX_FONT_FILE_BYTES = 536'870'912;
// Faces catalogued per collection file (entries of its offset table).
inline constexpr std::uint32_t MAX_CATALOG_COLLECTION_FACES = 256;
// Largest name table the scan reads for one face, in bytes (1 MiB).
inline constexpr std::uint32_t MAX_CATALOG_NAME_TABLE_BYTES = 1'048'576;
// Faces taken from one collection when its faces are described.
inline constexpr std::uint32_t MAX_COLLECTION_FACES = 256;
// Offset-table entries of a collection looked at when its faces are described.
inline constexpr std::uint32_t MAX_COLLECTION_ENTRIES = 16'384;
// Readable named-instance records of an fvar table looked at per face.
inline constexpr std::uint32_t MAX_NAMED_INSTANCES = 1'024;
// Entries of the global glyph-outline cache before it is emptied.
inline constexpr std::size_t MAX_OUTLINE_CACHE_ENTRIES = 50'000;
// Caret positions collected for one ligature glyph.
inline constexpr std::size_t MAX_LIGATURE_CARETS = 64;
// Largest file the emoji file search reads, in bytes (64 MiB).
inline constexpr std::uint64_t MAX_EMOJI_SEARCH_FILE_BYTES = 67'108'864;
// Largest file the symbol and coverage file searches read, in bytes (40 MiB).
inline constexpr std::uint64_t MAX_CHAR_SEARCH_FILE_BYTES = 41'943'040;
// Largest table the coverage index reads of a catalogued face (cmap, maxp,
// OS/2, head, name), in bytes; a file with a larger one is read whole when searched.
inline constexpr std::uint64_t MAX_INDEXED_TABLE_BYTES = 16'777'216;
// Nesting of paints in one COLR paint-graph walk, the glyph's own paint at level 1.
inline constexpr std::uint32_t MAX_COLR_PAINT_DEPTH = 64;
// Paint records and colour stops read by one COLR paint-graph walk.
inline constexpr std::uint32_t MAX_COLR_PAINT_RECORDS = 16'383;
// Regions of a COLR variation store that is still applied (beyond it, default values).
inline constexpr std::uint32_t MAX_COLR_VARIATION_REGIONS = 1'024;

}  // namespace vantrel::fonts
