/*
 * Tests how faces are built and described: the compiled-in default face and its metrics, the
 * last-resort face, parsing style words into weight and italic, build_font_face over shared file
 * bytes with optional variation coordinates, describe_font_faces over single files, collections
 * and variable fonts, and add_font_files with its duplicate checks. Each face built gets a new
 * face_id, which the tests use to tell otherwise equal faces apart. Most cases load fixture files
 * through the shared helpers rather than scanning directories.
 */
#include <gtest/gtest.h>

#include "font_test_support.hpp"
#include "vantrel/fonts/fonts.hpp"

namespace vantrel::fonts {
namespace {

using testing::db_with;
using testing::file_bytes;
using testing::find_face;
using testing::fixture;

TEST(BuiltinFace, NewDatabaseHoldsExactlyTheCompiledInFace) {
  // Passing a fixture folder does not load its files into faces; a new database holds only the
  // compiled-in face until something loads more.
  auto db = new_font_db({fixture("families")});
  ASSERT_EQ(db->faces.size(), 1u);
  const FontFace& f = *db->faces[0];
  EXPECT_EQ(f.family, "Ubuntu");
  EXPECT_EQ(f.style, "Light");
  EXPECT_EQ(f.weight, 300);
  EXPECT_FALSE(f.italic);
  // The legacy pair folds the non-regular style word into the family and leaves "Regular" as the
  // style.
  EXPECT_EQ(f.legacy_names, (LegacyNames{"Ubuntu Light", "Regular"}));
  const FaceMetrics& m = f.metrics;
  EXPECT_EQ(m.units_per_em, 1000);
  EXPECT_EQ(m.ascender, 932);
  // The descender is stored as a positive distance below the baseline.
  EXPECT_EQ(m.descender, 189);
  EXPECT_EQ(m.cap_height, 693);
  EXPECT_EQ(m.x_height, 517);
  // ascent_ratio is ascender / (ascender + descender): 932 / (932 + 189) = 932 / 1121.
  EXPECT_DOUBLE_EQ(m.ascent_ratio, 932.0 / 1121.0);
  EXPECT_EQ(m.underline_position, 105);
  EXPECT_EQ(m.underline_thickness, 56);
  EXPECT_EQ(m.strikeout_position, 250);
  EXPECT_EQ(m.strikeout_thickness, 56);
  EXPECT_FALSE(face_is_color(f));
}

TEST(BuiltinFace, LastResortFaceIsOneRegularFaceOfWeight300) {
  FaceHandle a = last_resort_face();
  FaceHandle b = last_resort_face();
  // Each call hands back the same shared face object.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->family, "Ubuntu");
  EXPECT_EQ(a->style, "Regular");
  EXPECT_EQ(a->weight, 300);
  auto db = new_font_db({});
  // The last-resort face is separate from the compiled-in face a database holds: its style is
  // Regular rather than Light and its face_id differs, though both have weight 300.
  EXPECT_NE(a->face_id, db->faces[0]->face_id);
}

TEST(StyleWords, WeightsAndItalic) {
  struct Case {
    const char* style;
    float weight;
    bool italic;
  };
  // Spaces and hyphens between words do not matter ("Extra Light", "Extra-Light"), "Semilight"
  // maps to 300, "Book" to 400, and "It." and "Oblique" both count as italic.
  const Case cases[] = {
      {"Light Oblique", 300, true}, {"ExtraLight", 200, false}, {"Extra Light", 200, false},
      {"Extra-Light", 200, false},  {"Semi Bold", 600, false},  {"Semilight", 300, false},
      {"Book", 400, false},         {"Italic", 400, true},      {"It.", 400, true},
      {"UltraBold", 800, false},    {"Thin", 100, false},       {"Heavy", 900, false},
      {"Black Italic", 900, true},  {"Medium", 500, false},     {"Hairline", 100, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(weight_from_style_name(c.style), c.weight) << c.style;
    EXPECT_EQ(style_is_italic(c.style), c.italic) << c.style;
  }
  // The key lowercases, drops spaces and hyphens, and also lowercases non-ASCII letters such as É.
  EXPECT_EQ(style_key("Bold-Italic \u00C9"), "bolditalic\u00E9");
  // Runs of whitespace collapse to one space and the Italic word is dropped.
  EXPECT_EQ(instance_style_words("  SemiBold\tCondensed  Italic "), "SemiBold Condensed");
}

TEST(FaceBuild, OsTwoWeightWinsWithoutCoordinatesAndStyleWordsWithThem) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(file_bytes(fixture("faces/styles.ttf")));
  // Without coordinates the weight comes from the file's OS/2 table (400) even though the style
  // name says Bold.
  FaceHandle plain = build_font_face(SharedFontFile(bytes), 0, "Fixture Styles", "Bold Italic", {});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->weight, 400);
  EXPECT_TRUE(plain->italic);
  FaceHandle wide =
      build_font_face(SharedFontFile(bytes), 0, "Fixture Styles", "Bold Italic", {{{'w', 'd', 't', 'h'}, 80}});
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->weight, 700);
  EXPECT_TRUE(wide->italic);
  // face_id grows with each face built.
  EXPECT_GT(wide->face_id, plain->face_id);

  FaceHandle instance = build_font_face(SharedFontFile(bytes), 0, "Sans", "SemiBold Condensed Italic",
                                        {{{'w', 'g', 'h', 't'}, 650}});
  EXPECT_EQ(instance->weight, 650);
  // The non-italic style words move into the legacy family name and Italic stays as the legacy
  // style.
  EXPECT_EQ(instance->legacy_names, (LegacyNames{"Sans SemiBold Condensed", "Italic"}));
  // A face index the file does not hold gives a null handle.
  EXPECT_FALSE(build_font_face(SharedFontFile(bytes), 3, "x", "y", {}));
}

