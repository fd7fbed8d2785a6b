// Family resolution: core, cloud, legacy, charset and monospace names, the
// substitute table and the default chain that always ends in a face.
#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::fonts {
namespace {

using Names = std::span<const std::string_view>;

// Whole lower-case names compared against the ASCII-lowered family. These always keep their own
// name during resolution.
constexpr std::array<std::string_view, 11> CORE_FAMILIES = {
    "arial", "times", "calibri", "cambria", "courier", "cousine", "helvetica", "courier new", "cambria math",
    "calibri light", "times new roman"};

// Matched as prefixes, so "aptos narrow" or "seaford display" counts as a cloud family.
constexpr std::array<std::string_view, 6> CLOUD_PREFIXES = {"aptos",  "bierstadt", "grandview",
                                                            "seaford", "skeena",   "tenorite"};

// Exact matches on the trimmed, lowered name. The prefix, suffix and word lists below catch
// variants not listed here.
constexpr std::array<std::string_view, 32> MONOSPACE_NAMES = {
    "hack", "menlo", "monaco", "courier", "cousine", "sf mono", "pt mono", "iosevka", "hasklig", "consolas",
    "fixedsys", "terminal", "monolisa", "fira code", "fira mono", "monospace", "courier new", "inconsolata",
    "roboto mono", "ubuntu mono", "andale mono", "envy code r", "cascadia code", "cascadia mono",
    "jetbrains mono", "lucida console", "source code pro", "liberation mono", "cascadia code pl",
    "cascadia mono pl", "dejavu sans mono", "lucida sans typewriter"};
constexpr std::array<std::string_view, 4> MONOSPACE_PREFIXES = {"courier", "consolas", "inconsolata", "iosevka"};
// Each suffix includes its leading space, so "fira code" matches " code" but a name ending in
// "encode" does not.
constexpr std::array<std::string_view, 5> MONOSPACE_SUFFIXES = {" mono", " code", " console", " typewriter",
                                                                " monospace"};
// Whole words only: "mono sans" matches, "monotype" does not.
constexpr std::array<std::string_view, 3> MONOSPACE_WORDS = {"mono", "monospace", "terminal"};

// Each substitute list is tried in order by query_face_with_fallbacks once the requested family
// itself has failed.
constexpr std::array<std::string_view, 5> MONOSPACE_SUBSTITUTES = {"Liberation Mono", "Courier New", "Menlo",
                                                                   "Courier", "DejaVu Sans Mono"};
constexpr std::array<std::string_view, 5> SANS_SUBSTITUTES = {"Liberation Sans", "Arial", "Helvetica Neue",
                                                              "Helvetica", "Inter"};
constexpr std::array<std::string_view, 4> TIMES_SUBSTITUTES = {"Liberation Serif", "Times New Roman", "Times",
                                                               "Merriweather"};
constexpr std::array<std::string_view, 4> CALIBRI_SUBSTITUTES = {"Carlito", "Liberation Sans", "Arial", "Inter"};
constexpr std::array<std::string_view, 4> CAMBRIA_SUBSTITUTES = {"Caladea", "Liberation Serif",
                                                                 "Times New Roman", "Merriweather"};
constexpr std::array<std::string_view, 4> UI_SUBSTITUTES = {"Inter", "Helvetica Neue", "Arial",
                                                            "Liberation Sans"};
constexpr std::array<std::string_view, 3> SERIF_SUBSTITUTES = {"Merriweather", "Liberation Serif", "Georgia"};
constexpr std::array<std::string_view, 4> GEOMETRIC_SUBSTITUTES = {"Montserrat", "Poppins", "Avenir Next",
                                                                   "Inter"};
constexpr std::array<std::string_view, 2> DISPLAY_SUBSTITUTES = {"Montserrat", "Inter"};
constexpr std::array<std::string_view, 2> GROTESQUE_SUBSTITUTES = {"Open Sans", "Inter"};
constexpr std::array<std::string_view, 1> INTER_ONLY = {"Inter"};

// One row of the substitute table: a lower-cased family found in keys maps to substitutes. Keys
// match whole names only.
struct SubstituteRow {
  std::span<const std::string_view> keys;
  Names substitutes;
};

constexpr std::array<std::string_view, 4> SANS_KEYS = {"arial", "helvetica", "arial nova", "helvetica neue"};
constexpr std::array<std::string_view, 2> TIMES_KEYS = {"times", "times new roman"};
constexpr std::array<std::string_view, 2> CALIBRI_KEYS = {"calibri", "calibri light"};
constexpr std::array<std::string_view, 2> CAMBRIA_KEYS = {"cambria", "cambria math"};
constexpr std::array<std::string_view, 8> UI_KEYS = {"aptos", "aptos narrow", "aptos display", "segoe ui",
                                                     "segoe ui light", "segoe ui semibold", "tahoma", "verdana"};
constexpr std::array<std::string_view, 10> SERIF_KEYS = {
    "georgia", "garamond", "palatino", "palatino linotype", "book antiqua", "constantia", "merriweather",
    "playfair display", "source serif pro", "source serif 4"};
constexpr std::array<std::string_view, 9> GEOMETRIC_KEYS = {"avenir", "avenir next", "futura", "century gothic",
                                                            "gill sans", "gill sans mt", "trebuchet ms",
                                                            "corbel", "candara"};
constexpr std::array<std::string_view, 2> DISPLAY_KEYS = {"impact", "arial black"};
constexpr std::array<std::string_view, 6> GROTESQUE_KEYS = {"univers", "franklin gothic", "franklin gothic book",
                                                            "franklin gothic medium", "source sans pro",
                                                            "source sans 3"};
constexpr std::array<std::string_view, 6> INTER_KEYS = {"lato", "roboto", "poppins", "open sans", "montserrat",
                                                        "nunito sans"};

// Rows are scanned in order and the first row holding the name wins. Monospace names are caught
// before this table is consulted.
const std::array<SubstituteRow, 10> SUBSTITUTE_TABLE = {{
    {SANS_KEYS, SANS_SUBSTITUTES},
    {TIMES_KEYS, TIMES_SUBSTITUTES},
    {CALIBRI_KEYS, CALIBRI_SUBSTITUTES},
    {CAMBRIA_KEYS, CAMBRIA_SUBSTITUTES},
    {UI_KEYS, UI_SUBSTITUTES},
    {SERIF_KEYS, SERIF_SUBSTITUTES},
    {GEOMETRIC_KEYS, GEOMETRIC_SUBSTITUTES},
    {DISPLAY_KEYS, DISPLAY_SUBSTITUTES},
    {GROTESQUE_KEYS, GROTESQUE_SUBSTITUTES},
    {INTER_KEYS, INTER_ONLY},
}};

// Tried after the family's own substitutes. Each name is loaded from the catalogue first if it is
// not loaded yet.
constexpr std::array<std::string_view, 6> DEFAULT_FAMILY_CHAIN = {"Inter",           "Helvetica Neue", "Arial",
                                                                  "Liberation Sans", "DejaVu Sans",    "Segoe UI"};

struct Alias {
  std::string_view name;
  std::string_view target;
};
// Used only for families that are not core, not cloud and unknown to the database; for example,
// "Helv" resolves as Arial.
constexpr std::array<Alias, 4> LEGACY_ALIASES = {{{"helv", "Arial"},
                                                  {"liberation sans", "Arial"},
                                                  {"tms rmn", "Times New Roman"},
                                                  {"liberation serif", "Times New Roman"}}};
// Charset variant suffixes, each with its leading space. Example: "arial cyr" strips " cyr" to
// "arial" and maps to Arial.
constexpr std::array<std::string_view, 5> CHARSET_SUFFIXES = {" ce", " cyr", " greek", " tur", " baltic"};
constexpr std::array<Alias, 3> CHARSET_BASES = {
    {{"times new roman", "Times New Roman"}, {"courier new", "Courier New"}, {"arial", "Arial"}}};

bool contains(std::span<const std::string_view> list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// lower must already be lower-cased. Only the three listed bases count, so "verdana ce" gives
// none.
std::optional<std::string_view> charset_base_target(std::string_view lower) {
  for (std::string_view suffix : CHARSET_SUFFIXES) {
    if (!lower.ends_with(suffix)) continue;
    std::string_view base = lower.substr(0, lower.size() - suffix.size());
    for (const auto& b : CHARSET_BASES) {
      if (b.name == base) return b.target;
    }
  }
  return std::nullopt;
}

// Splits at Unicode white space, dropping empty pieces.
std::vector<std::string_view> unicode_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0, word_start = 0;
  // Skips each white-space code point by moving word_start past it, so runs of spaces produce no
  // empty words. Example: "a  b" gives "a" and "b".
  while (pos < text.size()) {
    std::size_t start = pos;
    auto c = core::next_code_point(text, pos);
    if (c && u_isUWhiteSpace(static_cast<UChar32>(*c))) {
      if (start > word_start) words.push_back(text.substr(word_start, start - word_start));
      word_start = pos;
    }
  }
  if (text.size() > word_start) words.push_back(text.substr(word_start));
  return words;
}

}  // namespace

