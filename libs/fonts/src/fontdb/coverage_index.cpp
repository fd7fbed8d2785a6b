// Building the coverage index: the table directories of every catalogued
// file and a few small tables of each face, read with ranged reads. A face's
// characters are those the font reader's character map gives a glyph other
// than 0, asked of a font rebuilt in memory from the face's own cmap, maxp
// and OS/2 tables, which are all that the reader's character-map choice and
// look-up read.
#include "fontdb/coverage_index.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "fontdb/names.hpp"
#include "fontdb/opentype.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/limits.hpp"

namespace vantrel::fonts {
namespace {

constexpr std::uint32_t tag_value(const char (&tag)[5]) {
  return (std::uint32_t{static_cast<std::uint8_t>(tag[0])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(tag[1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(tag[2])} << 8) | std::uint32_t{static_cast<std::uint8_t>(tag[3])};
}

constexpr std::uint32_t TAG_TTCF = tag_value("ttcf");
// The single-font signatures the font reader opens.
constexpr std::uint32_t SINGLE_FONT_TAGS[] = {0x00010000u, tag_value("OTTO"), tag_value("true"), tag_value("typ1")};
constexpr std::uint32_t COLOR_TAGS[] = {tag_value("COLR"), tag_value("CBDT"), tag_value("sbix"), tag_value("SVG ")};
constexpr std::uint32_t TAG_CMAP = tag_value("cmap");
constexpr std::uint32_t TAG_MAXP = tag_value("maxp");
constexpr std::uint32_t TAG_OS2 = tag_value("OS/2");
constexpr std::uint32_t TAG_HEAD = tag_value("head");
constexpr std::uint32_t TAG_NAME = tag_value("name");
constexpr std::uint32_t TAG_FVAR = tag_value("fvar");
constexpr char32_t LAST_BMP_CHAR = 0xFFFF;
constexpr char32_t LAST_LATIN1_CHAR = 0xFF;

// A table as the font reader sees it: its record's range cut at the end of the file.
struct TableSpan {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

struct TableRecord {
  std::uint32_t tag = 0;
  TableSpan span;
};

class RangedFile {
 public:
  RangedFile(FontDb& db, const std::filesystem::path& path, std::uint64_t size)
      : db_(db), in_(path, std::ios::binary), size_(size) {}
  bool is_open() const { return static_cast<bool>(in_); }
  std::uint64_t size() const { return size_; }

  std::optional<std::vector<std::uint8_t>> read(std::uint64_t offset, std::uint64_t length) {
    if (offset > size_ || length > size_ - offset) return std::nullopt;
    std::vector<std::uint8_t> out(length);
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    if (!in_) return std::nullopt;
    in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(length));
    if (in_.gcount() != static_cast<std::streamsize>(length)) return std::nullopt;
    db_.file_bytes_read.fetch_add(length);
    return out;
  }

  // The table's bytes as the font reader would hand them out: empty when
  // the table is empty or starts past the end, cut at the end of the file.
  std::optional<std::vector<std::uint8_t>> table(const std::optional<TableSpan>& span) {
    if (!span) return std::vector<std::uint8_t>{};
    return read(span->offset, span->length);
  }

 private:
  FontDb& db_;
  std::ifstream in_;
  std::uint64_t size_;
};

// The table records of the face whose directory starts at `offset`; none
// when the directory does not lie wholly inside the file.
std::optional<std::vector<TableRecord>> read_directory(RangedFile& file, std::uint64_t offset) {
  auto header = file.read(offset, 12);
  if (!header) return std::nullopt;
  const std::uint16_t count = core::ByteReader(*header).u16be_at(4).value_or(0);
  auto bytes = file.read(offset + 12, 16 * std::uint64_t{count});
  if (!bytes) return std::nullopt;
  core::ByteReader r(*bytes);
  std::vector<TableRecord> records;
  for (std::size_t i = 0; i < count; ++i) {
    TableRecord rec;
    rec.tag = r.u32be_at(16 * i).value_or(0);
    const std::uint64_t at = r.u32be_at(16 * i + 8).value_or(0);
    const std::uint64_t length = r.u32be_at(16 * i + 12).value_or(0);
    if (length > 0 && at < file.size()) rec.span = {at, std::min(length, file.size() - at)};
    records.push_back(rec);
  }
  return records;
}

std::optional<TableSpan> find_table(const std::vector<TableRecord>& records, std::uint32_t tag) {
  for (const auto& rec : records) {
    if (rec.tag == tag) {
      if (rec.span.length == 0) return std::nullopt;
      return rec.span;
    }
  }
  return std::nullopt;
}

// Tags in strictly ascending order: any way of looking a table up finds the same record.
bool tags_ascending(const std::vector<TableRecord>& records) {
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i - 1].tag >= records[i].tag) return false;
  }
  return true;
}

void put_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 8);
  out[at + 1] = static_cast<std::uint8_t>(v);
}

