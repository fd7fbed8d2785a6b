// Fallback faces for text its own faces lack: emoji, symbols, per-script
// families, and searches of the loaded faces and every catalogued file.
#include "vantrel/fonts/fallback.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "fontdb/coverage_index.hpp"
#include "fontdb/opentype.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/limits.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::fonts {
namespace {

using Text = std::span<const char32_t>;

struct Range {
  char32_t first;
  char32_t last;
};

// Characters shown as emoji even when the text carries no marker; wants_emoji_presentation returns
// true as soon as any character of the text falls inside one of these inclusive ranges.
constexpr Range DEFAULT_EMOJI[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}};

// Wider blocks whose characters become emoji only when the text also holds one of the two markers
// tested second in wants_emoji_presentation; a character here but outside DEFAULT_EMOJI, with no
// marker, stays plain.
constexpr Range EMOJI_CAPABLE[] = {
    {0x2190, 0x21FF}, {0x2300, 0x23FF}, {0x2600, 0x27BF}, {0x2B00, 0x2BFF}, {0x1F000, 0x1FAFF}};

template <std::size_t N>
bool in_ranges(const Range (&ranges)[N], char32_t c) {
  // A linear scan over inclusive ranges, so the order of the table does not matter.
  return std::any_of(std::begin(ranges), std::end(ranges), [c](Range r) { return c >= r.first && c <= r.last; });
}

bool contains_char(Text text, char32_t c) { return std::find(text.begin(), text.end(), c) != text.end(); }

// The character that drives the per-character searches; empty or all-ignorable text gives nullopt,
// which fallback_face_for_text treats as nothing to search for.
std::optional<char32_t> first_non_ignorable(Text text) {
  for (char32_t c : text) {
    if (!is_ignorable_char(c)) return c;
  }
  return std::nullopt;
}

// Control characters (up to space, and 0x7F..0x9F) and ICU white space; load_catalog_until_covered
// and fallback_face_for_char never search files for these.
bool is_blank_char(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || u_isUWhiteSpace(static_cast<UChar32>(c));
}

struct ScriptFamilies {
  ScriptTag script;
  std::vector<std::string_view> families;
};

// Per-script family order that script_list_face tries after families_for_script; the list is built
// once, on the first call.
const std::vector<ScriptFamilies>& script_family_lists() {
  static const std::vector<ScriptFamilies> lists = {
      {{'A', 'r', 'a', 'b'}, {"Noto Naskh Arabic", "Noto Sans Arabic", "Geeza Pro", "SF Arabic", "DejaVu Sans"}},
      {{'H', 'e', 'b', 'r'}, {"Noto Sans Hebrew", "Arial Hebrew", "SF Hebrew", "DejaVu Sans"}},
      {{'T', 'h', 'a', 'i'}, {"Noto Sans Thai", "Thonburi"}},
      {{'D', 'e', 'v', 'a'}, {"Noto Sans Devanagari", "Kohinoor Devanagari", "Devanagari Sangam MN"}},
  };
  return lists;
}

// Counts a lookup, then holds faces_lock shared for the whole scan, so appends by other threads
// wait until it ends.
bool any_loaded_face_has_glyph(const FontDb& db, char32_t c) {
  note_font_db_lookup();
  std::shared_lock lock(db.faces_lock);
  return std::any_of(db.faces.begin(), db.faces.end(), [c](const FaceHandle& f) { return face_has_glyph(*f, c); });
}

// The faces of the list that pass the filter, stably ordered, first one returned.
template <class Filter, class Less>
FaceHandle best_face(const FontDb& db, Filter filter, Less less) {
  note_font_db_lookup();
  std::shared_lock lock(db.faces_lock);
  std::vector<FaceHandle> candidates;
  for (const auto& f : db.faces) {
    if (filter(*f)) candidates.push_back(f);
  }
  // stable_sort keeps db.faces order among faces that `less` calls equal; with a comparator that
  // always says false, the result is the first matching face in list order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](const FaceHandle& a, const FaceHandle& b) { return less(*a, *b); });
  return candidates.empty() ? nullptr : candidates.front();
}

