// Run shaping: a checked byte range cut into pieces for the shaper, each
// piece looked up in the shaping cache or shaped, the pieces put into visual
// order; and the character-map-only twins.
#include "vantrel/text/run_shaping.hpp"

#include <algorithm>
#include <utility>

#include "shaping/caps_transform.hpp"
#include "shaping/cmap_mapping.hpp"
#include "shaping/piece_shaper.hpp"
#include "shaping/shape_cache.hpp"
#include "unicode/offset_map.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/text/bidi.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/script.hpp"
#include "vantrel/text/symbol_fonts.hpp"

namespace vantrel::text {
namespace {

bool is_continuation_byte(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

// A position at or before p where core's decoder starts a character, found
// without decoding from the start of the text: a byte that is not a
// continuation byte always starts one, and a lead byte takes at most three
// continuation bytes after it.
std::size_t decoding_start_at_or_before(std::string_view text, std::size_t p) {
  for (std::size_t k = 0; k <= 3 && k <= p; ++k) {
    if (p - k >= text.size() || !is_continuation_byte(text[p - k])) return p - k;
  }
  return p;
}

// True when p is the start of a character as core's decoder reads the whole
// text (or the text's end).
bool is_char_boundary(std::string_view text, std::size_t p) {
  if (p == 0 || p == text.size()) return true;
  if (p > text.size()) return false;
  std::size_t pos = decoding_start_at_or_before(text, p);
  while (pos < p && core::next_code_point(text, pos)) {
  }
  return pos == p;
}

bool is_valid_range(std::string_view text, std::uint64_t start, std::uint64_t end) {
  return start <= end && end <= text.size() && is_char_boundary(text, start) && is_char_boundary(text, end);
}

// Up to n code points of the text ending at the character boundary p.
std::u32string chars_before(std::string_view text, std::size_t p, std::size_t n) {
  std::u32string out;
  if (n == 0 || p == 0) return out;
  std::size_t pos = decoding_start_at_or_before(text, p > 4 * n ? p - 4 * n : 0);
  while (pos < p) {
    const auto c = core::next_code_point(text, pos);
    if (!c) break;
    out.push_back(*c);
  }
  if (out.size() > n) out.erase(0, out.size() - n);
  return out;
}

// Up to n code points of the text starting at the character boundary p.
std::u32string chars_after(std::string_view text, std::size_t p, std::size_t n) {
  std::u32string out;
  while (out.size() < n) {
    const auto c = core::next_code_point(text, p);
    if (!c) break;
    out.push_back(*c);
  }
  return out;
}

// The characters of the range after the run's transforms, with byte
// offsets relative to the range start (plus the range length).
DecodedText transformed_range(std::string_view range, const ShapeTransforms* transforms) {
  DecodedText decoded = decode_utf8_with_offsets(range);
  if (!transforms) return decoded;
  const bool symbol = transforms->sym_typeface && transforms->face && is_symbol_font_name(*transforms->sym_typeface) &&
                      core::ascii_iequals(*transforms->sym_typeface, transforms->face->family);
  if (!transforms->caps && !symbol) return decoded;
  for (char32_t& c : decoded.chars) {
    if (transforms->caps) c = caps_transformed_char(c);
    if (symbol && c >= 0xF000 && c <= 0xF0FF) {
      if (const auto mapped = symbol_glyph_for_char(*transforms->face, c)) c = *mapped;
    }
  }
  return decoded;
}

// "EN_us" becomes "en-us".
std::string normalized_language(std::string_view language) {
  std::string out = core::ascii_lower(language);
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

// The shaper's settings shared by every piece of the range.
struct PieceSettings {
  std::uint32_t script = 0;  // 0 keeps the shaper's guess
  std::string language;      // empty keeps the shaper's guess
};

PieceSettings piece_settings(const ShapeRequest& request, std::size_t piece_count, std::u32string_view chars) {
  PieceSettings settings;
  if (request.script) {
    settings.script = shaper_script_for_tag(*request.script);
  } else if (piece_count >= 2) {
    settings.script = first_real_script(chars);
  }
  std::optional<std::string_view> language = request.language;
  if (!language && request.script) language = default_language_for_script(*request.script);
  if (language && !language->empty()) settings.language = normalized_language(*language);
  return settings;
}

// The glyphs of characters [first, last) of the range, from the cache or
// the shaper; the character-map mapping when the shaping exploded.
void shape_piece(const fonts::FontFace& face, hb_font_t* font, std::string_view text, std::uint64_t start,
                 const DecodedText& range, std::size_t first, std::size_t last, const ShapeRequest& request,
                 const PieceSettings& settings, std::vector<ShapedGlyph>& out) {
  const std::u32string_view chars(range.chars);
  const std::span<const std::size_t> offsets(range.offsets);
  const std::size_t piece_start = offsets[first];

  ShapeCacheKey key;
  const std::size_t inside_before = std::min(first, SHAPING_CONTEXT_CHARS);
  if (inside_before < SHAPING_CONTEXT_CHARS) {
    key.chars = chars_before(text, start, SHAPING_CONTEXT_CHARS - inside_before);
  }
  key.chars.append(chars.substr(first - inside_before, inside_before));
  key.pre_context = static_cast<std::uint32_t>(key.chars.size());
  key.chars.append(chars.substr(first, last - first));
  const std::size_t inside_after = std::min(chars.size() - last, SHAPING_CONTEXT_CHARS);
  key.chars.append(chars.substr(last, inside_after));
  if (inside_after < SHAPING_CONTEXT_CHARS) {
    key.chars.append(chars_after(text, start + offsets[chars.size()], SHAPING_CONTEXT_CHARS - inside_after));
  }
  key.post_context = static_cast<std::uint32_t>(key.chars.size() - key.pre_context - (last - first));
  key.features.assign(request.features.begin(), request.features.end());
  key.language = settings.language;
  key.face_id = face.face_id;
  key.script = settings.script;
  key.rtl = request.rtl;

  auto emit = [&](const PieceShaping& shaped) {
    if (!shaped) {
      append_cmap_glyphs(face, chars.substr(first, last - first), offsets.subspan(first, last - first), start,
                         request.rtl, out);
      return;
    }
    for (const PieceGlyph& g : *shaped) {
      const std::size_t index = std::min<std::size_t>(first + g.char_index, last - 1);
      out.push_back({start + offsets[index], g.glyph_id, g.x_advance, g.x_offset, g.y_offset});
    }
  };
  if (const PieceShaping* hit = find_cached_shaping(key)) {
    emit(*hit);
    return;
  }
  // Clusters relative to the piece, which always fit the shaper's 32 bits;
  // they order the characters exactly as whole-text offsets would.
  std::vector<std::uint32_t> clusters;
  clusters.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) clusters.push_back(static_cast<std::uint32_t>(offsets[i] - piece_start));
  PieceShaping shaped = shape_piece_with_shaper(font, key, clusters, offsets[last] - piece_start);
  emit(shaped);
  store_cached_shaping(std::move(key), std::move(shaped));
}

std::vector<ShapedGlyph> shape_range_without_layout(const fonts::FontFace& face, std::string_view text,
                                                    std::uint64_t start, std::uint64_t end, bool rtl,
                                                    const ShapeTransforms* transforms) {
  if (!is_valid_range(text, start, end) || !fonts::shaper_font(face)) return {};
  const DecodedText range = transformed_range(text.substr(start, end - start), transforms);
  std::vector<ShapedGlyph> out;
  append_cmap_glyphs(face, range.chars, range.offsets, start, rtl, out);
  return out;
}

std::vector<ShapedGlyph> shape_range(const fonts::FontFace& face, std::string_view text, std::uint64_t start,
                                     std::uint64_t end, const ShapeRequest& request,
                                     const ShapeTransforms* transforms) {
  if (!is_valid_range(text, start, end)) return {};
  hb_font_t* font = fonts::shaper_font(face);
  if (!font) return shape_range_without_layout(face, text, start, end, request.rtl, transforms);

  const std::string_view range_text = text.substr(start, end - start);
  const DecodedText range = transformed_range(range_text, transforms);
  const std::vector<ShapingPiece> pieces = split_text_for_shaping(range_text, MAX_SHAPING_PIECE_BYTES);
  const PieceSettings settings = piece_settings(request, pieces.size(), range.chars);

  // Every piece's glyphs go into one list; piece_starts marks where each begins.
  std::vector<ShapedGlyph> glyphs;
  glyphs.reserve(range.chars.size());
  std::vector<std::size_t> piece_starts;
  piece_starts.reserve(pieces.size());
  for (const ShapingPiece& piece : pieces) {
    const auto first = char_index_starting_at(range.offsets, piece.first);
    const auto last = char_index_starting_at(range.offsets, piece.second);
    if (!first || !last || *last <= *first) continue;
    piece_starts.push_back(glyphs.size());
    shape_piece(face, font, text, start, range, *first, *last, request, settings, glyphs);
  }
  if (!request.rtl || pieces.size() < 2) return glyphs;

  // Right to left: the last piece comes first, each keeping its own order.
  std::vector<ShapedGlyph> out;
  out.reserve(glyphs.size());
  std::size_t piece_end = glyphs.size();
  for (auto it = piece_starts.rbegin(); it != piece_starts.rend(); ++it) {
    out.insert(out.end(), glyphs.begin() + static_cast<std::ptrdiff_t>(*it),
               glyphs.begin() + static_cast<std::ptrdiff_t>(piece_end));
    piece_end = *it;
  }
  return out;
}

}  // namespace

std::vector<ShapedGlyph> shape_run_into_chars(const fonts::FontFace& face, std::string_view text, std::uint64_t start,
                                              std::uint64_t end, const ShapeRequest& request,
                                              const ShapeTransforms& transforms) {
  return shape_range(face, text, start, end, request, &transforms);
}

std::vector<ShapedGlyph> shape_text_segment(const fonts::FontFace& face, std::string_view text, std::uint64_t start,
                                            std::uint64_t end, const ShapeRequest& request) {
  return shape_range(face, text, start, end, request, nullptr);
}

std::vector<ShapedGlyph> shape_metafile_segment(const fonts::FontFace& face, std::string_view text, std::uint64_t start,
                                                std::uint64_t end, const ShapeRequest& request) {
  return shape_range(face, text, start, end, request, nullptr);
}

std::vector<ShapedGlyph> shape_run_without_layout(const fonts::FontFace& face, std::string_view text,
                                                  std::uint64_t start, std::uint64_t end, bool rtl,
                                                  const ShapeTransforms& transforms) {
  return shape_range_without_layout(face, text, start, end, rtl, &transforms);
}

std::vector<ShapedGlyph> shape_segment_without_layout(const fonts::FontFace& face, std::string_view text,
                                                      std::uint64_t start, std::uint64_t end, bool rtl) {
  return shape_range_without_layout(face, text, start, end, rtl, nullptr);
}

std::vector<ShapedGlyph> shape_metafile_segment_without_layout(const fonts::FontFace& face, std::string_view text,
                                                               std::uint64_t start, std::uint64_t end, bool rtl) {
  return shape_range_without_layout(face, text, start, end, rtl, nullptr);
}

std::vector<ShapedGlyph> shape_text_by_direction(const fonts::FontFace& face, std::string_view text,
                                                 std::span<const ShapeFeature> features) {
  std::vector<ShapedGlyph> out;
  for (const DirectionalRun& run : split_directional_runs(text)) {
    ShapeRequest request;
    request.features = features;
    request.rtl = run.rtl;
    std::vector<ShapedGlyph> glyphs = shape_text_segment(face, text, run.start, run.end, request);
    if (run.rtl && glyphs.size() >= 2) {
      std::stable_sort(glyphs.begin(), glyphs.end(),
                       [](const ShapedGlyph& a, const ShapedGlyph& b) { return a.cluster < b.cluster; });
    }
    out.insert(out.end(), glyphs.begin(), glyphs.end());
  }
  return out;
}

std::optional<std::string_view> default_language_for_script(const fonts::ScriptTag& tag) {
  static constexpr std::pair<fonts::ScriptTag, std::string_view> DEFAULTS[] = {
      {{'A', 'r', 'a', 'b'}, "ar"},  {{'D', 'e', 'v', 'a'}, "hi"}, {{'H', 'e', 'b', 'r'}, "he"},
      {{'S', 'y', 'r', 'c'}, "syr"}, {{'T', 'h', 'a', 'a'}, "dv"}, {{'T', 'h', 'a', 'i'}, "th"}};
  for (const auto& [script, language] : DEFAULTS) {
    if (script == tag) return language;
  }
  return std::nullopt;
}

}  // namespace vantrel::text