void put_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  put_u16(out, at, v >> 16);
  put_u16(out, at + 2, v & 0xFFFF);
}

// A font file holding only the given tables, in the given (ascending) tag order.
std::vector<std::uint8_t> font_of_tables(std::span<const std::pair<std::uint32_t, std::span<const std::uint8_t>>> tables) {
  std::size_t size = 12 + 16 * tables.size();
  for (const auto& t : tables) size += (t.second.size() + 3) & ~std::size_t{3};
  std::vector<std::uint8_t> out(size, 0);
  put_u32(out, 0, 0x00010000u);
  put_u16(out, 4, static_cast<std::uint32_t>(tables.size()));
  std::size_t at = 12 + 16 * tables.size();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const auto& [tag, bytes] = tables[i];
    put_u32(out, 12 + 16 * i, tag);
    put_u32(out, 12 + 16 * i + 8, static_cast<std::uint32_t>(at));
    put_u32(out, 12 + 16 * i + 12, static_cast<std::uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += (bytes.size() + 3) & ~std::size_t{3};
  }
  return out;
}

// True when the cmap lists a Windows symbol (3, 0) subtable: the reader's
// look-up through it also answers for characters that the subtable itself
// does not list (Latin-1 as U+F000 onwards, and for some fonts Arabic
// letters as their private-use forms).
bool has_symbol_subtable(std::span<const std::uint8_t> cmap) {
  core::ByteReader r(cmap);
  const std::uint16_t count = r.u16be_at(2).value_or(0);
  for (std::size_t i = 0; i < count; ++i) {
    auto platform = r.u16be_at(4 + 8 * i);
    auto encoding = r.u16be_at(6 + 8 * i);
    if (!platform || !encoding) break;
    if (*platform == 3 && *encoding == 0) return true;
  }
  return false;
}

// The characters the character map gives a glyph other than 0, as ranges.
// Candidates are the characters the map lists (with a glyph count that
// passes every glyph id), all of Latin-1 and U+FFFF, and the whole Basic
// Multilingual Plane when a symbol subtable is present; each is then looked
// up as the searches look it up.
std::vector<CodeRange> mapped_ranges(std::span<const std::uint8_t> cmap, std::span<const std::uint8_t> maxp,
                                     std::span<const std::uint8_t> os2) {
  using Table = std::pair<std::uint32_t, std::span<const std::uint8_t>>;
  std::vector<Table> tables;
  if (!os2.empty()) tables.emplace_back(TAG_OS2, os2);
  tables.emplace_back(TAG_CMAP, cmap);
  const std::size_t maxp_slot = tables.size();
  if (!maxp.empty()) tables.emplace_back(TAG_MAXP, maxp);
  const std::vector<std::uint8_t> real = font_of_tables(tables);

  std::vector<std::uint8_t> all_glyphs_maxp(6, 0);
  put_u32(all_glyphs_maxp, 0, 0x00005000u);
  put_u16(all_glyphs_maxp, 4, 0xFFFF);
  if (maxp.empty()) {
    tables.emplace_back(TAG_MAXP, all_glyphs_maxp);
  } else {
    tables[maxp_slot].second = all_glyphs_maxp;
  }
  const std::vector<std::uint8_t> listing = font_of_tables(tables);

  std::vector<CodeRange> out;
  FaceRef listing_face = open_face_bytes(listing, 0);
  FaceRef face = open_face_bytes(real, 0);
  if (!face || !listing_face) return out;
  hb_set_t* candidates = hb_set_create();
  hb_face_collect_unicodes(listing_face.get(), candidates);
  hb_set_add_range(candidates, 0, LAST_LATIN1_CHAR);
  hb_set_add(candidates, LAST_BMP_CHAR);
  if (has_symbol_subtable(cmap)) hb_set_add_range(candidates, 0, LAST_BMP_CHAR);
  std::vector<hb_codepoint_t> chars(hb_set_get_population(candidates));
  hb_set_next_many(candidates, HB_SET_VALUE_INVALID, chars.data(), static_cast<unsigned>(chars.size()));
  std::vector<hb_codepoint_t> glyphs(chars.size());
  hb_font_t* font = hb_font_create(face.get());
  // The batch look-up stops at the first character it cannot map; that one
  // is passed over and the look-up goes on after it.
  for (std::size_t at = 0; at < chars.size();) {
    const unsigned mapped =
        hb_font_get_nominal_glyphs(font, static_cast<unsigned>(chars.size() - at), &chars[at], sizeof(hb_codepoint_t),
                                   &glyphs[at], sizeof(hb_codepoint_t));
    for (std::size_t i = at; i < at + mapped; ++i) {
      if (glyphs[i] == 0) continue;
      const auto c = static_cast<char32_t>(chars[i]);
      if (!out.empty() && out.back().last + 1 == c) {
        out.back().last = c;
      } else {
        out.push_back({c, c});
      }
    }
    at += mapped + 1;
  }
  hb_font_destroy(font);
  hb_set_destroy(candidates);
  return out;
}