// Runs the one-time system scan first so the catalogue is filled, and copies the family names so
// callers can load families after the lock is released.
std::vector<std::string> catalog_families(FontDb& db) {
  init_system_font_scan(db);
  std::shared_lock lock(db.catalog_lock);
  std::vector<std::string> out;
  out.reserve(db.catalog.size());
  for (const auto& e : db.catalog) out.push_back(e.family);
  return out;
}

// An ASCII case-insensitive match against the copied family names.
bool in_catalog(const std::vector<std::string>& families, std::string_view family) {
  return std::any_of(families.begin(), families.end(),
                     [&](const std::string& f) { return core::ascii_iequals(f, family); });
}

// Which faces a file search accepts: only colour ones, only non-colour ones, or either.
enum class TableRule { Color, Plain, Any };

// Checks in order the colour rule, a character map longer than 3 bytes, and a nominal glyph other
// than 0; a face that cannot be opened fails.
bool face_hits(std::span<const std::uint8_t> bytes, std::uint32_t index, char32_t c, TableRule rule) {
  FaceRef face = open_face_bytes(bytes, index);
  if (!face) return false;
  if (rule != TableRule::Any) {
    bool color = has_color_tables(face.get());
    if (color != (rule == TableRule::Color)) return false;
  }
  if (table_bytes(face.get(), "cmap").size() <= 3) return false;
  // A temporary HarfBuzz font serves the nominal glyph query and is destroyed before the result is
  // returned.
  hb_font_t* font = hb_font_create(face.get());
  hb_codepoint_t glyph = 0;
  bool mapped = hb_font_get_nominal_glyph(font, c, &glyph) && glyph != 0;
  hb_font_destroy(font);
  return mapped;
}

// True when a face of the file, tried once per face index, passes the rule.
bool file_hits(std::span<const std::uint8_t> bytes, char32_t c, TableRule rule) {
  // The named instances of one face follow each other and share its
  // character map, so each face index is tried once.
  auto faces = describe_font_faces(bytes);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (i > 0 && faces[i].face_index == faces[i - 1].face_index) continue;
    if (face_hits(bytes, faces[i].face_index, c, rule)) return true;
  }
  return false;
}

// The index's answer to face_hits for one indexed face.
bool indexed_face_hits(const CoverageIndex& index, const IndexedFace& face, char32_t c, TableRule rule) {
  // The same colour test as face_hits, answered from the flag stored in the index.
  if (rule != TableRule::Any && face.color != (rule == TableRule::Color)) return false;
  // An unusable character map fails before the index's map is consulted.
  return face.usable_cmap && face_maps(index, face, c);
}

// The file's bytes when one of its faces maps c under the rule: the index
// tells without reading the file, unless it marks the file to be read whole.
std::optional<std::vector<std::uint8_t>> read_file_if_hit(FontDb& db, const IndexedFile& file, char32_t c,
                                                          std::uint64_t max_bytes, TableRule rule,
                                                          const CoverageIndex& index) {
  // Files marked read_whole skip the size and index checks here and are tested after reading, with
  // file_hits on their bytes.
  if (!file.read_whole) {
    // The size limits are checked from the index before any read; read_font_file checks them again
    // against the real size.
    if (file.size < MIN_FONT_FILE_BYTES || file.size > max_bytes) return std::nullopt;
    if (std::none_of(file.faces.begin(), file.faces.end(),
                     [&](const IndexedFace& face) { return indexed_face_hits(index, face, c, rule); }))
      return std::nullopt;
  }
  auto bytes = read_font_file(db, file.path, max_bytes);
  // A failed read gives nullopt; a read_whole file is also parsed and rejected when none of its
  // faces maps c.
  if (!bytes || (file.read_whole && !file_hits(*bytes, c, rule))) return std::nullopt;
  return bytes;
}

