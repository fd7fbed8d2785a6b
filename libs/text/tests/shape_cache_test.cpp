/*
 * Checks the cache in front of the text shaper: paragraphs shaped with it off, cold and warm must
 * match exactly, and warm ones must not reach the shaper. ShaperCallCounter installs an observer
 * that counts shaper calls and records the largest piece, which is how hits are told apart from
 * misses. The fixture shares one font database and one empty presentation across the suite and
 * turns the cache back on after each test. Other tests call shape_text_segment directly to probe
 * the key, emptying when full, and the glyph bound.
 */
#include "shaping/shape_cache.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixture_font_db.hpp"
#include "shaping/shaper_observer.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/paragraph_shaping.hpp"
#include "vantrel/text/run_shaping.hpp"
#include "vantrel/text/run_style.hpp"

namespace vantrel::text {
namespace {

// Counts the pieces that reach the shaper on this thread while it lives.
struct ShaperCallCounter {
  std::uint64_t calls = 0;
  std::uint64_t largest_piece = 0;
  ShaperCallCounter() {
    // The observer receives this as its context pointer, which is why copying is deleted and the
    // destructor removes the observer before the object goes away.
    set_shaper_observer({[](void* self, const ShaperCall& call) {
                           auto* counter = static_cast<ShaperCallCounter*>(self);
                           ++counter->calls;
                           counter->largest_piece = std::max(counter->largest_piece, call.piece_bytes);
                         },
                         this});
  }
  ShaperCallCounter(const ShaperCallCounter&) = delete;
  ShaperCallCounter& operator=(const ShaperCallCounter&) = delete;
  ~ShaperCallCounter() { set_shaper_observer({}); }
};

struct TestRun {
  std::string text;
  model::RunProperties properties;
};

// Sets both the Latin and complex-script typefaces, so right-to-left text also uses the named
// family, at a fixed size of 12.
model::RunProperties run_in(const char* family, std::optional<std::string> language = std::nullopt,
                            std::optional<model::TextCaps> caps = std::nullopt) {
  model::RunProperties properties;
  properties.latin = family;
  properties.complex_script = family;
  properties.size = 12.0;
  properties.language = std::move(language);
  properties.caps = caps;
  return properties;
}

model::RunProperties without_kerning(model::RunProperties properties) {
  // A threshold of 0 turns kerning off, as the run style tests show.
  properties.kerning = 0;
  return properties;
}

struct ParagraphCase {
  const char* name;
  std::vector<TestRun> runs;
  bool rtl = false;
  VerticalMode mode = VerticalMode::Horizontal;
};

struct Shaped {
  std::vector<ShapedChar> chars;
  std::vector<std::uint32_t> face_ids;
};

// Compares every ShapedChar field the test relies on, including the face ids, so a cache that lost
// any of them shows up here.
void expect_same(const Shaped& a, const Shaped& b, const char* name, const char* what) {
  ASSERT_EQ(a.chars.size(), b.chars.size()) << name << " " << what;
  EXPECT_EQ(a.face_ids, b.face_ids) << name << " " << what;
  for (std::size_t i = 0; i < a.chars.size(); ++i) {
    const ShapedChar& x = a.chars[i];
    const ShapedChar& y = b.chars[i];
    EXPECT_TRUE(x.glyphs == y.glyphs && x.run == y.run && x.face == y.face && x.advance == y.advance &&
                x.cluster == y.cluster && x.code == y.code && x.grapheme_start == y.grapheme_start &&
                x.upright == y.upright && x.level == y.level)
        << name << " " << what << " character " << i;
  }
}

class ShapeCache : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = &text_fixture_and_script_db();
    presentation_ = new model::Presentation(testsupport::build_presentation({}));
  }
  static void TearDownTestSuite() {
    delete presentation_;
    db_ = nullptr;
    presentation_ = nullptr;
  }
  // Turns the cache back on, so a test that switches it off does not leave later tests uncached.
  void TearDown() override { set_shape_cache_enabled(true); }

