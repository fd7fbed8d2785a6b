/*
 * Tests family and style resolution over the families fixture folder: the substitute table, legacy
 * code-page suffixes, monospace and default fallbacks, style words hidden in family names,
 * nearest-style choice, and variation instances written as style suffixes. It also checks that
 * missing families are recorded and looked up once, the name classifiers, and that a database with
 * no faces falls back to the last-resort face.
 */
#include <gtest/gtest.h>

#include "font_test_support.hpp"
#include "vantrel/fonts/fonts.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::fonts {
namespace {
using testing::fixture;

class FixtureFamilies : public ::testing::Test {
 protected:
  std::unique_ptr<FontDb> db_ = new_font_db({fixture("families")});
};

TEST_F(FixtureFamilies, ResolutionTable) {
  struct Case {
    const char* family;
    const char* style;
    const char* want_family;
    const char* want_style;
  };
  // Cases cover metric substitutes (Calibri, Helvetica), suffixes such as CE, Cyr and Baltic being
  // stripped, monospace names going to Liberation Mono, unknown names and the empty name going to
  // Carlito, a style word in the family name overriding the requested style, style matching that
  // ignores case and hyphens, and nearest available styles when the exact one is absent.
  const Case cases[] = {
      {"Calibri", "Regular", "Carlito", "Regular"},
      {"calibri light", "Bold", "Carlito", "Bold"},
      {"Helvetica", "Regular", "Liberation Sans", "Regular"},
      {"HeLv", "Regular", "Arial", "Regular"},
      {"Times New Roman Cyr", "Regular", "Liberation Serif", "Regular"},
      {"Arial CE", "Bold", "Arial", "Bold"},
      {"Courier New Baltic", "Regular", "Liberation Mono", "Regular"},
      {"Verdana CE", "Regular", "Carlito", "Regular"},
      {"Fira Code", "Regular", "Liberation Mono", "Regular"},
      {"Aptos Mono", "Regular", "Liberation Mono", "Regular"},
      {"My Terminal Font", "Regular", "Liberation Mono", "Regular"},
      {"Wingdings", "Regular", "Carlito", "Regular"},
      {"", "Bold", "Carlito", "Bold"},
      {"Arial", "Bold Italic", "Arial", "Bold"},
      {"Segoe UI Semibold", "Regular", "Segoe UI", "Semibold"},
      {"Segoe UI Semibold", "Bold", "Segoe UI", "Semibold"},
      {"Fixture Sans", "bold-italic", "Fixture Sans", "Bold Italic"},
      {"Fixture Three", "Bold Italic", "Fixture Three", "Italic"},
      {"Fixture Light", "Medium", "Fixture Light", "Regular"},
      {"Fixture Medium", "Regular", "Fixture Medium", "Light"},
      {"Ubuntu", "Regular", "Ubuntu", "Light"},
      {"Ubuntu Light", "Regular", "Ubuntu", "Light"},
  };
  for (const auto& c : cases) {
    FaceHandle f = resolve_face_for_family(*db_, c.family, c.style);
    ASSERT_TRUE(f) << c.family;
    EXPECT_EQ(f->family, c.want_family) << c.family << " / " << c.style;
    EXPECT_EQ(f->style, c.want_style) << c.family << " / " << c.style;
  }
}

TEST_F(FixtureFamilies, MissingFamilyIsLookedUpOnceAndNamesAreClassified) {
  // The failed lookup is kept under the lowercased name, so the second query returns at once.
  EXPECT_FALSE(query_family_face(*db_, "Nowhere Sans", "Regular"));
  EXPECT_TRUE(db_->loaded_families.contains("nowhere sans"));
  EXPECT_FALSE(query_family_face(*db_, "Nowhere Sans", "Regular"));
  // font_db_has_family matches any case and counts families still only in the catalog, while
  // font_db_has_loaded_family counts only faces already loaded.
  EXPECT_TRUE(font_db_has_family(*db_, "CARLITO"));
  EXPECT_FALSE(font_db_has_loaded_family(*db_, "Carlito"));

  EXPECT_TRUE(is_monospace_family_name(" Consolas Bold "));
  EXPECT_TRUE(is_monospace_family_name("Foo Typewriter"));
  // "Monotype" does not count as a monospace word.
  EXPECT_FALSE(is_monospace_family_name("Monotype Corsiva"));
  EXPECT_TRUE(is_core_family_name("TIMES"));
  EXPECT_EQ(family_substitutes("Helvetica Neue").front(), "Liberation Sans");
  // Wingdings has no substitutes, yet resolution still lands on Carlito through the default.
  EXPECT_TRUE(family_substitutes("Wingdings").empty());
}

TEST(Resolution, WithoutInstalledFontsEveryRequestGetsTheCompiledInFace) {
  auto db = new_font_db({});
  for (const char* family : {"Calibri", "Inter", "Consolas", "Times New Roman CE"}) {
    // With no installed fonts every family and style gets the compiled-in face.
    EXPECT_EQ(resolve_face_for_family(*db, family, "Bold")->family, "Ubuntu");
  }
  db->faces.clear();
  // With even that face removed, the search ends at the shared last-resort face.
  EXPECT_EQ(query_face_with_fallbacks(*db, "Arial", "Regular").get(), last_resort_face().get());
}

TEST_F(FixtureFamilies, VariationInstancesAndTheirMalformedForms) {
  // A {axis:value} suffix builds an instance whose style keeps the suffix text and whose weight
  // follows wght.
  FaceHandle bold = query_family_face(*db_, "Fixture Variable", "Bold{wght:700}");
  ASSERT_TRUE(bold);
  EXPECT_EQ(bold->style, "Bold{wght:700}");
  EXPECT_EQ(bold->weight, 700);
  // The instance is kept, so the same request returns the same face.
  EXPECT_EQ(query_face(*db_, "Fixture Variable", "Bold{wght:700}").get(), bold.get());
  // Extra closing braces are accepted and kept in the style.
  EXPECT_EQ(query_face(*db_, "Fixture Variable", "Bold{wght:700}}}")->style, "Bold{wght:700}}}");
  FaceHandle repeated = query_face(*db_, "Fixture Variable", "Regular{wght:300,wght:700}");
  ASSERT_TRUE(repeated);
  // A repeated axis keeps one entry, the last value given.
  EXPECT_EQ(repeated->user_coords, (UserCoordinates{{{'w', 'g', 'h', 't'}, 700}}));
  EXPECT_EQ(repeated->weight, 700);
  FaceHandle arial_bold = query_family_face(*db_, "Arial", "Bold");
  for (const char* style :
       {"Bold{wght:700,}", "Bold{}", "Bold{wght=700}", "Bold{wgh:700}", "Bold{wght:heavy}"}) {
    // Malformed suffixes give no face for the variable family, while Arial ignores them and
    // returns its plain Bold face.
    EXPECT_FALSE(query_face(*db_, "Fixture Variable", style)) << style;
    EXPECT_EQ(query_face(*db_, "Arial", style).get(), arial_bold.get()) << style;
  }
  // Well-formed coordinates on a family with no variation data also give the plain Bold face.
  EXPECT_EQ(query_face(*db_, "Arial", "Bold{wght:700}").get(), arial_bold.get());
}

}  // namespace
}  // namespace vantrel::fonts
