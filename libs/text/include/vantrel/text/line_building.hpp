// Line building: the values a paragraph needs for its lines (margins, bullet
// width and placement, tab stops, line spacing), the LineContext handed to
// line breaking, and one LineRecord per line range: vertical metrics, the
// advance of every character (tabs, soft hyphens, justification), alignment
// in the column, visual order, extents, carets and the bullet's place.
// x values are relative to the left edge of the line's column, y values to
// the top of the paragraph stack.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/fonts/face.hpp"
#include "vantrel/model/text.hpp"
#include "vantrel/text/laid_out_text.hpp"
#include "vantrel/text/paragraph_layout.hpp"
#include "vantrel/text/paragraph_shaping.hpp"

namespace vantrel::text {

// One tab stop as layout uses it: position in points and an alignment code
// (0 left, 1 centre, 2 right, 3 decimal).
struct TabStopAlignment {
  double position = 0.0;
  std::uint8_t code = 0;
  friend bool operator==(const TabStopAlignment&, const TabStopAlignment&) = default;
};

// A line as line breaking returns it: characters [start, end) are shown and
// the following line begins at next (end <= next; the characters between
// them belong to no line).
struct LineRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t next = 0;
  friend bool operator==(const LineRange&, const LineRange&) = default;
};

// What line breaking needs of a paragraph.
struct LineContext {
  std::vector<TabStopAlignment> tab_stops;
  double first_line_width = 1.0;
  double other_line_width = 1.0;
  double default_tab = 72.0;  // as set; tab_advance replaces values <= 1 by 72
  double first_start = 0.0;
  double margin_left = 0.0;
  bool wrap = true;
};

// What the body layout pass knows of the column a paragraph is laid out in.
struct LineFrame {
  double column_width = 1.0;  // points
  bool wrap = true;
  double spacing_reduction = 0.0;
};

// Values computed once per paragraph for all of its lines.
struct ParagraphLineValues {
  std::vector<TabStopAlignment> tab_stops;
  double margin_left = 0.0;
  double margin_right = 0.0;
  double indent = 0.0;
  double bullet_width = 0.0;
  double bullet_start = 0.0;
  double first_start = 0.0;
  double default_tab = 72.0;  // never <= 1
  model::TextAlign alignment = model::TextAlign::l;
  bool rtl = false;
  bool end_aligned = false;
  // Exactly one of the two is set when the paragraph has a line spacing:
  // the factor of the natural height (percentage spacing) or the advance in
  // points (point spacing). Neither: single spacing reduced by the
  // frame's spacing reduction.
  std::optional<double> percentage_factor;
  std::optional<double> point_advance;
};

// The bullet shown on a paragraph's first line.
struct LineBullet {
  std::string text;
  double x = 0.0;
  double baseline = 0.0;
};

struct LineRecord {
  TextLine line;
  std::vector<std::uint64_t> visual_order;  // visual position -> index into the line
  std::vector<double> kashida_widths;       // one per character of the line
  std::optional<LineBullet> bullet;
  double natural_width = 0.0;  // width before justification + start offset + right margin
};

struct BuiltLine {
  LineRecord record;
  double descent_slack = 0.0;
};

// A bullet's shaped glyph: id and pen x in points from the text's start.
struct MeasuredGlyph {
  std::uint32_t glyph_id = 0;
  double x = 0.0;
  friend bool operator==(const MeasuredGlyph&, const MeasuredGlyph&) = default;
};

struct TextMeasure {
  double width = 0.0;
  std::vector<MeasuredGlyph> glyphs;
};

// Tab stops in list order with their alignment codes.
std::vector<TabStopAlignment> tab_stop_alignments(std::span<const model::TabStop> tabs);

// The advance of a tab at pen position `pen`; `following` holds the
// paragraph's characters after the tab (to the paragraph's end).
double tab_advance(double pen, std::span<const ShapedChar> following, std::span<const TabStopAlignment> tab_stops,
                   double default_tab);

// Width and glyphs of `text` shaped in `face` at `size` points, glyphs in
// logical order of their directional runs.
TextMeasure measure_text_width(const fonts::FaceHandle& face, double size, std::string_view text);

struct PreparedParagraph {
  ParagraphLineValues values;
  LineContext context;
};

PreparedParagraph prepare_paragraph_lines(const ParagraphLayout& layout, const LineFrame& frame);

// Builds the line `range` (the line_index-th of line_count lines) of the
// paragraph with index `paragraph`; `y` is the line's top on entry and its
// bottom on return.
BuiltLine build_line(const ParagraphLayout& layout, const ParagraphLineValues& values, const LineRange& range,
                     std::uint64_t line_index, std::uint64_t line_count, double& y, const LineFrame& frame,
                     std::uint64_t paragraph);

}  // namespace vantrel::text