// The catalogue's files as the searches walk them: the index's entries, or
// with the index switched off every sorted path marked to be read whole.
std::shared_ptr<const CoverageIndex> searched_files(FontDb& db) {
  // The shared pointer returned keeps the index snapshot alive while a search walks its files.
  if (db.use_coverage_index) {
    coverage_index(db);
    return db.coverage_index;
  }
  auto whole = std::make_shared<CoverageIndex>();
  // Each path gets size 0, read_whole set and no faces, so read_file_if_hit reads every file and
  // tests it with file_hits.
  for (auto& path : catalog_file_paths(db)) whole->files.push_back({std::move(path), 0, true, {}});
  whole->any_read_whole = true;
  return whole;
}

// Walks the catalogued files in path order for one whose face maps c under
// the rule, adds its faces, and stops when they were added and `accept` agrees.
template <class Accept>
bool search_catalog_files(FontDb& db, char32_t c, std::uint64_t max_bytes, TableRule rule, Accept accept) {
  const std::shared_ptr<const CoverageIndex> index = searched_files(db);
  // An early exit when the index says no catalogued file can map c.
  if (!may_be_mapped(*index, c)) return false;
  for (const IndexedFile& file : index->files) {
    auto bytes = read_file_if_hit(db, file, c, max_bytes, rule, *index);
    if (!bytes) continue;
    // A file counts only when it added new faces (its family and style pairs may all be loaded
    // already) and accept agrees; otherwise the walk continues, and any faces it added stay
    // loaded.
    if (add_font_files(db, {std::move(*bytes)}) > 0 && accept()) return true;
  }
  return false;
}

bool remembered(std::mutex& lock, const std::unordered_set<std::uint32_t>& set, char32_t c) {
  note_font_db_lookup();
  std::lock_guard guard(lock);
  return set.contains(c);
}

// True when the character was not remembered yet.
bool remember(std::mutex& lock, std::unordered_set<std::uint32_t>& set, char32_t c) {
  std::lock_guard guard(lock);
  // insert reports true only for a first insertion, so two threads missing the same character
  // record one new miss between them.
  return set.insert(c).second;
}

// Ends a step that may have appended faces or remembered a missing
// character, counting it by what it did.
void end_search_step(const FontDb& db, std::size_t faces_before, bool newly_remembered) {
  // Face counts are compared instead of the search result, because faces can be appended while the
  // character stays uncovered, for example when accept rejects a file that added faces.
  if (font_db_face_count(db) > faces_before) {
    after_font_db_change(FontDbChange::FacesAppended, true);
  } else {
    after_font_db_change(FontDbChange::MissRemembered, newly_remembered);
  }
}

// A catalogue file search for one character, made in the thread's turn; a
// miss is remembered in `misses`. True when a found file gave faces.
bool search_files_in_turn(FontDb& db, char32_t c, std::uint64_t max_bytes, TableRule rule, std::mutex& lock,
                          std::unordered_set<std::uint32_t>& misses) {
  before_font_db_change();
  // Taken after before_font_db_change, so end_search_step compares against the count this step
  // began from.
  const std::size_t faces_before = font_db_face_count(db);
  // read_file_if_hit has already confirmed that a face maps c, so the first file that adds faces
  // ends the walk.
  const bool found = search_catalog_files(db, c, max_bytes, rule, [] { return true; });
  // By short-circuit, the miss is remembered only when nothing was found.
  const bool newly_remembered = !found && remember(lock, misses, c);
  end_search_step(db, faces_before, newly_remembered);
  return found;
}

// Loads a family's files in the thread's turn.
void load_family_in_turn(FontDb& db, std::string_view family) {
  before_font_db_change();
  const std::size_t faces_before = font_db_face_count(db);
  {
    // family_loading makes this load wait for, or hold off, a load_catalog_for_char call, which
    // takes the same mutex.
    std::lock_guard loading(db.family_loading);
    load_family_from_catalog(db, family);
  }
  // Reports a change only when faces were appended; an already-loaded family reports none.
  after_font_db_change(FontDbChange::FacesAppended, font_db_face_count(db) > faces_before);
}

