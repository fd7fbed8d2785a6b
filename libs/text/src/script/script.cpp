/*
 * Gives each character a script tag and a complexity class, fills neutral characters with the
 * script around them, cuts long text into pieces for the shaper and recognises right-to-left
 * language tags. script_of_char skips a few context-dependent characters and then binary-searches
 * SCRIPT_RANGES. scripts_of_chars records a tag and class for each character, and
 * resolve_paragraph_scripts rewrites that output in place, so it runs afterwards.
 * split_text_for_shaping calls shaping_cut on the remaining text until the rest fits the byte
 * limit.
 */
#include "vantrel/text/script.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "script/script_table.hpp"
#include "unicode/char_properties.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::text {
namespace {

// Characters of the Arabic block that are shared punctuation, marks or
// fillers, plus the byte order mark: they take the script of their context.
bool is_script_neutral_exception(char32_t c) {
  return c == 0x060C || c == 0x061B || c == 0x061F || c == 0x0640 || (c >= 0x064B && c <= 0x0655) || c == 0x0670 ||
         c == 0xFD3E || c == 0xFD3F || c == 0xFEFF;
}

constexpr fonts::ScriptTag tag_of(const char (&name)[5]) { return {name[0], name[1], name[2], name[3]}; }

constexpr std::array<fonts::ScriptTag, 20> COMPLEX_TAGS = {
    tag_of("Arab"), tag_of("Beng"), tag_of("Deva"), tag_of("Gujr"), tag_of("Guru"), tag_of("Hebr"), tag_of("Khmr"),
    tag_of("Knda"), tag_of("Laoo"), tag_of("Mlym"), tag_of("Mymr"), tag_of("Nkoo"), tag_of("Orya"), tag_of("Sinh"),
    tag_of("Syrc"), tag_of("Taml"), tag_of("Telu"), tag_of("Thaa"), tag_of("Thai"), tag_of("Tibt")};

constexpr std::array<fonts::ScriptTag, 5> EAST_ASIAN_TAGS = {tag_of("Bopo"), tag_of("Hang"), tag_of("Hani"),
                                                             tag_of("Hira"), tag_of("Kana")};

bool contains(std::span<const fonts::ScriptTag> tags, const fonts::ScriptTag& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Only consulted for characters that have no script: U+FF21 (fullwidth A) has the Latn tag and is
// simple, while U+FF01, which is in no table range, is East Asian.
bool is_east_asian_punctuation(char32_t c) {
  return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3200 && c <= 0x33FF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// The White_Space characters, as the shaping cut looks for them.
bool is_cut_whitespace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Length in bytes of the piece to cut from `rest`, which is longer than `limit`.
std::size_t shaping_cut(std::string_view rest, std::size_t limit) {
  // Candidate cuts are byte offsets where a character starts, all at or below limit. boundary is
  // the last such offset. class_cut is the last one not touching a BN character and not before an
  // NSM mark. space_cut is the last class cut that follows whitespace.
  std::size_t pos = 0;
  const std::optional<char32_t> first = core::next_code_point(rest, pos);
  const std::size_t first_length = pos;
  // An undecodable first character makes the whole remainder one piece.
  if (!first) return rest.size();
  std::optional<std::size_t> boundary;
  std::optional<std::size_t> class_cut;
  std::optional<std::size_t> space_cut;
  char32_t previous = *first;
  BidiClass previous_class = bidi_class(previous);
  // A character starting exactly at limit is still a candidate: with ASCII text and limit 10,
  // boundary ends at 10.
  while (pos <= limit) {
    const std::size_t offset = pos;
    const std::optional<char32_t> c = core::next_code_point(rest, pos);
    if (!c) break;
    const BidiClass cls = bidi_class(*c);
    boundary = offset;
    if (previous_class != BidiClass::BN && cls != BidiClass::BN && cls != BidiClass::NSM) {
      class_cut = offset;
      if (is_cut_whitespace(previous)) space_cut = offset;
    }
    previous = *c;
    previous_class = cls;
  }
  std::size_t cut = first_length;
  // A whitespace cut wins only in the second half of the limit: with limit 100, one at 60 is
  // taken, while one at 30 yields to the later class cut.
  if (space_cut && *space_cut >= limit / 2) {
    cut = *space_cut;
  } else if (class_cut) {
    cut = *class_cut;
  } else if (boundary) {
    cut = *boundary;
  }
  // Never shorter than the first character, so each call consumes at least one character and the
  // caller's loop ends.
  return std::max(cut, first_length);
}

// The complexity class of character c, whose script is `tag`.
std::uint8_t complexity_class_of(char32_t c, const std::optional<fonts::ScriptTag>& tag) {
  // Characters without a script are neutral unless they fall in the East Asian punctuation ranges.
  if (!tag) return is_east_asian_punctuation(c) ? SCRIPT_CLASS_EAST_ASIAN : SCRIPT_CLASS_NEUTRAL;
  if (contains(COMPLEX_TAGS, *tag)) return SCRIPT_CLASS_COMPLEX;
  if (contains(EAST_ASIAN_TAGS, *tag)) return SCRIPT_CLASS_EAST_ASIAN;
  return SCRIPT_CLASS_SIMPLE;
}

}  // namespace

std::optional<fonts::ScriptTag> script_of_char(char32_t c) {
  if (is_script_neutral_exception(c)) return std::nullopt;
  // Because the table is sorted and disjoint, the last range starting at or before c is the only
  // one that can hold it. For '[' (0x5B) that range is 0x41..0x5A, which ends too early, so '['
  // has no script.
  const auto after = std::upper_bound(SCRIPT_RANGES.begin(), SCRIPT_RANGES.end(), c,
                                      [](char32_t value, const ScriptRange& range) { return value < range.first; });
  if (after == SCRIPT_RANGES.begin()) return std::nullopt;
  const ScriptRange& range = *(after - 1);
  if (c > range.last) return std::nullopt;
  return range.tag;
}

std::uint8_t script_complexity_class(char32_t c) { return complexity_class_of(c, script_of_char(c)); }

std::vector<CharScript> scripts_of_chars(std::span<const char32_t> chars) {
  std::vector<CharScript> out;
  out.reserve(chars.size());
  for (const char32_t c : chars) {
    const std::optional<fonts::ScriptTag> tag = script_of_char(c);
    CharScript record;
    record.has_script = tag.has_value();
    record.tag = tag.value_or(fonts::ScriptTag{});
    record.char_class = complexity_class_of(c, tag);
    out.push_back(record);
  }
  return out;
}

void resolve_paragraph_scripts(std::vector<CharScript>& scripts) {
  // Each neutral record copies the nearest earlier non-neutral record, class included. Neutral
  // records before the first non-neutral one copy that first one, and if all are neutral they
  // become a default CharScript. Example: comma, a, space, alpha resolve to Latn, Latn, Latn,
  // Grek.
  const auto seed = std::find_if(scripts.begin(), scripts.end(),
                                 [](const CharScript& s) { return s.char_class != SCRIPT_CLASS_NEUTRAL; });
  CharScript current = seed != scripts.end() ? *seed : CharScript{};
  for (CharScript& record : scripts) {
    if (record.char_class == SCRIPT_CLASS_NEUTRAL) {
      record = current;
    } else {
      current = record;
    }
  }
}

std::vector<ShapingPiece> split_text_for_shaping(std::string_view text, std::size_t limit) {
  std::vector<ShapingPiece> pieces;
  std::size_t start = 0;
  // start never passes text.size(), so the unsigned subtraction cannot wrap.
  while (text.size() - start > limit) {
    const std::size_t cut = shaping_cut(text.substr(start), limit);
    pieces.emplace_back(start, start + cut);
    start += cut;
  }
  // Empty text still yields the single piece (0, 0); otherwise this adds the tail of at most limit
  // bytes.
  if (start < text.size() || pieces.empty()) pieces.emplace_back(start, text.size());
  return pieces;
}

bool is_rtl_language(std::string_view tag) {
  // Only the primary subtag before the first '-' or '_' counts, compared lower-cased. "AR-eg"
  // gives "ar" and is right to left, while a four-letter primary such as "arab" is rejected by its
  // length.
  const std::size_t end = tag.find_first_of("-_");
  const std::string_view primary = tag.substr(0, end);
  if (primary.empty() || primary.size() > 3) return false;
  std::string lower(primary);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  static constexpr std::array<std::string_view, 14> RTL_LANGUAGES = {
      "ar", "he", "iw", "fa", "ur", "yi", "ji", "ps", "sd", "ug", "dv", "syr", "ckb", "arc"};
  return std::find(RTL_LANGUAGES.begin(), RTL_LANGUAGES.end(), lower) != RTL_LANGUAGES.end();
}

std::vector<std::uint8_t> run_rtl_language_flags(std::span<const RunStyle> runs) {
  std::vector<std::uint8_t> flags;
  flags.reserve(runs.size());
  for (const RunStyle& run : runs) {
    flags.push_back(run.language && is_rtl_language(*run.language) ? 1 : 0);
  }
  return flags;
}

}  // namespace vantrel::text
