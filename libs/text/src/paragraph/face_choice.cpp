// Face choice for the grapheme clusters of a paragraph: a symbol face for
// private-use symbol codes it maps, the previous face for neutral clusters
// (punctuation, digits, spaces) it covers within the same run, and otherwise
// the run's fallback chain for the cluster's script.
#include <algorithm>
#include <map>
#include <tuple>

#include "paragraph/paragraph_text.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/fallback.hpp"
#include "vantrel/fonts/resolve.hpp"
#include "vantrel/text/symbol_fonts.hpp"

namespace vantrel::text {

namespace {

// A cluster holding this selector is never neutral, so it never inherits the previous cluster's
// face.
constexpr char32_t TEXT_PRESENTATION_SELECTOR = 0xFE0E;
// Codes in this range are looked up in the run's symbol face by their low byte.
constexpr char32_t SYMBOL_AREA_FIRST = 0xF000;
constexpr char32_t SYMBOL_AREA_LAST = 0xF0FF;

using CandidateKey = std::tuple<std::uint64_t, std::uint8_t, bool, fonts::ScriptTag>;

// Neutral means no character gets a script from script_of_char, none is the text selector, and the
// cluster does not want emoji presentation. Only such clusters may reuse the face of the cluster
// before them.
bool is_neutral_cluster(std::span<const char32_t> cluster) {
  for (const char32_t c : cluster) {
    if (script_of_char(c) || c == TEXT_PRESENTATION_SELECTOR) return false;
  }
  return !fonts::wants_emoji_presentation(cluster);
}

// The run's symbol face when the cluster starts with a symbol code that face maps.
fonts::FaceHandle symbol_face_for_cluster(fonts::FontDb& db, const RunStyle& run, std::span<const char32_t> cluster) {
  // No symbol typeface, an empty cluster, a code outside the symbol area, a family missing from
  // the database, or a face with no glyph all give null, which leaves the cluster to the later
  // steps.
  if (!run.sym_typeface || cluster.empty()) return nullptr;
  const char32_t first = cluster.front();
  if (first < SYMBOL_AREA_FIRST || first > SYMBOL_AREA_LAST) return nullptr;
  if (!fonts::font_db_has_family(db, *run.sym_typeface)) return nullptr;
  fonts::FaceHandle face = fonts::query_face_with_fallbacks(db, *run.sym_typeface, run.style_name);
  // Keeps only the low byte: 0xF041 is looked up as 0x41.
  if (!symbol_glyph_for_char(*face, first & 0xFF)) return nullptr;
  return face;
}

bool previous_face_serves(const fonts::FaceHandle& previous, const ParagraphText& paragraph, std::size_t s,
                          std::uint64_t run_index, std::span<const char32_t> cluster) {
  // The previous face carries over only inside one run: the character before the cluster must
  // exist and belong to the same run.
  if (!previous || s == 0 || s - 1 >= paragraph.char_runs.size()) return false;
  if (paragraph.char_runs[s - 1] != run_index) return false;
  if (!is_neutral_cluster(cluster)) return false;
  // Color faces and symbol fonts are never carried over, and the face must cover every character
  // of the cluster.
  return !fonts::face_is_color(*previous) && !is_symbol_font_name(previous->family) &&
         fonts::face_covers_text(*previous, cluster);
}

// Matches by the handle's pointer, not by family, and appends an unseen face. Indices already
// handed out stay valid because faces are only ever appended.
std::uint64_t face_index(std::vector<fonts::FaceHandle>& faces, const fonts::FaceHandle& face) {
  const auto found =
      std::find_if(faces.begin(), faces.end(), [&](const fonts::FaceHandle& f) { return f.get() == face.get(); });
  if (found != faces.end()) return static_cast<std::uint64_t>(found - faces.begin());
  faces.push_back(face);
  return faces.size() - 1;
}

}  // namespace

std::vector<std::uint64_t> choose_paragraph_faces(fonts::FontDb& db, const model::StyleContext& context,
                                                  const ParagraphText& paragraph,
                                                  std::vector<fonts::FaceHandle>& faces) {
  const std::size_t n = paragraph.chars.size();
  std::vector<std::uint64_t> char_faces(n, 0);
  const fonts::ScriptOfChar script_function = &script_of_char;
  // Fallback chains cached for this call, one per run, class and script combination, so
  // fallback_face_for_run runs once per distinct key rather than once per cluster.
  std::map<CandidateKey, std::vector<fonts::FaceHandle>> candidates;
  fonts::FaceHandle previous;
  for (const auto& [s, e] : paragraph.graphemes) {
    // Malformed ranges and clusters whose run has no style are skipped: their characters keep face
    // index 0, and `previous` is left unchanged.
    if (s > e || e > n) continue;
    const std::uint64_t run_index = paragraph.run_index(s);
    if (run_index >= paragraph.run_styles.size()) continue;
    const RunStyle& run = paragraph.run_styles[run_index];
    // Characters beyond the script list get a default CharScript.
    const CharScript info = s < paragraph.scripts.size() ? paragraph.scripts[s] : CharScript{};
    const std::span<const char32_t> cluster(paragraph.chars.data() + s, e - s);

    // The preference order is the run's symbol face, then the previous face for a neutral cluster,
    // then the run's fallback chain for the cluster's class and script.
    fonts::FaceHandle choice = symbol_face_for_cluster(db, run, cluster);
    if (!choice && previous_face_serves(previous, paragraph, s, run_index, cluster)) choice = previous;
    if (!choice) {
      const CandidateKey key{run_index, info.char_class, info.has_script, info.tag};
      auto found = candidates.find(key);
      if (found == candidates.end()) {
        std::optional<std::string_view> script;
        if (info.has_script) script = std::string_view(info.tag.data(), info.tag.size());
        found = candidates.emplace(key, fallback_face_for_run(db, context, run, info.char_class, script)).first;
      }
      choice = fonts::fallback_face_for_text(db, cluster, found->second, run.style_name, script_function);
    }
    const std::uint64_t index = face_index(faces, choice);
    // Every character of a cluster gets the same face index, so a cluster is never split across
    // faces.
    std::fill(char_faces.begin() + static_cast<std::ptrdiff_t>(s), char_faces.begin() + static_cast<std::ptrdiff_t>(e),
              index);
    // Whatever was chosen, a fallback included, becomes the face a following neutral cluster may
    // reuse.
    previous = std::move(choice);
  }
  return char_faces;
}

}  // namespace vantrel::text