// The emoji file search; a face when a found file gave a covering colour face.
FaceHandle emoji_file_search(FontDb& db, char32_t c, Text text) {
  // A character whose emoji file search already failed is not searched again.
  if (remembered(db.emoji_misses_lock, db.emoji_search_misses, c)) return nullptr;
  if (search_files_in_turn(db, c, MAX_EMOJI_SEARCH_FILE_BYTES, TableRule::Color, db.emoji_misses_lock,
                           db.emoji_search_misses)) {
    // The face is picked afresh from all loaded faces by style distance, and it must cover the
    // whole text, not just c.
    return best_color_face_covering_text(db, text);
  }
  return nullptr;
}

// Three tiers: the families from families_for_script, then this file's list for the script
// (skipping those already tried and those neither loaded nor catalogued), then any loaded face
// outside the preferred families, after a catalogue load for c. A script with no list here gives
// nullptr at once.
FaceHandle script_list_face(FontDb& db, Text text, char32_t c, std::string_view style, const ScriptTag& script) {
  const auto& lists = script_family_lists();
  auto list = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.script == script; });
  if (list == lists.end()) return nullptr;
  // query_face_with_fallbacks may return a face of another family; only one whose family matches
  // ignoring ASCII case and which covers the whole text is taken.
  auto accept = [&](const FaceHandle& r, std::string_view family) {
    return r && core::ascii_iequals(r->family, family) && face_covers_text(*r, text);
  };
  std::vector<std::string_view> preferred = families_for_script(script);
  for (std::string_view family : preferred) {
    FaceHandle r = query_face_with_fallbacks(db, family, style);
    if (accept(r, family)) return r;
  }
  for (std::string_view family : list->families) {
    if (std::find(preferred.begin(), preferred.end(), family) != preferred.end()) continue;
    if (!font_db_has_loaded_family(db, family) && !font_db_has_family(db, family)) continue;
    FaceHandle r = query_face_with_fallbacks(db, family, style);
    if (accept(r, family)) return r;
  }
  // preferred serves as the excluded list, so families already rejected in the first tier are not
  // picked again.
  if (auto r = best_face_covering_text(db, preferred, text)) return r;
  // Retried only when load_catalog_until_covered reports that a loaded face now has c.
  if (load_catalog_until_covered(db, c)) return best_face_covering_text(db, preferred, text);
  return nullptr;
}

FaceHandle character_search(FontDb& db, Text text, char32_t c, std::span<const FaceHandle> faces,
                            std::string_view style) {
  // The first given face is left out of the search by its id; with no given faces, UINT32_MAX is
  // used instead.
  std::uint32_t id = faces.empty() ? UINT32_MAX : faces.front()->face_id;
  FaceHandle w = best_other_face_for_char(db, c, id);
  // The catalogue is searched only when no other loaded face has c, and then the lookup is
  // repeated.
  if (!w && load_catalog_until_covered(db, c)) w = best_other_face_for_char(db, c, id);
  bool given_have_c = std::any_of(faces.begin(), faces.end(), [c](const FaceHandle& f) { return face_has_glyph(*f, c); });
  FaceHandle r;
  // w is taken when it covers the whole text, or when no given face has c; otherwise the first
  // plain face in list order that covers the text wins, and failing that face_or_inter chooses.
  if (w && (face_covers_text(*w, text) || !given_have_c)) {
    r = w;
  } else {
    r = best_face(db, [&](const FontFace& f) { return !face_is_color(f) && face_covers_text(f, text); },
                  [](const FontFace&, const FontFace&) { return false; });
    if (!r) r = face_or_inter(faces, db, style);
  }
  // A colour result for text that does not ask for emoji presentation is swapped for a plain face
  // when fallback_face_for_char finds one; otherwise the colour face stays.
  if (face_is_color(*r) && !wants_emoji_presentation(text)) {
    if (auto plain = fallback_face_for_char(db, c, text)) r = plain;
  }
  return r;
}

}  // namespace

