/*
 * Encodes EMF+ records and object payloads as byte vectors for tests. EmfPlusData appends
 * little-endian integers, floats and UTF-16 units. emf_plus_record wraps a payload in the 12-byte
 * record header. The brush, pen, path, region, image, font and string-format builders return bare
 * payloads. Those payloads go to emf_plus_object or emf_plus_object_pieces, and the draw and fill
 * builders refer to them by object id in their flags. emf_plus_comment packs a sequence of records
 * into an EMR_COMMENT, and emf_plus_file wraps them in a whole EMF through emf_file.
 */
#include "vantrel/testsupport/emf_plus_writer.hpp"

#include <algorithm>
#include <bit>

namespace vantrel::testsupport {
namespace {

constexpr std::uint32_t EMF_PLUS_VERSION = 0xDBC01002;
constexpr std::uint8_t EMF_PLUS_SIGNATURE[] = {'E', 'M', 'F', '+'};
constexpr std::uint32_t REGION_PATH = 0x10000001;
constexpr std::uint32_t REGION_RECT = 0x10000000;
// Marks each record from emf_plus_object_pieces as one piece of a larger object.
constexpr std::uint16_t CONTINUED_BIT = 0x8000;

void append(MetafileBytes& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

EmfPlusData& EmfPlusData::u8(std::uint8_t v) {
  data_.push_back(v);
  return *this;
}
// Every multi-byte value is written low byte first. u32 splits into two u16 halves, so 0x11223344
// becomes 44 33 22 11.
EmfPlusData& EmfPlusData::u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
EmfPlusData& EmfPlusData::i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
EmfPlusData& EmfPlusData::u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
EmfPlusData& EmfPlusData::i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
// The float's IEEE bits are written unchanged through bit_cast, so NaN payloads and negative zero
// keep their exact bytes.
EmfPlusData& EmfPlusData::f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
EmfPlusData& EmfPlusData::raw(std::span<const std::uint8_t> bytes) {
  append(data_, bytes);
  return *this;
}
// No terminator or length prefix is added; callers write any count themselves.
EmfPlusData& EmfPlusData::utf16(std::u16string_view text) {
  for (char16_t c : text) u16(static_cast<std::uint16_t>(c));
  return *this;
}

// The header holds type, flags, total size (12 plus payload) and payload size. An 8-byte payload
// gives 20 and 8. The payload is not padded, so its length sets the record length.
MetafileBytes emf_plus_record(std::uint16_t type, std::uint16_t flags, std::span<const std::uint8_t> data) {
  const auto size = static_cast<std::uint32_t>(data.size());
  return EmfPlusData().u16(type).u16(flags).u32(12 + size).u32(size).raw(data).bytes();
}

MetafileBytes emf_plus_floats(std::uint16_t type, std::uint16_t flags, std::initializer_list<float> values) {
  EmfPlusData d;
  for (float v : values) d.f32(v);
  return emf_plus_record(type, flags, d.bytes());
}

MetafileBytes emf_plus_u32(std::uint16_t type, std::uint16_t flags, std::uint32_t value) {
  return emf_plus_record(type, flags, EmfPlusData().u32(value).bytes());
}

MetafileBytes emf_plus_header(bool dual, std::uint32_t dpi) {
  // Flags 1 marks a dual header and 0 otherwise. The dpi is written twice, once for each axis
  // word.
  return emf_plus_record(EMF_PLUS_HEADER, dual ? 1 : 0,
                         EmfPlusData().u32(EMF_PLUS_VERSION).u32(0).u32(dpi).u32(dpi).bytes());
}

MetafileBytes emf_plus_object(std::uint8_t id, std::uint8_t type, std::span<const std::uint8_t> payload) {
  // The object id goes in the low byte of the flags and the object type in the high byte: id 3
  // with type 2 gives 0x0203.
  return emf_plus_record(EMF_PLUS_OBJECT, static_cast<std::uint16_t>(id | (type << 8)), payload);
}

std::vector<MetafileBytes> emf_plus_object_pieces(std::uint8_t id, std::uint8_t type,
                                                  std::span<const std::uint8_t> payload,
                                                  std::span<const std::size_t> pieces, std::uint32_t total) {
  // A total of 0 means the real payload size is announced. Any other value is written as given,
  // even if the pieces cover fewer bytes.
  const std::uint32_t announced = total != 0 ? total : static_cast<std::uint32_t>(payload.size());
  std::vector<MetafileBytes> records;
  std::size_t at = 0;
  for (std::size_t n : pieces) {
    // Each piece takes at most what is left of the payload. With a 10-byte payload and pieces {4,
    // 8}, the records carry 4 and then 6 bytes. Pieces after the payload runs out produce records
    // holding only the announced size. Bytes beyond the sum of the pieces are never emitted.
    const std::size_t take = std::min(n, payload.size() - at);
    const auto data = EmfPlusData().u32(announced).raw(payload.subspan(at, take)).bytes();
    records.push_back(
        emf_plus_record(EMF_PLUS_OBJECT, static_cast<std::uint16_t>(id | (type << 8) | CONTINUED_BIT), data));
    at += take;
  }
  return records;
}

MetafileBytes emf_plus_comment(const std::vector<MetafileBytes>& records) {
  // The comment data is the four signature bytes followed by the records back to back, with
  // nothing between them.
  MetafileBytes data(std::begin(EMF_PLUS_SIGNATURE), std::end(EMF_PLUS_SIGNATURE));
  for (const MetafileBytes& r : records) append(data, r);
  return emr_comment(data);
}

MetafileBytes emf_plus_solid_brush(std::uint32_t argb) {
  return EmfPlusData().u32(EMF_PLUS_VERSION).u32(0).u32(argb).bytes();
}

MetafileBytes emf_plus_hatch_brush(std::uint32_t style, std::uint32_t fore_argb, std::uint32_t back_argb) {
  return EmfPlusData().u32(EMF_PLUS_VERSION).u32(1).u32(style).u32(fore_argb).u32(back_argb).bytes();
}

MetafileBytes emf_plus_linear_gradient_brush(const EmfPlusLinearGradient& g) {
  // A non-empty colors list selects the preset form and wins over factors. Factors are used only
  // when colors is empty.
  const bool preset = !g.colors.empty();
  const bool blend = !preset && !g.factors.empty();
  // With colors set the word is 0x4 (0x6 with a matrix). With only factors it is 0x8. With neither
  // it is 0 or 0x2.
  const std::uint32_t flags = preset ? 0x4 : blend ? 0x8 : 0;
  EmfPlusData d;
  d.u32(EMF_PLUS_VERSION).u32(4).u32(flags | (g.matrix ? 0x2 : 0)).u32(g.wrap_mode);
  for (float v : g.rect) d.f32(v);
  // The two zero words follow the start and end colours and are always written.
  d.u32(g.start_argb).u32(g.end_argb).u32(0).u32(0);
  if (g.matrix) {
    for (float v : *g.matrix) d.f32(v);
  }
  if (preset || blend) {
    // Only positions.size() is written as the count; colors or factors are then written in full
    // regardless of how many there are.
    d.u32(static_cast<std::uint32_t>(g.positions.size()));
    for (float p : g.positions) d.f32(p);
    if (preset) {
      for (std::uint32_t c : g.colors) d.u32(c);
    } else {
      for (float f : g.factors) d.f32(f);
    }
  }
  return d.bytes();
}

MetafileBytes emf_plus_path_gradient_brush(std::uint32_t center_argb, std::uint32_t surround_argb,
                                           std::array<float, 2> center,
                                           std::span<const std::array<float, 2>> boundary) {
  EmfPlusData d;
  d.u32(EMF_PLUS_VERSION).u32(3).u32(0).u32(0).u32(center_argb).f32(center[0]).f32(center[1]);
  d.u32(1).u32(surround_argb).u32(static_cast<std::uint32_t>(boundary.size()));
  // Each boundary point is written as an x, y float pair after the count of points.
  for (const auto& p : boundary) d.f32(p[0]).f32(p[1]);
  return d.bytes();
}

MetafileBytes emf_plus_texture_brush(std::span<const std::uint8_t> image) {
  return EmfPlusData().u32(EMF_PLUS_VERSION).u32(2).u32(0).u32(0).raw(image).bytes();
}

MetafileBytes emf_plus_pen(float width, std::span<const std::uint8_t> brush) {
  // The brush payload follows the width directly, so it must itself be a complete brush payload.
  return EmfPlusData().u32(EMF_PLUS_VERSION).u32(0).u32(0).u32(0).f32(width).raw(brush).bytes();
}

MetafileBytes emf_plus_path(std::span<const std::array<float, 2>> points, std::span<const std::uint8_t> types,
                            std::uint32_t flags) {
  EmfPlusData d;
  d.u32(EMF_PLUS_VERSION).u32(static_cast<std::uint32_t>(points.size())).u32(flags);
  for (const auto& p : points) {
    // Bit 0x4000 of flags selects 16-bit integer points. The floats are then truncated toward
    // zero, so 2.7 becomes 2, and values outside the int16 range are not clamped.
    if (flags & 0x4000) {
      d.i16(static_cast<std::int16_t>(p[0])).i16(static_cast<std::int16_t>(p[1]));
    } else {
      d.f32(p[0]).f32(p[1]);
    }
  }
  // The point-type bytes come after all points, one per point as supplied by the caller; their
  // count is not checked against points.
  d.raw(types);
  return d.bytes();
}

MetafileBytes emf_plus_region(std::span<const std::uint8_t> root) {
  // The root node bytes follow the version and a zero word; nested nodes are made by the helpers
  // below.
  return EmfPlusData().u32(EMF_PLUS_VERSION).u32(0).raw(root).bytes();
}

MetafileBytes emf_plus_region_rect(float x, float y, float width, float height) {
  return EmfPlusData().u32(REGION_RECT).f32(x).f32(y).f32(width).f32(height).bytes();
}

MetafileBytes emf_plus_region_combine(std::uint32_t type, std::span<const std::uint8_t> left,
                                      std::span<const std::uint8_t> right) {
  // Nodes are written in prefix order, with the combine type first and then the whole left subtree
  // and the whole right subtree.
  return EmfPlusData().u32(type).raw(left).raw(right).bytes();
}

MetafileBytes emf_plus_region_leaf(std::uint32_t type) { return EmfPlusData().u32(type).bytes(); }

MetafileBytes emf_plus_region_path(std::span<const std::uint8_t> path) {
  // The node records the byte size of the path data it embeds before the path bytes.
  return EmfPlusData().u32(REGION_PATH).u32(static_cast<std::uint32_t>(path.size())).raw(path).bytes();
}

MetafileBytes emf_plus_bitmap(std::int32_t width, std::int32_t height, std::int32_t stride, std::uint32_t format,
                              std::span<const std::uint8_t> pixels, std::span<const std::uint32_t> palette) {
  EmfPlusData d;
  d.u32(EMF_PLUS_VERSION).u32(1).i32(width).i32(height).i32(stride).u32(format).u32(0);
  // When bit 0x10000 of format is set, a palette block (a zero word, the entry count, then the
  // entries) sits between the header words and the pixels.
  if (format & 0x10000) {
    d.u32(0).u32(static_cast<std::uint32_t>(palette.size()));
    for (std::uint32_t c : palette) d.u32(c);
  }
  return d.raw(pixels).bytes();
}

MetafileBytes emf_plus_compressed_image(std::span<const std::uint8_t> bytes) {
  // The width, height, stride and format words are zero, and the word after them is 1. The
  // supplied bytes are then written unchanged.
  return EmfPlusData().u32(EMF_PLUS_VERSION).u32(1).i32(0).i32(0).i32(0).u32(0).u32(1).raw(bytes).bytes();
}

MetafileBytes emf_plus_metafile_image(std::span<const std::uint8_t> metafile) {
  return EmfPlusData()
      .u32(EMF_PLUS_VERSION)
      .u32(2)
      .u32(3)
      .u32(static_cast<std::uint32_t>(metafile.size()))
      .raw(metafile)
      .bytes();
}

MetafileBytes emf_plus_font(float em_size, std::u16string_view family, std::uint32_t length) {
  // 0xFFFFFFFF asks for the family's real unit count. Any other length is written as-is while the
  // full family text is still appended.
  const std::uint32_t units = length != 0xFFFFFFFF ? length : static_cast<std::uint32_t>(family.size());
  return EmfPlusData().u32(EMF_PLUS_VERSION).f32(em_size).u32(3).u32(0).u32(0).u32(units).utf16(family).bytes();
}

MetafileBytes emf_plus_string_format(std::uint32_t flags, std::uint32_t alignment, std::uint32_t line_alignment) {
  return EmfPlusData().u32(EMF_PLUS_VERSION).u32(flags).u32(0).u32(alignment).u32(line_alignment).bytes();
}

namespace {

constexpr std::uint16_t COLOR_BRUSH_FLAG = 0x8000;
constexpr std::uint16_t COMPRESSED_FLAG = 0x4000;
constexpr std::uint16_t CLOSED_FLAG = 0x2000;

// Compressed coordinates are truncated to int16 in the same way as emf_plus_path points.
void coordinate(EmfPlusData& d, float v, bool compressed) {
  if (compressed) {
    d.i16(static_cast<std::int16_t>(v));
  } else {
    d.f32(v);
  }
}

template <std::size_t N>
void coordinates(EmfPlusData& d, const std::vector<std::array<float, N>>& values, bool compressed) {
  // Each array is flattened in order, so a rect {x, y, w, h} becomes four consecutive coordinates.
  for (const auto& v : values)
    for (float c : v) coordinate(d, c, compressed);
}

// fill.value is written into the data unchanged; fill.color only decides whether the colour-brush
// bit is set in the flags.
std::uint16_t fill_flags(EmfPlusFill fill, std::uint16_t more = 0) {
  return static_cast<std::uint16_t>((fill.color ? COLOR_BRUSH_FLAG : 0) | more);
}

std::uint16_t shape_flags(std::uint8_t id, bool compressed) {
  return static_cast<std::uint16_t>(id | (compressed ? COMPRESSED_FLAG : 0));
}

}  // namespace

MetafileBytes emf_plus_clear(std::uint32_t argb) { return emf_plus_u32(EMF_PLUS_CLEAR, 0, argb); }

// Data is the fill value, the rect count, then each rect's four coordinates. The compressed bit is
// set in the flags only when the coordinates are int16.
MetafileBytes emf_plus_fill_rects(EmfPlusFill fill, const EmfPlusRects& rects, bool compressed) {
  EmfPlusData d;
  d.u32(fill.value).u32(static_cast<std::uint32_t>(rects.size()));
  coordinates(d, rects, compressed);
  return emf_plus_record(EMF_PLUS_FILL_RECTS, fill_flags(fill, compressed ? COMPRESSED_FLAG : 0), d.bytes());
}

// The pen object id sits in the low byte of the flags, and no brush word is written.
MetafileBytes emf_plus_draw_rects(std::uint8_t pen, const EmfPlusRects& rects, bool compressed) {
  EmfPlusData d;
  d.u32(static_cast<std::uint32_t>(rects.size()));
  coordinates(d, rects, compressed);
  return emf_plus_record(EMF_PLUS_DRAW_RECTS, shape_flags(pen, compressed), d.bytes());
}

MetafileBytes emf_plus_fill_polygon(EmfPlusFill fill, const EmfPlusPoints& points, bool compressed) {
  EmfPlusData d;
  d.u32(fill.value).u32(static_cast<std::uint32_t>(points.size()));
  coordinates(d, points, compressed);
  return emf_plus_record(EMF_PLUS_FILL_POLYGON, fill_flags(fill, compressed ? COMPRESSED_FLAG : 0), d.bytes());
}

// Lines are always written as float coordinates. The closed flag only sets a bit alongside the pen
// id.
MetafileBytes emf_plus_draw_lines(std::uint8_t pen, const EmfPlusPoints& points, bool closed) {
  EmfPlusData d;
  d.u32(static_cast<std::uint32_t>(points.size()));
  coordinates(d, points, false);
  return emf_plus_record(EMF_PLUS_DRAW_LINES, static_cast<std::uint16_t>(pen | (closed ? CLOSED_FLAG : 0)),
                         d.bytes());
}

MetafileBytes emf_plus_fill_ellipse(EmfPlusFill fill, std::array<float, 4> rect) {
  EmfPlusData d;
  d.u32(fill.value);
  for (float v : rect) d.f32(v);
  // Ellipse and pie records never set the compressed bit, and their rectangle is always four
  // floats.
  return emf_plus_record(EMF_PLUS_FILL_ELLIPSE, fill_flags(fill), d.bytes());
}

MetafileBytes emf_plus_draw_ellipse(std::uint8_t pen, std::array<float, 4> rect) {
  EmfPlusData d;
  for (float v : rect) d.f32(v);
  return emf_plus_record(EMF_PLUS_DRAW_ELLIPSE, pen, d.bytes());
}

MetafileBytes emf_plus_fill_pie(EmfPlusFill fill, float start, float sweep, std::array<float, 4> rect) {
  EmfPlusData d;
  d.u32(fill.value).f32(start).f32(sweep);
  for (float v : rect) d.f32(v);
  return emf_plus_record(EMF_PLUS_FILL_PIE, fill_flags(fill), d.bytes());
}

// The caller supplies the record type, so this one layout serves every record made of start angle,
// sweep and rectangle.
MetafileBytes emf_plus_draw_arc(std::uint16_t type, std::uint8_t pen, float start, float sweep,
                                std::array<float, 4> rect) {
  EmfPlusData d;
  d.f32(start).f32(sweep);
  for (float v : rect) d.f32(v);
  return emf_plus_record(type, pen, d.bytes());
}

MetafileBytes emf_plus_fill_region(EmfPlusFill fill, std::uint8_t region) {
  // The region object id is OR-ed into the flags' low byte, and the fill value is the only data
  // word.
  return emf_plus_u32(EMF_PLUS_FILL_REGION, fill_flags(fill, region), fill.value);
}

MetafileBytes emf_plus_fill_path(EmfPlusFill fill, std::uint8_t path) {
  return emf_plus_u32(EMF_PLUS_FILL_PATH, fill_flags(fill, path), fill.value);
}

MetafileBytes emf_plus_draw_path(std::uint8_t pen, std::uint8_t path) {
  // Unlike the fills, the path id goes in the flags and the pen id is the data word.
  return emf_plus_u32(EMF_PLUS_DRAW_PATH, path, pen);
}

// Tension comes before the point count, and the points are never compressed.
MetafileBytes emf_plus_fill_closed_curve(EmfPlusFill fill, float tension, const EmfPlusPoints& points) {
  EmfPlusData d;
  d.u32(fill.value).f32(tension).u32(static_cast<std::uint32_t>(points.size()));
  coordinates(d, points, false);
  return emf_plus_record(EMF_PLUS_FILL_CLOSED_CURVE, fill_flags(fill), d.bytes());
}

MetafileBytes emf_plus_draw_closed_curve(std::uint8_t pen, float tension, const EmfPlusPoints& points) {
  EmfPlusData d;
  d.f32(tension).u32(static_cast<std::uint32_t>(points.size()));
  coordinates(d, points, false);
  return emf_plus_record(EMF_PLUS_DRAW_CLOSED_CURVE, pen, d.bytes());
}

MetafileBytes emf_plus_draw_curve(std::uint8_t pen, float tension, std::uint32_t offset, std::uint32_t segments,
                                  const EmfPlusPoints& points) {
  EmfPlusData d;
  // The offset and segment count are written as given and not checked against the number of
  // points.
  d.f32(tension).u32(offset).u32(segments).u32(static_cast<std::uint32_t>(points.size()));
  coordinates(d, points, false);
  return emf_plus_record(EMF_PLUS_DRAW_CURVE, pen, d.bytes());
}

MetafileBytes emf_plus_draw_beziers(std::uint8_t pen, const EmfPlusPoints& points) {
  EmfPlusData d;
  d.u32(static_cast<std::uint32_t>(points.size()));
  coordinates(d, points, false);
  return emf_plus_record(EMF_PLUS_DRAW_BEZIERS, pen, d.bytes());
}

MetafileBytes emf_plus_draw_image(std::uint8_t image, std::uint32_t unit, std::array<float, 4> source,
                                  std::array<float, 4> destination) {
  EmfPlusData d;
  // The first data word is always zero, followed by the unit, the source rectangle and then the
  // destination rectangle.
  d.u32(0).u32(unit);
  for (float v : source) d.f32(v);
  for (float v : destination) d.f32(v);
  // The image object id is passed as the whole flags value.
  return emf_plus_record(EMF_PLUS_DRAW_IMAGE, image, d.bytes());
}

MetafileBytes emf_plus_draw_image_points(std::uint8_t image, std::uint32_t unit, std::array<float, 4> source,
                                         const EmfPlusPoints& points) {
  EmfPlusData d;
  d.u32(0).u32(unit);
  for (float v : source) d.f32(v);
  d.u32(static_cast<std::uint32_t>(points.size()));
  coordinates(d, points, false);
  return emf_plus_record(EMF_PLUS_DRAW_IMAGE_POINTS, image, d.bytes());
}

MetafileBytes emf_plus_file(const std::vector<MetafileBytes>& records) {
  // The EMF header uses default fields. The first comment holds only a non-dual EMF+ header, and
  // the second holds all given records in order.
  return emf_file({}, {emf_plus_comment({emf_plus_header(false)}), emf_plus_comment(records)});
}

}  // namespace vantrel::testsupport
