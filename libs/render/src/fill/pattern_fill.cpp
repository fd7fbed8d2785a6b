// The 54 preset patterns and their painting in canvas space.
#include "vantrel/render/pattern_fill.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "fill/paint_color.hpp"
#include "vantrel/core/numbers.hpp"

namespace vantrel::render {
namespace {

// Holds a preset's 8 by 8 bitmap packed one byte per row, with the lowest byte for row 0.
struct PatternPreset {
  std::string_view name;
  std::uint64_t mask;
};

constexpr std::array<PatternPreset, 54> PATTERN_PRESETS = {{
    {"pct5", 0x0000000800000080},       {"pct10", 0x0008008000080080},
    {"pct20", 0x0022008800220088},      {"pct25", 0x2288228822882288},
    {"pct30", 0x11AA44AA11AA44AA},      {"pct40", 0x15AA55AA51AA55AA},
    {"pct50", 0x55AA55AA55AA55AA},      {"pct60", 0x55BB55EE55BB55EE},
    {"pct70", 0xDD77DD77DD77DD77},      {"pct75", 0xFFDDFF77FFDDFF77},
    {"pct80", 0xFFFEFFEFFFFEFFEF},      {"pct90", 0x7FFFFFFFF7FFFFFF},
    {"horz", 0x00000000000000FF},       {"vert", 0x8080808080808080},
    {"ltHorz", 0x000000FF000000FF},     {"ltVert", 0x8888888888888888},
    {"dkHorz", 0x0000FFFF0000FFFF},     {"dkVert", 0xCCCCCCCCCCCCCCCC},
    {"narHorz", 0x00FF00FF00FF00FF},    {"narVert", 0x5555555555555555},
    {"dashHorz", 0x0000000F000000F0},   {"dashVert", 0x0808080880808080},
    {"cross", 0x80808080808080FF},      {"dnDiag", 0x0102040810204080},
    {"upDiag", 0x8040201008040201},     {"ltDnDiag", 0x1122448811224488},
    {"ltUpDiag", 0x8844221188442211},   {"dkDnDiag", 0x993366CC993366CC},
    {"dkUpDiag", 0x99CC663399CC6633},   {"wdDnDiag", 0x83070E1C3870E0C1},
    {"wdUpDiag", 0xC1E070381C0E0783},   {"dashDnDiag", 0x0000112244880000},
    {"dashUpDiag", 0x0000884422110000}, {"diagCross", 0x8142241818244281},
    {"smCheck", 0x9966669999666699},    {"lgCheck", 0x0F0F0F0FF0F0F0F0},
    {"smGrid", 0x888888FF888888FF},     {"lgGrid", 0x80808080808080FF},
    {"dotGrid", 0x00800080008000AA},    {"smConfetti", 0x0420011002400880},
    {"lgConfetti", 0x8D0CC0D81B0330B1}, {"horzBrick", 0x080808FF808080FF},
    {"diagBrick", 0x8142241808040201},  {"solidDmnd", 0x0010387CFE7C3810},
    {"openDmnd", 0x0182442810284482},   {"dotDmnd", 0x0022000800220080},
    {"plaid", 0xF0F0F0F055AA55AA},      {"sphere", 0xF8F898778F8F8977},
    {"weave", 0x5122148845225488},      {"divot", 0x8001800010081000},
    {"shingle", 0x0101020C30488403},    {"wave", 0xC0251800C0251800},
    {"trellis", 0x99FF66FF99FF66FF},    {"zigZag", 0x1824428118244281},
}};

// Fallback for names not in the table; it equals the pct50 entry.
constexpr std::uint64_t PCT50_MASK = 0x55AA55AA55AA55AA;
// Side of the pattern image in pixels, which is also the width of one mask row in bits.
constexpr std::uint32_t PATTERN_SIDE = 8;


}  // namespace

// Scans the table linearly for an exact, case-sensitive name match; an unknown preset draws as
// pct50.
std::uint64_t pattern_mask(std::string_view preset) {
  for (const PatternPreset& row : PATTERN_PRESETS)
    if (row.name == preset) return row.mask;
  return PCT50_MASK;
}

void draw_pattern_fill(RasterContext& context, std::string_view preset, model::PackedColor foreground,
                       model::PackedColor background, double opacity, const core::Path& path,
                       const core::Affine& transform) {
  const double det = transform.determinant();
  // The paint transform needs the inverse of transform, so a singular or non-finite transform
  // draws nothing.
  if (!std::isfinite(det) || std::fabs(det) <= 1e-12) return;
  const std::uint64_t mask = pattern_mask(preset);
  // Opacity is clamped once, and both colours are premultiplied with it.
  const double o = clamp01(opacity);
  const auto fg = premultiplied_pixel(foreground, o);
  const auto bg = premultiplied_pixel(background, o);

  auto image = std::make_shared<Pixmap>();
  image->width = PATTERN_SIDE;
  image->height = PATTERN_SIDE;
  image->data.reserve(std::size_t{PATTERN_SIDE} * PATTERN_SIDE * 4);
  for (std::uint32_t y = 0; y < PATTERN_SIDE; ++y) {
    // Row y is byte y of the mask counting from the low end. Column x reads bit 7 - x, so a row
    // byte of 0x80 marks only x 0 as foreground.
    const auto row = static_cast<std::uint8_t>(mask >> (8 * y));
    for (std::uint32_t x = 0; x < PATTERN_SIDE; ++x) {
      const auto& pixel = (row >> (7 - x)) & 1 ? fg : bg;
      image->data.insert(image->data.end(), pixel.begin(), pixel.end());
    }
  }

  // Pattern pixels map to canvas pixels by a plain scale: the paint transform
  // undoes the user transform, so the pattern is anchored at the canvas origin.
  const double cell = 0.75 * std::sqrt(std::fabs(det));
  // The linear part is cell times the inverse of transform's linear part, and the offset is the
  // inverse's offset. Applying transform after this leaves a plain scale by cell: a uniform scale
  // of 2 (det 4) gives cell 1.5 canvas units per pattern pixel.
  const core::Affine& t = transform;
  const core::Affine paint_transform{cell * t.d / det,  -cell * t.b / det,
                                     -cell * t.c / det, cell * t.a / det,
                                     (t.c * t.f - t.d * t.e) / det, (t.b * t.e - t.a * t.f) / det};
  context.set_transform(transform);
  // Repeat on both axes tiles the 8 by 8 image across the whole path.
  context.set_paint(ImagePaint{std::move(image), Extend::Repeat, Extend::Repeat, ImageQuality::Medium, 1.0f});
  context.set_paint_transform(paint_transform);
  context.fill_path(path);
  // Resets the paint transform so later fills on this context start from identity.
  context.set_paint_transform(core::Affine::identity());
}

}  // namespace vantrel::render
