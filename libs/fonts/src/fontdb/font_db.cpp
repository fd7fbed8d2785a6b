// The database record, its global instance, the compiled-in face in its two
// roles, the lazily computed coverage set and colour flag of a face, and the
// loading of whole font files into the face list.
#include "vantrel/fonts/font_db.hpp"

#include <fstream>

#include "vantrel/core/text.hpp"
#include "fontdb/opentype.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/fonts/limits.hpp"

// The compiled-in font, which both the last-resort face and each new database's initial face list
// read.
extern const unsigned char vantrel_builtin_face[];
extern const std::size_t vantrel_builtin_face_size;

namespace vantrel::fonts {
namespace {

std::span<const std::uint8_t> builtin_face_bytes() {
  return {vantrel_builtin_face, vantrel_builtin_face_size};
}

FaceHandle build_last_resort_face() {
  // Face index 0 is taken under fixed family and style names rather than the names the font
  // carries, and a parse failure is reported as an internal fault.
  FaceHandle face = build_font_face(StaticFontBytes{builtin_face_bytes()}, 0, "Ubuntu", "Regular", {});
  if (!face) core::internal_fault("the compiled-in last-resort face parses");
  return face;
}

}  // namespace

// Each face described in the built-in font is added under its own names and coordinates, so the
// database starts with those faces; the directories are only stored, and the scan waits for
// init_system_font_scan.
std::unique_ptr<FontDb> new_font_db(std::vector<std::filesystem::path> directories) {
  auto db = std::make_unique<FontDb>();
  db->directories = std::move(directories);
  FontData builtin = StaticFontBytes{builtin_face_bytes()};
  for (auto& d : describe_font_faces(builtin_face_bytes())) {
    if (auto face = build_font_face(builtin, d.face_index, std::move(d.family), std::move(d.style),
                                    std::move(d.coords))) {
      db->faces.push_back(std::move(face));
    }
  }
  return db;
}

FontDb& font_db() {
  // Created on the first call and never freed, so it stays usable during static destruction.
  static FontDb* db = new_font_db(font_directories()).release();
  return *db;
}

FaceHandle last_resort_face() {
  static const FaceHandle face = build_last_resort_face();
  return face;
}

void init_system_font_scan(FontDb& db) {
  // call_once makes concurrent first callers wait until the one scan finishes; later calls return
  // at once.
  std::call_once(db.scan_once, [&] { scan_system_fonts(db); });
}

const BmpCoverage& face_coverage(const FontFace& face) {
  // Computed on first use and cached in the face as one bit per BMP code point, 64 to a word.
  // Example: 0x41 is 65, which lands in word 1, bit 1.
  std::call_once(face.coverage_once, [&] {
    auto bits = std::make_unique<BmpCoverage>();
    bits->fill(0);
    hb_font_t* font = shaper_font(face);
    // A face without a character map, or with one under 4 bytes, keeps every bit clear.
    if (font && table_bytes(hb_font_get_face(font), "cmap").size() >= 4) {
      hb_set_t* unicodes = hb_set_create();
      hb_face_collect_unicodes(hb_font_get_face(font), unicodes);
      hb_codepoint_t cp = HB_SET_VALUE_INVALID;
      // hb_set_next walks in ascending order, so the loop can stop at the first code point above
      // the BMP.
      while (hb_set_next(unicodes, &cp) && cp < 0x10000) {
        hb_codepoint_t glyph = 0;
        // A code point whose nominal glyph is 0 stays uncovered.
        if (hb_font_get_nominal_glyph(font, cp, &glyph) && glyph != 0) {
          (*bits)[cp / 64] |= std::uint64_t{1} << (cp % 64);
        }
      }
      hb_set_destroy(unicodes);
    }
    face.coverage = std::move(bits);
  });
  return *face.coverage;
}

bool has_color_glyph_tables(std::span<const std::uint8_t> bytes, std::uint32_t face_index) {
  FaceRef face = open_face_bytes(bytes, face_index);
  return face && has_color_tables(face.get());
}

bool face_is_color(const FontFace& face) {
  std::call_once(face.color_once, [&] {
    hb_face_t* opened = shaper_face(face);
    // Cached once; a face that cannot be opened counts as not colour.
    face.is_color = opened && has_color_tables(opened);
  });
  return face.is_color;
}

// Family and style are compared ignoring ASCII case, and this pair is what makes two faces
// duplicates.
bool font_db_has_face(std::span<const FaceHandle> faces, std::string_view family, std::string_view style) {
  for (const auto& f : faces) {
    if (core::ascii_iequals(f->family, family) && core::ascii_iequals(f->style, style)) return true;
  }
  return false;
}

// Returns the number of faces appended. Faces are built without the exclusive lock and checked
// twice, under a shared lock to avoid building known faces and again under the exclusive lock,
// since another thread may have added the same pair in between; duplicates within one call are
// also dropped there.
std::uint64_t add_font_files(FontDb& db, std::vector<std::vector<std::uint8_t>> files) {
  std::vector<FaceHandle> built;
  for (auto& bytes : files) {
    // The bytes of each file are shared by every face built from it.
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    for (auto& d : describe_font_faces(*shared)) {
      {
        std::shared_lock lock(db.faces_lock);
        if (font_db_has_face(db.faces, d.family, d.style)) continue;
      }
      if (auto face = build_font_face(SharedFontFile(shared), d.face_index, std::move(d.family),
                                      std::move(d.style), std::move(d.coords))) {
        built.push_back(std::move(face));
      }
    }
  }
  std::uint64_t added = 0;
  std::unique_lock lock(db.faces_lock);
  for (auto& face : built) {
    if (font_db_has_face(db.faces, face->family, face->style)) continue;
    db.faces.push_back(std::move(face));
    ++added;
  }
  return added;
}

std::optional<std::vector<std::uint8_t>> read_font_file(FontDb& db, const std::filesystem::path& path,
                                                        std::uint64_t max_bytes) {
  // Returns nullopt for a non-regular file, a size outside MIN_FONT_FILE_BYTES..max_bytes, an open
  // failure or a short read.
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return std::nullopt;
  std::uint64_t size = std::filesystem::file_size(path, ec);
  if (ec || size < MIN_FONT_FILE_BYTES || size > max_bytes) return std::nullopt;
  // file_reads counts attempts that passed the size check, while file_bytes_read grows only for
  // complete reads.
  db.file_reads.fetch_add(1);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return std::nullopt;
  db.file_bytes_read.fetch_add(size);
  return bytes;
}

}  // namespace vantrel::fonts
