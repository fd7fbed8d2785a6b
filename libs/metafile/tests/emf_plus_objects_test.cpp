// EMF+ objects: brushes, pens, paths, regions, bitmaps, compressed and nested
// metafile images, fonts and string formats, and the shared readers.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "emfplus/emf_plus_objects.hpp"
#include "vantrel/metafile/limits.hpp"
#include "vantrel/testsupport/emf_plus_writer.hpp"

namespace vantrel::metafile {
namespace {

namespace ts = testsupport;
using Bytes = std::vector<std::uint8_t>;

std::optional<EmfPlusObject> parse(std::uint8_t type, const Bytes& data, const RasterImageDecoder& decoder = {}) {
  return parse_emf_plus_object(type, data, decoder);
}

template <class T>
const T& as(const std::optional<EmfPlusObject>& object) {
  EXPECT_TRUE(object);
  return std::get<T>(*object);
}

const EmfPlusBrush& brush_of(const std::optional<EmfPlusObject>& object) { return as<EmfPlusBrush>(object); }

Bytes cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

// Each brush is read from the bytes the test-support writer produces. The colors are given as ARGB
// words and compared with model::pack_rgba values.
TEST(EmfPlusObjects, Brushes) {
  // 0x80FF0000 splits into alpha 0x80 and red 0xFF, so it packs as (255, 0, 0, 128). This is the
  // same split argb_color shows at the end of the file.
  const auto solid = parse(ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_solid_brush(0x80FF0000));
  EXPECT_EQ(std::get<EmfPlusSolidBrush>(brush_of(solid)).color, model::pack_rgba(255, 0, 0, 128));

  const auto hatch = parse(ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_hatch_brush(5, 0xFF0000FF, 0xFF00FF00));
  const auto& h = std::get<EmfPlusHatchBrush>(brush_of(hatch));
  EXPECT_EQ(h.style, 5u);
  EXPECT_EQ(h.fore_color, model::pack_rgba(0, 0, 255, 255));
  EXPECT_EQ(h.back_color, model::pack_rgba(0, 255, 0, 255));

  // A linear gradient with no positions or factors comes out as two stops, black at 0 and white at
  // 1, with width 1.
  const auto plain = parse(ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_linear_gradient_brush({}));
  const auto& linear = std::get<EmfPlusLinearGradientBrush>(brush_of(plain));
  EXPECT_EQ(linear.stops, (std::vector<EmfPlusGradientStop>{{0, model::OPAQUE_BLACK}, {1, model::OPAQUE_WHITE}}));
  EXPECT_EQ(linear.width, 1);

  ts::EmfPlusLinearGradient preset;
  // The stop whose position is NaN is dropped. The other two are ordered by position, so blue
  // (given at 1.0 ... wait, at 0.0) comes first and red (given at 1.0) comes last.
  preset.positions = {1.0f, NAN, 0.0f};
  preset.colors = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  const auto sorted = parse(ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_linear_gradient_brush(preset));
  EXPECT_EQ(
      std::get<EmfPlusLinearGradientBrush>(brush_of(sorted)).stops,
      (std::vector<EmfPlusGradientStop>{{0, model::pack_rgba(0, 0, 255, 255)}, {1, model::pack_rgba(255, 0, 0, 255)}}));

  ts::EmfPlusLinearGradient blend;
  blend.positions = {0.0f, 0.5f};
  // The blend factors blend black toward white. The -1 factor is held to 0 and gives black at
  // position 0. The 0.5 factor gives the mid gray 128 at position 0.5.
  blend.factors = {-1.0f, 0.5f};
  const auto blended = parse(ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_linear_gradient_brush(blend));
  EXPECT_EQ(std::get<EmfPlusLinearGradientBrush>(brush_of(blended)).stops,
            (std::vector<EmfPlusGradientStop>{{0, model::OPAQUE_BLACK}, {0.5, model::pack_rgba(128, 128, 128, 255)}}));

  // The boundary's box is 10 by 4. The expected center (5, 2) and radii (5, 2) are half of those
  // sides, and the last stop takes the second color, black.
  const std::array<float, 2> boundary[] = {{0, 0}, {10, 0}, {10, 4}};
  const auto path =
      parse(ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_path_gradient_brush(0xFFFFFFFF, 0xFF000000, {5, 2}, boundary));
  const auto& g = std::get<EmfPlusPathGradientBrush>(brush_of(path));
  EXPECT_EQ(g.center, (core::Point{5, 2}));
  EXPECT_EQ(g.radii, (core::Point{5, 2}));
  EXPECT_EQ(g.stops.back().color, model::OPAQUE_BLACK);

  // The pixel is stored blue first. The decoded texture holds it red first: 0x30, 0x20, 0x10,
  // 0xFF.
  const std::uint8_t pixel[] = {0x10, 0x20, 0x30, 0xFF};  // blue, green, red, alpha
  const auto texture =
      parse(ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_texture_brush(ts::emf_plus_bitmap(1, 1, 4, 0x26200A, pixel)));
  const auto& t = std::get<EmfPlusTextureBrush>(brush_of(texture));
  EXPECT_EQ(std::get<DibBitmap>(*t.image).pixels, (Bytes{0x30, 0x20, 0x10, 0xFF}));

  // Cut short, of an unknown type, or a texture of a metafile: no brush.
  Bytes unknown = ts::emf_plus_solid_brush(0);
  // Byte 4 is overwritten with 5, so this brush carries a type the parser refuses.
  unknown[4] = 5;
  const Bytes nested = ts::emf_plus_metafile_image(ts::emf_file({}, {}));
  // Each cut size falls short of the data its own brush needs, so every one of these parses must
  // give nothing.
  const Bytes failures[] = {cut(ts::emf_plus_solid_brush(0), 11),
                            cut(ts::emf_plus_hatch_brush(1, 0, 0), 19),
                            cut(ts::emf_plus_linear_gradient_brush({}), 39),
                            cut(ts::emf_plus_linear_gradient_brush(preset), 60),
                            cut(ts::emf_plus_path_gradient_brush(0, 0, {0, 0}, boundary), 40),
                            unknown,
                            ts::emf_plus_texture_brush(nested)};
  // The failing buffer's size is printed, which tells which case broke.
  for (const Bytes& f : failures) EXPECT_FALSE(parse(ts::EMF_PLUS_BRUSH_OBJECT, f)) << f.size();
}

TEST(EmfPlusObjects, Pens) {
  const Bytes black = ts::emf_plus_solid_brush(0xFF000000);
  // Each pair is a written width and the width kept. Negative and NaN widths become 0, 1e9 is held
  // to 100,000, and 2.5 stays.
  const std::pair<float, double> widths[] = {{-3.0f, 0.0}, {1e9f, 100'000.0}, {NAN, 0.0}, {2.5f, 2.5}};
  for (const auto& [width, kept] : widths) {
    const auto pen = parse(ts::EMF_PLUS_PEN_OBJECT, ts::emf_plus_pen(width, black));
    EXPECT_EQ(as<EmfPlusPen>(pen).width, kept) << width;
  }
  // A gradient pen keeps one color: mid gray (128) between the default black and white stops.
  const auto gradient = parse(ts::EMF_PLUS_PEN_OBJECT, ts::emf_plus_pen(1, ts::emf_plus_linear_gradient_brush({})));
  EXPECT_EQ(as<EmfPlusPen>(gradient).color, model::pack_rgba(128, 128, 128, 255));
  // A hatch pen keeps the hatch's fore color, here green.
  const auto hatch = parse(ts::EMF_PLUS_PEN_OBJECT, ts::emf_plus_pen(1, ts::emf_plus_hatch_brush(0, 0xFF00FF00, 0)));
  EXPECT_EQ(as<EmfPlusPen>(hatch).color, model::pack_rgba(0, 255, 0, 255));

  // Optional pen data is skipped field by field: a transform and a dash array of two.
  Bytes dashed = ts::EmfPlusData().u32(0).u32(0).u32(0x101).u32(0).f32(3).bytes();
  // The six floats are an identity matrix, followed by a dash count of 2 and the two dash lengths.
  const Bytes skipped = ts::EmfPlusData().f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(2).f32(1).f32(1).bytes();
  dashed.insert(dashed.end(), skipped.begin(), skipped.end());
  dashed.insert(dashed.end(), black.begin(), black.end());
  EXPECT_EQ(as<EmfPlusPen>(parse(ts::EMF_PLUS_PEN_OBJECT, dashed)).width, 3);
  // A dash count past the data, a pen without its brush, a pen cut short.
  Bytes huge_dash = ts::EmfPlusData().u32(0).u32(0).u32(0x100).u32(0).f32(3).u32(0xFFFFFFFF).bytes();
  huge_dash.insert(huge_dash.end(), black.begin(), black.end());
  EXPECT_FALSE(parse(ts::EMF_PLUS_PEN_OBJECT, huge_dash));
  // An empty brush leaves the pen without a brush, and nothing is returned.
  EXPECT_FALSE(parse(ts::EMF_PLUS_PEN_OBJECT, ts::emf_plus_pen(1, {})));
  EXPECT_FALSE(parse(ts::EMF_PLUS_PEN_OBJECT, cut(ts::emf_plus_pen(1, black), 19)));
}

TEST(EmfPlusObjects, Paths) {
  const std::array<float, 2> points[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Builds a path of the first n points with the given type bytes and lists the kinds of its
  // segments. A failed parse also gives an empty list.
  auto kinds = [&](std::vector<std::uint8_t> types, std::uint32_t flags = 0) {
    const std::size_t n = types.size();
    const auto path = parse(ts::EMF_PLUS_PATH_OBJECT, ts::emf_plus_path(std::span(points).first(n), types, flags));
    std::vector<SegmentKind> out;
    if (path)
      for (const PathSegment& s : std::get<EmfPlusPath>(*path).segments) out.push_back(s.kind);
    return out;
  };
  using K = SegmentKind;
  // Type 3 marks Bezier points and bit 0x80 closes the figure. Three of them after the start make
  // one Cubic, and then a Close.
  EXPECT_EQ(kinds({0, 3, 3, 0x83}), (std::vector<K>{K::Move, K::Cubic, K::Close}));
  // Two Bezier points are too few for a cubic, so each one is kept as a Line.
  EXPECT_EQ(kinds({0, 3, 3}), (std::vector<K>{K::Move, K::Line, K::Line}));
  // The closing bit on the second line adds a Close. The following type 0 starts a new figure with
  // a Move.
  EXPECT_EQ(kinds({0, 1, 0x81, 0}), (std::vector<K>{K::Move, K::Line, K::Line, K::Close, K::Move}));
  // Flag 0x4000 makes the points be read in the compressed form. The segment kinds come out the
  // same.
  EXPECT_EQ(kinds({0, 1, 1}, 0x4000), (std::vector<K>{K::Move, K::Line, K::Line}));
  // Flags 0x1000 and 0x800 each give no segments at all.
  EXPECT_TRUE(kinds({0, 1}, 0x1000).empty());
  EXPECT_TRUE(kinds({0, 1}, 0x800).empty());
  // The cut keeps 12 leading bytes, 32 bytes of four float points and only three of the four type
  // bytes, so the path is refused.
  EXPECT_FALSE(
      parse(ts::EMF_PLUS_PATH_OBJECT, cut(ts::emf_plus_path(points, std::vector<std::uint8_t>(4, 1)), 12 + 32 + 3)));

  const Bytes compressed = ts::emf_plus_path(std::span(points).first(2), std::vector<std::uint8_t>{0, 1}, 0x4000);
  const auto object = parse(ts::EMF_PLUS_PATH_OBJECT, compressed);
  // With the compressed flag, the second point still reads back as (1, 0).
  EXPECT_EQ(as<EmfPlusPath>(object).segments.at(1).points[0], (core::Point{1, 0}));
}

// A full tree of union nodes over empty leaves, `levels` combine levels deep.
Bytes union_tree(int levels) {
  // Level 0 is a single empty leaf. Each level above joins two copies of the level below, so a
  // tree of L levels has 2^(L+1) - 1 nodes.
  if (levels == 0) return ts::emf_plus_region_leaf(0x10000002);
  const Bytes child = union_tree(levels - 1);
  return ts::emf_plus_region_combine(2, child, child);
}

TEST(EmfPlusObjects, Regions) {
  const Bytes a = ts::emf_plus_region_rect(0, 0, 10, 10), b = ts::emf_plus_region_rect(20, 20, 5, -5);
  // Gives the clip region of a region object built on the given root node, or nothing when the
  // parse fails.
  auto region = [](const Bytes& root) -> std::optional<ClipRegion> {
    const auto object = parse(ts::EMF_PLUS_REGION_OBJECT, ts::emf_plus_region(root));
    if (!object) return std::nullopt;
    return std::get<EmfPlusRegion>(*object).region;
  };
  using Points = std::vector<core::Point>;
  // a and b do not meet. Mode 3 leaves a, mode 2 gives the box around both, (0, 0) to (25, 20),
  // mode 0 gives b alone, and mode 1 gives an empty region.
  EXPECT_EQ(region(ts::emf_plus_region_combine(3, a, b))->polygon, (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(region(ts::emf_plus_region_combine(2, a, b))->polygon, (Points{{0, 0}, {25, 0}, {25, 20}, {0, 20}}));
  EXPECT_EQ(region(ts::emf_plus_region_combine(0, a, b))->polygon, (Points{{20, 15}, {25, 15}, {25, 20}, {20, 20}}));
  EXPECT_TRUE(region(ts::emf_plus_region_combine(1, a, b))->empty());
  // Leaf type 0x10000003 gives an unclipped region. Leaf type 7 is refused, and its failure
  // carries up through a combine node.
  EXPECT_TRUE(region(ts::emf_plus_region_leaf(0x10000003))->unclipped());
  EXPECT_FALSE(region(ts::emf_plus_region_leaf(7)));
  EXPECT_FALSE(region(ts::emf_plus_region_combine(1, a, ts::emf_plus_region_leaf(7))));
  // A NaN width makes the rectangle leaf fail.
  EXPECT_FALSE(region(ts::emf_plus_region_rect(0, 0, NAN, 1)));

  const std::array<float, 2> triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  const Bytes path = ts::emf_plus_path(triangle, std::vector<std::uint8_t>{0, 1, 0x81});
  // A closed path leaf becomes the polygon of its three points.
  EXPECT_EQ(region(ts::emf_plus_region_path(path))->polygon, (Points{{0, 0}, {4, 0}, {0, 4}}));

  // Depth: a chain of intersections whose deepest node lies at depth 32 parses; 33 fails.
  auto chain = [&](int depth) {
    Bytes node = a;
    for (int i = 0; i < depth; ++i) node = ts::emf_plus_region_combine(1, node, a);
    return node;
  };
  EXPECT_TRUE(region(chain(32)));
  EXPECT_FALSE(region(chain(33)));
  // Nodes: 65,535 nodes parse; 131,071 (depth 16 only) are past the 100,000.
  EXPECT_TRUE(region(union_tree(15)));
  EXPECT_FALSE(region(union_tree(16)));
}

TEST(EmfPlusObjects, Bitmaps) {
  // Four bytes per pixel, stored blue first, with rows of 8 bytes for the 2 by 2 image.
  const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};  // 2 x 2, BGRA
  auto pixels = [](const std::optional<EmfPlusObject>& object) {
    return std::get<DibBitmap>(*as<std::shared_ptr<const EmfPlusImage>>(object)).pixels;
  };
  const Bytes top_down = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16};
  const Bytes bottom_up = {11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8};
  // With a stride of 8 the rows keep their order, and each pixel has its first and third bytes
  // swapped: {1, 2, 3, 4} becomes {3, 2, 1, 4}.
  EXPECT_EQ(pixels(parse(ts::EMF_PLUS_IMAGE_OBJECT, ts::emf_plus_bitmap(2, 2, 8, 0x26200A, rows))), top_down);
  // A stride of -8 gives the rows in reverse order, so the second stored row comes out first.
  EXPECT_EQ(pixels(parse(ts::EMF_PLUS_IMAGE_OBJECT, ts::emf_plus_bitmap(2, 2, -8, 0x26200A, rows))), bottom_up);

  struct Case {
    const char* name;
    std::uint32_t format;
    Bytes data;
    std::vector<std::uint32_t> palette;
    Bytes expected;  // the first pixel, RGBA
  };
  // Each case is a 1 by 1 bitmap whose first output pixel is compared in RGBA.
  const Case cases[] = {
      {"8-bit index past the palette", 0x30803, {2}, {0xFF112233, 0xFF445566}, {0, 0, 0, 255}},
      {"8-bit index", 0x30803, {1}, {0xFF112233, 0xFF445566}, {0x44, 0x55, 0x66, 255}},
      {"1-bit, most significant first", 0x30101, {0x80}, {0xFF000000, 0xFFFFFFFF}, {255, 255, 255, 255}},
      {"4-bit", 0x30402, {0x10}, {0xFF000000, 0x80FF0000}, {255, 0, 0, 128}},
      {"RGB565", 0x21006, {0x1F, 0xF8}, {}, {255, 0, 255, 255}},
      {"RGB555", 0x21005, {0xE0, 0x03}, {}, {0, 255, 0, 255}},
      {"24-bit", 0x21808, {1, 2, 3}, {}, {3, 2, 1, 255}},
      {"RGB ignores alpha", 0x22009, {1, 2, 3, 0}, {}, {3, 2, 1, 255}},
      {"premultiplied", 0xE200B, {0x40, 0x40, 0x80, 0x80}, {}, {255, 128, 128, 128}},
      {"premultiplied, no alpha", 0xE200B, {1, 2, 3, 0}, {}, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes data = c.data;
    // Zero bytes are added so each 1 by 1 bitmap with stride 4 has a full row of data.
    data.resize(4, 0);
    const auto image = parse(ts::EMF_PLUS_IMAGE_OBJECT, ts::emf_plus_bitmap(1, 1, 4, c.format, data, c.palette));
    ASSERT_TRUE(image);
    // Only the first pixel's four bytes are compared.
    EXPECT_EQ(cut(pixels(image), 4), c.expected);
  }

  // The refused bitmaps: a palette format without entries, bit depths not read, data one byte
  // short, a second row past the data, a very large one-bit image, zero width, and an object cut
  // to 27 bytes.
  const Bytes failures[] = {
      ts::emf_plus_bitmap(1, 1, 4, 0x30803, Bytes{1, 0, 0, 0}),  // indexed without entries
      ts::emf_plus_bitmap(1, 1, 4, 0x00803, Bytes{1, 0, 0, 0}),  // 8 bits without the indexed bit
      ts::emf_plus_bitmap(1, 1, 4, 0x00200, Bytes{1, 0, 0, 0}),  // 2 bits a pixel
      ts::emf_plus_bitmap(2, 2, 8, 0x26200A, cut(rows, 15)),
      ts::emf_plus_bitmap(2, 2, 100, 0x26200A, rows),  // the second row lies past the data
      ts::emf_plus_bitmap(8000, 5001, 0, 0x30101, Bytes(1000 * 5001), std::vector<std::uint32_t>{0}),
      ts::emf_plus_bitmap(0, 1, 4, 0x26200A, rows),
      cut(ts::emf_plus_bitmap(1, 1, 4, 0x26200A, rows), 27),
  };
  for (const Bytes& f : failures) EXPECT_FALSE(parse(ts::EMF_PLUS_IMAGE_OBJECT, f));
}

TEST(EmfPlusObjects, CompressedImages) {
  const Bytes png = {0x89, 'P', 'N', 'G'};
  const Bytes object = ts::emf_plus_compressed_image(png);
  // parse passes an empty decoder by default, and with it a compressed image gives no object.
  EXPECT_FALSE(parse(ts::EMF_PLUS_IMAGE_OBJECT, object));  // no decoder

  Bytes seen;
  // The decoder keeps the bytes it is given and returns a 2 by 1 top-down bitmap of 8 bytes.
  const RasterImageDecoder decoder = [&](std::span<const std::uint8_t> bytes) -> std::optional<DibBitmap> {
    seen.assign(bytes.begin(), bytes.end());
    return DibBitmap{Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 2, 1, true};
  };
  const auto image = parse(ts::EMF_PLUS_IMAGE_OBJECT, object, decoder);
  ASSERT_TRUE(image);
  const auto& bitmap = std::get<DibBitmap>(*as<std::shared_ptr<const EmfPlusImage>>(image));
  EXPECT_EQ(bitmap.width, 2u);
  EXPECT_FALSE(bitmap.bottom_up);
  // The decoder saw exactly the embedded compressed bytes.
  EXPECT_EQ(seen, png);

  // A decoder's result that breaks the limits or its own size is refused.
  const DibBitmap wrong[] = {{Bytes(4), 2, 1, false}, {Bytes{}, 0, 0, false}, {Bytes(4 * 32'769), 32'769, 1, false}};
  for (const DibBitmap& w : wrong) {
    const RasterImageDecoder bad = [&](std::span<const std::uint8_t>) { return std::optional<DibBitmap>(w); };
    EXPECT_FALSE(decode_embedded_raster_image(png, bad));
  }
}

// An EMF whose EMF+ comment holds one image object of the given payload.
Bytes emf_with_image(const Bytes& image) { return ts::emf_plus_file({ts::emf_plus_object(0, 5, image)}); }

TEST(EmfPlusObjects, NestedMetafileImages) {
  // The innermost metafile holds a compressed image; the decoder notes how
  // deep it was called, so it shows which level still played.
  std::uint32_t deepest = 0;
  // Notes the deepest nesting at which any compressed image reached the decoder. It then refuses
  // the image, so playback goes on.
  const RasterImageDecoder probe = [&](std::span<const std::uint8_t>) -> std::optional<DibBitmap> {
    deepest = std::max(deepest, metafile_image_nesting());
    return std::nullopt;
  };
  // The innermost EMF holds a compressed image. Each level wraps the EMF built so far as a
  // metafile image object inside a new EMF.
  auto nested = [](int levels) {
    Bytes emf = emf_with_image(ts::emf_plus_compressed_image(Bytes{1, 2, 3}));
    for (int i = 0; i < levels; ++i) emf = emf_with_image(ts::emf_plus_metafile_image(emf));
    return emf;
  };
  // With three wrappings the innermost image is reached at nesting 3.
  ASSERT_TRUE(play_metafile(nested(3), probe));
  EXPECT_EQ(deepest, 3u);
  deepest = 0;
  // With four wrappings the decoder is never called.
  ASSERT_TRUE(play_metafile(nested(4), probe));
  EXPECT_EQ(deepest, 0u);  // the fourth level's image object failed before its metafile played
  // The nesting counter is back at 0 once playback returns.
  EXPECT_EQ(metafile_image_nesting(), 0u);

  const auto image = parse(ts::EMF_PLUS_IMAGE_OBJECT, ts::emf_plus_metafile_image(nested(0)));
  ASSERT_TRUE(image);
  // A metafile image object gives a MetafilePicture with a positive width. Three bytes that are
  // not a metafile are refused.
  EXPECT_GT(std::get<MetafilePicture>(*as<std::shared_ptr<const EmfPlusImage>>(image)).width, 0);
  EXPECT_FALSE(parse(ts::EMF_PLUS_IMAGE_OBJECT, ts::emf_plus_metafile_image(Bytes{1, 2, 3})));

  // The counter comes back when the play ends in an exception.
  const RasterImageDecoder throwing = [](std::span<const std::uint8_t>) -> std::optional<DibBitmap> {
    throw std::runtime_error("decoder failed");
  };
  // The decoder's exception goes out through play_metafile, and the counter still drops back to 0
  // afterwards.
  EXPECT_THROW(play_metafile(nested(2), throwing), std::runtime_error);
  EXPECT_EQ(metafile_image_nesting(), 0u);
}

TEST(EmfPlusObjects, FontsAndStringFormats) {
  const std::u16string long_name(100, u'A');
  const auto font = parse(ts::EMF_PLUS_FONT_OBJECT, ts::emf_plus_font(12, long_name));
  // A 100-letter family name is kept only to its first 64 letters.
  EXPECT_EQ(as<EmfPlusFont>(font).family, std::string(64, 'A'));
  EXPECT_EQ(as<EmfPlusFont>(font).em_size, 12);
  const auto padded = parse(ts::EMF_PLUS_FONT_OBJECT, ts::emf_plus_font(9, std::u16string(u"Arial\0\0", 7)));
  // Trailing NUL characters are dropped from the family name.
  EXPECT_EQ(as<EmfPlusFont>(padded).family, "Arial");
  const auto surrogate = parse(ts::EMF_PLUS_FONT_OBJECT, ts::emf_plus_font(9, u"a\xD800"));
  // A lone high surrogate becomes U+FFFD, written in UTF-8 as EF BF BD.
  EXPECT_EQ(as<EmfPlusFont>(surrogate).family, "a\xEF\xBF\xBD");
  // A third argument of 6 for a five-letter name makes the font fail, as does a NaN em size.
  EXPECT_FALSE(parse(ts::EMF_PLUS_FONT_OBJECT, ts::emf_plus_font(9, u"Arial", 6)));
  EXPECT_FALSE(parse(ts::EMF_PLUS_FONT_OBJECT, ts::emf_plus_font(NAN, u"Arial")));

  const auto format = parse(ts::EMF_PLUS_STRING_FORMAT_OBJECT, ts::emf_plus_string_format(0x1000, 1, 2));
  EXPECT_EQ(as<EmfPlusStringFormat>(format).flags, 0x1000u);
  EXPECT_EQ(as<EmfPlusStringFormat>(format).line_alignment, 2u);
  // A string format cut to 19 bytes is refused.
  EXPECT_FALSE(parse(ts::EMF_PLUS_STRING_FORMAT_OBJECT, cut(ts::emf_plus_string_format(0, 0, 0), 19)));
  // The same bytes given as object type 8 produce no object.
  EXPECT_FALSE(parse(8, ts::emf_plus_string_format(0, 0, 0)));
}

TEST(EmfPlusObjects, SharedReaders) {
  // 800,008 zero bytes hold 100,001 points of 8 bytes each.
  const Bytes many(8 * 100'001, 0);
  // Asking for 200,000 points gives MAX_EMF_PLUS_POINTS, so the request is limited to that count.
  EXPECT_EQ(read_emf_plus_points(many, 0, 200'000, false)->size(), MAX_EMF_PLUS_POINTS);
  // From offset 16 only 99,999 points remain, so 100,000 points are refused.
  EXPECT_FALSE(read_emf_plus_points(many, 16, 100'000, false));
  EXPECT_FALSE(read_emf_plus_points(ts::EmfPlusData().f32(INFINITY).f32(0).bytes(), 0, 1, false));
  // The compressed form reads each coordinate as a signed 16-bit value.
  EXPECT_EQ(read_emf_plus_points(ts::EmfPlusData().i16(-3).i16(4).bytes(), 0, 1, true)->at(0), (core::Point{-3, 4}));
  EXPECT_FALSE(read_emf_plus_matrix(ts::EmfPlusData().f32(1).f32(0).f32(0).f32(1).f32(NAN).f32(0).bytes(), 0));
  // Twenty bytes are short of the six floats a matrix needs.
  EXPECT_FALSE(read_emf_plus_matrix(Bytes(20, 0), 0));

  // The two stops at 0.5 test how duplicate positions are chosen.
  const std::vector<EmfPlusGradientStop> stops{{0, model::pack_rgba(0, 0, 0, 0)},
                                               {0.5, model::pack_rgba(255, 255, 255, 255)},
                                               {0.5, model::pack_rgba(10, 10, 10, 10)}};
  // With no stops, the color is 0.
  EXPECT_EQ(gradient_color_at({}, 0.3), 0u);
  // Before the first stop the first color holds, and past the end the last stop holds. That last
  // stop is the later of the two at 0.5.
  EXPECT_EQ(gradient_color_at(stops, -1), stops[0].color);
  // 0.25 lies halfway between transparent black and opaque white. Each channel is 127.5, which
  // becomes 128.
  EXPECT_EQ(gradient_color_at(stops, 0.25), model::pack_rgba(128, 128, 128, 128));
  EXPECT_EQ(gradient_color_at(stops, 2), stops[2].color);
  EXPECT_EQ(argb_color(0x80FF0000), model::pack_rgba(255, 0, 0, 128));
}

}  // namespace
}  // namespace vantrel::metafile
