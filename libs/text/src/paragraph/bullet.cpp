// Bullets: a copy of the first run's properties with the bullet's colour and
// size; a character bullet also takes the bullet font, drops bold, italic,
// strike, highlight and any baseline shift, and falls back from the symbol
// font's code to its Unicode stand-in and finally to "•"; a number bullet
// keeps the run's look except its underline.
#include <limits>
#include <variant>

#include "paragraph/bullet.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/fallback.hpp"
#include "vantrel/text/autonumber.hpp"
#include "vantrel/text/script.hpp"
#include "vantrel/text/symbol_fonts.hpp"

namespace vantrel::text {

namespace {

constexpr double DEFAULT_SIZE = 18.0;
constexpr std::string_view PLAIN_BULLET = "\u2022";

bool face_covers(const fonts::FontFace& face, std::string_view text) {
  const std::u32string chars = core::utf8_to_utf32(text);
  return fonts::face_covers_text(face, chars);
}

std::string auto_number_text(const model::AutoNumber& bullet, std::optional<std::uint32_t> number) {
  const std::uint64_t start = bullet.start_at == 0 ? 0 : bullet.start_at - 1;
  const std::uint64_t n = static_cast<std::uint64_t>(number.value_or(1)) + start;
  constexpr std::uint64_t largest = std::numeric_limits<std::uint32_t>::max();
  return autonumber_text(bullet.scheme, static_cast<std::uint32_t>(n > largest ? largest : n));
}

std::string character_bullet_text(fonts::FontDb& db, RunStyle& style, const model::CharBullet& bullet,
                                  std::optional<std::string_view> font) {
  face_for_bullet_text(db, style, symbol_char_to_unicode(bullet.text, font));
  const std::optional<char32_t> via_face = symbol_char_via_face(*style.face, bullet.text, font);
  std::string candidate;
  if (via_face) {
    core::append_utf8(candidate, *via_face);
  } else {
    candidate = symbol_char_to_unicode(bullet.text, font);
  }
  face_for_bullet_text(db, style, candidate);
  if (!face_covers(*style.face, candidate)) candidate = PLAIN_BULLET;
  face_for_bullet_text(db, style, candidate);
  return candidate;
}

}  // namespace

void face_for_bullet_text(fonts::FontDb& db, RunStyle& style, std::string_view text) {
  const std::u32string chars = core::utf8_to_utf32(text);
  if (chars.empty() || fonts::face_covers_text(*style.face, chars)) return;
  const fonts::FaceHandle own[] = {style.face};
  style.face = fonts::fallback_face_for_text(db, chars, own, style.style_name, &script_of_char);
  // A bullet is drawn in one face: one that shows all of it, in the
  // paragraph's style, rather than one that lacks a character or is heavier.
  if (auto covering = fonts::face_covering_text_in_style(db, chars, style.style_name, style.face)) {
    style.face = std::move(covering);
  }
}

std::optional<BulletLayout> build_bullet(fonts::FontDb& db, const model::StyleContext& context,
                                         const model::ParagraphProperties& properties,
                                         const model::RunProperties& first_run, double font_scale,
                                         std::optional<model::PackedColor> color_override,
                                         std::optional<std::uint32_t> number) {
  if (!properties.bullet) return std::nullopt;
  const auto* character = std::get_if<model::CharBullet>(&*properties.bullet);
  const auto* auto_number = std::get_if<model::AutoNumber>(&*properties.bullet);
  if (character == nullptr && auto_number == nullptr) return std::nullopt;

  model::RunProperties look = first_run;
  if (properties.bullet_color) look.fill = model::SolidFill{*properties.bullet_color};
  look.size = look.size.value_or(DEFAULT_SIZE) * properties.bullet_size.value_or(1.0);
  look.underline.reset();
  if (character != nullptr) {
    if (properties.bullet_font) look.latin = properties.bullet_font;
    look.bold = false;
    look.italic = false;
    look.strike.reset();
    look.highlight.reset();
  }

  BulletLayout bullet;
  bullet.style = resolve_run_style(db, context, look, font_scale, color_override);
  if (auto_number != nullptr) {
    bullet.text = auto_number_text(*auto_number, number);
    face_for_bullet_text(db, bullet.style, bullet.text);
    return bullet;
  }
  bullet.style.baseline = 0.0;
  std::optional<std::string_view> font;
  if (properties.bullet_font) font = *properties.bullet_font;
  bullet.text = character_bullet_text(db, bullet.style, *character, font);
  return bullet;
}

}  // namespace vantrel::text
