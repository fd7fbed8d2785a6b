// Face queries by style: loading a family's files from the catalogue once,
// choosing among a family's faces by style key and style score, and building
// variation instances for styles with "{tag:value}" settings.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "fontdb/opentype.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/limits.hpp"
#include "vantrel/fonts/resolve.hpp"

namespace vantrel::fonts {
namespace {

// Lower-cases one code point at a time with ICU's simple mapping, so the byte length can change.
// The result keys the loaded-families set.
std::string unicode_lower(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (auto c = core::next_code_point(text, pos)) {
    core::append_utf8(out, static_cast<char32_t>(u_tolower(static_cast<UChar32>(*c))));
  }
  return out;
}

// Trims Unicode white space, not only ASCII, at both ends. end tracks the byte after the last
// non-space code point, so inner spaces are kept; for example, " wght " gives "wght".
std::string_view trim_unicode_space(std::string_view text) {
  auto is_space_at = [&](std::size_t pos, std::size_t& next) {
    next = pos;
    auto c = core::next_code_point(text, next);
    return c && u_isUWhiteSpace(static_cast<UChar32>(*c));
  };
  std::size_t start = 0, next = 0;
  while (start < text.size() && is_space_at(start, next)) start = next;
  std::size_t end = start;
  for (std::size_t pos = start; pos < text.size();) {
    bool space = is_space_at(pos, next);
    if (!space) end = next;
    pos = next;
  }
  return text.substr(start, end - start);
}

// The weight difference plus 1000 for a slant mismatch. Example: wanting 700 upright, a 400
// upright face scores 300 and a 700 italic face scores 1000.
float style_score(const FontFace& face, float weight, bool italic) {
  return std::fabs(face.weight - weight) + (face.italic != italic ? 1000.0f : 0.0f);
}

// Choosing from candidates: a style-key match, a single face, or the best score.
FaceHandle choose_face(const std::vector<FaceHandle>& candidates, std::string_view style) {
  // An exact style-key match wins first. A lone candidate is returned even when its style differs.
  std::string key = style_key(style);
  for (const auto& f : candidates) {
    if (style_key(f->style) == key) return f;
  }
  if (candidates.size() == 1) return candidates[0];
  float weight = weight_from_style_name(style);
  bool italic = style_is_italic(style);
  FaceHandle best;
  float best_score = 0;
  for (const auto& f : candidates) {
    float score = style_score(*f, weight, italic);
    // The first candidate always becomes best. A later one replaces it only with a strictly lower
    // score under total_cmp, so ties keep the earlier face.
    if (!best || core::total_cmp(score, best_score) < 0) {
      best = f;
      best_score = score;
    }
  }
  return best;
}

FaceHandle query_plain_style(const FontDb& db, std::string_view family, std::string_view style) {
  std::shared_lock lock(db.faces_lock);
  std::vector<FaceHandle> by_family;
  for (const auto& f : db.faces) {
    if (core::ascii_iequals(f->family, family)) by_family.push_back(f);
  }
  // Typographic family names take priority. Legacy names are searched only when no face carries
  // the family name.
  if (!by_family.empty()) return choose_face(by_family, style);
  std::vector<FaceHandle> by_legacy;
  for (const auto& f : db.faces) {
    if (f->legacy_names && core::ascii_iequals(f->legacy_names->family, family)) by_legacy.push_back(f);
  }
  if (by_legacy.empty()) return nullptr;
  // Legacy faces are matched on the requested style first, then on a plain Regular or Italic
  // legacy style, and only then by score.
  std::string_view fallback_style = style_is_italic(style) ? "Italic" : "Regular";
  for (std::string_view wanted : {style, fallback_style}) {
    std::string key = style_key(wanted);
    for (const auto& f : by_legacy) {
      if (style_key(f->legacy_names->style) == key) return f;
    }
  }
  return choose_face(by_legacy, style);
}

// The settings of a variation style; none when an item is malformed.
std::optional<UserCoordinates> parse_variation_settings(std::string_view style, UserCoordinates settings) {
  // When there is no '{', npos + 1 wraps to 0 and the whole style is parsed.
  std::string_view text = style.substr(style.find('{') + 1);
  while (!text.empty() && text.back() == '}') text.remove_suffix(1);
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    // Items are comma-separated tag:value pairs. Example: "Bold {wght:650, wdth:90}" gives wght
    // 650 and wdth 90.
    std::string_view item = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view tag = trim_unicode_space(item.substr(0, colon));
    auto value = core::parse_f64(trim_unicode_space(item.substr(colon + 1)));
    // After trimming, a tag must be exactly four bytes and the value must parse as a number. Any
    // failing item rejects the whole style.
    if (tag.size() != 4 || !value) return std::nullopt;
    VariationSetting setting{{tag[0], tag[1], tag[2], tag[3]}, static_cast<float>(*value)};
    // Settings start from the base face's user coordinates. A repeated tag overwrites the earlier
    // value in place, so the last one wins.
    auto same = std::find_if(settings.begin(), settings.end(), [&](const auto& s) { return s.tag == setting.tag; });
    if (same != settings.end()) {
      same->value = setting.value;
    } else {
      settings.push_back(setting);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return settings;
}

bool has_variation_axes(const FontFace& face) {
  hb_face_t* opened = shaper_face(face);
  if (!opened) return false;
  auto fvar = table_bytes(opened, "fvar");
  // Reads the fvar header's axis count, big-endian at bytes 8 and 9. A table shorter than the
  // 16-byte header counts as having no axes.
  return fvar.size() >= 16 && ((fvar[8] << 8) | fvar[9]) != 0;
}

FaceHandle query_variation_style(FontDb& db, std::string_view family, std::string_view style) {
  {
    std::shared_lock lock(db.faces_lock);
    for (const auto& f : db.faces) {
      // Reuses an instance already built for this exact style string. The family compares
      // case-insensitively, the style case-sensitively.
      if (core::ascii_iequals(f->family, family) && f->style == style) return f;
    }
  }
  // The base style is the text before '{', trimmed; for example, "Bold" for "Bold {wght:650}".
  FaceHandle base = query_plain_style(db, family, trim_unicode_space(style.substr(0, style.find('{'))));
  if (!base) return nullptr;
  // A face without variation axes is returned as is, and the settings are ignored.
  if (!has_variation_axes(*base)) return base;
  auto settings = parse_variation_settings(style, base->user_coords);
  if (!settings) return nullptr;
  FaceHandle instance =
      build_font_face(base->data, base->face_index, base->family, std::string(style), std::move(*settings));
  if (!instance) return nullptr;
  // Each path below pairs this call with exactly one after_font_db_change, whether the new
  // instance is appended or a concurrent one is reused.
  before_font_db_change();
  {
    std::unique_lock lock(db.faces_lock);
    // Another thread may have built the same instance meanwhile.
    for (const auto& f : db.faces) {
      if (core::ascii_iequals(f->family, family) && f->style == style) {
        // The lock is dropped before notifying, as on the appending path. The instance just built
        // is discarded.
        lock.unlock();
        after_font_db_change(FontDbChange::VariationInstance, false);
        return f;
      }
    }
    db.faces.push_back(instance);
  }
  after_font_db_change(FontDbChange::VariationInstance, true);
  return instance;
}

bool catalog_has_family(FontDb& db, std::string_view family) {
  // Makes sure the system scan has run before the catalogue is read.
  init_system_font_scan(db);
  std::shared_lock lock(db.catalog_lock);
  return std::any_of(db.catalog.begin(), db.catalog.end(),
                     [&](const CatalogEntry& e) { return core::ascii_iequals(e.family, family); });
}

bool family_marked_loaded(FontDb& db, const std::string& key) {
  std::lock_guard families(db.loaded_families_lock);
  return db.loaded_families.contains(key);
}

// Loads a family's files once and marks it loaded. A family the catalogue
// does not name can gain no face, so it is only marked, without waiting
// for the thread's turn.
void load_family_once(FontDb& db, std::string_view family, std::string key) {
  // Both branches insert the key, so later queries for the family skip loading through
  // family_marked_loaded.
  if (!catalog_has_family(db, family)) {
    std::lock_guard families(db.loaded_families_lock);
    db.loaded_families.insert(std::move(key));
    return;
  }
  before_font_db_change();
  bool appended = false;
  {
    std::lock_guard families(db.loaded_families_lock);
    // Checked again under the lock because another thread may have loaded the family since
    // family_marked_loaded. Holding loaded_families_lock through the load makes loaders of every
    // family wait in turn.
    if (!db.loaded_families.contains(key)) {
      const std::size_t before = font_db_face_count(db);
      {
        // family_loading is taken while loaded_families_lock is held, so any other code that takes
        // both must take them in this order.
        std::lock_guard loading(db.family_loading);
        load_family_from_catalog(db, family);
      }
      // True only when the load added faces, judged by comparing face counts.
      appended = font_db_face_count(db) > before;
      db.loaded_families.insert(std::move(key));
    }
  }
  // Notifies even when nothing was added, passing appended as false.
  after_font_db_change(FontDbChange::FacesAppended, appended);
}

}  // namespace

FaceHandle query_face(FontDb& db, std::string_view family, std::string_view style) {
  note_font_db_lookup();
  // Any '{' in the style marks a variation request.
  if (style.find('{') != std::string_view::npos) return query_variation_style(db, family, style);
  return query_plain_style(db, family, style);
}

bool font_db_has_loaded_family(const FontDb& db, std::string_view family) {
  note_font_db_lookup();
  std::shared_lock lock(db.faces_lock);
  return std::any_of(db.faces.begin(), db.faces.end(), [&](const FaceHandle& f) {
    return core::ascii_iequals(f->family, family) ||
           (f->legacy_names && core::ascii_iequals(f->legacy_names->family, family));
  });
}

bool font_db_has_family(FontDb& db, std::string_view family) {
  // Loaded faces are checked first, so the catalogue, and a possible first system scan, is reached
  // only on a miss.
  return font_db_has_loaded_family(db, family) || catalog_has_family(db, family);
}

bool load_family_from_catalog(FontDb& db, std::string_view family) {
  init_system_font_scan(db);
  std::vector<std::filesystem::path> paths;
  {
    std::shared_lock lock(db.catalog_lock);
    for (const auto& e : db.catalog) {
      if (core::ascii_iequals(e.family, family)) paths.push_back(e.path);
    }
  }
  // Sorting and then unique removes repeated paths, since several catalogue entries of one file
  // can carry the same family.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  std::vector<std::vector<std::uint8_t>> files;
  for (const auto& p : paths) {
    // Files for which read_font_file returns nothing are skipped.
    if (auto bytes = read_font_file(db, p, MAX_FONT_FILE_BYTES)) files.push_back(std::move(*bytes));
  }
  add_font_files(db, std::move(files));
  // The result is true when any face answers to the family by typographic or legacy name,
  // including faces loaded earlier.
  return font_db_has_loaded_family(db, family);
}

FaceHandle query_family_face(FontDb& db, std::string_view family, std::string_view style) {
  note_font_db_lookup();
  // The key is the Unicode lower-cased family, so "Arial" and "ARIAL" load once, while face
  // matching compares names ASCII case-insensitively.
  std::string key = unicode_lower(family);
  if (!family_marked_loaded(db, key)) load_family_once(db, family, std::move(key));
  return query_face(db, family, style);
}

}  // namespace vantrel::fonts
