// EMF+ records built in code for tests and fuzz seeds: a little-endian byte
// builder for record data and object payloads, records with their 12-byte
// header, the header record (dual or plus-only), object records (whole or in
// continuation pieces), payloads of every object kind, and the EMF comment
// record that carries EMF+ records.
//
//   MetafileBytes brush = emf_plus_solid_brush(0xFFFF0000);
//   MetafileBytes comment = emf_plus_comment({emf_plus_header(false), emf_plus_object(3, 1, brush)});
//   MetafileBytes file = emf_file({}, {comment});
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::testsupport {

// Little-endian fields appended in order.
class EmfPlusData {
 public:
  EmfPlusData& u8(std::uint8_t v);
  EmfPlusData& u16(std::uint16_t v);
  EmfPlusData& i16(std::int16_t v);
  EmfPlusData& u32(std::uint32_t v);
  EmfPlusData& i32(std::int32_t v);
  EmfPlusData& f32(float v);
  EmfPlusData& raw(std::span<const std::uint8_t> bytes);
  EmfPlusData& utf16(std::u16string_view text);
  const MetafileBytes& bytes() const { return data_; }

 private:
  MetafileBytes data_;
};

inline constexpr std::uint16_t EMF_PLUS_HEADER = 0x4001;
inline constexpr std::uint16_t EMF_PLUS_OBJECT = 0x4008;
inline constexpr std::uint16_t EMF_PLUS_CLEAR = 0x4009;
inline constexpr std::uint16_t EMF_PLUS_FILL_RECTS = 0x400A;
inline constexpr std::uint16_t EMF_PLUS_DRAW_RECTS = 0x400B;
inline constexpr std::uint16_t EMF_PLUS_FILL_POLYGON = 0x400C;
inline constexpr std::uint16_t EMF_PLUS_DRAW_LINES = 0x400D;
inline constexpr std::uint16_t EMF_PLUS_FILL_ELLIPSE = 0x400E;
inline constexpr std::uint16_t EMF_PLUS_DRAW_ELLIPSE = 0x400F;
inline constexpr std::uint16_t EMF_PLUS_FILL_PIE = 0x4010;
inline constexpr std::uint16_t EMF_PLUS_DRAW_PIE = 0x4011;
inline constexpr std::uint16_t EMF_PLUS_DRAW_ARC = 0x4012;
inline constexpr std::uint16_t EMF_PLUS_FILL_REGION = 0x4013;
inline constexpr std::uint16_t EMF_PLUS_FILL_PATH = 0x4014;
inline constexpr std::uint16_t EMF_PLUS_DRAW_PATH = 0x4015;
inline constexpr std::uint16_t EMF_PLUS_FILL_CLOSED_CURVE = 0x4016;
inline constexpr std::uint16_t EMF_PLUS_DRAW_CLOSED_CURVE = 0x4017;
inline constexpr std::uint16_t EMF_PLUS_DRAW_CURVE = 0x4018;
inline constexpr std::uint16_t EMF_PLUS_DRAW_BEZIERS = 0x4019;
inline constexpr std::uint16_t EMF_PLUS_DRAW_IMAGE = 0x401A;
inline constexpr std::uint16_t EMF_PLUS_DRAW_IMAGE_POINTS = 0x401B;
inline constexpr std::uint16_t EMF_PLUS_DRAW_STRING = 0x401C;
inline constexpr std::uint16_t EMF_PLUS_SAVE = 0x4025;
inline constexpr std::uint16_t EMF_PLUS_RESTORE = 0x4026;
inline constexpr std::uint16_t EMF_PLUS_BEGIN_CONTAINER = 0x4027;
inline constexpr std::uint16_t EMF_PLUS_BEGIN_CONTAINER_NO_PARAMS = 0x4028;
inline constexpr std::uint16_t EMF_PLUS_END_CONTAINER = 0x4029;
inline constexpr std::uint16_t EMF_PLUS_SET_WORLD_TRANSFORM = 0x402A;
inline constexpr std::uint16_t EMF_PLUS_RESET_WORLD_TRANSFORM = 0x402B;
inline constexpr std::uint16_t EMF_PLUS_MULTIPLY_WORLD_TRANSFORM = 0x402C;
inline constexpr std::uint16_t EMF_PLUS_TRANSLATE_WORLD_TRANSFORM = 0x402D;
inline constexpr std::uint16_t EMF_PLUS_SCALE_WORLD_TRANSFORM = 0x402E;
inline constexpr std::uint16_t EMF_PLUS_ROTATE_WORLD_TRANSFORM = 0x402F;
inline constexpr std::uint16_t EMF_PLUS_SET_PAGE_TRANSFORM = 0x4030;
inline constexpr std::uint16_t EMF_PLUS_RESET_CLIP = 0x4031;
inline constexpr std::uint16_t EMF_PLUS_SET_CLIP_RECT = 0x4032;
inline constexpr std::uint16_t EMF_PLUS_SET_CLIP_PATH = 0x4033;
inline constexpr std::uint16_t EMF_PLUS_SET_CLIP_REGION = 0x4034;
inline constexpr std::uint16_t EMF_PLUS_OFFSET_CLIP = 0x4035;

// Object types of object records.
inline constexpr std::uint8_t EMF_PLUS_BRUSH_OBJECT = 1;
inline constexpr std::uint8_t EMF_PLUS_PEN_OBJECT = 2;
inline constexpr std::uint8_t EMF_PLUS_PATH_OBJECT = 3;
inline constexpr std::uint8_t EMF_PLUS_REGION_OBJECT = 4;
inline constexpr std::uint8_t EMF_PLUS_IMAGE_OBJECT = 5;
inline constexpr std::uint8_t EMF_PLUS_FONT_OBJECT = 6;
inline constexpr std::uint8_t EMF_PLUS_STRING_FORMAT_OBJECT = 7;

// One record: type, flags, size = 12 + data, data size = data.
MetafileBytes emf_plus_record(std::uint16_t type, std::uint16_t flags, std::span<const std::uint8_t> data);
// A record whose data are f32 values (transforms, clip rectangles, offsets, the page scale).
MetafileBytes emf_plus_floats(std::uint16_t type, std::uint16_t flags, std::initializer_list<float> values);
// A record whose data is one u32 (Save, Restore, containers' stack ids).
MetafileBytes emf_plus_u32(std::uint16_t type, std::uint16_t flags, std::uint32_t value);
// The header record: dual bit set or clear, the horizontal and vertical DPI.
MetafileBytes emf_plus_header(bool dual, std::uint32_t dpi = 96);
// An object record holding the whole payload.
MetafileBytes emf_plus_object(std::uint8_t id, std::uint8_t type, std::span<const std::uint8_t> payload);
// Continuation records: each carries the announced total (the payload's
// length unless `total` is given) and the next piece of the given sizes.
std::vector<MetafileBytes> emf_plus_object_pieces(std::uint8_t id, std::uint8_t type,
                                                  std::span<const std::uint8_t> payload,
                                                  std::span<const std::size_t> pieces, std::uint32_t total = 0);
// EMR_COMMENT holding "EMF+" and the records.
MetafileBytes emf_plus_comment(const std::vector<MetafileBytes>& records);

// Object payloads. Colours are ARGB (0xAARRGGBB) as EMF+ stores them.
MetafileBytes emf_plus_solid_brush(std::uint32_t argb);
MetafileBytes emf_plus_hatch_brush(std::uint32_t style, std::uint32_t fore_argb, std::uint32_t back_argb);
// A linear gradient over the rectangle (0, 0, 1, 1); preset colours when
// `positions` is not empty (one colour each, or blend factors with `blend`).
struct EmfPlusLinearGradient {
  std::array<float, 4> rect{0, 0, 1, 1};  // x, y, width, height
  std::uint32_t wrap_mode = 0;
  std::optional<std::array<float, 6>> matrix;  // m11, m12, m21, m22, dx, dy
  std::uint32_t start_argb = 0xFF000000;
  std::uint32_t end_argb = 0xFFFFFFFF;
  std::vector<float> positions;
  std::vector<std::uint32_t> colors;  // preset colours
  std::vector<float> factors;         // horizontal blend factors, used when `colors` is empty
};
MetafileBytes emf_plus_linear_gradient_brush(const EmfPlusLinearGradient& gradient);
// A path gradient bounded by a closed polygon of the points.
MetafileBytes emf_plus_path_gradient_brush(std::uint32_t center_argb, std::uint32_t surround_argb,
                                           std::array<float, 2> center, std::span<const std::array<float, 2>> boundary);
// A texture brush without a transform over an image payload.
MetafileBytes emf_plus_texture_brush(std::span<const std::uint8_t> image);
// A pen of the width with pen-data flags 0 and the brush payload.
MetafileBytes emf_plus_pen(float width, std::span<const std::uint8_t> brush);
// A path: f32 points (or i16 when compressed) and one type byte each.
MetafileBytes emf_plus_path(std::span<const std::array<float, 2>> points, std::span<const std::uint8_t> types,
                            std::uint32_t flags = 0);
// Region payloads: the header, then the root node.
MetafileBytes emf_plus_region(std::span<const std::uint8_t> root);
MetafileBytes emf_plus_region_rect(float x, float y, float width, float height);
MetafileBytes emf_plus_region_combine(std::uint32_t type, std::span<const std::uint8_t> left,
                                      std::span<const std::uint8_t> right);
MetafileBytes emf_plus_region_leaf(std::uint32_t type);  // 0x10000002 empty, 0x10000003 infinite
MetafileBytes emf_plus_region_path(std::span<const std::uint8_t> path);
// A raw bitmap: width, height, stride, pixel format, palette (ARGB) when the
// format is indexed, then the pixel bytes as given.
MetafileBytes emf_plus_bitmap(std::int32_t width, std::int32_t height, std::int32_t stride, std::uint32_t format,
                              std::span<const std::uint8_t> pixels, std::span<const std::uint32_t> palette = {});
// A compressed bitmap (PNG, JPEG ... bytes).
MetafileBytes emf_plus_compressed_image(std::span<const std::uint8_t> bytes);
// A metafile image holding the EMF or WMF bytes.
MetafileBytes emf_plus_metafile_image(std::span<const std::uint8_t> metafile);
// A font: em size, family with the length field (the name's length unless given).
MetafileBytes emf_plus_font(float em_size, std::u16string_view family, std::uint32_t length = 0xFFFFFFFF);
MetafileBytes emf_plus_string_format(std::uint32_t flags, std::uint32_t alignment, std::uint32_t line_alignment);

// Drawing records. A fill names its brush by an ARGB colour (the colour-brush
// flag) or by a brush object id; pens, paths, regions and images by object id.
// Rectangles are (x, y, width, height); coordinates are written as f32, or as
// i16 when `compressed`.
struct EmfPlusFill {
  std::uint32_t value = 0xFF000000;
  bool color = true;
};
using EmfPlusPoints = std::vector<std::array<float, 2>>;
using EmfPlusRects = std::vector<std::array<float, 4>>;
MetafileBytes emf_plus_clear(std::uint32_t argb);
MetafileBytes emf_plus_fill_rects(EmfPlusFill fill, const EmfPlusRects& rects, bool compressed = false);
MetafileBytes emf_plus_draw_rects(std::uint8_t pen, const EmfPlusRects& rects, bool compressed = false);
MetafileBytes emf_plus_fill_polygon(EmfPlusFill fill, const EmfPlusPoints& points, bool compressed = false);
MetafileBytes emf_plus_draw_lines(std::uint8_t pen, const EmfPlusPoints& points, bool closed = false);
MetafileBytes emf_plus_fill_ellipse(EmfPlusFill fill, std::array<float, 4> rect);
MetafileBytes emf_plus_draw_ellipse(std::uint8_t pen, std::array<float, 4> rect);
MetafileBytes emf_plus_fill_pie(EmfPlusFill fill, float start, float sweep, std::array<float, 4> rect);
// DrawPie or DrawArc.
MetafileBytes emf_plus_draw_arc(std::uint16_t type, std::uint8_t pen, float start, float sweep,
                                std::array<float, 4> rect);
MetafileBytes emf_plus_fill_region(EmfPlusFill fill, std::uint8_t region);
MetafileBytes emf_plus_fill_path(EmfPlusFill fill, std::uint8_t path);
MetafileBytes emf_plus_draw_path(std::uint8_t pen, std::uint8_t path);
MetafileBytes emf_plus_fill_closed_curve(EmfPlusFill fill, float tension, const EmfPlusPoints& points);
MetafileBytes emf_plus_draw_closed_curve(std::uint8_t pen, float tension, const EmfPlusPoints& points);
MetafileBytes emf_plus_draw_curve(std::uint8_t pen, float tension, std::uint32_t offset, std::uint32_t segments,
                                  const EmfPlusPoints& points);
MetafileBytes emf_plus_draw_beziers(std::uint8_t pen, const EmfPlusPoints& points);
// DrawImage: the source unit (2 pixel) and rectangle, then the destination rectangle.
MetafileBytes emf_plus_draw_image(std::uint8_t image, std::uint32_t unit, std::array<float, 4> source,
                                  std::array<float, 4> destination);
// DrawImagePoints: the destination as three points (top-left, top-right, bottom-left).
MetafileBytes emf_plus_draw_image_points(std::uint8_t image, std::uint32_t unit, std::array<float, 4> source,
                                         const EmfPlusPoints& points);

// An EMF whose picture is EMF+ only: a plus-only header in the first comment,
// then one comment holding the records.
MetafileBytes emf_plus_file(const std::vector<MetafileBytes>& records);

}  // namespace vantrel::testsupport
