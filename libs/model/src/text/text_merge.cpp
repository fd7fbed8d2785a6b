// Keyword maps of text and the field-by-field merges of body, paragraph and
// run properties: the child keeps what it has and takes the rest from the parent.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "vantrel/model/limits.hpp"
#include "vantrel/model/text.hpp"

namespace vantrel::model {
namespace {

// thaiDist is read as just, so the mapping is many to one and cannot be reversed by lookup.
constexpr std::array<std::pair<std::string_view, TextAlign>, 7> TEXT_ALIGNS{{
    {"l", TextAlign::l},
    {"ctr", TextAlign::ctr},
    {"r", TextAlign::r},
    {"just", TextAlign::just},
    {"thaiDist", TextAlign::just},
    {"justLow", TextAlign::justLow},
    {"dist", TextAlign::dist},
}};

// Index i holds the keyword of the TextVertical enumerator with value i, because
// parse_text_vertical casts the index, so the order here must match the enum.
constexpr std::array<std::string_view, 7> TEXT_VERTICALS{
    "horz", "vert", "vert270", "wordArtVert", "eaVert", "mongolianVert", "wordArtVertRtl"};

// A bullet setting that may instead follow the text: an explicit value wins
// and clears the marker; else the child's marker, else the parent's marker,
// else the parent's value.
template <class T>
void merge_follows_text(std::optional<T>& value, bool& follows, const std::optional<T>& parent_value,
                        bool parent_follows) {
  if (value) {
    follows = false;
  } else if (!follows) {
    // Example: a child with no value and no marker, under a parent that follows the text, takes
    // the marker and keeps its value unset. Under a parent with a value and no marker, it takes
    // the value instead.
    if (parent_follows)
      follows = true;
    else
      value = parent_value;
  }
}

}  // namespace

// Unlike the layout and placeholder parsers, an unknown keyword gives no value here, which leaves
// the fallback to the caller.
std::optional<TextAlign> parse_text_align(std::string_view keyword) {
  for (const auto& [name, align] : TEXT_ALIGNS)
    if (name == keyword) return align;
  return std::nullopt;
}

std::optional<TextVertical> parse_text_vertical(std::string_view keyword) {
  for (std::size_t i = 0; i < TEXT_VERTICALS.size(); ++i)
    if (TEXT_VERTICALS[i] == keyword) return static_cast<TextVertical>(i);
  return std::nullopt;
}

// Each field is taken from the parent only where the child lacks it, independently of the other
// fields. A field added to BodyProperties is inherited only if a line for it is added here.
void merge_body_properties(BodyProperties& child, const BodyProperties& parent) {
  copy_if_unset(child.left_inset, parent.left_inset);
  copy_if_unset(child.top_inset, parent.top_inset);
  copy_if_unset(child.right_inset, parent.right_inset);
  copy_if_unset(child.bottom_inset, parent.bottom_inset);
  copy_if_unset(child.anchor, parent.anchor);
  copy_if_unset(child.anchor_center, parent.anchor_center);
  copy_if_unset(child.wrap, parent.wrap);
  copy_if_unset(child.autofit, parent.autofit);
  copy_if_unset(child.vertical, parent.vertical);
  copy_if_unset(child.rotation, parent.rotation);
  copy_if_unset(child.column_count, parent.column_count);
  copy_if_unset(child.column_spacing, parent.column_spacing);
  copy_if_unset(child.rtl_columns, parent.rtl_columns);
  copy_if_unset(child.upright, parent.upright);
  copy_if_unset(child.space_first_last_para, parent.space_first_last_para);
  // The warp goes as one: adjust values belong to their preset.
  if (!child.warp_preset) {
    child.warp_preset = parent.warp_preset;
    // The child's own adjust values are replaced even when the parent has none, since the child
    // has no preset for them to belong to.
    child.warp_adjust = parent.warp_adjust;
  }
}

void merge_paragraph_properties(ParagraphProperties& child, const ParagraphProperties& parent) {
  copy_if_unset(child.align, parent.align);
  copy_if_unset(child.margin_left, parent.margin_left);
  copy_if_unset(child.margin_right, parent.margin_right);
  copy_if_unset(child.indent, parent.indent);
  copy_if_unset(child.line_spacing, parent.line_spacing);
  copy_if_unset(child.space_before, parent.space_before);
  copy_if_unset(child.space_after, parent.space_after);
  // The bullet is inherited as a whole. Its font, colour and size instead go through
  // merge_follows_text below, which also weighs the follows-text markers.
  copy_if_unset(child.bullet, parent.bullet);
  copy_if_unset(child.tab_stops, parent.tab_stops);
  copy_if_unset(child.default_tab_size, parent.default_tab_size);
  copy_if_unset(child.rtl, parent.rtl);
  copy_if_unset(child.font_align, parent.font_align);
  copy_if_unset(child.east_asian_line_break, parent.east_asian_line_break);
  copy_if_unset(child.latin_line_break, parent.latin_line_break);
  copy_if_unset(child.hanging_punctuation, parent.hanging_punctuation);
  merge_follows_text(child.bullet_font, child.bullet_font_follows_text, parent.bullet_font,
                     parent.bullet_font_follows_text);
  merge_follows_text(child.bullet_color, child.bullet_color_follows_text, parent.bullet_color,
                     parent.bullet_color_follows_text);
  merge_follows_text(child.bullet_size, child.bullet_size_follows_text, parent.bullet_size,
                     parent.bullet_size_follows_text);
}

// Every run attribute listed is inherited field by field. The order of the lines does not matter,
// since no field here depends on another.
void merge_run_properties(RunProperties& child, const RunProperties& parent) {
  copy_if_unset(child.latin, parent.latin);
  copy_if_unset(child.east_asian, parent.east_asian);
  copy_if_unset(child.complex_script, parent.complex_script);
  copy_if_unset(child.symbol, parent.symbol);
  copy_if_unset(child.size, parent.size);
  copy_if_unset(child.bold, parent.bold);
  copy_if_unset(child.italic, parent.italic);
  copy_if_unset(child.underline, parent.underline);
  copy_if_unset(child.underline_color, parent.underline_color);
  copy_if_unset(child.strike, parent.strike);
  copy_if_unset(child.baseline, parent.baseline);
  copy_if_unset(child.caps, parent.caps);
  copy_if_unset(child.spacing, parent.spacing);
  copy_if_unset(child.kerning, parent.kerning);
  copy_if_unset(child.fill, parent.fill);
  copy_if_unset(child.line, parent.line);
  copy_if_unset(child.highlight, parent.highlight);
  copy_if_unset(child.hyperlink_click, parent.hyperlink_click);
  copy_if_unset(child.hyperlink_hover, parent.hyperlink_hover);
  copy_if_unset(child.language, parent.language);
  copy_if_unset(child.outer_shadow, parent.outer_shadow);
  copy_if_unset(child.inner_shadow, parent.inner_shadow);
  copy_if_unset(child.glow, parent.glow);
  copy_if_unset(child.reflection, parent.reflection);
  copy_if_unset(child.soft_edge, parent.soft_edge);
  copy_if_unset(child.no_proof, parent.no_proof);
}

const ParagraphProperties* list_style_level(const ListStyle& list, std::uint8_t level) {
  // Reading does no clamping: a level past the stored entries, or one whose entry was never set,
  // gives null.
  if (level >= list.levels.size() || !list.levels[level]) return nullptr;
  return &*list.levels[level];
}

void set_list_style_level(ListStyle& list, std::uint8_t level, ParagraphProperties properties) {
  // Levels above MAX_LIST_LEVEL are stored at MAX_LIST_LEVEL, overwriting what is there. The
  // vector grows with empty entries, so setting level 2 on an empty list leaves levels 0 and 1
  // unset.
  std::size_t index = level > MAX_LIST_LEVEL ? MAX_LIST_LEVEL : level;
  if (list.levels.size() <= index) list.levels.resize(index + 1);
  list.levels[index] = std::move(properties);
}

}  // namespace vantrel::model
