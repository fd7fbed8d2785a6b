/*
 * Chooses, for one line of a paragraph, where justified Arabic text is stretched with a kashida.
 * The scan walks the line and resets at each white space. For each right-to-left joining letter
 * that starts a grapheme, it looks at the next grapheme start. If that is an Arabic letter that
 * begins its own cluster in the same face, and the face has a tatweel glyph, the position
 * qualifies. Only the last qualifying position in each word is kept.
 */
#include "lines/kashida.hpp"

#include <span>

#include "lines/char_classes.hpp"
#include "vantrel/fonts/coverage.hpp"

namespace vantrel::text {
namespace {

constexpr char32_t TATWEEL = 0x0640;

bool in_extended_arabic_letters(char32_t c) {
  return (c >= 0x066E && c <= 0x06D3) || (c >= 0x06FA && c <= 0x06FC) || c == 0x06FF ||
         (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08C9);
}

// Arabic letters that do not join to the letter after them.
bool is_right_joining_only(char32_t c) {
  if ((c >= 0x0621 && c <= 0x0625) || c == 0x0627 || c == 0x0629 || (c >= 0x062F && c <= 0x0632) || c == 0x0648) {
    return true;
  }
  if ((c >= 0x0671 && c <= 0x0673) || (c >= 0x0675 && c <= 0x0677) || (c >= 0x0688 && c <= 0x0699)) return true;
  if (c == 0x06C0 || (c >= 0x06C3 && c <= 0x06CB) || c == 0x06CD || c == 0x06CF || c == 0x06D2 || c == 0x06D3) {
    return true;
  }
  if ((c >= 0x0759 && c <= 0x075B) || c == 0x076B || c == 0x076C || c == 0x0771 || c == 0x0773 || c == 0x0774 ||
      c == 0x0778 || c == 0x0779) {
    return true;
  }
  return (c >= 0x08AA && c <= 0x08AC) || c == 0x08AE || c == 0x08B1 || c == 0x08B2 || c == 0x08B9;
}

// Letters that join to the next letter.
bool is_joining_arabic_letter(char32_t c) {
  return ((c >= 0x0620 && c <= 0x064A) || in_extended_arabic_letters(c)) && !is_right_joining_only(c);
}

// Letters a kashida may lead into.
bool is_arabic_letter(char32_t c) { return (c >= 0x0622 && c <= 0x064A) || in_extended_arabic_letters(c); }

bool face_has_tatweel(const ParagraphLayout& layout, std::uint64_t face_index) {
  if (face_index >= layout.faces.size() || !layout.faces[face_index]) return false;
  // A glyph id of 0 means the face has no glyph for the tatweel, so no kashida can be drawn in it.
  return fonts::glyph_id_for_char(*layout.faces[face_index], TATWEEL) != 0;
}

}  // namespace

std::vector<std::uint64_t> kashida_positions(const ParagraphLayout& layout, std::size_t start, std::size_t end) {
  const std::span<const ShapedChar> chars = layout.chars;
  std::vector<std::uint64_t> positions;
  bool word_has_position = false;
  for (std::size_t i = start; i < end; ++i) {
    const ShapedChar& ch = chars[i];
    if (is_layout_white_space(ch.code)) {
      word_has_position = false;
      continue;
    }
    // Odd bidi levels are right-to-left, so letters in left-to-right runs are skipped, as are
    // characters inside a grapheme.
    if (!ch.grapheme_start || ch.level % 2 == 0 || !is_joining_arabic_letter(ch.code) || i + 1 >= end) continue;
    std::size_t j = i + 1;
    while (j < end && !chars[j].grapheme_start) ++j;
    if (j >= end) continue;
    const ShapedChar& after = chars[j];
    // A letter whose cluster is not its own index is merged into an earlier shaping cluster, and
    // equal clusters mean both characters share one glyph group; neither can take a kashida
    // between them.
    if (after.cluster != j || after.cluster == ch.cluster || !is_arabic_letter(after.code) || after.face != ch.face ||
        !face_has_tatweel(layout, ch.face)) {
      continue;
    }
    // The position is the character just before the next letter, relative to the line. Example:
    // start 10, i 12 and a mark at 13, so j is 14; the kashida goes at position 3, which is the
    // mark.
    const std::uint64_t position = j - start - 1;
    if (word_has_position) {
      // A later qualifying letter in the same word replaces the earlier one, so each word gives at
      // most one position.
      positions.back() = position;
    } else {
      positions.push_back(position);
    }
    word_has_position = true;
  }
  return positions;
}

}  // namespace vantrel::text
