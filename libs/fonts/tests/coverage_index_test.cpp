/*
 * Tests the coverage index, which describes each face of a font file (face index, colour tables,
 * usable character map, weight, italic and mapped characters) without the file being read whole.
 * Every fixture face is checked against HarfBuzz's reading of the same bytes. Files the index
 * cannot model must be flagged for whole reading, which makes may_be_mapped answer yes to any
 * character. Finally, the fallback search is run with and without the index: it must choose the
 * same faces, load the same files in the same order and read far fewer files with the index.
 */
#include <hb.h>

#include <gtest/gtest.h>

#include <fstream>

#include "font_test_support.hpp"
#include "fontdb/coverage_index.hpp"
#include "fontdb/opentype.hpp"
#include "vantrel/fonts/fallback.hpp"
#include "vantrel/fonts/fonts.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::fonts {
namespace {
using testing::file_bytes;
using testing::fixture;

// Sorted, so the index sees the files in a fixed order from run to run.
std::vector<std::filesystem::path> fixture_font_files() {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture(""))) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// What the whole-file search asks of a face: its character map gives c a glyph other than 0.
bool reader_maps(hb_font_t* font, char32_t c) {
  // HarfBuzz returns false when the character map has no entry. Glyph 0 counts as unmapped too.
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(font, c, &glyph) && glyph != 0;
}

// Every face of every fixture font, as the searches read them whole: the
// index lists the same faces with the same tables and the same characters
// (the Basic Multilingual Plane and the emoji planes, one by one).
TEST(CoverageIndex, AgreesWithTheFontReaderOnEveryFixtureFace) {
  auto db = new_font_db({});
  const CoverageIndex index = build_coverage_index(*db, fixture_font_files());
  std::size_t faces_compared = 0;
  for (const IndexedFile& file : index.files) {
    SCOPED_TRACE(file.path.string());
    // Every fixture file is expected to be modelled by the index.
    ASSERT_FALSE(file.read_whole);
    const std::vector<std::uint8_t> bytes = file_bytes(file.path);
    const auto descriptors = describe_font_faces(bytes);
    std::vector<std::uint32_t> indices;
    // Descriptors of one face index come next to each other (one per named instance), so
    // consecutive repeats are collapsed into the list of faces.
    for (const auto& d : descriptors) {
      if (indices.empty() || indices.back() != d.face_index) indices.push_back(d.face_index);
    }
    ASSERT_EQ(file.faces.size(), indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const IndexedFace& face = file.faces[i];
      ASSERT_EQ(face.face_index, indices[i]);
      FaceRef opened = open_face_bytes(bytes, face.face_index);
      ASSERT_TRUE(opened);
      EXPECT_EQ(face.color, has_color_tables(opened.get()));
      // A character map counts as usable only when its table is longer than 3 bytes.
      EXPECT_EQ(face.usable_cmap, table_bytes(opened.get(), "cmap").size() > 3);
      const auto described = std::find_if(descriptors.begin(), descriptors.end(),
                                          [&](const FaceDescriptor& d) { return d.face_index == face.face_index; });
      // Weight and italic are compared only when the face has no named instances, against the face
      // build_font_face makes from the descriptor's family and style.
      if (described->coords.empty()) {  // a face without named instances: as it is built
        const FaceHandle built = build_font_face(StaticFontBytes{bytes}, face.face_index, described->family,
                                                 described->style, {});
        EXPECT_EQ(face.weight, built->weight);
        EXPECT_EQ(face.italic, built->italic);
      }
      hb_font_t* font = hb_font_create(opened.get());
      // Covers 0 to 0xFFFF, then jumps from 0xFFFF to 0x1F000 and runs up to 0x1FFFF. It stops at
      // the first mismatch, so a wrong face is reported once instead of thousands of times.
      for (char32_t c = 0; c < 0x20000; c = c == 0xFFFF ? 0x1F000 : c + 1) {
        if (reader_maps(font, c) != face_maps(index, face, c)) {
          ADD_FAILURE() << "face " << face.face_index << " character " << std::hex << static_cast<std::uint32_t>(c);
          break;
        }
      }
      hb_font_destroy(font);
      ++faces_compared;
    }
  }
  // A lower bound on faces compared, so an empty or partly found fixture tree cannot pass.
  // 0x10FFFD is mapped by no fixture face, so the index must rule it out.
  EXPECT_GT(faces_compared, 50u);
  EXPECT_TRUE(may_be_mapped(index, 0xF0A9));  // the symbol character map
  EXPECT_TRUE(may_be_mapped(index, 0x00A9));  // and the character it stands for
  EXPECT_FALSE(may_be_mapped(index, 0x10FFFD));
}

