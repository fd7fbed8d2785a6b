// The fixture faces of the text-engine tests have the properties those tests
// rely on, as the font database reads them.
#include <gtest/gtest.h>

#include "font_test_support.hpp"
#include "vantrel/fonts/fonts.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"

namespace vantrel::fonts {
namespace {
using testing::find_face;
using testing::fixture;

// One row of expected face properties. EXPECT_EQ compares the doubles exactly, so 0.8, 0.9, 1000
// and 2048 must equal what the database computes.
struct FaceCase {
  const char* family;
  const char* style;
  double ascent_ratio;
  double units_per_em;
  float weight;
  bool italic;
};

// Loads every fixture under "text" and checks each row's metrics, weight and italic flag. It also
// checks that the space and the tilde are mapped, the two ends of printable ASCII.
TEST(TextFixtures, FacesHaveTheirMetricsWeightAndStyle) {
  auto db = testsupport::font_db_with_fonts({fixture("text")});
  const FaceCase cases[] = {
      {"Fixture Liga", "Regular", 0.8, 1000, 400, false},
      {"Fixture Caret", "Regular", 0.8, 1000, 400, false},
      {"Fixture NoCaret", "Regular", 0.8, 1000, 400, false},
      {"Fixture Gap", "Regular", 0.8, 1000, 400, false},
      {"Fixture Explode", "Regular", 0.8, 1000, 400, false},
      {"Fixture Weight", "Regular", 0.8, 1000, 400, false},
      {"Fixture Semibold", "Regular", 0.8, 1000, 400, false},
      {"Fixture Semibold", "Bold", 0.8, 1000, 550, false},
      {"Fixture Italic", "Regular", 0.8, 1000, 400, false},
      {"Fixture Italic", "Italic", 0.8, 1000, 400, true},
      {"Fixture Ascent", "Regular", 0.8, 1000, 400, false},
      {"Fixture Tall", "Regular", 0.9, 1000, 400, false},
      {"Fixture Upem", "Regular", 0.8, 2048, 400, false},
      {"Fixture Decor", "Regular", 0.8, 1000, 400, false},
      {"Fixture Kashida", "Regular", 0.8, 1000, 400, false},
      {"Fixture NoKashida", "Regular", 0.8, 1000, 400, false},
  };
  for (const auto& c : cases) {
    // The loop shares one set of assertion sites, so this label tells which face failed.
    SCOPED_TRACE(std::string(c.family) + " " + c.style);
    FaceHandle face = find_face(*db, c.family, c.style);
    // ASSERT ends the whole test on the first missing face, so the dereferences below never see an
    // empty handle.
    ASSERT_TRUE(face);
    EXPECT_EQ(face->metrics.ascent_ratio, c.ascent_ratio);
    EXPECT_EQ(face->metrics.units_per_em, c.units_per_em);
    EXPECT_EQ(face->weight, c.weight);
    EXPECT_EQ(face->italic, c.italic);
    EXPECT_TRUE(face_has_glyph(*face, U' '));
    EXPECT_TRUE(face_has_glyph(*face, U'~'));
  }
  // The loop above has already asserted this face exists, so the handle is used without another
  // check.
  FaceHandle decor = find_face(*db, "Fixture Decor", "Regular");
  EXPECT_EQ(decor->metrics.underline_position, 150);
  EXPECT_EQ(decor->metrics.underline_thickness, 80);
  EXPECT_EQ(decor->metrics.strikeout_position, 350);
  EXPECT_EQ(decor->metrics.strikeout_thickness, 70);
}

// Only Liga and Tall among these four cover U+00E9. Both Arabic faces cover the four letters, but
// only Kashida maps U+0640.
TEST(TextFixtures, CoverageDiffersWhereTheTestsNeedIt) {
  auto db = testsupport::font_db_with_fonts({fixture("text")});
  EXPECT_TRUE(face_has_glyph(*find_face(*db, "Fixture Liga", "Regular"), U'\u00E9'));
  EXPECT_TRUE(face_has_glyph(*find_face(*db, "Fixture Tall", "Regular"), U'\u00E9'));
  EXPECT_FALSE(face_has_glyph(*find_face(*db, "Fixture Gap", "Regular"), U'\u00E9'));
  EXPECT_FALSE(face_has_glyph(*find_face(*db, "Fixture Ascent", "Regular"), U'\u00E9'));

  FaceHandle kashida = find_face(*db, "Fixture Kashida", "Regular");
  FaceHandle plain = find_face(*db, "Fixture NoKashida", "Regular");
  for (char32_t c : {U'\u0627', U'\u0628', U'\u0644', U'\u0645'}) {
    EXPECT_TRUE(face_has_glyph(*kashida, c));
    EXPECT_TRUE(face_has_glyph(*plain, c));
  }
  // The kashida glyph is 200 units wide in a 1000-unit em.
  EXPECT_EQ(glyph_advance(*kashida, glyph_id_for_char(*kashida, U'\u0640')), 200);
  // Glyph id 0 is what an unmapped character yields here.
  EXPECT_EQ(glyph_id_for_char(*plain, U'\u0640'), 0u);
}

TEST(TextFixtures, LigatureGlyphsCarryOneCaretAtFortyPercent) {
  // Loads the two files by path rather than the whole directory, so both faces are present
  // regardless of other fixtures.
  auto db = testsupport::font_db_with_fonts({fixture("text/caret.ttf"), fixture("text/nocaret.ttf")});
  FaceHandle caret = find_face(*db, "Fixture Caret", "Regular");
  FaceHandle none = find_face(*db, "Fixture NoCaret", "Regular");
  ASSERT_TRUE(caret && none);
  // Ligature glyphs follow the mapped ones: .notdef, 95 ASCII glyphs, four letters.
  for (std::uint32_t glyph : {100u, 101u}) {
    // An advance of 1000 with one caret at 400 puts the caret at forty percent of the ligature.
    // The same glyph ids in NoCaret carry no caret.
    EXPECT_EQ(glyph_advance(*caret, glyph), 1000);
    EXPECT_EQ(ligature_caret_positions(*caret, glyph), std::vector<std::int32_t>{400});
    EXPECT_TRUE(ligature_caret_positions(*none, glyph).empty());
  }
}

TEST(TextFixtures, DatabaseHoldsTheCompiledInFaceAndSkipsMissingPaths) {
  auto db = testsupport::font_db_with_fonts({fixture("text/gap.ttf"), fixture("text/missing.ttf")});
  // Only gap.ttf of the two paths exists, so the second face does not come from the given paths;
  // the missing path adds nothing and does not fail.
  EXPECT_EQ(db->faces.size(), 2u);
  EXPECT_TRUE(find_face(*db, "Fixture Gap", "Regular"));
}

}  // namespace
}  // namespace vantrel::fonts
