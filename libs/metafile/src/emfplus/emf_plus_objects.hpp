// EMF+ objects: the brushes, pens, paths, regions, images, fonts and string
// formats that object records put into the 64 slots of the EMF+ state, their
// parsers, and the readers the drawing records share with them (points,
// matrices, points turned into a path, the colour of a gradient).
//
// Every parser reads through checked offsets and caps every count before it
// moves the reading position; a failure anywhere inside an object (a region
// node, the brush of a pen, the image of a texture brush) gives no object.
// Colours are stored packed (red in the lowest byte); EMF+ stores them as
// ARGB, so the lowest and third bytes are exchanged on reading.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cliprect/clip_region.hpp"
#include "device_context/device_context.hpp"
#include "vantrel/metafile/dib.hpp"
#include "vantrel/metafile/picture.hpp"
#include "vantrel/metafile/player.hpp"

namespace vantrel::metafile {

struct EmfPlusGradientStop {
  double position = 0;
  PackedColor color = 0;
  friend bool operator==(const EmfPlusGradientStop&, const EmfPlusGradientStop&) = default;
};

// A bitmap (RGBA8, top row first, both sides at least 1) or a played nested metafile.
using EmfPlusImage = std::variant<DibBitmap, MetafilePicture>;

struct EmfPlusSolidBrush {
  PackedColor color = 0;
};

struct EmfPlusHatchBrush {
  std::uint32_t style = 0;
  PackedColor fore_color = 0;
  PackedColor back_color = 0;
};

struct EmfPlusLinearGradientBrush {
  std::vector<EmfPlusGradientStop> stops;  // sorted by position, at least one
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::uint32_t wrap_mode = 0;
  XForm matrix;
};

struct EmfPlusPathGradientBrush {
  std::vector<EmfPlusGradientStop> stops;  // (0, centre colour), (1, surrounding colour)
  core::Point center{0, 0};
  core::Point radii{0, 0};
  XForm matrix;
};

struct EmfPlusTextureBrush {
  std::shared_ptr<const EmfPlusImage> image;  // always a bitmap
  XForm matrix;
  std::uint32_t wrap_mode = 0;
};

using EmfPlusBrush = std::variant<EmfPlusSolidBrush, EmfPlusHatchBrush, EmfPlusLinearGradientBrush,
                                  EmfPlusPathGradientBrush, EmfPlusTextureBrush>;

struct EmfPlusPen {
  double width = 0;  // 0 to 100,000
  PackedColor color = model::OPAQUE_BLACK;
};

// Path segments in world units.
struct EmfPlusPath {
  std::vector<PathSegment> segments;
};

struct EmfPlusFont {
  std::string family;  // UTF-8
  double em_size = 0;  // finite
  std::uint32_t size_unit = 0;
  std::uint32_t style = 0;
};

struct EmfPlusStringFormat {
  std::uint32_t flags = 0;
  std::uint32_t string_alignment = 0;
  std::uint32_t line_alignment = 0;
};

// A region in world units.
struct EmfPlusRegion {
  ClipRegion region;
};

// A slot never filled, or whose object failed.
struct EmfPlusNoObject {};

using EmfPlusObject =
    std::variant<EmfPlusNoObject, EmfPlusBrush, EmfPlusPen, EmfPlusPath, std::shared_ptr<const EmfPlusImage>,
                 EmfPlusFont, EmfPlusStringFormat, EmfPlusRegion>;

// A region node's result and the bytes the node used.
struct ParsedRegion {
  ClipRegion region;
  std::uint64_t bytes = 0;
};

// The one colour a brush gives to a pen or to text: solid its colour, hatch
// its fore colour, gradients their colour at 0.5, texture its bitmap's first
// pixel (opaque black when the bitmap holds no pixel).
PackedColor emf_plus_brush_color(const EmfPlusBrush& brush);
// The first pixel of a texture brush's bitmap; none when it holds no pixel.
std::optional<PackedColor> texture_first_pixel(const EmfPlusTextureBrush& brush);

// The object of one object record's (reassembled) data: types 1 brush, 2 pen,
// 3 path, 4 region, 5 image, 6 font, 7 string format; none for other types and
// for data that cannot be parsed. The decoder serves compressed images.
std::optional<EmfPlusObject> parse_emf_plus_object(std::uint32_t type, std::span<const std::uint8_t> data,
                                                   const RasterImageDecoder& decoder);
// The brush at `offset` (0 for brush objects, after the pen data for pens).
std::optional<EmfPlusBrush> parse_emf_plus_brush(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                 const RasterImageDecoder& decoder);
std::optional<std::vector<PathSegment>> parse_emf_plus_path(std::span<const std::uint8_t> data);
// The region node at `offset`; `nodes` counts the nodes and path points of the
// whole tree and fails the tree past MAX_EMF_PLUS_REGION_NODES, `depth` past
// MAX_EMF_PLUS_REGION_DEPTH.
std::optional<ParsedRegion> parse_emf_plus_region(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                  std::uint32_t depth, std::uint64_t& nodes);
std::optional<EmfPlusImage> parse_emf_plus_image(std::span<const std::uint8_t> data, const RasterImageDecoder& decoder);
// A compressed raster image through the caller's decoder; none without a
// decoder or when the decoded result breaks the size limits.
std::optional<DibBitmap> decode_embedded_raster_image(std::span<const std::uint8_t> bytes,
                                                      const RasterImageDecoder& decoder);

// How many metafile images are being played on this thread below the picture on the slide.
std::uint32_t metafile_image_nesting();

// `n` points from `offset` (at most MAX_EMF_PLUS_POINTS): two i16 each when
// compressed, else two finite f32; none when one does not fit or is not finite.
std::optional<std::vector<core::Point>> read_emf_plus_points(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                             std::uint64_t n, bool compressed);
// Six finite f32 (m11, m12, m21, m22, dx, dy) at `offset`.
std::optional<XForm> read_emf_plus_matrix(std::span<const std::uint8_t> data, std::uint64_t offset);
// A move to the first point, lines to the others, and a close when `closed`.
std::vector<PathSegment> points_to_path(std::span<const core::Point> points, bool closed);
// The colour at `t` between sorted stops, each channel rounded half away from zero.
PackedColor gradient_color_at(std::span<const EmfPlusGradientStop> stops, double t);
// An ARGB value (0xAARRGGBB) as a packed colour.
PackedColor argb_color(std::uint32_t argb);

}  // namespace vantrel::metafile
