// One HarfBuzz call per piece. The characters are added with up to
// SHAPING_CONTEXT_CHARS code points of context on each side (item offset and
// length), every character's cluster is set before shaping, the shaper
// guesses the segment properties and the caller's script, language and
// direction then override them. The default cluster level is kept, so marks
// merge into their base's cluster.
#include "shaping/piece_shaper.hpp"

#include <hb.h>

#include <algorithm>
#include <array>

#include "shaping/shaper_observer.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::text {
namespace {

// The buffer each thread reuses for its shaping calls.
struct ThreadBuffer {
  // Created on a thread's first shaping call and destroyed at thread exit; copying is deleted so
  // one buffer is never destroyed twice.
  hb_buffer_t* buffer = hb_buffer_create();
  ThreadBuffer() = default;
  ThreadBuffer(const ThreadBuffer&) = delete;
  ThreadBuffer& operator=(const ThreadBuffer&) = delete;
  ~ThreadBuffer() { hb_buffer_destroy(buffer); }
};

// Clearing drops the previous call's text and segment properties; the buffer stays owned by the
// thread's holder.
hb_buffer_t* cleared_thread_buffer() {
  thread_local ThreadBuffer holder;
  hb_buffer_clear_contents(holder.buffer);
  return holder.buffer;
}

// Packs the four bytes big-endian, as HarfBuzz tags are: "liga" becomes 'l' << 24 | 'i' << 16 |
// 'g' << 8 | 'a'. The unsigned char casts keep bytes above 0x7F from sign-extending.
hb_tag_t tag_of(const std::array<char, 4>& tag) {
  return (hb_tag_t{static_cast<unsigned char>(tag[0])} << 24) | (hb_tag_t{static_cast<unsigned char>(tag[1])} << 16) |
         (hb_tag_t{static_cast<unsigned char>(tag[2])} << 8) | hb_tag_t{static_cast<unsigned char>(tag[3])};
}

// Per thread: set_shaper_observer affects only shaping done later on the calling thread.
thread_local ShaperObserver current_observer;

// Called after the buffer's script, language and direction are final and before hb_shape, so the
// observer sees what the shaper will use.
void notify_observer(hb_buffer_t* buffer, std::uint64_t piece_bytes, std::uint64_t piece_chars) {
  if (!current_observer.on_shape) return;
  ShaperCall call;
  call.piece_bytes = piece_bytes;
  call.piece_chars = piece_chars;
  // hb_tag_to_string writes four characters without a terminator into call.script.
  hb_tag_to_string(hb_script_to_iso15924_tag(hb_buffer_get_script(buffer)), call.script.data());
  const char* language = hb_language_to_string(hb_buffer_get_language(buffer));
  call.language = language ? language : "";
  call.rtl = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
  current_observer.on_shape(current_observer.context, call);
}

}  // namespace

void set_shaper_observer(ShaperObserver observer) { current_observer = observer; }
const ShaperObserver& shaper_observer() { return current_observer; }

std::uint32_t shaper_script_for_tag(const fonts::ScriptTag& tag) {
  return static_cast<std::uint32_t>(hb_script_from_string(tag.data(), static_cast<int>(tag.size())));
}

std::uint32_t first_real_script(std::span<const char32_t> chars) {
  hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
  for (char32_t c : chars) {
    const hb_script_t script = hb_unicode_script(funcs, c);
    if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN) {
      return static_cast<std::uint32_t>(script);
    }
  }
  return static_cast<std::uint32_t>(HB_SCRIPT_UNKNOWN);
}

PieceShaping shape_piece_with_shaper(hb_font_t* font, const ShapeCacheKey& key, std::span<const std::uint32_t> clusters,
                                     std::uint64_t piece_bytes) {
  // Characters of the piece itself, without the context on either side.
  const std::size_t piece_chars = key.chars.size() - key.pre_context - key.post_context;
  hb_buffer_t* buffer = cleared_thread_buffer();
  static_assert(sizeof(hb_codepoint_t) == sizeof(char32_t));
  // The context characters are added too but lie outside the item, so the shaper reads them
  // without producing glyphs for them.
  hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(key.chars.data()),
                           static_cast<int>(key.chars.size()), key.pre_context, static_cast<int>(piece_chars));
  unsigned length = 0;
  hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &length);
  // The glyph infos cover the item only, so clusters[i] goes to piece character i.
  for (unsigned i = 0; i < length && i < clusters.size(); ++i) infos[i].cluster = clusters[i];

  // Guessing fills unset properties; the settings that follow replace the guess, and the direction
  // is always taken from key.rtl.
  hb_buffer_guess_segment_properties(buffer);
  if (key.script != 0) hb_buffer_set_script(buffer, static_cast<hb_script_t>(key.script));
  if (!key.language.empty()) {
    hb_buffer_set_language(buffer, hb_language_from_string(key.language.data(), static_cast<int>(key.language.size())));
  }
  hb_buffer_set_direction(buffer, key.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);

  std::vector<hb_feature_t> features;
  features.reserve(key.features.size());
  for (const ShapeFeature& f : key.features) features.push_back({tag_of(f.tag), f.value, f.start, f.end});
  notify_observer(buffer, piece_bytes, piece_chars);
  hb_shape(font, buffer, features.data(), static_cast<unsigned>(features.size()));

  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
  // Output of more than MAX_GLYPHS_PER_SHAPED_CHAR glyphs per piece character is discarded; the
  // caller then falls back to one glyph per character.
  if (count > MAX_GLYPHS_PER_SHAPED_CHAR * piece_chars) return std::nullopt;
  std::vector<PieceGlyph> out;
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // A cluster is always the value of one of the piece's characters.
    auto at = std::lower_bound(clusters.begin(), clusters.end(), glyphs[i].cluster);
    // A cluster above every character's value is pinned to the last character.
    if (at == clusters.end()) at = clusters.end() - 1;
    out.push_back({static_cast<std::uint32_t>(at - clusters.begin()), glyphs[i].codepoint, positions[i].x_advance,
                   positions[i].x_offset, positions[i].y_offset});
  }
  return out;
}

}  // namespace vantrel::text