// The two characters tested first force plain presentation ahead of every other rule. Example:
// {0x2600} alone gives false, since 0x2600 lies in EMOJI_CAPABLE but not in DEFAULT_EMOJI, while
// {0x2600, 0xFE0F} gives true.
bool wants_emoji_presentation(Text text) {
  if (contains_char(text, 0xFE0E) || contains_char(text, 0x20E3)) return false;
  if (std::any_of(text.begin(), text.end(), [](char32_t c) { return in_ranges(DEFAULT_EMOJI, c); })) return true;
  if (contains_char(text, 0xFE0F) || contains_char(text, 0x200D)) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return in_ranges(EMOJI_CAPABLE, c); });
  }
  return false;
}

std::vector<std::string_view> families_for_script(const ScriptTag&) { return {}; }

// Faces that cover the text and whose family is not excluded (ignoring ASCII case), closest style
// first, with ties kept in list order.
FaceHandle best_face_covering_text(const FontDb& db, std::span<const std::string_view> excluded, Text text) {
  return best_face(
      db,
      [&](const FontFace& f) {
        bool out = std::any_of(excluded.begin(), excluded.end(),
                               [&](std::string_view e) { return core::ascii_iequals(e, f.family); });
        return !out && face_covers_text(f, text);
      },
      [](const FontFace& a, const FontFace& b) { return style_distance_key(a) < style_distance_key(b); });
}

// The same ordering, limited to colour faces.
FaceHandle best_color_face_covering_text(const FontDb& db, Text text) {
  return best_face(
      db, [&](const FontFace& f) { return face_is_color(f) && face_covers_text(f, text); },
      [](const FontFace& a, const FontFace& b) { return style_distance_key(a) < style_distance_key(b); });
}

// Plain faces, ordered by fallback_family_key instead of by style.
FaceHandle best_plain_face_covering_text(const FontDb& db, Text text) {
  return best_face(
      db, [&](const FontFace& f) { return !face_is_color(f) && face_covers_text(f, text); },
      [](const FontFace& a, const FontFace& b) { return fallback_family_key(a) < fallback_family_key(b); });
}

// Every loaded face except the one with face_id is ranked by face_preference_less, and the first
// with a glyph for c is returned; the whole list is sorted before any glyph is tested.
FaceHandle best_other_face_for_char(const FontDb& db, char32_t c, std::uint32_t face_id) {
  note_font_db_lookup();
  std::shared_lock lock(db.faces_lock);
  std::vector<FaceHandle> candidates;
  for (const auto& f : db.faces) {
    if (f->face_id != face_id) candidates.push_back(f);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const FaceHandle& a, const FaceHandle& b) { return face_preference_less(*a, *b); });
  for (const auto& f : candidates) {
    if (face_has_glyph(*f, c)) return f;
  }
  return nullptr;
}

namespace {

// How far a face is from a style: a differing italic flag first, then the
// weight distance.
struct StyleDistance {
  // The defaults describe a regular upright style.
  float weight = 400;
  bool italic = false;
  // Tuples compare element by element, so an italic mismatch ranks behind any upright match.
  // Example: for a 400 upright style, an upright 700 face gives (false, 300) and beats an italic
  // 400 face at (true, 0).
  std::tuple<bool, float> of(bool face_italic, float face_weight) const {
    return {face_italic != italic, std::fabs(face_weight - weight)};
  }
  std::tuple<bool, float> of(const FontFace& face) const { return of(face.italic, face.weight); }
};

// Plain faces that cover the text, closest to the style first; equal distances keep list order.
FaceHandle closest_plain_face_covering_text(const FontDb& db, Text text, const StyleDistance& distance) {
  return best_face(
      db, [&](const FontFace& f) { return !face_is_color(f) && face_covers_text(f, text); },
      [&](const FontFace& a, const FontFace& b) { return distance.of(a) < distance.of(b); });
}

// The catalogued file whose plain face covers the text closest to the style
// (the first in path order among equals), as the index tells; a variable
// face counts as having every weight. Files the index does not model are
// passed over.
const IndexedFile* closest_catalogued_file(FontDb& db, Text text, const StyleDistance& distance,
                                           std::tuple<bool, float>& closest) {
  const CoverageIndex& index = coverage_index(db);
  const IndexedFile* found = nullptr;
  for (const IndexedFile& file : index.files) {
    // Files larger than MAX_CHAR_SEARCH_FILE_BYTES are passed over along with unmodelled ones, and
    // `closest` is written only when a file is found.
    if (file.read_whole || file.size > MAX_CHAR_SEARCH_FILE_BYTES) continue;
    for (const IndexedFace& face : file.faces) {
      if (face.color || !face.usable_cmap || !face_maps_text(index, face, text)) continue;
      // A variable face is given the target weight itself, so its weight distance is 0.
      const auto d = distance.of(face.italic, face.variable ? distance.weight : face.weight);
      // The strict comparison keeps the earliest file among equal distances, and each face of a
      // file is compared on its own.
      if (!found || d < closest) {
        found = &file;
        closest = d;
      }
    }
  }
  return found;
}

}  // namespace

