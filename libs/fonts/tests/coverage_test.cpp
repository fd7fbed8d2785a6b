/*
 * Tests per-face character coverage, glyph advances, ligature carets, the covering-face search and
 * the glyph-outline cache against small fixture fonts loaded through db_with. Three coverage views
 * must agree: face_has_glyph, glyph_id_for_char and the BMP bitset from face_coverage. The outline
 * tests go through cached_glyph_outline, which keeps shared paths in db->outlines with one entry
 * per face and glyph, so the later tests count entries there to watch the cache fill and empty.
 */
#include <gtest/gtest.h>

#include "font_test_support.hpp"
#include "vantrel/fonts/fonts.hpp"

namespace vantrel::fonts {
namespace {
using testing::db_with;
using testing::find_face;

TEST(Coverage, BitsFollowTheCharacterMap) {
  auto db = db_with({"faces/notdef.ttf", "faces/wide.ttf", "faces/styles.ttf", "faces/emoji-svg.ttf"});
  FaceHandle notdef = find_face(*db, "Fixture Notdef", "Regular");
  FaceHandle wide = find_face(*db, "Fixture Wide", "Regular");
  FaceHandle bmp_only = find_face(*db, "Fixture Styles", "Bold Italic");
  ASSERT_TRUE(notdef && wide && bmp_only);
  // A character whose cmap entry leads to glyph 0 counts as missing, so face_has_glyph means a
  // nonzero glyph id rather than merely a mapping.
  EXPECT_FALSE(face_has_glyph(*notdef, U'A'));  // mapped to glyph 0
  EXPECT_TRUE(face_has_glyph(*notdef, U'B'));
  EXPECT_TRUE(face_has_glyph(*wide, 0x1F600));  // format 12
  EXPECT_NE(glyph_id_for_char(*wide, 0x1F600), 0u);
  // A face with only a BMP subtable cannot reach an astral character, and both views report it
  // missing.
  EXPECT_FALSE(face_has_glyph(*bmp_only, 0x1F600));
  EXPECT_EQ(glyph_id_for_char(*bmp_only, 0x1F600), 0u);
  const BmpCoverage& bits = face_coverage(*wide);
  // The bitset is 1024 words of 64 bits, one bit per code point U+0000..U+FFFF: 'A' is 0x41 = 65,
  // so it lands in word 65 / 64 = 1, bit 65 % 64 = 1.
  EXPECT_EQ(bits[0x41 / 64] >> (0x41 % 64) & 1, 1u);
  // The wide fixture fills every word but one, and an astral character has no slot in the BMP
  // bitset at all.
  EXPECT_EQ(std::count(bits.begin(), bits.end(), 0u), 1023);  // U+1F600 sets no bit
  EXPECT_TRUE(face_is_color(*find_face(*db, "Fixture Emoji", "Regular")));
  EXPECT_FALSE(face_is_color(*wide));
}

TEST(Coverage, TextCoverageSkipsControlsSpacesAndFormatCharacters) {
  auto db = db_with({"faces/notdef.ttf"});
  FaceHandle f = find_face(*db, "Fixture Notdef", "Regular");
  const std::u32string ignorable = U" \t\n\u200D\uFE0F\u00A0\u3000\U000E0100";
  // Space, tab, newline, ZWJ, the variation selectors (BMP and supplementary), no-break space and
  // ideographic space are skipped, so a face mapping none of them still covers this string.
  EXPECT_TRUE(face_covers_text(*f, ignorable));
  EXPECT_TRUE(face_covers_text(*f, std::u32string(U"B B")));
  // Soft hyphen is not in the skipped set, so it must be mapped like any letter, and this face
  // lacks it.
  EXPECT_FALSE(face_covers_text(*f, std::u32string(U"B\u00ADB")));
  EXPECT_FALSE(face_covers_text(*f, std::u32string(U"A")));
  // Text with nothing left to check counts as covered.
  EXPECT_TRUE(face_covers_text(*f, std::u32string()));
}

TEST(Coverage, AdvancesAndLigatureCarets) {
  auto db = db_with({"faces/ligatures.ttf", "faces/styles.ttf"});
  FaceHandle lig = find_face(*db, "Fixture Ligatures", "Regular");
  ASSERT_TRUE(lig);
  EXPECT_EQ(glyph_advance(*lig, 1), 600);
  EXPECT_EQ(glyph_advance(*lig, 999), 500);  // no such glyph: half the em
  // Glyph 4 carries two caret offsets, glyph 3 carries none, and a face without caret data gives
  // an empty list for any glyph.
  EXPECT_EQ(ligature_caret_positions(*lig, 4), (std::vector<std::int32_t>{300, 600}));
  EXPECT_TRUE(ligature_caret_positions(*lig, 3).empty());
  EXPECT_TRUE(ligature_caret_positions(*find_face(*db, "Fixture Styles", "Bold Italic"), 4).empty());
}

TEST(Coverage, NextCoveringFacePassesOverExcludedFamilies) {
  auto db = db_with({"families/Arial-Regular.ttf", "families/Carlito-Regular.ttf"});
  const std::u32string text = U"Ab";
  // The search walks db->faces from index 0 and skips families named in the list, compared without
  // regard to case: "arial" removes Arial and "UBUNTU" removes the compiled-in face that every
  // database holds at index 0.
  CoveringFaceSearch search{db->faces, 0, {"arial", "UBUNTU"}};
  FaceHandle first = next_covering_face(search, text);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->family, "Carlito");
  // The search keeps its position between calls, so after Carlito no later face covers the text.
  EXPECT_FALSE(next_covering_face(search, text));
  CoveringFaceSearch all{db->faces, 0, {}};
  // With no exclusions the first covering face is the compiled-in Ubuntu face at index 0.
  EXPECT_EQ(next_covering_face(all, text)->family, "Ubuntu");
}

TEST(Outlines, YIsFlippedAndCurvesKeepTheirKind) {
  auto db = db_with({"faces/styles.ttf", "faces/cff.otf"});
  FaceHandle tt = find_face(*db, "Fixture Styles", "Bold Italic");
  FaceHandle cff = find_face(*db, "Fixture CFF", "Regular");
  ASSERT_TRUE(tt && cff);
  GlyphOutline a = cached_glyph_outline(*db, tt, 1);
  auto has_point = [](const core::Path& p, core::Point q) {
    for (const auto& e : p.elements()) {
      if (e.verb != core::PathVerb::Close && e.pts[0] == q) return true;
    }
    return false;
  };
  // A point at y = 700 in font units appears at -700, so outlines come out with y growing
  // downward.
  EXPECT_TRUE(has_point(*a, {100, -700}));
  // Each contour is closed, including the last.
  EXPECT_EQ(a->elements().back().verb, core::PathVerb::Close);
  auto count = [](const core::Path& p, core::PathVerb v) {
    return std::count_if(p.elements().begin(), p.elements().end(), [&](const auto& e) { return e.verb == v; });
  };
  // TrueType quadratic segments stay Quad and CFF segments stay Cubic; neither kind is converted.
  EXPECT_GT(count(*cached_glyph_outline(*db, tt, 2), core::PathVerb::Quad), 0);
  EXPECT_GT(count(*cached_glyph_outline(*db, cff, 2), core::PathVerb::Cubic), 0);
  // A glyph id past the end of the face yields an empty path, not a null handle.
  GlyphOutline missing = cached_glyph_outline(*db, tt, 4000);
  EXPECT_TRUE(missing->empty());
  // Even the empty result is cached, so the second request hands back the same shared object.
  EXPECT_EQ(cached_glyph_outline(*db, tt, 4000).get(), missing.get());
}

TEST(Outlines, VariationInstancesHaveTheirOwnOutlines) {
  auto db = db_with({"faces/variable.ttf"});
  FaceHandle regular = find_face(*db, "Fixture Variable", "Regular");
  FaceHandle bold = find_face(*db, "Fixture Variable", "Bold");
  ASSERT_TRUE(regular && bold);
  // Two instances of one variable file are separate faces, so the same glyph id gives different
  // paths and two cache entries.
  EXPECT_NE(*cached_glyph_outline(*db, regular, 1), *cached_glyph_outline(*db, bold, 1));
  EXPECT_EQ(db->outlines.size(), 2u);
}

TEST(Outlines, CacheIsEmptiedAtFiftyThousandEntries) {
  auto db = db_with({"faces/styles.ttf"});
  FaceHandle f = find_face(*db, "Fixture Styles", "Bold Italic");
  // Ids past the face's glyph count still store one empty entry each, so this loop fills the cache
  // exactly to its limit.
  for (std::uint32_t g = 0; g < MAX_OUTLINE_CACHE_ENTRIES; ++g) cached_glyph_outline(*db, f, g);
  EXPECT_EQ(db->outlines.size(), MAX_OUTLINE_CACHE_ENTRIES);
  // A hit on a full cache returns the stored path and leaves the cache as it is.
  GlyphOutline kept = cached_glyph_outline(*db, f, 1);
  // A miss while the cache is full empties it before storing the new entry, leaving one.
  cached_glyph_outline(*db, f, 70'000);
  EXPECT_EQ(db->outlines.size(), 1u);
  EXPECT_FALSE(kept->empty());  // a handle held by a caller outlives the cache entry
}

}  // namespace
}  // namespace vantrel::fonts
