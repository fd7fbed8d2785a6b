// Faces for text the run's own font cannot show, on decks read from a file
// and laid out over the installed fonts: symbol-font codes whose font is
// missing, and numbered bullets in a script the paragraph's font lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck_text_layout.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::render {
namespace {

using deck_text::lay_out;
using deck_text::text_box_deck;

// Text set in Wingdings, which is not installed: the symbol codes are drawn
// as the Unicode characters the Wingdings table gives them (a check mark,
// a bullet for a code without its own entry, a black circle), each with a
// face that has it.
TEST(SymbolAndBulletFaces, MissingSymbolFontCodesDrawAsTheirUnicodeCharacters) {
  if (fonts::font_db_has_family(fonts::font_db(), "Wingdings")) GTEST_SKIP() << "Wingdings is installed";
  const text::LaidOutText laid = lay_out(text_box_deck(
      R"(<a:p><a:r><a:rPr lang="en-US" sz="2400"><a:sym typeface="Wingdings"/></a:rPr>)"
      R"(<a:t>&#xF0FC;&#xF0E0;&#xF06C;</a:t></a:r></a:p>)"));
  const char32_t expected[] = {0x2713, 0x2022, 0x25CF};
  std::vector<bool> seen(std::size(expected), false);
  for (const text::GlyphRun& run : laid.runs) {
    for (std::size_t i = 0; i < run.sources.size() && i < run.glyphs.size(); ++i) {
      const auto [index, code] = run.sources[i];
      ASSERT_LT(index, std::size(expected));
      EXPECT_EQ(code, expected[index]) << "character " << index;
      EXPECT_NE(run.glyphs[i].glyph_id, 0u) << "character " << index;
      EXPECT_EQ(run.glyphs[i].glyph_id, fonts::glyph_id_for_char(*run.face, expected[index])) << run.face->family;
      seen[index] = true;
    }
  }
  EXPECT_EQ(seen, std::vector<bool>(std::size(expected), true));
}

// Thai-numbered lists in the deck's Latin theme font: every bullet is drawn
// with one face that has all its characters (the full stop too), in the
// paragraph's weight.
TEST(SymbolAndBulletFaces, ThaiNumberedBulletsTakeACoveringFaceInTheParagraphsWeight) {
  const fonts::FaceHandle thai = fonts::resolve_face_for_family(fonts::font_db(), "Noto Sans Thai", "Regular");
  if (thai->family != "Noto Sans Thai") GTEST_SKIP() << "the Noto Thai fonts are not installed";
  const struct {
    const char* scheme;
    bool bold;
  } cases[] = {{"thaiAlphaPeriod", false}, {"thaiNumPeriod", false}, {"thaiAlphaPeriod", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scheme) + (c.bold ? " bold" : ""));
    std::string paragraphs;
    for (int i = 0; i < 3; ++i) {
      paragraphs += std::string(R"(<a:p><a:pPr marL="457200" indent="-457200"><a:buAutoNum type=")") + c.scheme +
                    R"("/></a:pPr><a:r><a:rPr lang="th-TH" sz="2000")" + (c.bold ? R"( b="1")" : "") +
                    R"(/><a:t>&#x0E2A;&#x0E27;&#x0E31;&#x0E2A;&#x0E14;&#x0E35;</a:t></a:r></a:p>)";
    }
    const text::LaidOutText laid = lay_out(text_box_deck(paragraphs));
    std::size_t bullets = 0;
    for (const text::GlyphRun& run : laid.runs) {
      if (!run.sources.empty()) continue;
      ++bullets;
      ASSERT_TRUE(run.face);
      EXPECT_EQ(run.face->weight, c.bold ? 700.0f : 400.0f) << run.face->family << " " << run.face->style;
      EXPECT_FALSE(run.face->italic);
      for (const text::PositionedGlyph& glyph : run.glyphs) EXPECT_NE(glyph.glyph_id, 0u) << run.face->family;
    }
    EXPECT_EQ(bullets, 3u);
  }
}

}  // namespace
}  // namespace vantrel::render