  static Shaped shape(const ParagraphCase& paragraph) {
    const model::StyleContext context = testsupport::first_slide_context(*presentation_);
    std::vector<RunStyle> styles;
    std::vector<std::uint64_t> char_runs;
    std::string text;
    for (const TestRun& run : paragraph.runs) {
      styles.push_back(resolve_run_style(*db_, context, run.properties, 1.0, std::nullopt));
      // Maps each code point of the run's text, not each byte, to the index of its style; this
      // per-character layout is what shape_paragraph reads.
      char_runs.insert(char_runs.end(), core::utf8_length(run.text), styles.size() - 1);
      text += run.text;
    }
    std::vector<fonts::FaceHandle> faces;
    Shaped out;
    // shape_paragraph fills faces with the faces it used, and their ids are kept so that the
    // choice of face is compared too.
    out.chars = shape_paragraph(*db_, context, text, char_runs, styles, faces, paragraph.rtl, paragraph.mode);
    for (const auto& face : faces) out.face_ids.push_back(face->face_id);
    return out;
  }

  static fonts::FaceHandle face(const char* family) {
    return fonts::query_face_with_fallbacks(*db_, family, "Regular");
  }

  // Shared by every test in the suite: set once in SetUpTestSuite and released in
  // TearDownTestSuite.
  static inline fonts::FontDb* db_ = nullptr;
  static inline model::Presentation* presentation_ = nullptr;
};

std::string repeat(std::string_view unit, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += unit;
  return out;
}

