// Line splitting and word wrapping of EMF+ DrawString. Character widths are
// estimated from a few classes of characters, as a fraction of the font
// size, since the text is shaped only when the picture is rasterised.
#include <cmath>

#include "emfplus/emf_plus_text.hpp"

namespace vantrel::metafile {
namespace {

constexpr char16_t LINE_FEED = u'\n';
constexpr char16_t CARRIAGE_RETURN = u'\r';
constexpr char16_t SPACE = u' ';
constexpr char16_t FIRST_WIDE = 0x2E80;  // from here on characters are full-width
constexpr char16_t FIRST_SURROGATE = 0xD800;
constexpr char16_t LAST_SURROGATE = 0xDFFF;

constexpr double NARROW = 0.3;
constexpr double BROAD = 0.85;
constexpr double CAPITAL_OR_DIGIT = 0.62;
constexpr double ORDINARY = 0.52;
constexpr double WIDE = 1.0;

double width_factor(char16_t c) {
  switch (c) {
    case u' ': case u'!': case u'\'': case u',': case u'.': case u':': case u';': case u'I':
    case u'f': case u'i': case u'j': case u'l': case u'r': case u't': case u'|':
      return NARROW;
    case u'M': case u'W': case u'm': case u'w':
      return BROAD;
    default:
      break;
  }
  if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return CAPITAL_OR_DIGIT;
  // Half of a surrogate pair counts as an ordinary letter.
  if (c >= FIRST_SURROGATE && c <= LAST_SURROGATE) return ORDINARY;
  return c < FIRST_WIDE ? ORDINARY : WIDE;
}

std::u16string without_trailing_spaces(std::u16string s) {
  while (!s.empty() && s.back() == SPACE) s.pop_back();
  return s;
}

}  // namespace

std::vector<std::u16string> wrap_text_lines(std::u16string_view text, bool wrap, double width, double size) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(LINE_FEED, start);
    const std::u16string_view piece = text.substr(start, end == std::u16string_view::npos ? text.size() - start
                                                                                          : end - start);
    std::u16string kept;
    kept.reserve(piece.size());
    for (const char16_t c : piece)
      if (c != CARRIAGE_RETURN) kept.push_back(c);
    if (wrap) {
      for (std::u16string& line : wrap_string_line(kept, width, size)) lines.push_back(std::move(line));
    } else {
      lines.push_back(std::move(kept));
    }
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::u16string> wrap_string_line(std::u16string_view line, double width, double size) {
  if (!(size > 0) || !std::isfinite(width)) return {std::u16string(line)};
  std::vector<std::u16string> lines;
  std::u16string current;
  double filled = 0;
  auto close_line = [&] {
    lines.push_back(without_trailing_spaces(std::move(current)));
    current.clear();
    filled = 0;
  };
  std::size_t start = 0;
  while (start < line.size()) {
    // A word runs up to and including the next space.
    const std::size_t space = line.find(SPACE, start);
    const std::size_t end = space == std::u16string_view::npos ? line.size() : space + 1;
    const std::u16string_view word = line.substr(start, end - start);
    start = end;
    double with_spaces = 0;
    double without_spaces = 0;
    for (const char16_t c : word) {
      with_spaces += width_factor(c) * size;
      if (c != SPACE) without_spaces = with_spaces;
    }
    if (!current.empty()) {
      if (width >= filled + without_spaces) {
        current.append(word);
        filled += with_spaces;
        continue;
      }
      close_line();
    }
    if (width >= without_spaces) {
      current.assign(word);
      filled = with_spaces;
      continue;
    }
    // A word wider than the line is broken between characters; a character
    // wider than the line still stands on a line of its own.
    for (const char16_t c : word) {
      const double w = width_factor(c) * size;
      if (!current.empty() && filled + w > width) close_line();
      current.push_back(c);
      filled += w;
    }
  }
  lines.push_back(without_trailing_spaces(std::move(current)));
  return lines;
}

}  // namespace vantrel::metafile
