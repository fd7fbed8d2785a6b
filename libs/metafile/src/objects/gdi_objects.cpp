// The object table, the stock objects, and the paint and stroke of the selected brush and pen.
#include "objects/gdi_objects.hpp"

#include <cmath>
#include <utility>

#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// The high bit marks an index into the stock objects rather than the object table.
constexpr std::uint32_t STOCK_OBJECT_FLAG = 0x80000000u;
constexpr std::uint32_t BS_PATTERN = 3;
constexpr std::uint32_t BS_DIBPATTERN = 5;
// 384 is 3 × 128, so a channel sum at or above it means an average of at least 128.
constexpr unsigned MONOCHROME_LIGHT_SUM = 384;

bool is_empty_slot(const GdiObject& o) { return std::holds_alternative<EmptyObject>(o); }

// Stock brushes are opaque grey with no pattern and hatch 0.
void select_stock_brush(DeviceContext& dc, std::uint32_t style, std::uint8_t grey) {
  dc.brush = BrushObject{nullptr, style, model::pack_rgba(grey, grey, grey, 255), 0};
}

// Called with the flag already stripped. Stock numbers not handled here leave the context
// unchanged, and 10 to 17 only clear the font.
void select_stock_object(DeviceContext& dc, std::uint32_t n) {
  switch (n) {
    case 0:
    case 18: select_stock_brush(dc, BS_SOLID, 255); break;
    case 1: select_stock_brush(dc, BS_SOLID, 192); break;
    case 2: select_stock_brush(dc, BS_SOLID, 128); break;
    case 3: select_stock_brush(dc, BS_SOLID, 64); break;
    case 4: select_stock_brush(dc, BS_SOLID, 0); break;
    case 5: select_stock_brush(dc, BS_NULL, 0); break;
    case 6: dc.pen = PenObject{0, 0, model::OPAQUE_WHITE}; break;
    case 7:
    case 19: dc.pen = PenObject{0, 0, model::OPAQUE_BLACK}; break;
    case 8: dc.pen = PenObject{0, PS_NULL, model::OPAQUE_BLACK}; break;
    default:
      if (n >= 10 && n <= 17) dc.font.reset();
      break;
  }
}

// The pattern's pixels recoloured for a monochrome brush and for R2_MASKPEN.
std::shared_ptr<const PatternTile> recoloured_tile(const DeviceContext& dc, const PatternSource& source) {
  // Builds a fresh copy on every call and never caches it, because the result depends on the
  // context's current colours and raster mode.
  auto tile = std::make_shared<PatternTile>();
  tile->pixels = source.bitmap.pixels;
  tile->width = static_cast<std::uint32_t>(source.bitmap.width);
  tile->height = static_cast<std::uint32_t>(source.bitmap.height);
  tile->cell_size = dc.pattern_scale;
  // Absent xor colour unpacks as 0 but is only applied when it is present.
  const model::Rgba8 xor_rgba = model::unpack_rgba(dc.xor_color.value_or(0));
  for (std::size_t i = 0; i + 4 <= tile->pixels.size(); i += 4) {
    std::uint8_t* p = tile->pixels.data() + i;
    // Light pixels take the background colour and dark pixels the text colour, with full alpha.
    // For example, (200, 200, 0) sums to 400 and becomes the background.
    if (source.monochrome) {
      const unsigned sum = unsigned{p[0]} + p[1] + p[2];
      const model::Rgba8 c = model::unpack_rgba(sum >= MONOCHROME_LIGHT_SUM ? dc.background_color : dc.text_color);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
    // Applied after monochrome recolouring: white becomes transparent, and black becomes the xor
    // colour when one is set.
    if (dc.rop2 == R2_MASKPEN) {
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
        p[3] = 0;
      } else if (dc.xor_color && p[0] == 0 && p[1] == 0 && p[2] == 0) {
        p[0] = xor_rgba.r;
        p[1] = xor_rgba.g;
        p[2] = xor_rgba.b;
        p[3] = xor_rgba.a;
      }
    }
  }
  return tile;
}

// The tile is built once and cached on the source, so the cell size from the first call stays even
// if pattern_scale changes later.
std::shared_ptr<const PatternTile> shared_tile(const DeviceContext& dc, const PatternSource& source) {
  if (!source.tile) {
    auto tile = std::make_shared<PatternTile>();
    tile->pixels = source.bitmap.pixels;
    tile->width = static_cast<std::uint32_t>(source.bitmap.width);
    tile->height = static_cast<std::uint32_t>(source.bitmap.height);
    tile->cell_size = dc.pattern_scale;
    source.tile = std::move(tile);
  }
  return source.tile;
}

}  // namespace