class IndexBuilder {
 public:
  IndexBuilder(FontDb& db, CoverageIndex& index) : db_(db), index_(index) {}

  IndexedFile index_file(const std::filesystem::path& path) {
    IndexedFile out;
    out.path = path;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::is_regular_file(status)) out.size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(status) || !read_faces(path, out)) {
      out.read_whole = true;
      out.faces.clear();
    }
    return out;
  }

 private:
  // False when the file is not one the index models exactly.
  bool read_faces(const std::filesystem::path& path, IndexedFile& out) {
    RangedFile file(db_, path, out.size);
    if (!file.is_open()) return false;
    auto header = file.read(0, 12);
    if (!header) return false;
    core::ByteReader h(*header);
    const std::uint32_t tag = h.u32be_at(0).value_or(0);
    std::vector<std::uint64_t> offsets;
    if (tag == TAG_TTCF) {
      const std::uint16_t major = h.u16be_at(4).value_or(0);
      const std::uint32_t count = h.u32be_at(8).value_or(0);
      if ((major != 1 && major != 2) || count == 0 || count > MAX_COLLECTION_FACES) return false;
      auto table = file.read(12, 4 * std::uint64_t{count});
      if (!table) return false;
      for (std::uint32_t i = 0; i < count; ++i) offsets.push_back(core::ByteReader(*table).u32be_at(4 * i).value_or(0));
    } else {
      if (std::find(std::begin(SINGLE_FONT_TAGS), std::end(SINGLE_FONT_TAGS), tag) == std::end(SINGLE_FONT_TAGS))
        return false;
      offsets.push_back(0);
    }
    // Every face's directory must lie in the file, as the font reader checks
    // for a whole collection before it opens any of its faces.
    std::vector<std::vector<TableRecord>> directories;
    for (std::uint64_t offset : offsets) {
      auto records = read_directory(file, offset);
      if (!records) return false;
      directories.push_back(std::move(*records));
    }
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      // A collection lists a face once however many entries point to it.
      if (std::find(offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>(i), offsets[i]) !=
          offsets.begin() + static_cast<std::ptrdiff_t>(i))
        continue;
      const auto& records = directories[i];
      if (records.empty()) continue;  // a face without tables does not open
      if (!tags_ascending(records)) return false;
      if (!index_face(file, records, static_cast<std::uint32_t>(i), out.faces)) return false;
    }
    return true;
  }

  // Appends the face's entry, unless its names do not read (the file's
  // description leaves such a face out); false when a table cannot be read.
  bool index_face(RangedFile& file, const std::vector<TableRecord>& records, std::uint32_t face_index,
                  std::vector<IndexedFace>& faces) {
    const auto name_span = find_table(records, TAG_NAME);
    const auto cmap_span = find_table(records, TAG_CMAP);
    const auto maxp_span = find_table(records, TAG_MAXP);
    const auto os2_span = find_table(records, TAG_OS2);
    const auto head_span = find_table(records, TAG_HEAD);
    for (const auto& span : {name_span, cmap_span, maxp_span, os2_span, head_span}) {
      if (span && span->length > MAX_INDEXED_TABLE_BYTES) return false;
    }
    auto name = file.table(name_span);
    if (!name) return false;
    const auto names = read_face_names(parse_name_table(*name));
    if (!names) return true;
    auto os2 = file.table(os2_span);
    auto head = file.table(head_span);
    auto cmap = file.table(cmap_span);
    auto maxp = file.table(maxp_span);
    if (!os2 || !head || !cmap || !maxp) return false;
    IndexedFace face;
    face.face_index = face_index;
    face.color = std::any_of(std::begin(COLOR_TAGS), std::end(COLOR_TAGS),
                             [&](std::uint32_t tag) { return find_table(records, tag).has_value(); });
    face.variable = find_table(records, TAG_FVAR).has_value();
    const StyleAttributes style = style_attributes(*os2, *head);
    face.weight = style.weight;
    face.italic = style.italic || style_is_italic(names->second);
    face.usable_cmap = cmap->size() > 3;
    if (face.usable_cmap) std::tie(face.ranges_begin, face.ranges_end) = coverage_of_tables(*cmap, *maxp, *os2);
    faces.push_back(face);
    return true;
  }

  // The ranges of these tables, computed once for all the faces that hold
  // the same tables (the regular and bold files of a family often do).
  std::pair<std::size_t, std::size_t> coverage_of_tables(std::span<const std::uint8_t> cmap,
                                                         std::span<const std::uint8_t> maxp,
                                                         std::span<const std::uint8_t> os2) {
    // The OS/2 table takes part in the look-up only through a symbol subtable.
    const std::span<const std::uint8_t> page = has_symbol_subtable(cmap) ? os2 : std::span<const std::uint8_t>();
    std::string key;
    for (auto table : {cmap, maxp, page}) {
      key += std::to_string(table.size()) + ':';
      key.append(reinterpret_cast<const char*>(table.data()), table.size());
    }
    if (auto known = coverage_by_tables_.find(key); known != coverage_by_tables_.end()) return known->second;
    const std::vector<CodeRange> ranges = mapped_ranges(cmap, maxp, os2);
    const std::size_t begin = index_.ranges.size();
    index_.ranges.insert(index_.ranges.end(), ranges.begin(), ranges.end());
    const std::pair<std::size_t, std::size_t> span{begin, index_.ranges.size()};
    coverage_by_tables_.emplace(std::move(key), span);
    return span;
  }

  FontDb& db_;
  CoverageIndex& index_;
  std::map<std::string, std::pair<std::size_t, std::size_t>> coverage_by_tables_;
};