TEST_F(ShapeCache, ParagraphsAreTheSameColdWarmAndOffAndWarmOnesReachNoShaper) {
  // The cases cover ligatures, kerning toggles, fallback faces, caps that lengthen the text,
  // right-to-left and vertical layout, and text long enough to be cut into several pieces. Each
  // case's text must give the cold pass at least one miss.
  const std::vector<ParagraphCase> cases = {
      {"ligatures and kerning", {{"fi fl AV office", run_in("Fixture Liga")}}},
      {"kerning switched off", {{"AV AV", run_in("Fixture Liga")}, {"AV", without_kerning(run_in("Fixture Liga"))}}},
      {"fallback for a missing letter", {{"caf\xC3\xA9 au lait", run_in("Fixture Gap")}}},
      {"caps with a longer upper case",
       {{"\xC7\x86 stra\xC3\x9F \xC9\x90", run_in("Fixture Liga", std::nullopt, model::TextCaps::all)}}},
      {"two-character ligatures", {{"\xD5\xA5\xD6\x82 ab \xD7\x90\xD7\x91", run_in("Fixture Caret")}}},
      {"Arabic right to left",
       {{"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85",
         run_in("Noto Sans Arabic", "ar-SA")}},
       true},
      {"Hebrew beside Latin",
       {{"abc ", run_in("Noto Sans Hebrew")},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", run_in("Noto Sans Hebrew", "he-IL")}}},
      {"Devanagari conjuncts",
       {{"\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7 \xE0\xA4\xA8\xE0\xA4\xAE", run_in("Noto Sans Devanagari")}}},
      {"exploding shaping", {{"xxxxxx", run_in("Fixture Explode")}}},
      {"several pieces", {{repeat("lorem ipsum dolor sit amet ", 120), run_in("Fixture Liga")}}},
      {"several pieces right to left",
       {{repeat("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 ", 200), run_in("Noto Sans Arabic", "ar")}},
       true},
      {"east-Asian vertical",
       {{"\xE4\xB8\x80\xE4\xBA\x8C abc", run_in("Noto Sans CJK SC")}},
       false,
       VerticalMode::EastAsian},
  };
  for (const ParagraphCase& paragraph : cases) {
    // The uncached pass is the reference. The cold pass must reach the shaper with pieces no
    // larger than MAX_SHAPING_PIECE_BYTES, and the warm pass right after it must be served
    // entirely from the cache.
    set_shape_cache_enabled(false);
    const Shaped off = shape(paragraph);
    ASSERT_FALSE(off.chars.empty()) << paragraph.name;
    set_shape_cache_enabled(true);
    ShaperCallCounter cold_counter;
    const Shaped cold = shape(paragraph);
    EXPECT_GT(cold_counter.calls, 0u) << paragraph.name;
    EXPECT_LE(cold_counter.largest_piece, MAX_SHAPING_PIECE_BYTES) << paragraph.name;
    ShaperCallCounter warm_counter;
    const Shaped warm = shape(paragraph);
    EXPECT_EQ(warm_counter.calls, 0u) << paragraph.name;
    expect_same(off, cold, paragraph.name, "cold");
    expect_same(off, warm, paragraph.name, "warm");
  }
}

TEST_F(ShapeCache, OneKeyServesPiecesOfDifferentByteLengths) {
  const fonts::FaceHandle liga = face("Fixture Liga");
  ShapeTransforms caps;
  caps.caps = true;
  caps.face = liga;
  clear_shape_cache();
  const std::string lower = "\xC9\x90z";  // U+0250 (two bytes) upper-cases to U+2C6F (three bytes)
  const std::string upper = "\xE2\xB1\xAFZ";
  // With caps on, the lower text is upper-cased before shaping, so the entry is keyed on the upper
  // text and shaping upper directly hits it. Clusters still follow each input's own bytes: z is at
  // 2 after the two-byte letter and at 3 after the three-byte one.
  const std::vector<ShapedGlyph> first = shape_run_into_chars(*liga, lower, 0, lower.size(), {}, caps);
  ShaperCallCounter counter;
  const std::vector<ShapedGlyph> second = shape_text_segment(*liga, upper, 0, upper.size(), {});
  EXPECT_EQ(counter.calls, 0u);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[1].cluster, 2u);
  EXPECT_EQ(second[1].cluster, 3u);
  EXPECT_EQ(first[1].glyph_id, second[1].glyph_id);
}

TEST_F(ShapeCache, EmptiedWhenFullAndOldKeysRefill) {
  const fonts::FaceHandle liga = face("Fixture Liga");
  clear_shape_cache();
  const std::string old_key = "old key";
  const std::vector<ShapedGlyph> before = shape_text_segment(*liga, old_key, 0, old_key.size(), {});
  // Adding MAX_SHAPE_CACHE_ENTRIES new keys after old key forces the cache to empty at least once,
  // and the entry count must never go above the limit.
  for (std::size_t i = 0; i < MAX_SHAPE_CACHE_ENTRIES; ++i) {
    const std::string text = "piece " + std::to_string(i);
    shape_text_segment(*liga, text, 0, text.size(), {});
    ASSERT_LE(shape_cache_entry_count(), MAX_SHAPE_CACHE_ENTRIES);
  }
  {
    // old key was emptied out, so it misses exactly once and still gives the same glyphs; the
    // scope ends this counter before the next one is made.
    ShaperCallCounter counter;
    EXPECT_EQ(shape_text_segment(*liga, old_key, 0, old_key.size(), {}), before);
    EXPECT_EQ(counter.calls, 1u);
  }
  ShaperCallCounter counter;
  // That miss stored old key again, so this lookup is a hit.
  EXPECT_EQ(shape_text_segment(*liga, old_key, 0, old_key.size(), {}), before);
  EXPECT_EQ(counter.calls, 0u);
}

TEST_F(ShapeCache, BoundedInGlyphs) {
  const fonts::FaceHandle liga = face("Fixture Liga");
  clear_shape_cache();
  constexpr std::size_t GLYPHS_PER_PIECE = 1'000;
  // Ten pieces more than the glyph bound can hold, each starting with its index so every text is a
  // new key. Each piece shapes to exactly 1000 glyphs, so entries × 1000 is the number of cached
  // glyphs.
  const std::size_t pieces = MAX_SHAPE_CACHE_GLYPHS / GLYPHS_PER_PIECE + 10;
  for (std::size_t i = 0; i < pieces; ++i) {
    std::string text = std::to_string(i);
    text += std::string(GLYPHS_PER_PIECE - text.size(), 'a');
    ASSERT_EQ(shape_text_segment(*liga, text, 0, text.size(), {}).size(), GLYPHS_PER_PIECE);
    ASSERT_LE(shape_cache_entry_count() * GLYPHS_PER_PIECE, MAX_SHAPE_CACHE_GLYPHS);
  }
  // Entries remain after the last insertion, so keeping under the bound does not leave the cache
  // empty.
  EXPECT_GT(shape_cache_entry_count(), 0u);
}

TEST_F(ShapeCache, SwitchedOffEveryPieceReachesTheShaper) {
  const fonts::FaceHandle liga = face("Fixture Liga");
  set_shape_cache_enabled(false);
  const std::string text = "same text";
  ShaperCallCounter counter;
  // With the cache off, the repeated text reaches the shaper both times and nothing is stored.
  shape_text_segment(*liga, text, 0, text.size(), {});
  shape_text_segment(*liga, text, 0, text.size(), {});
  EXPECT_EQ(counter.calls, 2u);
  EXPECT_EQ(shape_cache_entry_count(), 0u);
}

}  // namespace
}  // namespace vantrel::text