// Pattern pixel bytes count against MAX_RECORDED_BYTES; the subtraction form avoids overflow.
// Going over the limit sets abort and drops the object.
void put_gdi_object(DeviceContext& dc, bool emf_mode, std::uint32_t index, GdiObject object) {
  if (const auto* brush = std::get_if<BrushObject>(&object); brush && brush->pattern) {
    const std::uint64_t bytes = brush->pattern->bitmap.pixels.size();
    if (bytes > MAX_RECORDED_BYTES || dc.estimated_bytes > MAX_RECORDED_BYTES - bytes) {
      dc.abort = true;
      return;
    }
    dc.estimated_bytes += bytes;
  }
  // In EMF mode the index is given. An index past MAX_GDI_OBJECTS is ignored, and growing the
  // table fills any gaps with default-constructed entries.
  if (emf_mode) {
    if (index >= MAX_GDI_OBJECTS) return;
    if (dc.objects.size() <= index) dc.objects.resize(std::size_t{index} + 1);
    dc.objects[index] = std::move(object);
    return;
  }
  // Otherwise the lowest empty slot is reused. When none is empty and the table is full, the
  // object is dropped.
  for (GdiObject& slot : dc.objects) {
    if (is_empty_slot(slot)) {
      slot = std::move(object);
      return;
    }
  }
  if (dc.objects.size() < MAX_GDI_OBJECTS) dc.objects.push_back(std::move(object));
}

// An out-of-range index or a slot holding another kind of object changes nothing.
void select_gdi_object(DeviceContext& dc, std::uint32_t index) {
  if (index & STOCK_OBJECT_FLAG) {
    select_stock_object(dc, index & ~STOCK_OBJECT_FLAG);
    return;
  }
  if (index >= dc.objects.size()) return;
  const GdiObject& slot = dc.objects[index];
  if (const auto* pen = std::get_if<PenObject>(&slot)) dc.pen = *pen;
  else if (const auto* brush = std::get_if<BrushObject>(&slot)) dc.brush = *brush;
  else if (const auto* font = std::get_if<FontObject>(&slot)) dc.font = font->font;
}

// The slot is emptied, not removed, so the indices of later objects stay valid.
void delete_gdi_object(DeviceContext& dc, std::uint32_t index) {
  if (index & STOCK_OBJECT_FLAG) return;
  if (index < dc.objects.size()) dc.objects[index] = EmptyObject{};
}

// Each side must be between 1 and MAX_PATTERN_SIDE, and the pixels exactly 4 bytes per pixel.
std::optional<GdiObject> pattern_brush_object(DibBitmap bitmap, bool monochrome) {
  if (bitmap.width < 1 || bitmap.width > MAX_PATTERN_SIDE || bitmap.height < 1 || bitmap.height > MAX_PATTERN_SIDE)
    return std::nullopt;
  if (bitmap.pixels.size() != 4 * bitmap.width * bitmap.height) return std::nullopt;
  auto source = std::make_shared<PatternSource>();
  source->bitmap = std::move(bitmap);
  source->monochrome = monochrome;
  return GdiObject{BrushObject{std::move(source), BS_DIBPATTERNPT, model::OPAQUE_BLACK, 0}};
}

BrushPaint brush_paint(const DeviceContext& dc) {
  const BrushObject& brush = dc.brush;
  switch (brush.style) {
    case BS_SOLID: return SolidPaint{brush.color};
    case BS_HATCHED: {
      // The hatch gets a background colour only in opaque background mode; otherwise its gaps are
      // left unfilled.
      const auto background = dc.background_opaque ? std::optional<PackedColor>(dc.background_color) : std::nullopt;
      auto pixels = hatch_tile(brush.hatch, brush.color, background);
      if (!pixels) return NoPaint{};
      auto tile = std::make_shared<PatternTile>();
      tile->pixels = std::move(*pixels);
      tile->width = 8;
      tile->height = 8;
      tile->cell_size = dc.pattern_scale;
      return PatternPaint{std::move(tile)};
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
      if (!brush.pattern) return NoPaint{};
      // A pattern is recoloured when the mask-pen raster mode is set or it is monochrome; any
      // other pattern shares its cached tile.
      if (dc.rop2 == R2_MASKPEN || brush.pattern->monochrome) return PatternPaint{recoloured_tile(dc, *brush.pattern)};
      return PatternPaint{shared_tile(dc, *brush.pattern)};
    default: return NoPaint{};
  }
}

std::optional<PenStroke> pen_stroke(const DeviceContext& dc) {
  // Only the low four bits of the style are compared with PS_NULL.
  if ((dc.pen.style & 0xF) == PS_NULL) return std::nullopt;
  double width = 0;
  if (dc.pen.width != 0) {
    const core::Point s = map_mode_scale(dc.mapping);
    const XForm& w = dc.mapping.world;
    // The width is multiplied by the mean of the absolute map-mode scales and by the square root
    // of the world transform's absolute determinant. For example, width 2, scales (1, 1) and a
    // uniform world scale of 2 give 2 × 1 × 2 = 4.
    width = std::abs(dc.pen.width) * (std::abs(s.x) + std::abs(s.y)) / 2 *
            std::sqrt(std::abs(w.m11 * w.m22 - w.m12 * w.m21));
  }
  return PenStroke{dc.pen.color, width};
}

}  // namespace vantrel::metafile
