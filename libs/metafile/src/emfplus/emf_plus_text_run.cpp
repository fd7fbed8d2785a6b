// The font record of an EMF+ font object, the advances of glyph positions,
// and drawing one line of EMF+ text through place_text inside the drawing frame.
#include <cmath>
#include <memory>

#include "emfplus/emf_plus_text.hpp"
#include "text/text_records.hpp"

namespace vantrel::metafile {
namespace {

constexpr std::uint32_t UNIT_WORLD = 0;
constexpr std::uint32_t UNIT_POINT = 3;
constexpr std::uint32_t UNIT_INCH = 4;
constexpr std::uint32_t UNIT_DOCUMENT = 5;
constexpr std::uint32_t UNIT_MILLIMETRE = 6;

constexpr std::uint32_t STYLE_BOLD = 0x1;
constexpr std::uint32_t STYLE_ITALIC = 0x2;
constexpr std::uint32_t STYLE_UNDERLINE = 0x4;
constexpr std::uint32_t STYLE_STRIKE_OUT = 0x8;

constexpr std::uint16_t WEIGHT_BOLD = 700;
constexpr std::uint16_t WEIGHT_NORMAL = 400;
constexpr double MAX_FONT_SIZE = 1'000'000;

// Pixels per font unit at the DPI; display, pixel and unknown units count 1.
double font_unit_pixels(std::uint32_t unit, double dpi) {
  switch (unit) {
    case UNIT_POINT:
      return dpi / 72;
    case UNIT_INCH:
      return dpi;
    case UNIT_DOCUMENT:
      return dpi / 300;
    case UNIT_MILLIMETRE:
      return dpi / 25.4;
    default:
      return 1;
  }
}

}  // namespace

LogFont emf_plus_text_font(double dpi, double page_factor, const EmfPlusFont& font) {
  // A world-unit size is already in world units; other units are device
  // pixels, which the page factor turns back into world units.
  const double size = font.size_unit == UNIT_WORLD
                          ? font.em_size
                          : font.em_size * font_unit_pixels(font.size_unit, dpi) / page_factor;
  LogFont out;
  out.family = font.family;
  out.height = static_cast<float>(-std::fmin(std::fmax(size, 0.0), MAX_FONT_SIZE));
  out.weight = (font.style & STYLE_BOLD) ? WEIGHT_BOLD : WEIGHT_NORMAL;
  out.italic = (font.style & STYLE_ITALIC) != 0;
  out.underline = (font.style & STYLE_UNDERLINE) != 0;
  out.strike_out = (font.style & STYLE_STRIKE_OUT) != 0;
  return out;
}

std::vector<float> glyph_advances_from_positions(std::span<const core::Point> positions, double em_size) {
  std::vector<float> advances;
  if (positions.empty()) return advances;
  advances.reserve(positions.size());
  for (std::size_t i = 0; i + 1 < positions.size(); ++i)
    advances.push_back(static_cast<float>(positions[i + 1].x - positions[i].x));
  advances.push_back(advances.empty() ? static_cast<float>(em_size * 0.5) : advances.back());
  return advances;
}

void draw_emf_plus_text_run(const EmfPlusDrawFrame& frame, DeviceContext& dc, double x, double y,
                            std::u16string_view text, std::span<const float> advances,
                            const EmfPlusTextRunSettings& settings, const XForm& extra) {
  begin_emf_plus_drawing(frame, dc, extra);
  dc.text_color = settings.color;
  dc.background_opaque = false;
  dc.text_align = settings.align;
  dc.font = std::make_shared<const LogFont>(settings.font);
  place_text(dc, x, y, decode_utf16_text(std::span<const char16_t>(text.data(), text.size()), advances),
             settings.clip ? ETO_CLIPPED : 0, settings.clip);
  restore_dc(dc, -1);
  set_clip_polygon(dc, std::nullopt);
}

}  // namespace vantrel::metafile