// Only an exact lower-cased match counts, so "Arial Narrow" is not a core family.
bool is_core_family_name(std::string_view family) { return contains(CORE_FAMILIES, core::ascii_lower(family)); }

bool is_monospace_family_name(std::string_view family) {
  std::string lower = core::ascii_lower(family);
  auto words = unicode_words(lower);
  // Trimmed: from the first word's start to the last word's end.
  std::string_view name;
  // Empty or all-space input leaves name empty. An empty name matches no list entry, prefix,
  // suffix or word, so the result is false.
  if (!words.empty()) {
    const char* begin = words.front().data();
    const char* end = words.back().data() + words.back().size();
    name = std::string_view(begin, static_cast<std::size_t>(end - begin));
  }
  // Example: "  Fira Code " lowers and trims to "fira code", which is in the names list. "Courier
  // Prime" matches the courier prefix.
  if (contains(MONOSPACE_NAMES, name)) return true;
  for (auto p : MONOSPACE_PREFIXES) {
    if (name.starts_with(p)) return true;
  }
  for (auto s : MONOSPACE_SUFFIXES) {
    if (name.ends_with(s)) return true;
  }
  return std::any_of(words.begin(), words.end(), [](std::string_view w) { return contains(MONOSPACE_WORDS, w); });
}

