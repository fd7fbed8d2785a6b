// Handlers of the EMF text records, UTF-16 text with its advances, and
// placing a run of text as a text drawing.
#include <cmath>
#include <numbers>
#include <utility>

#include "records/emf_types.hpp"
#include "shapes/shapes.hpp"
#include "text/text_records.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Turns each of the three text records into one text drawing. A handler reads the reference point,
// count, options and optional rectangle at fixed offsets, and caps the count at MAX_TEXT_CHARS. It
// then checks that the text lies inside the record, reads optional advances and decodes the text
// to UTF-8. place_text uses the context's mapping, font, text_align, colours and current position:
// it may first fill the opaque rectangle, moves the current position under TA_UPDATECP, and
// records a MetafileTextRun whose frame carries the text's device scale and angle.
constexpr std::uint32_t TA_UPDATECP = 1;
// Horizontal alignment uses two bits, 0 for left, 2 for right and 6 for centre; vertical uses 0
// for top, 8 for bottom and 0x18 for baseline.
constexpr std::uint32_t TA_HORIZONTAL_MASK = 6;
constexpr std::uint32_t TA_CENTER = 6;
constexpr std::uint32_t TA_RIGHT = 2;
constexpr std::uint32_t TA_VERTICAL_MASK = 0x18;
constexpr std::uint32_t TA_BASELINE = 0x18;
constexpr std::uint32_t TA_BOTTOM = 8;
constexpr std::uint8_t ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2;
constexpr std::uint8_t ALIGN_TOP = 0, ALIGN_BASELINE = 1, ALIGN_BOTTOM = 2;
constexpr char32_t REPLACEMENT = 0xFFFD;

std::optional<LogicalRect> read_rect(const core::ByteReader& r, std::size_t at) {
  const auto l = r.i32le_at(at), t = r.i32le_at(at + 4), rr = r.i32le_at(at + 8), b = r.i32le_at(at + 12);
  if (!l || !t || !rr || !b) return std::nullopt;
  return LogicalRect{static_cast<double>(*l), static_cast<double>(*t), static_cast<double>(*rr),
                     static_cast<double>(*b)};
}

std::vector<char16_t> read_utf16_units(std::span<const std::uint8_t> record, std::uint64_t offset,
                                       std::uint64_t count) {
  const core::ByteReader r(record);
  std::vector<char16_t> units;
  units.reserve(count);
  // Units past the record's end read as 0, so callers check the range first.
  for (std::uint64_t i = 0; i < count; ++i) units.push_back(static_cast<char16_t>(r.u16le_at(offset + 2 * i).value_or(0)));
  return units;
}

std::uint8_t font_charset(const DeviceContext& dc) { return dc.font ? dc.font->charset : 0; }

// The text block of EMR_EXTTEXTOUTA and EMR_EXTTEXTOUTW at offset 36.
void play_ext_text_out(DeviceContext& dc, std::span<const std::uint8_t> record, bool wide) {
  const core::ByteReader r(record);
  // 56 bytes cover the fields up to the options word at 52 and the word after it.
  if (record.size() < 56) return;
  const double x = r.i32le_at(36).value_or(0), y = r.i32le_at(40).value_or(0);
  const std::uint32_t count = r.u32le_at(44).value_or(0);
  const std::uint32_t text_offset = r.u32le_at(48).value_or(0);
  const std::uint32_t options = r.u32le_at(52).value_or(0);
  std::optional<LogicalRect> rect;
  std::optional<std::uint32_t> advance_offset;
  // Without a rectangle the advance offset follows the options directly; otherwise it follows the
  // 16-byte rectangle. An unreadable rectangle leaves rect empty but the text is still drawn.
  if (options & ETO_NO_RECT) {
    advance_offset = r.u32le_at(56);
  } else {
    rect = read_rect(r, 56);
    advance_offset = r.u32le_at(72);
  }
  if (!advance_offset || (options & ETO_GLYPH_INDEX)) return;
  const std::uint64_t n = std::min<std::uint64_t>(count, MAX_TEXT_CHARS);
  const std::vector<float> advances = read_text_advances(record, *advance_offset, n, options);
  const std::uint64_t text_bytes = wide ? 2 * n : n;
  // The sum is done in 64 bits so a large offset cannot wrap. For example, wide text of 5
  // characters at offset 76 needs 86 bytes.
  if (std::uint64_t{text_offset} + text_bytes > record.size()) return;
  DecodedText text = wide ? decode_utf16_text(read_utf16_units(record, text_offset, n), advances)
                          : decode_ansi_text(record.subspan(text_offset, n), font_charset(dc), advances);
  place_text(dc, x, y, std::move(text), options, rect);
}