// Returns a face to switch to, or nullptr to keep current. Example: for a 700 upright style with
// current covering at 400, so (false, 300), a loaded upright 700 face gives the exact (false, 0)
// and is returned without touching the catalogue.
FaceHandle face_covering_text_in_style(FontDb& db, Text text, std::string_view style, const FaceHandle& current) {
  const StyleDistance distance{weight_from_style_name(style), style_is_italic(style)};
  const std::tuple<bool, float> exact{false, 0.0f};
  const bool current_covers = current && face_covers_text(*current, text);
  // A covering current face that matches the style exactly needs no search.
  if (current_covers && distance.of(*current) == exact) return nullptr;
  FaceHandle loaded = closest_plain_face_covering_text(db, text, distance);
  if (!loaded || distance.of(*loaded) != exact) {
    std::tuple<bool, float> closest;
    const IndexedFile* file = closest_catalogued_file(db, text, distance, closest);
    // A file is read only when the index promises a face strictly closer than the best loaded one.
    if (file && (!loaded || closest < distance.of(*loaded))) {
      before_font_db_change();
      const std::size_t faces_before = font_db_face_count(db);
      if (auto bytes = read_font_file(db, file->path, MAX_CHAR_SEARCH_FILE_BYTES)) {
        add_font_files(db, {std::move(*bytes)});
      }
      after_font_db_change(FontDbChange::FacesAppended, font_db_face_count(db) > faces_before);
      // The faces are ranked again after loading, because the file's faces may already have been
      // loaded or may not come out closest.
      loaded = closest_plain_face_covering_text(db, text, distance);
    }
  }
  // A tie with the current face keeps current and returns nullptr.
  if (!loaded || (current_covers && !(distance.of(*loaded) < distance.of(*current)))) return nullptr;
  return loaded;
}

namespace {

// The loading part of load_catalog_until_covered, once the character is
// known not to have been searched; `n` is the face count seen before.
bool load_catalog_for_char(FontDb& db, char32_t c, std::size_t n, bool& newly_remembered) {
  // Taken before family_loading, since catalog_families may run the system scan.
  std::vector<std::string> catalog = catalog_families(db);
  // Held for the whole load, so loads for different characters run one after another.
  std::lock_guard loading(db.family_loading);
  std::size_t now = 0;
  {
    std::shared_lock lock(db.faces_lock);
    now = db.faces.size();
  }
  // Faces appended while this thread waited for the mutex may already cover c, which ends the
  // search.
  if (now > n && any_loaded_face_has_glyph(db, c)) return true;
  // Checked again under the mutex, because the thread that held it may just have searched for c
  // and remembered it.
  if (remembered(db.searched_chars_lock, db.searched_chars, c)) return false;
  // Catalogued fallback families not yet loaded are loaded in FALLBACK_FAMILIES order, stopping
  // after the first one that leaves some loaded face with c.
  for (std::string_view family : FALLBACK_FAMILIES) {
    if (font_db_has_loaded_family(db, family) || !in_catalog(catalog, family)) continue;
    load_family_from_catalog(db, family);
    if (any_loaded_face_has_glyph(db, c)) return true;
  }
  // Then every catalogued file is walked under any table rule, accepting only when a loaded face
  // really has c.
  if (search_catalog_files(db, c, MAX_CHAR_SEARCH_FILE_BYTES, TableRule::Any,
                           [&] { return any_loaded_face_has_glyph(db, c); })) {
    return true;
  }
  // Reached only after every source failed; the flag tells end_search_step whether this was a new
  // miss.
  newly_remembered = remember(db.searched_chars_lock, db.searched_chars, c);
  return false;
}

}  // namespace

