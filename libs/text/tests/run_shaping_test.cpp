/*
 * Checks the run-level shaping entry points: character-boundary range checks, feature switches,
 * splitting long runs into pieces no larger than MAX_SHAPING_PIECE_BYTES, piece order in
 * right-to-left text, the script, language and direction handed to the shaper, caps and symbol
 * transforms, faces with no shaper data, replacement of exploding output, and bidi ordering. Faces
 * come from the fixture directory or from system Noto files, and tests skip when a Noto file
 * cannot be opened. ShaperRecorder hooks a process-wide observer that records every call reaching
 * the shaper and sets whether the shape cache is on. Its destructor restores both settings, so the
 * hook lasts only for the recorder's scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shaping/caps_transform.hpp"
#include "shaping/shape_cache.hpp"
#include "shaping/shaper_observer.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/text/bidi.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/run_shaping.hpp"
#include "vantrel/text/script.hpp"

namespace vantrel::text {
namespace {

// System location of the Noto fonts; tests that load from it skip or return early when a file is
// missing.
const std::filesystem::path NOTO_DIR = "/usr/share/fonts/truetype/noto";

// Reads the whole file into a shared byte buffer and builds face 0 in style Regular. The family
// name is whatever the caller passes, not what the font says, which lets a Noto file act as
// "Symbol". It returns null when the file cannot be opened.
fonts::FaceHandle load_face(const std::filesystem::path& path, std::string family) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto bytes =
      std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return fonts::build_font_face(fonts::SharedFontFile(std::move(bytes)), 0, std::move(family), "Regular", {});
}

// Fixture fonts live under VANTREL_FONT_FIXTURES/text.
fonts::FaceHandle fixture_face(const char* file, const char* family) {
  return load_face(std::filesystem::path(VANTREL_FONT_FIXTURES) / "text" / file, family);
}

// Records what every call that reaches the shaper was given.
struct RecordedCall {
  std::uint64_t bytes = 0;
  std::string script;
  std::string language;
  bool rtl = false;
};

// Copying is deleted because the observer holds this object's raw address; a copy would leave the
// hook pointing at an object that records nothing or no longer exists.
struct ShaperRecorder {
  std::vector<RecordedCall> calls;
  // With the cache off every piece reaches the shaper.
  explicit ShaperRecorder(bool cache = true) {
    set_shaper_observer({[](void* self, const ShaperCall& call) {
                           static_cast<ShaperRecorder*>(self)->calls.push_back(
                               {call.piece_bytes, std::string(call.script.begin(), call.script.end()),
                                std::string(call.language), call.rtl});
                         },
                         this});
    // With the cache on, a piece already shaped may be answered without reaching the shaper, so
    // counts of recorded calls depend on this flag.
    set_shape_cache_enabled(cache);
  }
  ShaperRecorder(const ShaperRecorder&) = delete;
  ShaperRecorder& operator=(const ShaperRecorder&) = delete;
  // Clears the hook and turns the cache back on, so later tests run with default settings even
  // when an assertion fails inside the scope.
  ~ShaperRecorder() {
    set_shaper_observer({});
    set_shape_cache_enabled(true);
  }
};

std::vector<std::uint64_t> clusters_of(const std::vector<ShapedGlyph>& glyphs) {
  std::vector<std::uint64_t> out;
  for (const ShapedGlyph& g : glyphs) out.push_back(g.cluster);
  return out;
}

// Appends whole units while they fit, so the length is the largest multiple of the unit size not
// above bytes: "word " with 700 gives 700 bytes, and "12 " with 800 gives 798.
std::string repeat(std::string_view unit, std::size_t bytes) {
  std::string out;
  while (out.size() + unit.size() <= bytes) out += unit;
  return out;
}

// Text bytes are a at 0, the two-byte letter at 1 and 2, z at 3, and the end at 4. Ranges that
// start or end inside the two-byte letter, run backwards, or pass the end give nothing, as does an
// empty range. Clusters are offsets into the whole text, so range 1..4 gives 1 and 3, not 0 and 2.
TEST(RunShaping, RangesOffCharacterBoundariesGiveNothing) {
  const fonts::FaceHandle face = fixture_face("liga.ttf", "Fixture Liga");
  ASSERT_TRUE(face);
  const std::string text = "a\xC3\xA9z";  // a, e-acute (two bytes), z
  struct Case {
    std::uint64_t start, end;
    std::size_t glyphs;
  };
  const Case cases[] = {{0, 4, 3}, {1, 3, 1}, {3, 4, 1}, {2, 4, 0}, {0, 2, 0}, {3, 1, 0}, {0, 5, 0}, {4, 4, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(shape_text_segment(*face, text, c.start, c.end, {}).size(), c.glyphs) << c.start << ".." << c.end;
    EXPECT_EQ(shape_segment_without_layout(*face, text, c.start, c.end, false).size(), c.glyphs)
        << c.start << ".." << c.end;
  }
  EXPECT_EQ(clusters_of(shape_text_segment(*face, text, 1, 4, {})), (std::vector<std::uint64_t>{1, 3}));
  // A stray continuation byte is a character of its own, as the decoder reads it.
  const std::string stray = "a\x80z";
  EXPECT_EQ(clusters_of(shape_text_segment(*face, stray, 1, 3, {})), (std::vector<std::uint64_t>{1, 2}));
}

// With default features, "liga" merges f and i into one 1000-unit glyph at cluster 0, and "kern"
// cuts A from 600 to 500. Switching both off gives one glyph per byte with clusters 0 to 4.
TEST(RunShaping, LigaturesKerningAndFeaturesReachTheShaper) {
  const fonts::FaceHandle face = fixture_face("liga.ttf", "Fixture Liga");
  ASSERT_TRUE(face);
  const std::string text = "fi AV";
  const std::vector<ShapedGlyph> shaped = shape_text_segment(*face, text, 0, text.size(), {});
  ASSERT_EQ(shaped.size(), 4u);  // f_i, space, A, V
  EXPECT_EQ(clusters_of(shaped), (std::vector<std::uint64_t>{0, 2, 3, 4}));
  EXPECT_EQ(shaped[0].x_advance, 1000);
  EXPECT_EQ(shaped[2].x_advance, 500);

  const ShapeFeature off[] = {{{'l', 'i', 'g', 'a'}, 0}, {{'k', 'e', 'r', 'n'}, 0}};
  ShapeRequest request;
  request.features = off;
  const std::vector<ShapedGlyph> plain = shape_text_segment(*face, text, 0, text.size(), request);
  EXPECT_EQ(clusters_of(plain), (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(plain[3].x_advance, 600);
  // Without layout every character maps to its own glyph with its own advance.
  EXPECT_EQ(shape_segment_without_layout(*face, text, 0, text.size(), false), plain);
}

// 700 + 798 = 1498 bytes, padded on both sides so that clusters must come back as whole-text
// offsets, 3 + i for glyph i. Both pieces report Latn because the script is chosen once for the
// whole run, not per piece.
TEST(RunShaping, LongLatinRunIsShapedInPiecesWithOneScriptAndWholeTextClusters) {
  const fonts::FaceHandle face = fixture_face("liga.ttf", "Fixture Liga");
  ASSERT_TRUE(face);
  // The second piece holds digits only: its own guess would find no script.
  const std::string run = repeat("word ", 700) + repeat("12 ", 800);
  ASSERT_EQ(run.size(), 1498u);
  const std::string text = "xyz" + run + "abc";
  ShaperRecorder recorder;
  const std::vector<ShapedGlyph> glyphs = shape_text_segment(*face, text, 3, 3 + run.size(), {});
  ASSERT_EQ(recorder.calls.size(), 2u);
  for (const RecordedCall& call : recorder.calls) {
    EXPECT_EQ(call.script, "Latn");
    EXPECT_LE(call.bytes, MAX_SHAPING_PIECE_BYTES);
  }
  EXPECT_EQ(recorder.calls[0].bytes + recorder.calls[1].bytes, run.size());
  ASSERT_EQ(glyphs.size(), run.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) ASSERT_EQ(glyphs[i].cluster, 3 + i);
}

// The boundary is the end offset of the first piece. In right-to-left output every glyph of the
// later piece comes before every glyph of the earlier one, and clusters fall within each piece.
TEST(RunShaping, RightToLeftPiecesComeBackLastPieceFirst) {
  const fonts::FaceHandle face = load_face(NOTO_DIR / "NotoSansArabic-Regular.ttf", "Noto Sans Arabic");
  if (!face) GTEST_SKIP() << "Noto Sans Arabic is not installed";
  const std::string run = repeat("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85 ", 1500);
  const std::vector<ShapingPiece> pieces = split_text_for_shaping(run, MAX_SHAPING_PIECE_BYTES);
  ASSERT_EQ(pieces.size(), 2u);
  const std::uint64_t boundary = pieces[0].second;

  ShaperRecorder recorder;
  ShapeRequest request;
  request.rtl = true;
  const std::vector<ShapedGlyph> glyphs = shape_text_segment(*face, run, 0, run.size(), request);
  ASSERT_EQ(recorder.calls.size(), 2u);
  for (const RecordedCall& call : recorder.calls) {
    EXPECT_EQ(call.script, "Arab");
    EXPECT_TRUE(call.rtl);
  }
  const auto second_piece_end =
      std::find_if(glyphs.begin(), glyphs.end(), [&](const ShapedGlyph& g) { return g.cluster < boundary; });
  ASSERT_NE(second_piece_end, glyphs.begin());
  ASSERT_NE(second_piece_end, glyphs.end());
  EXPECT_TRUE(
      std::all_of(glyphs.begin(), second_piece_end, [&](const ShapedGlyph& g) { return g.cluster >= boundary; }));
  EXPECT_TRUE(std::all_of(second_piece_end, glyphs.end(), [&](const ShapedGlyph& g) { return g.cluster < boundary; }));
  // Each piece runs right to left.
  auto descending = [](const ShapedGlyph& a, const ShapedGlyph& b) { return a.cluster > b.cluster; };
  EXPECT_TRUE(std::is_sorted(glyphs.begin(), second_piece_end, descending));
  EXPECT_TRUE(std::is_sorted(second_piece_end, glyphs.end(), descending));
}

// Expected values show the rules. A language such as "EN_us" is lowered and its underscore becomes
// a hyphen. A script given without a language gets that script's default language. An empty
// language keeps the shaper's own guess. Script tags are passed title-cased, but the
// default-language lookup still sees the tag as given, so lowercase "deva" gets no "hi".
TEST(RunShaping, ScriptLanguageAndDirectionGivenToTheShaper) {
  const fonts::FaceHandle face = fixture_face("liga.ttf", "Fixture Liga");
  ASSERT_TRUE(face);
  struct Case {
    std::optional<std::string_view> language;
    std::optional<fonts::ScriptTag> script;
    bool rtl;
    const char* want_script;
    const char* want_language;  // null: the shaper's own guess stays
  };
  const Case cases[] = {
      {std::nullopt, fonts::ScriptTag{'A', 'r', 'a', 'b'}, true, "Arab", "ar"},
      {"EN_us", std::nullopt, false, "Latn", "en-us"},
      {"EN_us", fonts::ScriptTag{'H', 'e', 'b', 'r'}, false, "Hebr", "en-us"},
      {"", fonts::ScriptTag{'T', 'h', 'a', 'i'}, false, "Thai", nullptr},
      {std::nullopt, fonts::ScriptTag{'l', 'a', 't', 'n'}, false, "Latn", nullptr},
      {std::nullopt, fonts::ScriptTag{'d', 'e', 'v', 'a'}, false, "Deva", nullptr},
  };
  // Baseline call with an empty request records the language the shaper picks by itself, for the
  // cases that expect it to stay.
  ShaperRecorder guess;
  shape_text_segment(*face, "abc", 0, 3, {});
  ASSERT_EQ(guess.calls.size(), 1u);
  const std::string guessed_language = guess.calls[0].language;
  for (const Case& c : cases) {
    ShaperRecorder recorder;
    ShapeRequest request;
    request.language = c.language;
    request.script = c.script;
    request.rtl = c.rtl;
    shape_text_segment(*face, "abc", 0, 3, request);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].script, c.want_script);
    EXPECT_EQ(recorder.calls[0].language, c.want_language ? c.want_language : guessed_language);
    EXPECT_EQ(recorder.calls[0].rtl, c.rtl);
  }
}

// Only the six title-cased tags listed have a default language; Latn and the lowercase "arab" have
// none.
TEST(RunShaping, DefaultLanguageForScript) {
  const std::pair<fonts::ScriptTag, std::optional<std::string_view>> cases[] = {
      {{'A', 'r', 'a', 'b'}, "ar"},         {{'D', 'e', 'v', 'a'}, "hi"},         {{'H', 'e', 'b', 'r'}, "he"},
      {{'S', 'y', 'r', 'c'}, "syr"},        {{'T', 'h', 'a', 'a'}, "dv"},         {{'T', 'h', 'a', 'i'}, "th"},
      {{'L', 'a', 't', 'n'}, std::nullopt}, {{'a', 'r', 'a', 'b'}, std::nullopt}, {{}, std::nullopt},
  };
  for (const auto& [tag, language] : cases) {
    EXPECT_EQ(default_language_for_script(tag), language) << std::string(tag.begin(), tag.end());
  }
}

// Each entry maps one code point to one code point. Some letters leave their block (U+0250 to
// U+2C6F, U+00B5 to U+039C). Others stay unchanged, among them U+00DF, U+0149 and U+1F80, as do
// non-letters, Hebrew and the lone surrogate U+D800.
TEST(RunShaping, CapsTransform) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'a', U'A'},     {U'z', U'Z'},     {U'A', U'A'},       {U'1', U'1'},     {0x00DF, 0x00DF},
      {0x00B5, 0x039C}, {0x00FF, 0x0178}, {0x00E9, 0x00C9},   {0x00F7, 0x00F7}, {0x00E0, 0x00C0},
      {0x00FE, 0x00DE}, {0x00AA, 0x00AA}, {0x01C6, 0x01C4},   {0x0250, 0x2C6F}, {0x1F80, 0x1F80},
      {0x0149, 0x0149}, {0x03C9, 0x03A9}, {0x10428, 0x10400}, {0x05D0, 0x05D0}, {0xD800, 0xD800},
  };
  for (const auto& [c, upper] : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(caps_transformed_char(c)), static_cast<std::uint32_t>(upper))
        << std::hex << static_cast<std::uint32_t>(c);
  }
}

// U+0250 grows from two bytes to the three-byte U+2C6F. The glyphs match shaping the upper-case
// string, but clusters keep original offsets: z stays at 4 where the reference has 5.
TEST(RunShaping, CapsRunIsShapedAsCapitalsWithTheOriginalOffsets) {
  const fonts::FaceHandle face = fixture_face("liga.ttf", "Fixture Liga");
  ASSERT_TRUE(face);
  ShapeTransforms caps;
  caps.caps = true;
  caps.face = face;
  const std::string text = "ab\xC9\x90z";  // a b U+0250 z: U+0250 upper-cases to three-byte U+2C6F
  const std::vector<ShapedGlyph> shaped = shape_run_into_chars(*face, text, 0, text.size(), {}, caps);
  const std::string upper = "AB\xE2\xB1\xAFZ";
  const std::vector<ShapedGlyph> reference = shape_text_segment(*face, upper, 0, upper.size(), {});
  ASSERT_EQ(shaped.size(), 4u);
  ASSERT_EQ(reference.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(shaped[i].glyph_id, reference[i].glyph_id) << i;
  EXPECT_EQ(clusters_of(shaped), (std::vector<std::uint64_t>{0, 1, 2, 4}));
  EXPECT_EQ(clusters_of(reference), (std::vector<std::uint64_t>{0, 1, 2, 5}));
  const std::vector<ShapedGlyph> mapped = shape_run_without_layout(*face, text, 0, text.size(), false, caps);
  ASSERT_EQ(mapped.size(), 4u);
  EXPECT_EQ(mapped[0].glyph_id, reference[0].glyph_id);
  EXPECT_EQ(clusters_of(mapped), (std::vector<std::uint64_t>{0, 1, 2, 4}));
}

// The private-use code maps to the capital alpha glyph only when the face's family is "Symbol" and
// sym_typeface also names Symbol, compared without case. Every other pairing gets glyph 0, and
// both paths keep clusters 0 and 3.
TEST(RunShaping, SymbolCodesTakeTheSymbolFacesCodePointOnlyInThatFace) {
  const fonts::FaceHandle symbol = load_face(NOTO_DIR / "NotoSans-Regular.ttf", "Symbol");
  const fonts::FaceHandle plain = load_face(NOTO_DIR / "NotoSans-Regular.ttf", "Noto Sans");
  if (!symbol || !plain) GTEST_SKIP() << "Noto Sans is not installed";
  const std::string text = "\xEF\x81\x81z";  // U+F041, the Symbol font's capital alpha
  const std::uint32_t alpha = fonts::glyph_id_for_char(*symbol, 0x391);
  ASSERT_NE(alpha, 0u);
  struct Case {
    fonts::FaceHandle face;
    std::optional<std::string_view> sym_typeface;
    std::uint32_t glyph;
  };
  const Case cases[] = {
      {symbol, "SYMBOL", alpha}, {symbol, std::nullopt, 0}, {plain, "Symbol", 0}, {symbol, "Wingdings", 0}};
  for (const Case& c : cases) {
    ShapeTransforms transforms;
    transforms.face = c.face;
    transforms.sym_typeface = c.sym_typeface;
    const std::vector<ShapedGlyph> shaped = shape_run_into_chars(*c.face, text, 0, text.size(), {}, transforms);
    const std::vector<ShapedGlyph> mapped = shape_run_without_layout(*c.face, text, 0, text.size(), false, transforms);
    for (const auto& glyphs : {shaped, mapped}) {
      ASSERT_EQ(glyphs.size(), 2u);
      EXPECT_EQ(glyphs[0].glyph_id, c.glyph) << c.face->family << " " << c.sym_typeface.value_or("none");
      EXPECT_EQ(clusters_of(glyphs), (std::vector<std::uint64_t>{0, 3}));
    }
  }
}

// A face built with only a family and a style gives an empty result from every entry point instead
// of failing.
TEST(RunShaping, FaceWithoutShaperDataGivesNoGlyphs) {
  auto face = std::make_shared<fonts::FontFace>();
  face->family = "Broken";
  face->style = "Regular";
  const std::string text = "abc";
  ShapeTransforms transforms;
  transforms.face = face;
  EXPECT_TRUE(shape_run_into_chars(*face, text, 0, 3, {}, transforms).empty());
  EXPECT_TRUE(shape_text_segment(*face, text, 0, 3, {}).empty());
  EXPECT_TRUE(shape_metafile_segment(*face, text, 0, 3, {}).empty());
  EXPECT_TRUE(shape_run_without_layout(*face, text, 0, 3, false, transforms).empty());
  EXPECT_TRUE(shape_segment_without_layout(*face, text, 0, 3, true).empty());
  EXPECT_TRUE(shape_metafile_segment_without_layout(*face, text, 0, 3, false).empty());
  EXPECT_TRUE(shape_text_by_direction(*face, text, {}).empty());
}

// When a piece explodes, its output is replaced by the plain mapping: one glyph per character,
// offsets 0, advance 600, in either direction and at 100000 bytes. "xab" yields 42 glyphs for
// three characters, 14 each, which is under 32, so it is kept.
TEST(RunShaping, ExplodingPieceIsMappedOneGlyphPerCharacter) {
  const fonts::FaceHandle face = fixture_face("explode.ttf", "Fixture Explode");
  ASSERT_TRUE(face);
  struct Case {
    std::string text;
    bool rtl;
  };
  const Case cases[] = {{"x", false}, {"xxxxxa", false}, {"axxxxx", true}, {repeat("x", 100'000), false}};
  for (const Case& c : cases) {
    ShapeRequest request;
    request.rtl = c.rtl;
    const std::vector<ShapedGlyph> glyphs = shape_text_segment(*face, c.text, 0, c.text.size(), request);
    EXPECT_EQ(glyphs, shape_segment_without_layout(*face, c.text, 0, c.text.size(), c.rtl)) << c.text.size();
    ASSERT_EQ(glyphs.size(), c.text.size());
    for (const ShapedGlyph& g : glyphs) {
      EXPECT_EQ(g.x_offset, 0);
      EXPECT_EQ(g.y_offset, 0);
      EXPECT_EQ(g.x_advance, 600);
    }
  }
  // Below 32 glyphs per character the shaper's output stays.
  const std::string mixed = "xab";
  EXPECT_EQ(shape_text_segment(*face, mixed, 0, mixed.size(), {}).size(), 42u);
}

// The text splits into left-to-right, right-to-left and left-to-right runs. The shaper returns the
// Hebrew run in visual order, so the expected output reverses it and joins the three runs, giving
// clusters that rise across the whole text.
TEST(RunShaping, ByDirectionPutsRightToLeftRunsInLogicalOrder) {
  const fonts::FaceHandle face = fixture_face("nocaret.ttf", "Fixture NoCaret");
  ASSERT_TRUE(face);
  // "ab ", then Hebrew alef bet (a ligature) alef bet bet, then " cd".
  const std::string text = "ab \xD7\x90\xD7\x91\xD7\x90\xD7\x91\xD7\x91 cd";
  const std::vector<DirectionalRun> runs = split_directional_runs(text);
  ASSERT_EQ(runs.size(), 3u);
  const std::vector<ShapedGlyph> glyphs = shape_text_by_direction(*face, text, {});
  ShapeRequest rtl;
  rtl.rtl = true;
  std::vector<ShapedGlyph> hebrew = shape_text_segment(*face, text, runs[1].start, runs[1].end, rtl);
  ASSERT_GE(hebrew.size(), 2u);
  EXPECT_GT(hebrew.front().cluster, hebrew.back().cluster);  // the shaper gives visual order
  std::vector<ShapedGlyph> want = shape_text_segment(*face, text, runs[0].start, runs[0].end, {});
  std::reverse(hebrew.begin(), hebrew.end());
  want.insert(want.end(), hebrew.begin(), hebrew.end());
  const std::vector<ShapedGlyph> latin = shape_text_segment(*face, text, runs[2].start, runs[2].end, {});
  want.insert(want.end(), latin.begin(), latin.end());
  EXPECT_EQ(glyphs, want);
  EXPECT_TRUE(std::is_sorted(glyphs.begin(), glyphs.end(),
                             [](const ShapedGlyph& a, const ShapedGlyph& b) { return a.cluster < b.cluster; }));
}

TEST(RunShaping, LongRunIsShapedPieceByPiece) {
  const fonts::FaceHandle face = fixture_face("liga.ttf", "Fixture Liga");
  ASSERT_TRUE(face);
  // No spaces in the second half: pieces are cut at the limit.
  const std::string text = repeat("lorem ipsum dolor ", 60'000) + repeat("q\xC3\xA9", 30'000);
  ShaperRecorder recorder(false);
  const std::vector<ShapedGlyph> glyphs = shape_text_segment(*face, text, 0, text.size(), {});
  EXPECT_EQ(glyphs.size(), core::utf8_length(text));
  EXPECT_GE(recorder.calls.size(), text.size() / MAX_SHAPING_PIECE_BYTES);
  std::uint64_t bytes = 0;
  for (const RecordedCall& call : recorder.calls) {
    EXPECT_LE(call.bytes, MAX_SHAPING_PIECE_BYTES);
    bytes += call.bytes;
  }
  EXPECT_EQ(bytes, text.size());
}

// 100000 ten-byte units make one million ASCII bytes shaped with caps on, so each byte is one
// character and one glyph, and the last cluster is offset 999999.
TEST(RunShaping, MillionCharacterRun) {
  const fonts::FaceHandle face = fixture_face("liga.ttf", "Fixture Liga");
  ASSERT_TRUE(face);
  const std::string text = repeat("abcdefghi ", 1'000'000);
  ShapeTransforms caps;
  caps.caps = true;
  caps.face = face;
  const std::vector<ShapedGlyph> glyphs = shape_run_into_chars(*face, text, 0, text.size(), {}, caps);
  ASSERT_EQ(glyphs.size(), text.size());
  EXPECT_EQ(glyphs.back().cluster, text.size() - 1);
}

}  // namespace
}  // namespace vantrel::text
