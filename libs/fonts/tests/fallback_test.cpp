/*
 * Tests the fallback machinery: the sort keys that rank candidate faces, the emoji-presentation
 * check, and fallback_face_for_text over fixture folders and, when present, the installed system
 * fonts. Searches take the caller's faces, a style and a script classifier, and every face they
 * open becomes part of the database, so a repeat search must not raise db->file_reads. Characters
 * that no face covers are kept in db->searched_chars so they are searched at most once per
 * database. The system suite shares one database because scanning the system fonts is slow.
 */
#include <gtest/gtest.h>

#include "font_test_support.hpp"
#include "vantrel/fonts/fallback.hpp"
#include "vantrel/fonts/fonts.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::fonts {
namespace {
using testing::fixture;

// The few script ranges the searches look at, plus Latin letters.
std::optional<ScriptTag> test_script_of_char(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return ScriptTag{'L', 'a', 't', 'n'};
  // The Arabic comma and question mark are left without a script, so they behave like digits and
  // punctuation.
  if (c >= 0x600 && c <= 0x6FF && c != 0x60C && c != 0x61F) return ScriptTag{'A', 'r', 'a', 'b'};
  if (c >= 0x591 && c <= 0x5F4) return ScriptTag{'H', 'e', 'b', 'r'};
  if (c >= 0x900 && c <= 0x97F) return ScriptTag{'D', 'e', 'v', 'a'};
  if (c >= 0xE00 && c <= 0xE7F) return ScriptTag{'T', 'h', 'a', 'i'};
  if (c >= 0x4E00 && c <= 0x9FFF) return ScriptTag{'H', 'a', 'n', 'i'};
  return std::nullopt;
}

// Every face comes from the one styles fixture, so preference tests vary only family name, wght
// and ital; the bytes are read once and shared by all calls.
FaceHandle face_with(const char* family, float weight, bool italic) {
  static const auto bytes =
      std::make_shared<const std::vector<std::uint8_t>>(testing::file_bytes(fixture("faces/styles.ttf")));
  return build_font_face(SharedFontFile(bytes), 0, family, "x",
                         {{{'w', 'g', 'h', 't'}, weight}, {{'i', 't', 'a', 'l'}, italic ? 1.0f : 0.0f}});
}

TEST(PreferenceOrders, SortsAsTheKeysSay) {
  auto sorted = [](std::vector<FaceHandle> faces, auto less) {
    std::stable_sort(faces.begin(), faces.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
    std::vector<std::string> out;
    for (const auto& f : faces) out.push_back(f->family + ":" + std::to_string(static_cast<int>(f->weight)) + (f->italic ? "i" : ""));
    return out;
  };
  auto by_style = [](const FontFace& a, const FontFace& b) { return style_distance_key(a) < style_distance_key(b); };
  auto by_family = [](const FontFace& a, const FontFace& b) { return fallback_family_key(a) < fallback_family_key(b); };
  std::vector<FaceHandle> arial = {face_with("Arial", 700, false), face_with("Arial", 400, false),
                                   face_with("Arial", 400, true)};
  // Upright regular first, then heavier upright, then italic, and all three orderings agree.
  const std::vector<std::string> arial_order = {"Arial:400", "Arial:700", "Arial:400i"};
  EXPECT_EQ(sorted(arial, by_style), arial_order);
  EXPECT_EQ(sorted(arial, by_family), arial_order);
  EXPECT_EQ(sorted(arial, face_preference_less), arial_order);

  std::vector<FaceHandle> symbol = {face_with("Arial", 400, false), face_with("Segoe UI Symbol", 400, false),
                                    face_with("Zed", 400, false), face_with("symbolic", 400, false)};
  // The family key puts "Segoe UI Symbol" first; the other three keep the order shown.
  EXPECT_EQ(sorted(symbol, by_family),
            (std::vector<std::string>{"Segoe UI Symbol:400", "Arial:400", "Zed:400", "symbolic:400"}));
  // The style key ignores the family, so a symbol face earns no rank from it.
  EXPECT_EQ(sorted(symbol, by_style).front(), "Arial:400");
  std::vector<FaceHandle> inter = {face_with("Arial", 400, false), face_with("Inter Display", 400, false),
                                   face_with("INTER", 700, false)};
  // face_preference_less ranks a family named exactly "Inter", whatever its case, ahead of the
  // others even at weight 700; "Inter Display" gets no such rank.
  EXPECT_EQ(sorted(inter, face_preference_less),
            (std::vector<std::string>{"INTER:700", "Arial:400", "Inter Display:400"}));
  std::vector<FaceHandle> ties = {face_with("A", 450, false), face_with("B", 350, false),
                                  face_with("C", 449.9f, false), face_with("D", 449.2f, false)};
  // The weights act as if truncated before measuring the distance from 400: 449.9 and 449.2 both
  // tie at 49 and keep input order, and 450 and 350 tie at 50 with A listed first.
  EXPECT_EQ(sorted(ties, by_style), (std::vector<std::string>{"C:449", "D:449", "A:450", "B:350"}));
}

TEST(EmojiPresentation, Table) {
  struct Case {
    std::u32string text;
    bool want;
  };
  // U+FE0F after a heart asks for emoji but after 'A' does not; a ZWJ sequence and U+231A count as
  // emoji; the keycap sequence and a text-selected smiley followed by an emoji do not.
  const Case cases[] = {
      {U"\u2764", false},          {U"\u2764\uFE0F", true},         {U"A\uFE0F", false},
      {U"\U0001F468\u200D\U0001F469", true}, {U"\u263A\uFE0E\U0001F600", false}, {U"1\uFE0F\u20E3", false},
      {U"\u231A", true},
  };
  for (const auto& c : cases) EXPECT_EQ(wants_emoji_presentation(c.text), c.want);
}

class FixtureFallback : public ::testing::Test {
 protected:
  // Each test gets a fresh database over both fixture folders.
  std::unique_ptr<FontDb> db_ = new_font_db({fixture("families"), fixture("faces")});
  FaceHandle arial() { return query_family_face(*db_, "Arial", "Regular"); }
  FaceHandle search(std::u32string_view text, std::vector<FaceHandle> faces) {
    // Searches use the test classifier, which knows only the few script ranges above.
    return fallback_face_for_text(*db_, text, faces, "Regular", test_script_of_char);
  }
};

TEST_F(FixtureFallback, EmojiFindsAColourFaceOnceThenFromTheLoadedFaces) {
  // The first search has to read font files to find a colour face for the emoji.
  FaceHandle emoji = search(U"\U0001F600", {arial()});
  ASSERT_TRUE(emoji);
  EXPECT_EQ(emoji->family, "Fixture Emoji");
  std::uint64_t reads = db_->file_reads;
  EXPECT_EQ(search(U"\U0001F600", {arial()}).get(), emoji.get());
  // The face found first is now loaded, so the repeat is answered from loaded faces with no new
  // reads.
  EXPECT_EQ(db_->file_reads, reads);
}

TEST_F(FixtureFallback, TextPresentationTakesAPlainSymbolFace) {
  FaceHandle f = search(U"\u263A\uFE0E", {arial()});
  ASSERT_TRUE(f);
  EXPECT_EQ(f->family, "Noto Sans Symbols2");
  EXPECT_FALSE(face_is_color(*f));
}

TEST_F(FixtureFallback, MissingCharacterIsSearchedOncePerDatabase) {
  FaceHandle run = arial();
  // When no face maps the private-use character, the caller's face is returned.
  EXPECT_EQ(search(U"\uE000", {run}).get(), run.get());
  std::uint64_t reads = db_->file_reads;
  EXPECT_GT(reads, 0u);
  EXPECT_EQ(search(U"\uE000", {run}).get(), run.get());
  EXPECT_EQ(db_->file_reads, reads);
  // The miss is kept per database, which is why the second search reads no file.
  EXPECT_TRUE(db_->searched_chars.contains(0xE000));
}

TEST_F(FixtureFallback, IgnorableTextKeepsTheCallerFaceOrTheDefaultChain) {
  FaceHandle run = arial();
  // Text made only of ignorable characters keeps the first caller face.
  EXPECT_EQ(search(U" \u200B\uFE0F", {run}).get(), run.get());
  EXPECT_EQ(search(U" ", {})->family, "Arial");  // the default chain for "Inter"
}

// One database over the system fonts, shared by the tests below (scanning it is the costly part).
class SystemFallback : public ::testing::Test {
 protected:
  // The database is built only when both Noto folders exist; otherwise db_ stays null and every
  // test here skips.
  static void SetUpTestSuite() {
    if (std::filesystem::exists("/usr/share/fonts/truetype/noto") &&
        std::filesystem::exists("/usr/share/fonts/opentype/noto"))
      db_ = new_font_db({"/usr/share/fonts"}).release();
  }
  static FontDb* db_;
};
FontDb* SystemFallback::db_ = nullptr;

TEST_F(SystemFallback, FindsFacesForEveryScript) {
  if (!db_) GTEST_SKIP() << "Debian Noto fonts are not installed";
  FaceHandle run = resolve_face_for_family(*db_, "Calibri", "Regular");
  // Calibri resolves to its substitute, which then serves as the run face.
  EXPECT_EQ(run->family, "Carlito");
  struct Case {
    std::u32string text;
    const char* family;  // empty: any face that covers the text
  };
  const Case cases[] = {
      {U"Hello", "Carlito"},
      {U"\u041F\u0440\u0438\u0432\u0435\u0442", ""},
      {U"\u0391\u03B8\u03AE\u03BD\u03B1", ""},
      {U"12 \u0645\u0631\u062D\u0628\u0627", "Noto Naskh Arabic"},
      {U"\u05E9\u05DC\u05D5\u05DD", "Noto Sans Hebrew"},
      {U"\u0928\u092E\u0938\u094D\u0924\u0947", "Noto Sans Devanagari"},
      {U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", "Noto Sans Thai"},
      {U"\u4F60\u597D", ""},
      {U"\U0001F600", ""},
  };
  for (const auto& c : cases) {
    // The run face goes in as a one-element span.
    FaceHandle f = fallback_face_for_text(*db_, c.text, {&run, 1}, "Regular", test_script_of_char);
    ASSERT_TRUE(f);
    EXPECT_TRUE(face_covers_text(*f, c.text)) << f->family;
    // An empty expected family means only coverage is checked.
    if (*c.family) {
      EXPECT_EQ(f->family, c.family);
    }
  }
}

TEST_F(SystemFallback, SecondRequestForAMissingCharacterReadsNoFile) {
  if (!db_) GTEST_SKIP() << "Debian Noto fonts are not installed";
  FaceHandle run = resolve_face_for_family(*db_, "Calibri", "Regular");
  const std::u32string text = U"\U000F0000";  // private use: no installed font maps it
  EXPECT_EQ(fallback_face_for_text(*db_, text, {&run, 1}, "Regular", test_script_of_char).get(), run.get());
  std::uint64_t reads = db_->file_reads;
  EXPECT_EQ(fallback_face_for_text(*db_, text, {&run, 1}, "Regular", test_script_of_char).get(), run.get());
  // The first request recorded the miss, so the repeat opens no file.
  EXPECT_EQ(db_->file_reads, reads);
}

}  // namespace
}  // namespace vantrel::fonts
