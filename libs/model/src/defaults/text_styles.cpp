// The default master text styles and the presentation's default text style.
#include <cstdint>
#include <string>
#include <utility>

#include "defaults/default_styles.hpp"
#include "vantrel/model/defaults.hpp"
#include "vantrel/model/limits.hpp"

namespace vantrel::model {
namespace {

constexpr double DEFAULT_KERNING = 12.0;  // points

// Every style level gets 12-point kerning and a solid tx1 fill. latin is the theme font reference
// the caller passes in.
RunProperties style_run(double size, const char* latin) {
  RunProperties run;
  run.size = size;
  run.kerning = DEFAULT_KERNING;
  run.fill = SolidFill{scheme_color(SchemeColor::tx1)};
  run.latin = latin;
  return run;
}

// Nine levels indented by 36 points each, 18-point minor-font text.
ListStyle plain_levels() {
  ListStyle style;
  // The loop covers 0 to MAX_LIST_LEVEL inclusive. The margin grows by 36 per level, for example
  // level 2 gets 72.
  for (std::uint8_t level = 0; level <= MAX_LIST_LEVEL; ++level) {
    ParagraphProperties properties;
    properties.margin_left = 36.0 * level;
    properties.align = TextAlign::l;
    properties.default_run = style_run(18.0, "+mn-lt");
    set_list_style_level(style, level, std::move(properties));
  }
  return style;
}

}  // namespace

Color muted_text_color(std::int32_t tint) {
  return scheme_color(SchemeColor::tx1, {{ColorTransformKind::tint, tint}});
}

// The explicit zero margin and indent and NoBullet override the body style's hanging indent and
// bullet for this level.
ParagraphProperties unbulleted_level(double size) {
  ParagraphProperties level;
  level.margin_left = 0.0;
  level.indent = 0.0;
  level.bullet = NoBullet{};
  level.default_run.size = size;
  return level;
}

MasterTextStyles default_master_text_styles() {
  MasterTextStyles styles;
  ParagraphProperties title;
  title.align = TextAlign::l;
  title.line_spacing = SpacingPercent{0.9};
  title.space_before = SpacingPoints{0.0};
  title.bullet = NoBullet{};
  title.default_run = style_run(44.0, "+mj-lt");
  set_list_style_level(styles.title_style, 0, std::move(title));

  for (std::uint8_t level = 0; level <= MAX_LIST_LEVEL; ++level) {
    ParagraphProperties body;
    // The margin and the -18 indent make the bullet hang 18 points left of the text. Level 0 has
    // text at 18 with the bullet at 0, and level 1 has text at 54 with the bullet at 36.
    body.margin_left = 18.0 + 36.0 * level;
    body.indent = -18.0;
    body.align = TextAlign::l;
    body.line_spacing = SpacingPercent{0.9};
    body.space_before = SpacingPoints{level == 0 ? 10.0 : 5.0};
    body.bullet = CharBullet{"\u2022"};
    body.bullet_font = "Arial";
    // Levels 0, 1 and 2 get 28, 24 and 20 points, and every deeper level gets 18.
    double size = level == 0 ? 28.0 : level == 1 ? 24.0 : level == 2 ? 20.0 : 18.0;
    body.default_run = style_run(size, "+mn-lt");
    set_list_style_level(styles.body_style, level, std::move(body));
  }
  // The master's other style and the presentation's default text style are both built by
  // plain_levels.
  styles.other_style = plain_levels();
  return styles;
}

ListStyle default_text_style_levels() { return plain_levels(); }

}  // namespace vantrel::model