// True when some loaded face has c afterwards; blank and already-remembered characters return
// false without opening a change step.
bool load_catalog_until_covered(FontDb& db, char32_t c) {
  if (is_blank_char(c)) return false;
  // Taken before the remembered check and the change step, so load_catalog_for_char can see faces
  // that other threads appended in the meantime.
  const std::size_t n = font_db_face_count(db);
  if (remembered(db.searched_chars_lock, db.searched_chars, c)) return false;
  before_font_db_change();
  const std::size_t faces_before = font_db_face_count(db);
  bool newly_remembered = false;
  const bool covered = load_catalog_for_char(db, c, n, newly_remembered);
  end_search_step(db, faces_before, newly_remembered);
  return covered;
}

// Each catalogued, not yet loaded fallback family whose name contains "Symbol" is loaded in its
// own turn, and only if no plain face then covers the whole text is a file search made for c, with
// any failure remembered in the symbol miss set.
FaceHandle fallback_face_for_char(FontDb& db, char32_t c, Text text) {
  std::vector<std::string> catalog = catalog_families(db);
  for (std::string_view family : FALLBACK_FAMILIES) {
    if (family.find("Symbol") == std::string_view::npos) continue;
    if (font_db_has_loaded_family(db, family) || !in_catalog(catalog, family)) continue;
    load_family_in_turn(db, family);
  }
  if (auto r = best_plain_face_covering_text(db, text)) return r;
  // Blank characters skip the file search, though the plain face lookup above has already run for
  // them.
  if (is_blank_char(c)) return nullptr;
  if (remembered(db.symbol_misses_lock, db.symbol_search_misses, c)) return nullptr;
  if (search_files_in_turn(db, c, MAX_CHAR_SEARCH_FILE_BYTES, TableRule::Plain, db.symbol_misses_lock,
                           db.symbol_search_misses)) {
    return best_plain_face_covering_text(db, text);
  }
  return nullptr;
}

// Preference runs as follows: for emoji text, a given colour face, a loaded colour face, then an
// emoji file search; then any given face covering the text; then a plain face for text with a
// plain marker; face_or_inter when nothing is searchable; the script's families; and last the
// per-character search.
FaceHandle fallback_face_for_text(FontDb& db, Text text, std::span<const FaceHandle> faces, std::string_view style,
                                  const ScriptOfChar& script_of_char) {
  std::optional<char32_t> c = first_non_ignorable(text);
  bool emoji = wants_emoji_presentation(text);
  if (emoji) {
    for (const auto& f : faces) {
      if (face_is_color(*f) && face_covers_text(*f, text)) return f;
    }
    if (c) {
      if (auto r = best_color_face_covering_text(db, text)) return r;
      if (auto r = emoji_file_search(db, *c, text)) return r;
    }
  }
  for (const auto& f : faces) {
    if (face_covers_text(*f, text)) return f;
  }
  // The same two characters that make wants_emoji_presentation false send the text to the
  // plain-face search before the script step.
  if ((contains_char(text, 0xFE0E) || contains_char(text, 0x20E3)) && c) {
    if (auto r = fallback_face_for_char(db, *c, text)) return r;
  }
  if (!c) return face_or_inter(faces, db, style);
  std::optional<ScriptTag> script;
  if (script_of_char) {
    for (char32_t ch : text) {
      // The first script that script_of_char reports anywhere in the text is used, ignorable
      // characters included; with no callback, the script step is skipped.
      if ((script = script_of_char(ch))) break;
    }
  }
  if (script) {
    if (auto r = script_list_face(db, text, *c, style, *script)) return r;
  }
  return character_search(db, text, *c, faces, style);
}

}  // namespace vantrel::fonts
