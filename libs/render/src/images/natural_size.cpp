// The natural size of a picture: its pixel size at the resolution it records.
#include <algorithm>
#include <cmath>

#include "images/image_decoders.hpp"
#include "images/image_format.hpp"
#include "images/limits.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/render/picture.hpp"

namespace vantrel::render {
namespace {

// Pictures with no usable resolution use this value, so their natural size equals their pixel
// size.
constexpr double DEFAULT_DPI = 96;
constexpr double METRES_PER_INCH = 0.0254;
constexpr double CENTIMETRES_PER_INCH = 2.54;
constexpr std::size_t PNG_SIGNATURE_BYTES = 8;
constexpr std::uint32_t CHUNK_IDAT = 0x49444154;  // "IDAT"
constexpr std::uint32_t CHUNK_IEND = 0x49454E44;
constexpr std::uint32_t CHUNK_PHYS = 0x70485973;
constexpr std::uint8_t PHYS_UNIT_METRE = 1;
constexpr std::size_t JFIF_MIN_BYTES = 18;
constexpr std::uint8_t JFIF_DOTS_PER_INCH = 1;
constexpr std::uint8_t JFIF_DOTS_PER_CM = 2;

struct Dpi {
  double x = DEFAULT_DPI;
  double y = DEFAULT_DPI;
};

// Rejects NaN and infinity as well as values outside MIN_PICTURE_DPI to MAX_PICTURE_DPI.
bool dpi_in_range(double v) { return std::isfinite(v) && v >= MIN_PICTURE_DPI && v <= MAX_PICTURE_DPI; }

// Both values converted and rounded when both lie in range; else 96 for both.
Dpi checked_dpi(double x, double y) {
  if (!dpi_in_range(x) || !dpi_in_range(y)) return {};
  return {std::round(x), std::round(y)};
}

// Walks the chunks after the signature (length, type, data, then four more bytes). A pixel-data or
// end chunk, a short read, or MAX_PNG_RESOLUTION_CHUNKS chunks without pHYs all give 96.
Dpi png_dpi(std::span<const std::uint8_t> bytes) {
  core::ByteReader reader(bytes);
  if (!reader.seek(PNG_SIGNATURE_BYTES)) return {};
  for (std::size_t n = 0; n < MAX_PNG_RESOLUTION_CHUNKS; ++n) {
    const auto length = reader.u32be();
    const auto type = reader.u32be();
    if (!length || !type || *type == CHUNK_IDAT || *type == CHUNK_IEND) return {};
    auto data = reader.sub(reader.position(), *length);
    if (!data || !reader.skip(*length) || !reader.skip(4)) return {};
    if (*type == CHUNK_PHYS) {
      const auto x = data->u32be_at(0);
      const auto y = data->u32be_at(4);
      const auto unit = data->u8_at(8);
      // A pHYs too short for its nine bytes, or a unit other than metres, gives 96.
      if (!x || !y || unit != PHYS_UNIT_METRE) return {};
      // Pixels per metre times 0.0254 is dots per inch: 3780 gives 96.012, rounded to 96.
      return checked_dpi(*x * METRES_PER_INCH, *y * METRES_PER_INCH);
    }
  }
  return {};
}

// Reads only a JFIF segment placed directly after the start-of-image marker, with its identifier
// at offset 6, unit at 13 and densities at 14 and 16.
Dpi jpeg_dpi(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t jfif[] = {'J', 'F', 'I', 'F', 0};
  const core::ByteReader reader(bytes);
  if (bytes.size() < JFIF_MIN_BYTES || bytes[0] != 0xFF || bytes[1] != 0xD8 ||
      !std::equal(std::begin(jfif), std::end(jfif), bytes.begin() + 6))
    return {};
  const auto unit = reader.u8_at(13);
  // The JFIF_MIN_BYTES check keeps both density reads inside the bytes.
  const double x = *reader.u16be_at(14);
  const double y = *reader.u16be_at(16);
  if (unit == JFIF_DOTS_PER_INCH) return checked_dpi(x, y);
  // Dots per centimetre times 2.54: 38 gives 96.52, rounded to 97.
  if (unit == JFIF_DOTS_PER_CM) return checked_dpi(x * CENTIMETRES_PER_INCH, y * CENTIMETRES_PER_INCH);
  return {};
}

}  // namespace

std::optional<std::pair<double, double>> picture_natural_size(std::span<const std::uint8_t> bytes) {
  if (is_metafile(bytes)) return std::nullopt;
  const auto format = sniff_image_format(bytes);
  if (!format) return std::nullopt;
  const auto size = read_image_size(*format, bytes);
  if (!size || size->width == 0 || size->height == 0) return std::nullopt;
  Dpi dpi;
  if (format == ImageFormat::Png) dpi = png_dpi(bytes);
  else if (format == ImageFormat::Jpeg) dpi = jpeg_dpi(bytes);
  // Scales each side by 96 over its dpi: a 1920-pixel width at 192 dpi gives 960.
  return std::pair{size->width * DEFAULT_DPI / dpi.x, size->height * DEFAULT_DPI / dpi.y};
}

}  // namespace vantrel::render
