// EMF+ DrawString and DrawDriverString. DrawString splits its text into lines
// (word-wrapped to its layout rectangle unless the string format says not
// to), aligns the block of lines in the rectangle and clips each line to it;
// DrawDriverString draws its glyphs as one line at the first glyph position,
// with the advances the positions give. Every record that fails a check is
// skipped as a whole: no text is ever drawn in part.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "emfplus/emf_plus_drawing.hpp"
#include "emfplus/emf_plus_text.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

constexpr std::uint16_t DRAW_STRING = 0x401C;
constexpr std::uint16_t DRAW_DRIVER_STRING = 0x4036;

constexpr std::uint32_t FORMAT_NO_WRAP = 0x1000;
constexpr std::uint32_t FORMAT_NO_CLIP = 0x4000;
constexpr std::uint32_t ALIGN_CENTRE = 1;
constexpr std::uint32_t ALIGN_FAR = 2;
constexpr double LINE_SPACING = 1.2;

constexpr std::uint32_t DRIVER_CHARACTER_CODES = 0x1;
constexpr std::uint32_t DRIVER_REALIZED_ADVANCE = 0x4;

// Families whose glyph indices are taken as characters: index + 29 for the
// indices 3..97, which cover U+0020..U+007E.
constexpr std::array<std::string_view, 10> GLYPH_INDEX_FAMILIES = {
    "arial",         "tahoma",      "impact",       "verdana",       "georgia",
    "arial black",   "courier new", "trebuchet ms", "comic sans ms", "times new roman"};
constexpr std::uint16_t FIRST_MAPPED_GLYPH = 3;
constexpr std::uint16_t LAST_MAPPED_GLYPH = 97;
constexpr std::uint16_t GLYPH_TO_CHARACTER = 29;

// The font object named by the record's object id.
const EmfPlusFont* record_font(const EmfPlusState& state, std::uint16_t flags) {
  const std::size_t id = flags & 0xFF;
  if (id >= EMF_PLUS_OBJECT_SLOTS) return nullptr;
  return std::get_if<EmfPlusFont>(&state.objects[id]);
}

// The text colour from the brush field at data offset 0.
std::optional<PackedColor> record_text_color(const EmfPlusState& state, std::uint16_t flags,
                                             const core::ByteReader& r) {
  const auto field = r.u32le_at(0);
  if (!field) return std::nullopt;
  const auto brush = resolve_emf_plus_brush(state, flags, *field);
  if (!brush) return std::nullopt;
  return emf_plus_brush_color(*brush);
}

// `n` UTF-16 code units at `offset`; none unless all of them lie inside the data.
std::optional<std::u16string> read_string_chars(const core::ByteReader& r, std::uint64_t offset, std::uint64_t n) {
  const std::uint64_t size = r.data().size();
  if (offset > size || n > (size - offset) / 2) return std::nullopt;
  std::u16string units;
  units.reserve(n);
  for (std::uint64_t i = 0; i < n; ++i) {
    const auto u = r.u16le_at(offset + 2 * i);
    if (!u) return std::nullopt;
    units.push_back(static_cast<char16_t>(*u));
  }
  return units;
}

// `n` u16 glyph codes at `offset`; none unless all of them lie inside the data.
std::optional<std::u16string> read_glyph_codes(const core::ByteReader& r, std::uint64_t offset, std::uint64_t n) {
  return read_string_chars(r, offset, n);
}

// The string format named by `id`; flags 0 and near alignments for any other slot.
EmfPlusStringFormat record_string_format(const EmfPlusState& state, std::uint32_t id) {
  if (id >= EMF_PLUS_OBJECT_SLOTS) return {};
  const auto* format = std::get_if<EmfPlusStringFormat>(&state.objects[id]);
  return format ? *format : EmfPlusStringFormat{};
}

std::optional<double> finite_f32(const core::ByteReader& r, std::uint64_t at) {
  const auto f = r.f32le_at(at);
  if (!f || !std::isfinite(*f)) return std::nullopt;
  return static_cast<double>(*f);
}

bool is_glyph_index_family(const std::string& family) {
  std::string lower = family;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return std::find(GLYPH_INDEX_FAMILIES.begin(), GLYPH_INDEX_FAMILIES.end(), lower) != GLYPH_INDEX_FAMILIES.end();
}

// Glyph indices of a listed family as characters; none for another family
// or an index outside the mapped range.
std::optional<std::u16string> glyph_indices_as_text(const std::string& family, std::u16string codes) {
  if (!is_glyph_index_family(family)) return std::nullopt;
  for (char16_t& c : codes) {
    if (c < FIRST_MAPPED_GLYPH || c > LAST_MAPPED_GLYPH) return std::nullopt;
    c = static_cast<char16_t>(c + GLYPH_TO_CHARACTER);
  }
  return codes;
}