// Files the index cannot model exactly are left to be read whole.
TEST(CoverageIndex, MarksFilesItDoesNotModelToBeReadWhole) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "coverage_index_files";
  std::filesystem::create_directories(dir);
  const std::vector<std::uint8_t> font = file_bytes(fixture("fallback/FixtureArabic.ttf"));
  auto write = [&](const std::string& name, std::vector<std::uint8_t> bytes) {
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
    return dir / name;
  };
  // Each derived file breaks one thing. The 40-byte cut ends inside the table records, and
  // swapping bytes 12–27 with 28–43 exchanges the first two 16-byte records, so their tags are no
  // longer sorted.
  std::vector<std::uint8_t> cut(font.begin(), font.begin() + 40);  // the directory runs past the end
  std::vector<std::uint8_t> unsorted = font;
  std::swap_ranges(unsorted.begin() + 12, unsorted.begin() + 28, unsorted.begin() + 28);  // two records swapped
  std::vector<std::uint8_t> woff = font;
  woff[0] = 'w', woff[1] = 'O', woff[2] = 'F', woff[3] = 'F';
  std::vector<std::uint8_t> huge_collection = file_bytes(fixture("fallback/FixtureCJK.ttc"));
  // numFonts is the 32-bit big-endian value at byte 8 of the collection header, so a high byte of
  // 0x10 makes it at least 0x10000000 = 268,435,456.
  huge_collection[8] = 0x10;  // claims 268 million faces
  const struct {
    std::filesystem::path path;
    bool read_whole;
  } cases[] = {
      {write("a-plain.ttf", font), false},
      {write("b-cut.ttf", cut), true},
      {write("c-unsorted.ttf", unsorted), true},
      {write("d-woff.ttf", woff), true},
      {write("e-huge.ttc", huge_collection), true},
      {dir / "f-missing.ttf", true},
  };
  auto db = new_font_db({});
  std::vector<std::filesystem::path> paths;
  for (const auto& c : cases) paths.push_back(c.path);
  const CoverageIndex index = build_coverage_index(*db, paths);
  // One entry per path in input order, including the file that does not exist.
  ASSERT_EQ(index.files.size(), std::size(cases));
  for (std::size_t i = 0; i < index.files.size(); ++i) {
    EXPECT_EQ(index.files[i].read_whole, cases[i].read_whole) << cases[i].path;
  }
  // Once any file is to be read whole, its coverage is unknown, so even 0x10FFFD may be mapped.
  EXPECT_TRUE(index.any_read_whole);
  EXPECT_TRUE(may_be_mapped(index, 0x10FFFD));
}

// The fallback answers with the index and with every file read whole, over
// the fixture catalogue: the same faces chosen, the same files loaded in the
// same order, and far fewer files read with the index.
TEST(CoverageIndex, FallbackChoosesTheSameFacesAsReadingEveryFile) {
  const std::vector<std::filesystem::path> dirs = {fixture("families"), fixture("faces"), fixture("fallback")};
  auto indexed = new_font_db(dirs);
  auto whole = new_font_db(dirs);
  // Same directories, but this database reads every candidate file whole.
  whole->use_coverage_index = false;
  // Only Arabic, Devanagari and CJK Unified Ideographs get a script; every other character gets
  // none.
  auto script_of = [](char32_t c) -> std::optional<ScriptTag> {
    if (c >= 0x600 && c <= 0x6FF) return ScriptTag{'A', 'r', 'a', 'b'};
    if (c >= 0x900 && c <= 0x97F) return ScriptTag{'D', 'e', 'v', 'a'};
    if (c >= 0x4E00 && c <= 0x9FFF) return ScriptTag{'H', 'a', 'n', 'i'};
    return std::nullopt;
  };
  struct Case {
    const char* what;
    std::u32string text;
  };
  const Case cases[] = {
      {"emoji", U"\U0001F600"},
      {"symbol", U"\u263A\uFE0E"},
      {"symbol character", U"\u2605"},
      {"Arabic", U"\u0628\u0644"},
      {"Devanagari", U"\u0928\u092E"},
      {"CJK", U"\u4F60\u597D"},
      {"private use", U"\uE001"},
      {"symbol-font code", U"\uF0A9"},
      {"no font", U"\U0010FFFD"},
  };
  auto names = [](const FontDb& db) {
    std::vector<std::string> out;
    for (const auto& f : db.faces) out.push_back(f->family + "/" + f->style);
    return out;
  };
  // The second pass repeats every case on databases that already hold what the first pass loaded.
  for (int pass = 0; pass < 2; ++pass) {  // cold, then warm
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (pass == 0 ? " (cold)" : " (warm)"));
      std::vector<FaceHandle> answers;
      for (FontDb* db : {indexed.get(), whole.get()}) {
        // Each database's Arial Regular face serves as the run's face, passed as a one-element
        // span.
        const FaceHandle run = query_family_face(*db, "Arial", "Regular");
        answers.push_back(fallback_face_for_text(*db, c.text, {&run, 1}, "Regular", script_of));
      }
      EXPECT_EQ(answers[0]->family, answers[1]->family);
      EXPECT_EQ(answers[0]->style, answers[1]->style);
      EXPECT_EQ(answers[0]->face_index, answers[1]->face_index);
      // Comparing the full face lists after each case checks that both searches loaded the same
      // files in the same order.
      EXPECT_EQ(names(*indexed), names(*whole));
    }
  }
  const std::vector<std::string> loaded = names(*indexed);
  for (const char* found : {"Fixture Arabic/Regular", "Fixture Devanagari/Regular", "Fixture CJK JP/Regular",
                            "Fixture Icons/Bold", "Fixture Symbol Cmap/Regular"}) {
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), found), loaded.end()) << found;
  }
  EXPECT_TRUE(indexed->searched_chars.contains(0x10FFFD));
  // With the index, fewer than a third of the file reads of the whole-file search are allowed.
  EXPECT_LT(indexed->file_reads * 3, whole->file_reads.load());
}

}  // namespace
}  // namespace vantrel::fonts
