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
inline constexpr std::uint16_t EMF_PLUS_FILL_RECTS = 0x400A;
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

// An EMF whose picture is EMF+ only: a plus-only header in the first comment,
// then one comment holding the records.
MetafileBytes emf_plus_file(const std::vector<MetafileBytes>& records);

}  // namespace vantrel::testsupport