TEST(FaceBuild, MetricsFromTablesAndTheirDefaults) {
  auto db = db_with({"faces/styles.ttf"});
  FaceHandle f = find_face(*db, "Fixture Styles", "Bold Italic");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->metrics.ascender, 800);
  EXPECT_EQ(f->metrics.descender, 200);
  EXPECT_EQ(f->metrics.cap_height, 700);
  EXPECT_EQ(f->metrics.x_height, 500);
  // Here the ratio is not 800 / (800 + 200), so it is taken from values other than the ascender
  // and descender read above.
  EXPECT_DOUBLE_EQ(f->metrics.ascent_ratio, 900.0 / 1200.0);
  EXPECT_EQ(f->metrics.underline_position, 120);
  EXPECT_EQ(f->metrics.underline_thickness, 60);
  EXPECT_EQ(f->metrics.strikeout_position, 300);

  // A file with only cmap, name and head left: every default applies.
  auto bytes = file_bytes(fixture("faces/bitmap-only.ttf"));
  FaceHandle bare = build_font_face(SharedFontFile(std::make_shared<const std::vector<std::uint8_t>>(bytes)),
                                    0, "Bare", "Regular", {});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->metrics.underline_position, 120);  // post is still there
  EXPECT_EQ(bare->metrics.units_per_em, 1000);
}

TEST(DescribeFaces, CollectionsVariableFontsAndNameEncodings) {
  auto faces = describe_font_faces(file_bytes(fixture("faces/collection.ttc")));
  // Collection entries pointing at an offset already seen are dropped, while the kept faces keep
  // their own face_index.
  ASSERT_EQ(faces.size(), 3u);  // the fourth entry repeats the first offset
  EXPECT_EQ(faces[1].style, "Bold");
  EXPECT_EQ(faces[2].face_index, 2u);

  // A variable file is described once per named instance, each carrying its user coordinates.
  auto instances = describe_font_faces(file_bytes(fixture("faces/variable.ttf")));
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_EQ(instances[0].style, "Regular");
  EXPECT_EQ(instances[1].style, "Bold");
  EXPECT_EQ(instances[1].coords, (UserCoordinates{{{'w', 'g', 'h', 't'}, 700}}));

  auto names = describe_font_faces(file_bytes(fixture("faces/names.ttf")));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].family, "Fixture Names");  // en-US wins over an earlier French record
  EXPECT_EQ(names[0].style, "Caf\u00E9");       // Mac Roman
  // A file whose name records all use the symbol encoding gives no usable name and so no face.
  EXPECT_TRUE(describe_font_faces(file_bytes(fixture("faces/names-symbol-encoding.ttf"))).empty());

  std::vector<std::uint8_t> huge = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 1, 0x86, 0xA0};
  huge.resize(100);
  // A buffer that starts with the collection tag but holds no readable face gives nothing, as does
  // an 11-byte buffer of zeros.
  EXPECT_TRUE(describe_font_faces(huge).empty());
  EXPECT_TRUE(describe_font_faces(std::vector<std::uint8_t>(11, 0)).empty());
}

TEST(DescribeFaces, CollectionOfThreeHundredDistinctOffsetsGivesAtMost256) {
  // The face count 0x012C is 300, followed by 300 distinct offsets from 2000 upward.
  std::vector<std::uint8_t> bytes = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0x01, 0x2C};
  for (std::uint32_t i = 0; i < 300; ++i) {
    std::uint32_t off = 2000 + i;
    bytes.insert(bytes.end(), {std::uint8_t(off >> 24), std::uint8_t(off >> 16), std::uint8_t(off >> 8),
                               std::uint8_t(off)});
  }
  // Padding to 4000 bytes puts every offset inside the buffer, so the walk must stop because of
  // its own limit, not for lack of bytes.
  bytes.resize(4000);
  // Nothing opens at those offsets, so no faces, but the walk stays bounded.
  EXPECT_TRUE(describe_font_faces(bytes).empty());
}

TEST(AddFontFiles, DuplicatesByFamilyAndStyleAreSkipped) {
  auto db = new_font_db({});
  // An empty list adds nothing.
  EXPECT_EQ(add_font_files(*db, {}), 0u);
  // The collection describes three faces but only two are added; its "Regular" and "regular" faces
  // count as the same family and style.
  EXPECT_EQ(add_font_files(*db, {file_bytes(fixture("faces/collection.ttc"))}), 2u);
  // Loading the same collection again adds nothing, since every family and style is already
  // present.
  EXPECT_EQ(add_font_files(*db, {file_bytes(fixture("faces/collection.ttc"))}), 0u);
  // This file's only face matches the compiled-in face by family and style.
  EXPECT_EQ(add_font_files(*db, {file_bytes(fixture("faces/ubuntu-twin.ttf"))}), 0u);
  EXPECT_EQ(add_font_files(*db, {file_bytes(fixture("faces/variable.ttf"))}), 2u);
  FaceHandle bold = testing::find_face(*db, "Fixture Variable", "Bold");
  ASSERT_TRUE(bold);
  EXPECT_EQ(bold->weight, 700);
  // Faces from named instances get no legacy names.
  EXPECT_FALSE(bold->legacy_names);
  // One compiled-in face, two from the collection and two instances.
  EXPECT_EQ(db->faces.size(), 5u);

  auto db2 = new_font_db({});
  auto arial = file_bytes(fixture("families/Arial-Bold.ttf"));
  // Duplicates within one call are caught too.
  EXPECT_EQ(add_font_files(*db2, {arial, arial}), 1u);
}

}  // namespace
}  // namespace vantrel::fonts
