// EMF+ object parsing by object type, with the pen (its optional data skipped
// field by field up to its brush), font and string-format objects.
#include <algorithm>
#include <cmath>
#include <string>

#include "emfplus/emf_plus_objects.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// Type values that parse_emf_plus_object switches on; any other type yields no object.
constexpr std::uint32_t OBJECT_BRUSH = 1;
constexpr std::uint32_t OBJECT_PEN = 2;
constexpr std::uint32_t OBJECT_PATH = 3;
constexpr std::uint32_t OBJECT_REGION = 4;
constexpr std::uint32_t OBJECT_IMAGE = 5;
constexpr std::uint32_t OBJECT_FONT = 6;
constexpr std::uint32_t OBJECT_STRING_FORMAT = 7;

// Upper clamp for a pen's width in parse_pen.
constexpr double MAX_PEN_WIDTH = 100'000;
// Family names longer than this many UTF-16 units are truncated, not rejected.
constexpr std::uint64_t MAX_FONT_FAMILY_UNITS = 64;

// Pen data flags, in the order their fields follow the pen's width.
constexpr std::uint32_t PEN_TRANSFORM = 0x1;
// The order of the checks in skip_pen_data matters: each optional field's position depends on
// every field before it.
constexpr std::uint32_t PEN_DASHED_LINE = 0x100;
constexpr std::uint32_t PEN_ALIGNMENT = 0x200;
constexpr std::uint32_t PEN_COMPOUND_LINE = 0x400;
constexpr std::uint32_t PEN_CUSTOM_START_CAP = 0x800;
constexpr std::uint32_t PEN_CUSTOM_END_CAP = 0x1000;
// Start cap, end cap, join, miter limit, line style, dashed line cap, dash offset: 4 bytes each.
constexpr std::uint32_t PEN_FOUR_BYTE_FIELDS[] = {0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80};

// The position after the pen's optional data, or none when a count does not fit.
std::optional<std::uint64_t> skip_pen_data(const core::ByteReader& r, std::uint32_t flags) {
  // Starts at 20, the byte just after the width that parse_pen reads at offset 16. Each flagged
  // fixed-size field is then added, the transform taking 24 bytes.
  std::uint64_t p = 20;
  if (flags & PEN_TRANSFORM) p += 24;
  for (const std::uint32_t field : PEN_FOUR_BYTE_FIELDS)
    if (flags & field) p += 4;
  // Reads a u32 count at p, then moves past the count and min(count, cap) entries. This fails only
  // when the count itself cannot be read.
  auto skip_counted = [&](std::uint64_t entry_bytes, std::uint64_t cap) -> bool {
    const auto count = r.u32le_at(p);
    if (!count) return false;
    p += 4 + entry_bytes * std::min<std::uint64_t>(*count, cap);
    return true;
  };
  if ((flags & PEN_DASHED_LINE) && !skip_counted(4, MAX_EMF_PLUS_POINTS)) return std::nullopt;
  // The alignment is a single 4-byte field with no count.
  if (flags & PEN_ALIGNMENT) p += 4;
  if ((flags & PEN_COMPOUND_LINE) && !skip_counted(4, MAX_EMF_PLUS_POINTS)) return std::nullopt;
  if ((flags & PEN_CUSTOM_START_CAP) && !skip_counted(1, MAX_EMF_PLUS_CUSTOM_CAP_BYTES)) return std::nullopt;
  if ((flags & PEN_CUSTOM_END_CAP) && !skip_counted(1, MAX_EMF_PLUS_CUSTOM_CAP_BYTES)) return std::nullopt;
  return p;
}

}  // namespace

// Only a DibBitmap holding at least one whole 4-byte pixel qualifies. Its first four bytes go to
// pack_rgba in order.
std::optional<PackedColor> texture_first_pixel(const EmfPlusTextureBrush& brush) {
  const auto* bitmap = brush.image ? std::get_if<DibBitmap>(brush.image.get()) : nullptr;
  if (!bitmap || bitmap->pixels.size() < 4) return std::nullopt;
  const auto& px = bitmap->pixels;
  return model::pack_rgba(px[0], px[1], px[2], px[3]);
}

// Reduces any brush to one colour. Gradients are sampled at their midpoint 0.5, and a texture uses
// its first pixel or falls back to opaque black.
PackedColor emf_plus_brush_color(const EmfPlusBrush& brush) {
  struct Color {
    PackedColor operator()(const EmfPlusSolidBrush& b) const { return b.color; }
    PackedColor operator()(const EmfPlusHatchBrush& b) const { return b.fore_color; }
    PackedColor operator()(const EmfPlusLinearGradientBrush& b) const { return gradient_color_at(b.stops, 0.5); }
    PackedColor operator()(const EmfPlusPathGradientBrush& b) const { return gradient_color_at(b.stops, 0.5); }
    PackedColor operator()(const EmfPlusTextureBrush& b) const {
      return texture_first_pixel(b).value_or(model::OPAQUE_BLACK);
    }
  };
  return std::visit(Color{}, brush);
}