void play_small_text_out(DeviceContext& dc, std::span<const std::uint8_t> record) {
  const core::ByteReader r(record);
  if (record.size() < 24) return;
  const double x = r.i32le_at(8).value_or(0), y = r.i32le_at(12).value_or(0);
  const std::uint32_t count = r.u32le_at(16).value_or(0);
  const std::uint32_t options = r.u32le_at(20).value_or(0);
  if (options & ETO_GLYPH_INDEX) return;
  std::optional<LogicalRect> rect;
  // This record has no advance offset. Its text follows the fixed fields at 36, or the rectangle
  // at 52, and it carries no advances.
  std::uint64_t text_offset = 36;
  if (!(options & ETO_NO_RECT)) {
    rect = read_rect(r, 36);
    if (!rect) return;
    text_offset = 52;
  }
  const std::uint64_t n = std::min<std::uint64_t>(count, MAX_TEXT_CHARS);
  const bool small_chars = (options & ETO_SMALL_CHARS) != 0;
  // Under ETO_SMALL_CHARS each character is one byte, decoded under the font's charset; otherwise
  // each is one UTF-16 unit.
  const std::uint64_t text_bytes = small_chars ? n : 2 * n;
  if (text_offset + text_bytes > record.size()) return;
  DecodedText text = small_chars ? decode_ansi_text(record.subspan(text_offset, n), font_charset(dc), {})
                                 : decode_utf16_text(read_utf16_units(record, text_offset, n), {});
  place_text(dc, x, y, std::move(text), options, rect);
}

double point_distance(core::Point a, core::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool finite_point(core::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::size_t character_count(const std::string& text) {
  std::size_t n = 0, pos = 0;
  while (pos < text.size()) {
    const std::size_t before = pos;
    core::next_code_point(text, pos);
    // Stopping when next_code_point makes no progress guarantees the loop ends.
    if (pos == before) break;
    ++n;
  }
  return n;
}

}  // namespace

std::vector<float> read_text_advances(std::span<const std::uint8_t> record, std::uint32_t offset,
                                      std::uint64_t count, std::uint32_t options) {
  // An offset of 0 marks a record without advances.
  if (offset == 0 || count == 0) return {};
  const std::uint64_t stride = (options & ETO_PDY) ? 8 : 4;
  // Only the last advance's four bytes must fit, not the y value that follows it under ETO_PDY.
  // For example, offset 100, count 3 and stride 8 give 100 + 16 + 4 = 120 bytes.
  const std::uint64_t last_end = std::uint64_t{offset} + (count - 1) * stride + 4;
  if (last_end > record.size()) return {};
  const core::ByteReader r(record);
  std::vector<float> advances;
  advances.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i)
    advances.push_back(static_cast<float>(r.i32le_at(offset + i * stride).value_or(0)));
  return advances;
}

DecodedText decode_utf16_text(std::span<const char16_t> units, std::span<const float> advances) {
  DecodedText out;
  out.text.reserve(units.size());
  auto advance_at = [&](std::size_t i) { return i < advances.size() ? advances[i] : 0.0f; };
  std::size_t i = 0;
  while (i < units.size()) {
    const char16_t u = units[i];
    char32_t cp = u;
    std::size_t used = 1;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Combines a high and a low surrogate; for example, D83D DE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = U+1F600.
      cp = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00);
      used = 2;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      cp = REPLACEMENT;
    }
    core::append_utf8(out.text, cp);
    // A pair's character takes the sum of both units' advances, keeping one advance per output
    // character.
    if (!advances.empty()) out.advances.push_back(used == 2 ? advance_at(i) + advance_at(i + 1) : advance_at(i));
    i += used;
  }
  return out;
}

