// Text as the model keeps it: a text body with body properties and list
// style, paragraphs with their properties, runs with their character
// properties. Every property is optional so that the merges can fill it from
// a parent, the child always winning; plus the small plain-text helpers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/hyperlink.hpp"
#include "vantrel/model/shared_record.hpp"

namespace vantrel::model {

enum class TextAnchor : std::uint8_t { t = 0, ctr = 1, b = 2, just = 3, dist = 4 };
enum class TextVertical : std::uint8_t {
  horz = 0, vert, vert270, wordArtVert, eaVert, mongolianVert, wordArtVertRtl,
};
enum class TextAlign : std::uint8_t { l = 0, ctr = 1, r = 2, just = 3, justLow = 4, dist = 5 };
enum class TextStrike : std::uint8_t { noStrike = 0, sngStrike = 1, dblStrike = 2 };
enum class TextCaps : std::uint8_t { none = 0, small = 1, all = 2 };

struct NoAutofit {
  friend bool operator==(const NoAutofit&, const NoAutofit&) = default;
};
struct NormalAutofit {
  std::optional<double> font_scale;     // 0.01..1
  double line_spacing_reduction = 0.0;  // 0..1
  friend bool operator==(const NormalAutofit&, const NormalAutofit&) = default;
};
struct ShapeAutofit {
  friend bool operator==(const ShapeAutofit&, const ShapeAutofit&) = default;
};
using Autofit = std::variant<NoAutofit, NormalAutofit, ShapeAutofit>;

struct BodyProperties {
  std::optional<double> left_inset;  // points
  std::optional<double> top_inset;
  std::optional<double> right_inset;
  std::optional<double> bottom_inset;
  std::optional<TextAnchor> anchor;
  std::optional<bool> anchor_center;
  std::optional<bool> wrap;
  std::optional<Autofit> autofit;
  std::optional<TextVertical> vertical;
  std::optional<double> rotation;  // degrees
  std::optional<std::uint32_t> column_count;
  std::optional<double> column_spacing;  // points
  std::vector<double> warp_adjust;       // belongs to warp_preset
  std::optional<std::string> warp_preset;
  std::optional<bool> rtl_columns;
  std::optional<bool> upright;
  std::optional<bool> space_first_last_para;
  friend bool operator==(const BodyProperties&, const BodyProperties&) = default;
};

struct SpacingPercent {
  double fraction = 1.0;
  friend bool operator==(const SpacingPercent&, const SpacingPercent&) = default;
};
struct SpacingPoints {
  double points = 0.0;
  friend bool operator==(const SpacingPoints&, const SpacingPoints&) = default;
};
using TextSpacing = std::variant<SpacingPercent, SpacingPoints>;

struct NoBullet {
  friend bool operator==(const NoBullet&, const NoBullet&) = default;
};
struct CharBullet {
  std::string text = "\u2022";
  friend bool operator==(const CharBullet&, const CharBullet&) = default;
};
struct AutoNumber {
  std::string scheme = "arabicPeriod";
  std::uint32_t start_at = 1;
  friend bool operator==(const AutoNumber&, const AutoNumber&) = default;
};
struct PictureBullet {
  std::uint32_t media = 0;
  friend bool operator==(const PictureBullet&, const PictureBullet&) = default;
};
using Bullet = std::variant<NoBullet, CharBullet, AutoNumber, PictureBullet>;

struct TabStop {
  double position = 0.0;  // points
  std::string alignment = "l";
  friend bool operator==(const TabStop&, const TabStop&) = default;
};

struct RunProperties {
  std::optional<std::string> latin;
  std::optional<std::string> east_asian;
  std::optional<std::string> complex_script;
  std::optional<std::string> symbol;
  std::optional<double> size;  // points
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<std::string> underline;
  std::optional<Color> underline_color;
  std::optional<TextStrike> strike;
  std::optional<double> baseline;  // fraction of the size
  std::optional<TextCaps> caps;
  std::optional<double> spacing;  // points
  std::optional<double> kerning;  // points
  std::optional<Fill> fill;
  std::optional<Line> line;
  std::optional<Color> highlight;
  std::optional<HyperlinkAction> hyperlink_click;
  std::optional<HyperlinkAction> hyperlink_hover;
  std::optional<std::string> language;
  std::optional<Shadow> outer_shadow;
  std::optional<Shadow> inner_shadow;
  std::optional<Glow> glow;
  std::optional<Reflection> reflection;
  std::optional<double> soft_edge;  // radius, points
  std::optional<bool> no_proof;
  friend bool operator==(const RunProperties&, const RunProperties&) = default;
};

// Paragraph properties. A follows-text marker (bullet font, colour, size)
// and its explicit value exclude each other after a merge.
struct ParagraphProperties {
  std::optional<TextAlign> align;
  std::optional<double> margin_left;  // points
  std::optional<double> margin_right;
  std::optional<double> indent;
  std::optional<TextSpacing> line_spacing;
  std::optional<TextSpacing> space_before;
  std::optional<TextSpacing> space_after;
  std::optional<Bullet> bullet;
  std::optional<std::string> bullet_font;
  bool bullet_font_follows_text = false;
  std::optional<Color> bullet_color;
  bool bullet_color_follows_text = false;
  std::optional<double> bullet_size;  // fraction of the text size
  bool bullet_size_follows_text = false;
  std::optional<std::vector<TabStop>> tab_stops;
  std::optional<double> default_tab_size;  // points
  std::optional<bool> rtl;
  std::optional<std::string> font_align;
  std::optional<bool> east_asian_line_break;
  std::optional<bool> latin_line_break;
  std::optional<bool> hanging_punctuation;
  RunProperties default_run;
  friend bool operator==(const ParagraphProperties&, const ParagraphProperties&) = default;
};

// Levels 0..8; a missing level, or one past the end, is unset.
struct ListStyle {
  std::vector<std::optional<ParagraphProperties>> levels;
  friend bool operator==(const ListStyle&, const ListStyle&) = default;
};

namespace run_kind {
struct Run {
  friend bool operator==(const Run&, const Run&) = default;
};
struct Break {
  friend bool operator==(const Break&, const Break&) = default;
};
struct Field {
  std::string field_type;
  friend bool operator==(const Field&, const Field&) = default;
};
// A math zone is held as one piece per math run, each with that run's text
// and properties; the first piece carries the zone's XML, the others none.
struct Math {
  std::string xml;
  friend bool operator==(const Math&, const Math&) = default;
};
}  // namespace run_kind

using TextRunKind = std::variant<run_kind::Run, run_kind::Break, run_kind::Field, run_kind::Math>;

// The run properties of one run, held as one immutable copy that the pieces
// of a run split at its line breaks share. A default handle holds properties
// with every field unset; two handles compare equal when their properties do.
using RunPropertiesHandle = SharedRecord<RunProperties>;
// Paragraph properties held the same way: paragraphs left at their defaults,
// or given the same properties, share one copy.
using ParagraphPropertiesHandle = SharedRecord<ParagraphProperties>;

struct TextRun {
  RunPropertiesHandle properties;
  TextRunKind kind;
  std::string text;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// An empty paragraph with default properties holds no copy of its own.
struct Paragraph {
  ParagraphPropertiesHandle properties;
  RunPropertiesHandle end_properties;
  std::vector<TextRun> runs;
  std::uint8_t level = 0;  // 0..8
  friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

struct TextBody {
  BodyProperties body;
  ListStyle list_style;
  std::vector<Paragraph> paragraphs;
  friend bool operator==(const TextBody&, const TextBody&) = default;
};

// Keyword maps, exact case; none for any other text.
std::optional<TextAlign> parse_text_align(std::string_view keyword);
std::optional<TextVertical> parse_text_vertical(std::string_view keyword);

void merge_body_properties(BodyProperties& child, const BodyProperties& parent);
// Leaves `default_run` alone; callers merge it with merge_run_properties.
void merge_paragraph_properties(ParagraphProperties& child, const ParagraphProperties& parent);
void merge_run_properties(RunProperties& child, const RunProperties& parent);

// The properties at a level, or none when that level is unset.
const ParagraphProperties* list_style_level(const ListStyle& list, std::uint8_t level);
// Stores properties at a level (capped at 8), extending the list with unset levels.
void set_list_style_level(ListStyle& list, std::uint8_t level, ParagraphProperties properties);

Paragraph plain_paragraph(std::string_view text);
TextBody text_body_from_plain_text(std::string_view text);
// One text per paragraph; a break is written as U+000B.
std::vector<std::string> paragraph_plain_texts(const std::vector<Paragraph>& paragraphs);
std::string join_lines(const TextBody& body);
// True when no paragraph holds a character (a break counts as one).
bool paragraphs_are_empty(const TextBody& body);

}  // namespace vantrel::model