std::vector<CodeRange> union_of(std::vector<CodeRange> ranges) {
  std::sort(ranges.begin(), ranges.end(), [](CodeRange a, CodeRange b) { return a.first < b.first; });
  std::vector<CodeRange> out;
  for (CodeRange r : ranges) {
    if (!out.empty() && r.first <= out.back().last + 1) {
      out.back().last = std::max(out.back().last, r.last);
    } else {
      out.push_back(r);
    }
  }
  return out;
}

bool in_sorted_ranges(std::span<const CodeRange> ranges, char32_t c) {
  auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                [](char32_t v, const CodeRange& r) { return v < r.first; });
  return after != ranges.begin() && std::prev(after)->last >= c;
}

}  // namespace

CoverageIndex build_coverage_index(FontDb& db, std::vector<std::filesystem::path> paths) {
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  CoverageIndex index;
  IndexBuilder builder(db, index);
  for (const auto& path : paths) {
    index.files.push_back(builder.index_file(path));
    index.any_read_whole = index.any_read_whole || index.files.back().read_whole;
  }
  index.mapped_anywhere = union_of(index.ranges);
  return index;
}

std::vector<std::filesystem::path> catalog_file_paths(FontDb& db) {
  init_system_font_scan(db);
  std::vector<std::filesystem::path> paths;
  {
    std::shared_lock lock(db.catalog_lock);
    for (const auto& e : db.catalog) paths.push_back(e.path);
  }
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

const CoverageIndex& coverage_index(FontDb& db) {
  std::call_once(db.coverage_index_once, [&] {
    db.coverage_index = std::make_shared<const CoverageIndex>(build_coverage_index(db, catalog_file_paths(db)));
  });
  return *db.coverage_index;
}

bool face_maps(const CoverageIndex& index, const IndexedFace& face, char32_t c) {
  const std::span<const CodeRange> ranges(index.ranges.data() + face.ranges_begin, face.ranges_end - face.ranges_begin);
  return in_sorted_ranges(ranges, c);
}

bool face_maps_text(const CoverageIndex& index, const IndexedFace& face, std::span<const char32_t> text) {
  return std::all_of(text.begin(), text.end(),
                     [&](char32_t c) { return is_ignorable_char(c) || face_maps(index, face, c); });
}

bool may_be_mapped(const CoverageIndex& index, char32_t c) {
  return index.any_read_whole || in_sorted_ranges(index.mapped_anywhere, c);
}

std::size_t coverage_index_bytes(const CoverageIndex& index) {
  std::size_t bytes = sizeof(CoverageIndex) + (index.ranges.capacity() + index.mapped_anywhere.capacity()) * sizeof(CodeRange) +
                      index.files.capacity() * sizeof(IndexedFile);
  for (const auto& f : index.files) {
    bytes += f.faces.capacity() * sizeof(IndexedFace) + f.path.native().capacity();
  }
  return bytes;
}

}  // namespace vantrel::fonts