std::span<const std::string_view> family_substitutes(std::string_view family) {
  std::string lower = core::ascii_lower(family);
  // Monospace names take priority over the table, so "Courier New" gets the monospace list even
  // though no row lists it.
  if (is_monospace_family_name(lower)) return MONOSPACE_SUBSTITUTES;
  for (const auto& row : SUBSTITUTE_TABLE) {
    if (contains(row.keys, lower)) return row.substitutes;
  }
  // A family in no row gets an empty span, and the default chain follows directly.
  return {};
}

FaceHandle query_face_with_fallbacks(FontDb& db, std::string_view family, std::string_view style) {
  // Each step loads the family from the catalogue once, if needed, before querying.
  if (auto f = query_family_face(db, family, style)) return f;
  for (std::string_view name : family_substitutes(family)) {
    if (auto f = query_family_face(db, name, style)) return f;
  }
  for (std::string_view name : DEFAULT_FAMILY_CHAIN) {
    if (auto f = query_family_face(db, name, style)) return f;
  }
  // Ubuntu and Inter are queried without loading, so they answer only if some earlier step has
  // already loaded them.
  if (auto f = query_face(db, "Ubuntu", "Regular")) return f;
  if (auto f = query_face(db, "Inter", "Regular")) return f;
  {
    std::shared_lock lock(db.faces_lock);
    // Any loaded face beats none; the first in database order is used.
    if (!db.faces.empty()) return db.faces.front();
  }
  // Reached only when the database holds no faces at all.
  return last_resort_face();
}

FaceHandle resolve_face_for_family(FontDb& db, std::string_view family, std::string_view style) {
  std::string lower = core::ascii_lower(family);
  bool cloud = std::any_of(CLOUD_PREFIXES.begin(), CLOUD_PREFIXES.end(),
                           [&](std::string_view p) { return lower.starts_with(p); });
  // Known families keep their own name. font_db_has_family may trigger the system scan.
  if (lower == "inter" || is_core_family_name(family) || cloud || font_db_has_family(db, family)) {
    return query_face_with_fallbacks(db, family, style);
  }
  for (const auto& alias : LEGACY_ALIASES) {
    if (alias.name == lower) return query_face_with_fallbacks(db, alias.target, style);
  }
  if (auto base = charset_base_target(lower)) return query_face_with_fallbacks(db, *base, style);
  // An unknown name that looks monospace keeps its name, so the monospace substitutes apply. Any
  // other name resolves as Calibri and its substitutes.
  if (is_monospace_family_name(family)) return query_face_with_fallbacks(db, family, style);
  return query_face_with_fallbacks(db, "Calibri", style);
}

FaceHandle face_or_inter(std::span<const FaceHandle> faces, FontDb& db, std::string_view style) {
  // The first face already in the list wins. Only an empty list queries Inter with fallbacks.
  if (!faces.empty()) return faces.front();
  return query_face_with_fallbacks(db, "Inter", style);
}

}  // namespace vantrel::fonts