void play_draw_string(const EmfPlusState& state, DeviceContext& dc, std::uint16_t flags,
                      std::span<const std::uint8_t> data) {
  const core::ByteReader r(data);
  const EmfPlusFont* font = record_font(state, flags);
  if (!font) return;
  const auto color = record_text_color(state, flags, r);
  if (!color) return;
  const auto format_id = r.u32le_at(4);
  const auto length = r.u32le_at(8);
  if (!format_id || !length) return;
  const EmfPlusStringFormat format = record_string_format(state, *format_id);
  const auto x = finite_f32(r, 12), y = finite_f32(r, 16), width = finite_f32(r, 20), height = finite_f32(r, 24);
  if (!x || !y || !width || !height) return;
  const auto text = read_string_chars(r, 28, std::min<std::uint64_t>(*length, MAX_EMF_PLUS_STRING_UNITS));
  if (!text) return;

  EmfPlusTextRunSettings settings{emf_plus_text_font(state.dpi, state.page_factor, *font), *color};
  const double size = -static_cast<double>(settings.font.height);
  const bool wrap = *width > 0 && !(format.flags & FORMAT_NO_WRAP);
  const std::vector<std::u16string> lines = wrap_text_lines(*text, wrap, *width, size);
  const double line_height = size * LINE_SPACING;
  const double block_height = static_cast<double>(lines.size()) * line_height;

  double x0 = *x;
  settings.align = EMF_PLUS_TEXT_LEFT_TOP;
  if (format.string_alignment == ALIGN_CENTRE) {
    x0 = *x + *width * 0.5;
    settings.align = EMF_PLUS_TEXT_CENTRE;
  } else if (format.string_alignment == ALIGN_FAR) {
    x0 = *x + *width;
    settings.align = EMF_PLUS_TEXT_RIGHT;
  }
  double y0 = *y;
  if (format.line_alignment == ALIGN_CENTRE) y0 = *y + (*height - block_height) * 0.5;
  if (format.line_alignment == ALIGN_FAR) y0 = *y + *height - block_height;
  if (*height > 0 && *width > 0 && !(format.flags & FORMAT_NO_CLIP))
    settings.clip = LogicalRect{*x, *y, *x + *width, *y + *height};

  const EmfPlusDrawFrame frame = current_draw_frame(state);
  if (lines.size() == 1 && format.line_alignment == ALIGN_FAR) {
    // A single far-aligned line sits on the rectangle's bottom edge.
    if (lines.front().empty()) return;
    settings.align += EMF_PLUS_TEXT_BOTTOM;
    draw_emf_plus_text_run(frame, dc, x0, *y + *height, lines.front(), {}, settings, XForm{});
    return;
  }
  for (std::size_t i = 0; i < lines.size() && !dc.abort; ++i) {
    if (lines[i].empty()) continue;
    draw_emf_plus_text_run(frame, dc, x0, y0 + static_cast<double>(i) * line_height, lines[i], {}, settings,
                           XForm{});
  }
}

void play_draw_driver_string(const EmfPlusState& state, DeviceContext& dc, std::uint16_t flags,
                             std::span<const std::uint8_t> data) {
  const core::ByteReader r(data);
  const EmfPlusFont* font = record_font(state, flags);
  if (!font) return;
  const auto color = record_text_color(state, flags, r);
  if (!color || data.size() < 16) return;
  const std::uint32_t options = *r.u32le_at(4);
  const std::uint32_t matrix_present = *r.u32le_at(8);
  const std::uint64_t n = std::min<std::uint64_t>(*r.u32le_at(12), MAX_EMF_PLUS_STRING_UNITS);
  auto text = read_glyph_codes(r, 16, n);
  if (!text) return;
  if (!(options & DRIVER_CHARACTER_CODES)) {
    text = glyph_indices_as_text(font->family, std::move(*text));
    if (!text) return;
  }
  const auto positions = read_emf_plus_points(data, 16 + 2 * n, n, false);
  if (!positions) return;
  XForm matrix;
  if (matrix_present != 0) {
    const auto m = read_emf_plus_matrix(data, 16 + 10 * n);
    if (!m) return;
    matrix = *m;
  }
  EmfPlusTextRunSettings settings{emf_plus_text_font(state.dpi, state.page_factor, *font), *color,
                                  EMF_PLUS_TEXT_BASELINE};
  if (n == 0) return;
  const std::vector<float> advances =
      (options & DRIVER_REALIZED_ADVANCE)
          ? std::vector<float>{}
          : glyph_advances_from_positions(*positions, -static_cast<double>(settings.font.height));
  const core::Point origin = positions->front();
  draw_emf_plus_text_run(current_draw_frame(state), dc, origin.x, origin.y, *text, advances, settings, matrix);
}

}  // namespace

void play_emf_plus_string_record(EmfPlusState& state, DeviceContext& dc, std::uint16_t type, std::uint16_t flags,
                                 std::span<const std::uint8_t> data) {
  if (type == DRAW_STRING) play_draw_string(state, dc, flags, data);
  if (type == DRAW_DRIVER_STRING) play_draw_driver_string(state, dc, flags, data);
}

}  // namespace vantrel::metafile