void place_text(DeviceContext& dc, double x, double y, DecodedText text, std::uint32_t options,
                const std::optional<LogicalRect>& rect) {
  // The background rectangle is recorded before the text run.
  if ((options & ETO_OPAQUE) && rect)
    fill_logical_rect(dc, rect->left, rect->top, rect->right, rect->bottom, dc.background_color);
  const LogFont* font = dc.font.get();
  // Escapement is in tenths of a degree; for example, 900 becomes pi / 2 radians.
  const double escapement = font ? font->escapement / 10.0 * std::numbers::pi / 180.0 : 0.0;
  const bool update_cp = (dc.text_align & TA_UPDATECP) != 0;
  if (update_cp) {
    x = dc.current_position.x;
    y = dc.current_position.y;
  }
  // p, px and py are the device images of the reference point and of one logical unit along x and
  // along y. Their differences give each axis's device scale and direction.
  const core::Point p = logical_to_device(dc.mapping, x, y);
  const core::Point px = logical_to_device(dc.mapping, x + 1, y);
  const core::Point py = logical_to_device(dc.mapping, x, y + 1);
  const std::uint32_t horizontal = dc.text_align & TA_HORIZONTAL_MASK;
  const std::uint32_t vertical = dc.text_align & TA_VERTICAL_MASK;
  const std::uint8_t h_align = horizontal == TA_CENTER ? ALIGN_CENTRE : horizontal == TA_RIGHT ? ALIGN_RIGHT : ALIGN_LEFT;
  const std::uint8_t v_align = vertical == TA_BASELINE ? ALIGN_BASELINE : vertical == TA_BOTTOM ? ALIGN_BOTTOM : ALIGN_TOP;

  if (update_cp) {
    double advance = 0;
    if (!text.advances.empty()) {
      for (const float a : text.advances) advance += a;
    } else {
      // Without advances, each character counts as half the font height wide, with a minimum of
      // 0.5. For example, height -20 and 4 characters move 40 units.
      const double per_char = font ? std::fmax(std::fabs(static_cast<double>(font->height)), 1.0) * 0.5 : 0.5;
      advance = static_cast<double>(character_count(text.text)) * per_char;
    }
    // Centred text leaves the position in place, and right-aligned text moves it backwards.
    if (h_align == ALIGN_CENTRE) advance = 0;
    if (h_align == ALIGN_RIGHT) advance = -advance;
    // The sign of the y step follows whether logical y grows upward or downward on the device.
    const bool y_up = py.y - p.y < 0;
    const double nx = x + std::cos(escapement) * advance;
    const double ny = y_up ? y + std::sin(escapement) * advance : y - std::sin(escapement) * advance;
    // The position moves before the checks below, so an empty or degenerate run still advances it;
    // a non-finite result leaves it unchanged.
    if (std::isfinite(nx) && std::isfinite(ny)) dc.current_position = {nx, ny};
  }

  const double ux = point_distance(px, p), uy = point_distance(py, p);
  if (!std::isfinite(ux) || !std::isfinite(uy) || ux <= 0 || uy <= 0 || !finite_point(p) || text.text.empty()) return;
  // Compares the cross-product terms of the x and y unit images to tell whether the mapping keeps
  // or mirrors orientation. When it mirrors, the magnitude of the x step is used, so the angle is
  // taken as if x pointed right.
  const bool keeps_orientation = (py.x - p.x) * (px.y - p.y) < (py.y - p.y) * (px.x - p.x);
  const double dx = keeps_orientation ? px.x - p.x : std::fabs(px.x - p.x);
  // t is the device angle of the logical x axis minus the escapement.
  const double t = std::atan2(px.y - p.y, dx) - escapement;

  auto run = std::make_shared<MetafileTextRun>();
  run->text = std::move(text.text);
  run->advances = std::move(text.advances);
  // Without a font, the run keeps its default font fields.
  if (font) {
    run->family = font->family;
    run->height = font->height;
    run->width = font->width;
    run->weight = font->weight;
    run->italic = font->italic;
    run->underline = font->underline;
    run->strike_out = font->strike_out;
    run->charset = font->charset;
  }
  // This is a rotation by t, scaled by ux in the first column and uy in the second. For example, t
  // = 0, ux = 2 and uy = 3 give {2, 0, 0, 3}.
  run->frame = {ux * std::cos(t), ux * std::sin(t), -uy * std::sin(t), uy * std::cos(t)};
  run->origin_x = p.x;
  run->origin_y = p.y;
  if ((options & ETO_CLIPPED) && rect) {
    const core::Point a = logical_to_device(dc.mapping, rect->left, rect->top);
    const core::Point b = logical_to_device(dc.mapping, rect->right, rect->bottom);
    // Taking the min and max of the mapped corners keeps the box ordered even when the mapping
    // flips an axis.
    run->clip_box = TextRunRect{static_cast<float>(std::fmin(a.x, b.x)), static_cast<float>(std::fmin(a.y, b.y)),
                                static_cast<float>(std::fmax(a.x, b.x)), static_cast<float>(std::fmax(a.y, b.y))};
  }
  run->text_color = dc.text_color;
  run->background_opaque = dc.background_opaque;
  run->background_color = dc.background_color;
  run->horizontal_align = h_align;
  run->vertical_align = v_align;
  emit_clipped_record(dc, TextDraw{std::nullopt, std::move(run)});
}

bool play_text_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record) {
  switch (type) {
    case EMR_EXTTEXTOUTA: play_ext_text_out(dc, record, false); break;
    case EMR_EXTTEXTOUTW: play_ext_text_out(dc, record, true); break;
    case EMR_SMALLTEXTOUT: play_small_text_out(dc, record); break;
    default: return false;
  }
  return true;
}

}  // namespace vantrel::metafile