namespace {

// Keeps only the pen's width and the single colour of the brush, which is read from the position
// after the pen's optional data.
std::optional<EmfPlusObject> parse_pen(std::span<const std::uint8_t> data, const RasterImageDecoder& decoder) {
  const core::ByteReader r(data);
  // Twenty bytes guarantee that the unchecked dereferences of the reads at offsets 8 and 16 find
  // data.
  if (data.size() < 20) return std::nullopt;
  const std::uint32_t flags = *r.u32le_at(8);
  const double width = static_cast<double>(*r.f32le_at(16));
  const auto brush_at = skip_pen_data(r, flags);
  if (!brush_at) return std::nullopt;
  const auto brush = parse_emf_plus_brush(data, *brush_at, decoder);
  if (!brush) return std::nullopt;
  // A non-finite width becomes 0, a negative width clamps to 0, and, for example, 250000 clamps to
  // 100000.
  const double kept = std::isfinite(width) ? std::clamp(width, 0.0, MAX_PEN_WIDTH) : 0.0;
  return EmfPlusPen{kept, emf_plus_brush_color(*brush)};
}

// The family name's UTF-16 code units, at most MAX_FONT_FAMILY_UNITS.
std::optional<std::string> read_font_family_units(const core::ByteReader& r, std::uint32_t length) {
  // The name's units start at byte 24. Trailing NUL units are trimmed after reading, so a padded
  // name keeps only its text.
  const std::uint64_t units = std::min<std::uint64_t>(length, MAX_FONT_FAMILY_UNITS);
  std::u16string family;
  for (std::uint64_t i = 0; i < units; ++i) {
    const auto unit = r.u16le_at(24 + 2 * i);
    if (!unit) return std::nullopt;
    family.push_back(static_cast<char16_t>(*unit));
  }
  while (!family.empty() && family.back() == u'\0') family.pop_back();
  return core::utf16_to_utf8(family);
}

std::optional<EmfPlusObject> parse_font(std::span<const std::uint8_t> data) {
  const core::ByteReader r(data);
  // Twenty-four bytes cover every fixed field dereferenced below, up to the name length at offset
  // 20.
  if (data.size() < 24) return std::nullopt;
  const float em = *r.f32le_at(4);
  if (!std::isfinite(em)) return std::nullopt;
  auto family = read_font_family_units(r, *r.u32le_at(20));
  if (!family) return std::nullopt;
  return EmfPlusFont{std::move(*family), static_cast<double>(em), *r.u32le_at(8), *r.u32le_at(12)};
}

std::optional<EmfPlusObject> parse_string_format(std::span<const std::uint8_t> data) {
  const core::ByteReader r(data);
  if (data.size() < 20) return std::nullopt;
  // Twenty bytes cover the fields at offsets 4, 12 and 16; offset 8 is not read.
  return EmfPlusStringFormat{*r.u32le_at(4), *r.u32le_at(12), *r.u32le_at(16)};
}

}  // namespace

// Each branch returns no object when its parser fails, so a partly valid object is never stored.
std::optional<EmfPlusObject> parse_emf_plus_object(std::uint32_t type, std::span<const std::uint8_t> data,
                                                   const RasterImageDecoder& decoder) {
  switch (type) {
    case OBJECT_BRUSH: {
      auto brush = parse_emf_plus_brush(data, 0, decoder);
      if (!brush) return std::nullopt;
      return EmfPlusObject{std::move(*brush)};
    }
    case OBJECT_PEN:
      return parse_pen(data, decoder);
    case OBJECT_PATH: {
      auto path = parse_emf_plus_path(data);
      if (!path) return std::nullopt;
      return EmfPlusPath{std::move(*path)};
    }
    case OBJECT_REGION: {
      std::uint64_t nodes = 0;
      // The region's node tree starts at byte 8, with depth 0 and a fresh node counter for each
      // object.
      auto region = parse_emf_plus_region(data, 8, 0, nodes);
      if (!region) return std::nullopt;
      return EmfPlusRegion{std::move(region->region)};
    }
    case OBJECT_IMAGE: {
      auto image = parse_emf_plus_image(data, decoder);
      if (!image) return std::nullopt;
      // The image is stored behind a shared pointer to const.
      return std::make_shared<const EmfPlusImage>(std::move(*image));
    }
    case OBJECT_FONT:
      return parse_font(data);
    case OBJECT_STRING_FORMAT:
      return parse_string_format(data);
    default:
      return std::nullopt;
  }
}

}  // namespace vantrel::metafile
