#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/testsupport/text_body_builder.hpp"
#include "vantrel/text/paragraph_layout.hpp"
#include "vantrel/text/paragraph_shaping.hpp"
#include "vantrel/text/run_shaping.hpp"
#include "vantrel/text/run_style.hpp"
#include "vantrel/text/symbol_fonts.hpp"

namespace vantrel::text {
namespace {

std::filesystem::path symbols_dir() { return std::filesystem::path(VANTREL_FONT_FIXTURES) / "symbols"; }

// The face of a family from a database holding only the compiled-in face and
// the fixture faces of one folder.
class SymbolFace {
 public:
  SymbolFace(std::string_view folder, std::string_view family)
      : db_(testsupport::font_db_with_fonts({symbols_dir() / folder})),
        face_(fonts::resolve_face_for_family(*db_, family, "Regular")) {}

  const fonts::FontFace& operator*() const { return *face_; }
  const fonts::FontFace* operator->() const { return face_.get(); }
  const fonts::FaceHandle& handle() const { return face_; }

 private:
  std::unique_ptr<fonts::FontDb> db_;
  fonts::FaceHandle face_;
};

TEST(SymbolFontNames, SymbolFamiliesAreKnownByName) {
  for (const char* name : {"Symbol", "SYMBOL", "Wingdings", "wingdings 2", "Wingdings 3", "Webdings", "Marlett"}) {
    EXPECT_TRUE(is_symbol_font_name(name)) << name;
  }
  for (const char* name : {"Symbol MT", "Symbols", "Arial", "", "My Wingdings"}) {
    EXPECT_FALSE(is_symbol_font_name(name)) << name;
  }
}

TEST(SymbolCharToUnicode, TablesAndPassThrough) {
  struct Case {
    std::string text;
    std::optional<std::string_view> font;
    std::string expected;
  };
  const Case cases[] = {
      {"l", "Wingdings", "\u25CF"},
      {"\uF06C", "WINGDINGS", "\u25CF"},
      {"\u0097", "Wingdings 2", "\u25CF"},
      {"\uF075", "Wingdings 3", "\u25BA"},
      {"a", "Webdings", "\u2713"},
      {"\u00B7", "Symbol", "\u2022"},  // the Wingdings table serves Symbol and has no B7 entry
      {"q", "Symbol", "\u2751"},
      {"l", "My Wingdings", "\u25CF"},  // any name holding "wingdings"
      {"Z", "Wingdings", "\u2022"},     // a code without an entry
      {"\uF0A7", std::nullopt, "\u25AA"},
      {"", std::nullopt, "\u2022"},
      {"l", "Marlett", "l"},
      {"o", "Courier New", "o"},
      {"\uF0A7", "Arial", "\uF0A7"},  // a named font that is no symbol font keeps the code
      {"e\u0301x", "Arial", "e\u0301"},
      {"\U0001F44D\U0001F3FDz", std::nullopt, "\U0001F44D\U0001F3FD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(symbol_char_to_unicode(c.text, c.font), c.expected) << c.text << " in " << c.font.value_or("(none)");
  }
}

// Text runs whose symbol font has no face: only the symbol codes change,
// to the Symbol font's own table for Symbol and to the bullets' stand-ins
// for the others; with the font installed, or without a symbol font, the
// text stays as it is.
TEST(SymbolCodesAsUnicode, MissingSymbolFontCodesBecomeUnicode) {
  auto none = testsupport::font_db_with_fonts({});
  auto wingdings = testsupport::font_db_with_fonts({symbols_dir() / "wingdings"});
  struct Case {
    fonts::FontDb* db;
    std::optional<std::string> font;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {none.get(), "Wingdings", "\uF0FC\uF0E0 x \uF06C", "\u2713\u2022 x \u25CF"},
      {none.get(), "Wingdings 3", "\uF075", "\u25BA"},
      {none.get(), "Webdings", "\uF061", "\u2713"},
      {none.get(), "Symbol", "\uF0DE\uF061\uF028\uF0B7\uF0E1\uF0FE", "\u21D2\u03B1(\u2022\u2329\u2022"},
      {none.get(), "Symbol", "y \u21D2 l", "y \u21D2 l"},  // no symbol codes
      {none.get(), "Marlett", "\uF072", "\uF072"},       // a symbol font without a table
      {none.get(), "Arial", "\uF0FC", "\uF0FC"},
      {none.get(), std::nullopt, "\uF0FC", "\uF0FC"},
      {wingdings.get(), "Wingdings", "\uF0FC", "\uF0FC"},  // installed: its face shows the code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(symbol_codes_as_unicode(*c.db, c.font, c.text), c.expected) << c.text << " in " << c.font.value_or("-");
  }
}

TEST(SymbolFaces, WingdingsFaceShowsItsPrivateUseCodes) {
  const SymbolFace wingdings("wingdings", "Wingdings");
  ASSERT_EQ(wingdings->family, "Wingdings");
  EXPECT_EQ(symbol_char_via_face(*wingdings, "l", "Wingdings"), U'\uF06C');
  EXPECT_EQ(symbol_char_via_face(*wingdings, "\uF06C", "wingdings"), U'\uF06C');
  EXPECT_EQ(symbol_glyph_for_char(*wingdings, U'\u0041'), U'\uF041');
  // A character beyond Latin-1 outside the symbol block is asked of the face as it is.
  EXPECT_EQ(symbol_char_via_face(*wingdings, "\u25CF", "Wingdings"), std::nullopt);
  // The face must be the named font itself.
  EXPECT_EQ(symbol_char_via_face(*wingdings, "l", "Wingdings 2"), std::nullopt);
  EXPECT_EQ(symbol_char_via_face(*wingdings, "l", std::nullopt), std::nullopt);
  EXPECT_EQ(symbol_char_via_face(*wingdings, "", "Wingdings"), std::nullopt);

  const SymbolFace other("symbol-c", "Symbol");
  EXPECT_EQ(symbol_char_via_face(*other, "l", "Wingdings"), std::nullopt);
}

TEST(SymbolFaces, SymbolFamilyTriesUnicodeCandidates) {
  const SymbolFace a("symbol-a", "Symbol");
  const SymbolFace b("symbol-b", "Symbol");
  const SymbolFace c("symbol-c", "Symbol");
  for (const SymbolFace* face : {&a, &b, &c}) ASSERT_EQ((*face)->family, "Symbol");

  EXPECT_EQ(symbol_glyph_for_char(*a, U'\u00E1'), U'\u2329');
  EXPECT_EQ(symbol_glyph_for_char(*b, U'\uF0E1'), U'\u3008');
  EXPECT_EQ(symbol_glyph_for_char(*c, U'\u00E1'), std::nullopt);

  EXPECT_EQ(symbol_glyph_for_char(*b, U'\u00B7'), U'\u2022');
  EXPECT_EQ(symbol_char_via_face(*b, "\u00B7", "Symbol"), U'\u2022');
  // A code without a row is the printable ASCII character itself, when the face has it.
  EXPECT_EQ(symbol_glyph_for_char(*b, U'0'), U'0');
  // A code with a row never falls through to the ASCII character.
  EXPECT_EQ(symbol_glyph_for_char(*b, U'A'), std::nullopt);
  EXPECT_EQ(symbol_glyph_for_char(*b, U'\u0001'), std::nullopt);
  // Unicode candidates are tried only in faces of the Symbol family.
  const SymbolFace plain("none", "Ubuntu");
  EXPECT_EQ(symbol_glyph_for_char(*plain, U'0'), std::nullopt);

  const char32_t candidates[] = {0xD800, 0x110000, 0x2329, 0x3008};
  EXPECT_EQ(find_symbol_glyph(candidates, *b), U'\u3008');
  EXPECT_EQ(find_symbol_glyph(candidates, *c), std::nullopt);
}

TEST(SymbolFaces, MetafileCharactersMapThroughFaceThenTable) {
  const SymbolFace wingdings("wingdings", "Wingdings");
  const SymbolFace other("symbol-c", "Symbol");
  EXPECT_EQ(map_symbol_font_char(*wingdings, "Wingdings", U'l'), U'\uF06C');
  EXPECT_EQ(map_symbol_font_char(*wingdings, "Wingdings", U'\uF0A7'), U'\uF0A7');
  EXPECT_EQ(map_symbol_font_char(*other, "Wingdings", U'l'), U'\u25CF');
  EXPECT_EQ(map_symbol_font_char(*other, "Marlett", U'l'), U'l');
  EXPECT_EQ(map_symbol_font_char(*other, "Wingdings", U'\u4E00'), std::nullopt);
  EXPECT_EQ(map_symbol_font_char(*wingdings, "Arial", U'l'), std::nullopt);
}

// Databases over the text fixtures and chosen symbol fixtures, and a slide
// context, for the symbol rules of paragraph shaping, run shaping and bullets.
class SymbolRules : public ::testing::Test {
 protected:
  SymbolRules() : presentation_(testsupport::build_presentation({})) {}

  static std::unique_ptr<fonts::FontDb> db_with(std::vector<std::filesystem::path> paths) {
    paths.push_back(std::filesystem::path(VANTREL_FONT_FIXTURES) / "text");
    return testsupport::font_db_with_fonts(paths);
  }

  // The family of the face of every character of a one-run paragraph.
  std::vector<std::string> char_families(fonts::FontDb& db, std::string_view text,
                                         const model::RunProperties& properties) {
    const model::StyleContext context = testsupport::first_slide_context(presentation_);
    const std::vector<RunStyle> styles{resolve_run_style(db, context, properties, 1.0, std::nullopt)};
    const std::vector<std::uint64_t> char_runs(core::utf8_length(text), 0);
    std::vector<fonts::FaceHandle> faces;
    const std::vector<ShapedChar> chars =
        shape_paragraph(db, context, text, char_runs, styles, faces, false, VerticalMode::Horizontal);
    std::vector<std::string> out;
    for (const ShapedChar& c : chars) out.push_back(faces.at(c.face)->family);
    return out;
  }

  std::string bullet_text(fonts::FontDb& db, std::string_view code, std::string_view font) {
    model::ParagraphProperties properties;
    properties.bullet = model::CharBullet{std::string(code)};
    properties.bullet_font = std::string(font);
    model::RunProperties run;
    run.latin = "Fixture Liga";
    const model::TextBody body = testsupport::TextBodyBuilder().paragraph(properties).run("a", run).build();
    const ParagraphLayout layout =
        build_paragraph_layout(db, testsupport::first_slide_context(presentation_), testsupport::shape_with_id(1),
                               body, 0, 1.0, {}, std::nullopt, VerticalMode::Horizontal);
    return layout.bullet ? layout.bullet->text : "(no bullet)";
  }

  model::Presentation presentation_;
};

model::RunProperties liga_with_symbol(std::string symbol) {
  model::RunProperties run;
  run.latin = "Fixture Liga";
  run.symbol = std::move(symbol);
  return run;
}

TEST_F(SymbolRules, SymbolCodesTakeTheSymbolFaceOnlyWhenItMapsThem) {
  const auto wingdings = db_with({symbols_dir() / "wingdings"});
  EXPECT_EQ(char_families(*wingdings, "A\uF04A", liga_with_symbol("Wingdings")),
            (std::vector<std::string>{"Fixture Liga", "Wingdings"}));

  // Without the font the code goes through the fallback chain.
  const auto none = db_with({});
  const std::vector<std::string> fallback = char_families(*none, "A\uF04A", liga_with_symbol("Wingdings"));
  ASSERT_EQ(fallback.size(), 2u);
  EXPECT_NE(fallback[1], "Wingdings");

  // A Symbol face that has neither U+F0E1 nor its Unicode candidates is passed over.
  const auto has_angle = db_with({symbols_dir() / "symbol-a"});
  const auto lacks_angle = db_with({symbols_dir() / "symbol-c"});
  EXPECT_EQ(char_families(*has_angle, "A\uF0E1", liga_with_symbol("Symbol")).at(1), "Symbol");
  EXPECT_NE(char_families(*lacks_angle, "A\uF0E1", liga_with_symbol("Symbol")).at(1), "Symbol");
}

TEST_F(SymbolRules, RunShapingReplacesCodesOnlyInTheSymbolFace) {
  const SymbolFace wingdings("wingdings", "Wingdings");
  const SymbolFace symbol("symbol-b", "Symbol");
  const fonts::FaceHandle& wingdings_face = wingdings.handle();
  const fonts::FaceHandle& symbol_face = symbol.handle();
  const ShapeRequest request;
  const auto first_glyph = [&](const fonts::FaceHandle& face, std::string_view text,
                               std::optional<std::string_view> sym) {
    const ShapeTransforms transforms{false, face, sym};
    const std::vector<ShapedGlyph> glyphs = shape_run_into_chars(*face, text, 0, text.size(), request, transforms);
    return glyphs.empty() ? 0xFFFFFFFFu : glyphs.front().glyph_id;
  };

  const std::uint32_t wingdings_glyph = fonts::glyph_id_for_char(*wingdings, 0xF041);
  ASSERT_NE(wingdings_glyph, 0u);
  EXPECT_EQ(first_glyph(wingdings_face, "\uF041", "Wingdings"), wingdings_glyph);
  // Symbol codes in the Symbol face become the Unicode characters it holds.
  const std::uint32_t bullet_glyph = fonts::glyph_id_for_char(*symbol, 0x2022);
  ASSERT_NE(bullet_glyph, 0u);
  EXPECT_EQ(first_glyph(symbol_face, "\uF0B7", "Symbol"), bullet_glyph);
  // In a face that is not the run's symbol font nothing is replaced.
  EXPECT_EQ(first_glyph(symbol_face, "\uF0B7", "Wingdings"), 0u);
  EXPECT_EQ(first_glyph(symbol_face, "\uF0B7", std::nullopt), 0u);
}

TEST_F(SymbolRules, CharacterBulletFallsBackToUnicodeThenToBullet) {
  const auto wingdings = db_with({symbols_dir() / "wingdings"});
  EXPECT_EQ(bullet_text(*wingdings, "l", "Wingdings"), "\uF06C");

  // Without the font: the Unicode stand-in when some face shows it, else "•".
  const auto with_circle = db_with({"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"});
  ASSERT_TRUE(fonts::face_has_glyph(*fonts::resolve_face_for_family(*with_circle, "Liberation Sans", "Regular"), 0x25CF));
  EXPECT_EQ(bullet_text(*with_circle, "l", "Wingdings"), "\u25CF");
  const auto bare = db_with({});
  EXPECT_EQ(bullet_text(*bare, "l", "Wingdings"), "\u2022");
}

}  // namespace
}  // namespace vantrel::text
