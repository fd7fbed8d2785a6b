/*
 * Splits a paragraph's shaped characters into line ranges greedily. break_paragraph_into_lines
 * computes the break opportunities once and then calls fill_line from each line's start. fill_line
 * adds advances until the width limit is passed and picks an end, preferring the last opportunity
 * and otherwise a cluster boundary. Each LineRange holds the start, the visible end with trailing
 * spaces trimmed, and next, where the following line begins.
 */
#include "vantrel/text/line_breaking.hpp"

#include <optional>

#include "lines/break_opportunities.hpp"
#include "lines/char_classes.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::text {
namespace {

// Ideographic commas and full stops that may hang past the line's end.
bool is_hanging_punctuation(char32_t c) {
  return c == 0x3001 || c == 0x3002 || c == 0xFF0C || c == 0xFF0E || c == 0xFF61 || c == 0xFF64;
}

// A line may start only at a character that begins a grapheme and its own
// shaping cluster.
bool starts_cluster(std::span<const ShapedChar> chars, std::size_t k) {
  return chars[k].grapheme_start && chars[k].cluster == k;
}

// The first cluster start after k, or n.
std::size_t next_cluster_start(std::span<const ShapedChar> chars, std::size_t k) {
  for (std::size_t j = k + 1; j < chars.size(); ++j) {
    if (starts_cluster(chars, j)) return j;
  }
  return chars.size();
}

// `end` with the spaces directly before it removed, never below `start`.
std::size_t trim_trailing_spaces(std::span<const ShapedChar> chars, std::size_t start, std::size_t end) {
  while (end > start && chars[end - 1].code == 0x20) --end;
  return end;
}

// Where an overflowing line at character i ends when it has to.
std::size_t overflow_break(std::span<const ShapedChar> chars, std::size_t s, std::size_t i,
                           std::optional<std::size_t> last_opportunity) {
  // The last opportunity wins only if it lies past s. Otherwise the line is cut at the latest
  // cluster start at or before i, so a word wider than the column is split; with none in between,
  // it falls back to the first cluster start after i.
  if (last_opportunity && *last_opportunity > s) return *last_opportunity;
  for (std::size_t k = i; k > s + 1; --k) {
    if (starts_cluster(chars, k)) return k;
  }
  if (starts_cluster(chars, s + 1)) return s + 1;
  return next_cluster_start(chars, i);
}

// Fills one line from character s.
LineRange fill_line(std::span<const ShapedChar> chars, std::span<const std::uint8_t> allowed, std::size_t s,
                    bool first_line, const LineContext& context, bool hanging_punctuation) {
  const std::size_t n = chars.size();
  // The 0.01 tolerance stops a line whose width equals the limit, up to rounding, from wrapping.
  const double limit = (first_line ? context.first_line_width : context.other_line_width) + 0.01;
  const double pen_start = first_line ? context.first_start : context.margin_left;
  double used = 0.0;
  std::optional<std::size_t> last_opportunity;
  for (std::size_t i = s;; ++i) {
    // Reaching the paragraph's end returns end and next both at n.
    if (i == n) return {s, n, n};
    const char32_t c = chars[i].code;
    // A line feed or vertical tab ends the line; it is left out of the line and skipped by next.
    if (c == 0x0A || c == 0x0B) return {s, i, i + 1};
    // A tab's width depends on the pen, here the line's start plus the width used so far, and on
    // the text after it.
    const double advance = c == 0x09 ? tab_advance(pen_start + used, chars.subspan(i + 1), context.tab_stops,
                                                   context.default_tab)
                                     : chars[i].advance;
    const double widened = used + advance;
    // This is recorded before the width check, so an opportunity at i counts when character i
    // itself overflows, and the line then ends before it.
    if (i > s && allowed[i] != 0 && starts_cluster(chars, i)) last_opportunity = i;
    // Without wrapping, a line ends only at the paragraph end or a line break.
    if (!context.wrap) {
      used = widened;
      continue;
    }
    // An ideographic comma or full stop that first crosses the limit stays on this line and hangs
    // past its end.
    if (hanging_punctuation && used <= limit && limit < widened && is_hanging_punctuation(c) && i > s) {
      return {s, i + 1, i + 1};
    }
    // A tab that overflows ends the line before itself; next is i, so the tab starts the following
    // line.
    if (c == 0x09 && i > s && widened > limit) return {s, trim_trailing_spaces(chars, s, i), i};
    // White space never triggers a break, so trailing spaces may run past the limit and are
    // trimmed from end. Example: limit 100, used 95, a 10-wide letter at i and the last
    // opportunity at 7 give next 7, and end 7 minus any spaces before it.
    if (widened > limit && i > s && !is_layout_white_space(c)) {
      const std::size_t next = overflow_break(chars, s, i, last_opportunity);
      return {s, trim_trailing_spaces(chars, s, next), next};
    }
    used = widened;
  }
}

}  // namespace

// One byte is reserved per character; non-ASCII characters make the string grow further.
std::string chars_to_string(std::span<const ShapedChar> characters) {
  std::string text;
  text.reserve(characters.size());
  for (const ShapedChar& ch : characters) core::append_utf8(text, ch.code);
  return text;
}

std::vector<LineRange> break_paragraph_into_lines(const ParagraphLayout& layout, const LineContext& context) {
  const std::span<const ShapedChar> chars = layout.chars;
  const std::size_t n = chars.size();
  // An empty paragraph still yields one line, a default LineRange.
  if (n == 0) return {LineRange{}};
  const bool latin_line_break = layout.properties->latin_line_break.value_or(false);
  const bool hanging_punctuation = layout.properties->hanging_punctuation.value_or(false);
  const std::vector<std::uint8_t> allowed = line_break_opportunities(chars, latin_line_break);

  std::vector<LineRange> lines;
  std::size_t s = 0;
  while (s < n) {
    // lines.empty() is true only for the first call, which uses the first-line width and start.
    LineRange line = fill_line(chars, allowed, s, lines.empty(), context, hanging_punctuation);
    if (line.next > s) {
      s = line.next;
    } else {
      // If fill_line ever returns a next that is not past s, the line is widened to the next
      // cluster start, so s always grows and the loop ends.
      s = next_cluster_start(chars, s);
      line.end = s;
      line.next = s;
    }
    lines.push_back(line);
  }
  // A vertical tab at the paragraph's end is followed by an empty line at n, so the break shows a
  // line after it.
  if (lines.back().next == n && chars[n - 1].code == 0x0B) lines.push_back({n, n, n});
  return lines;
}

}  // namespace vantrel::text
