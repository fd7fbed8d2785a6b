// The text of a math zone laid out with the properties of its math runs, on
// a deck read from a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "deck_text_layout.hpp"

namespace vantrel::render {
namespace {

// 10-point text around an equation whose math runs are 10-point Cambria
// Math, as a deck states it: the zone inside the a14 branch of an
// AlternateContent, a math-only m:rPr and an operator's ctrlPr beside the
// runs. Every glyph, the equation's included, is laid out at 10 points.
TEST(MathZoneText, EquationTakesTheSizeOfItsMathRuns) {
  const std::string math_run_properties =
      R"(<a:rPr lang="en-US" sz="1000" i="1"><a:latin typeface="Cambria Math"/></a:rPr>)";
  const std::string paragraph =
      R"(<a:p><a:r><a:rPr lang="en-US" sz="1000"/><a:t>so </a:t></a:r>)"
      R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
      R"(xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main"><mc:Choice Requires="a14">)"
      R"(<a14:m><m:oMath xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math"><m:r>)" +
      math_run_properties + R"(<m:t>E=m</m:t></m:r><m:sSup><m:sSupPr><m:ctrlPr>)" + math_run_properties +
      R"(</m:ctrlPr></m:sSupPr><m:e><m:r><m:rPr><m:sty m:val="p"/></m:rPr>)" + math_run_properties +
      R"(<m:t>c</m:t></m:r></m:e><m:sup><m:r>)" + math_run_properties +
      R"(<m:t>2</m:t></m:r></m:sup></m:sSup></m:oMath></a14:m></mc:Choice><mc:Fallback><a:r><a:t>?</a:t></a:r>)"
      R"(</mc:Fallback></mc:AlternateContent><a:r><a:rPr lang="en-US" sz="1000"/><a:t> holds</a:t></a:r></a:p>)";
  const text::LaidOutText laid = deck_text::lay_out(deck_text::text_box_deck(paragraph));

  const std::u32string expected = U"so E=mc2 holds";
  std::set<std::uint64_t> drawn;
  for (const text::GlyphRun& run : laid.runs) {
    if (run.sources.empty()) continue;
    EXPECT_EQ(run.size, 10.0) << "characters " << run.char_start << ".." << run.char_end;
    for (const auto& [index, code] : run.sources) {
      ASSERT_LT(index, expected.size());
      EXPECT_EQ(code, expected[index]);
      drawn.insert(index);
    }
  }
  for (std::uint64_t index : {3, 4, 5, 6, 7}) EXPECT_TRUE(drawn.contains(index)) << "character " << index;
}

}  // namespace
}  // namespace vantrel::render
