// The metafile entry: recognising EMF and WMF data, the EMF header geometry,
// the record loop with its dispatch table, and turning the recorded drawings
// into a picture in points.
#include <array>
#include <cmath>
#include <utility>

#include "bitmap/bitmap_records.hpp"
#include "clip/clip_rects.hpp"
#include "emfplus/emf_plus_state.hpp"
#include "objects/gdi_objects.hpp"
#include "picture/picture_conversion.hpp"
#include "player/emf_records.hpp"
#include "player/poly_records.hpp"
#include "records/emf_types.hpp"
#include "shapes/shapes.hpp"
#include "text/text_records.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/player.hpp"
#include "wmf/wmf_player.hpp"

namespace vantrel::metafile {
namespace {

constexpr std::uint32_t EMF_SIGNATURE = 0x464D4520;  // " EMF"
constexpr std::uint32_t EMF_PLUS_SIGNATURE = 0x2B464D45;  // "EMF+"
constexpr std::uint32_t PLACEABLE_WMF_KEY = 0x9AC6CDD7;
constexpr std::size_t EMF_MIN_BYTES = 44;
// Header size that holds the frame at 24 and the reference device at 72 to 87; records are never
// read before this offset.
constexpr std::size_t EMF_HEADER_BYTES = 88;
constexpr std::size_t WMF_MIN_BYTES = 6;
constexpr std::uint16_t WMF_HEADER_WORDS = 9;
// 72 points per inch over 2540 hundredths of a millimetre per inch, so a frame 2540 units wide is
// 72 points.
constexpr double POINTS_PER_HUNDREDTH_MM = 72.0 / 2540.0;
// The table covers types 0 to EMR_ALPHABLEND, so any higher type is never dispatched.
constexpr std::uint32_t LAST_DISPATCHED_TYPE = EMR_ALPHABLEND;

// The record size below which each dispatched type has no effect; 0 = not dispatched.
constexpr std::array<std::uint8_t, LAST_DISPATCHED_TYPE + 1> DISPATCH_NEEDS = [] {
  std::array<std::uint8_t, LAST_DISPATCHED_TYPE + 1> needs{};
  const std::pair<std::uint32_t, std::uint8_t> rows[] = {
      {EMR_POLYBEZIER, 28}, {EMR_POLYBEZIER16, 28}, {EMR_POLYGON, 28}, {EMR_POLYGON16, 28},
      {EMR_POLYLINE, 28}, {EMR_POLYLINE16, 28}, {EMR_POLYBEZIERTO, 28}, {EMR_POLYBEZIERTO16, 28},
      {EMR_POLYLINETO, 28}, {EMR_POLYLINETO16, 28}, {EMR_POLYPOLYLINE, 28}, {EMR_POLYPOLYLINE16, 28},
      {EMR_POLYPOLYGON, 28}, {EMR_POLYPOLYGON16, 28}, {EMR_SETWINDOWEXTEX, 16}, {EMR_SETWINDOWORGEX, 16},
      {EMR_SETVIEWPORTEXTEX, 16}, {EMR_SETVIEWPORTORGEX, 16}, {EMR_EOF, 8}, {EMR_SETMAPMODE, 12},
      {EMR_SETBKMODE, 12}, {EMR_SETPOLYFILLMODE, 12}, {EMR_SETROP2, 12}, {EMR_SETTEXTALIGN, 12},
      {EMR_SETTEXTCOLOR, 12}, {EMR_SETBKCOLOR, 12}, {EMR_MOVETOEX, 16}, {EMR_EXCLUDECLIPRECT, 24},
      {EMR_INTERSECTCLIPRECT, 24}, {EMR_SAVEDC, 8}, {EMR_RESTOREDC, 12}, {EMR_SETWORLDTRANSFORM, 32},
      {EMR_MODIFYWORLDTRANSFORM, 36}, {EMR_SELECTOBJECT, 12}, {EMR_CREATEPEN, 28}, {EMR_CREATEBRUSHINDIRECT, 20},
      {EMR_DELETEOBJECT, 12}, {EMR_ELLIPSE, 24}, {EMR_RECTANGLE, 24}, {EMR_ROUNDRECT, 32}, {EMR_ARC, 40},
      {EMR_CHORD, 40}, {EMR_PIE, 40}, {EMR_LINETO, 16}, {EMR_BEGINPATH, 8}, {EMR_ENDPATH, 8},
      {EMR_CLOSEFIGURE, 8}, {EMR_FILLPATH, 8}, {EMR_STROKEANDFILLPATH, 8}, {EMR_STROKEPATH, 8},
      {EMR_COMMENT, 16}, {EMR_EXTSELECTCLIPRGN, 16}, {EMR_BITBLT, 44}, {EMR_STRETCHBLT, 44},
      {EMR_SETDIBITSTODEVICE, 72}, {EMR_STRETCHDIBITS, 72}, {EMR_EXTCREATEFONTINDIRECTW, 16},
      {EMR_EXTTEXTOUTA, 60}, {EMR_EXTTEXTOUTW, 60}, {EMR_CREATEMONOBRUSH, 32}, {EMR_CREATEDIBPATTERNBRUSHPT, 32},
      {EMR_EXTCREATEPEN, 44}, {EMR_SMALLTEXTOUT, 24}, {EMR_ALPHABLEND, 44},
  };
  // Types not listed keep 0 and are skipped by play_emf_records.
  for (const auto& [type, size] : rows) needs[type] = size;
  return needs;
}();

// Frame: geometry from the frame and the reference device; Bounds: from the device bounds alone;
// None: neither box is ordered.
enum class GeometryKind : std::uint8_t { Frame, Bounds, None };

struct HeaderGeometry {
  GeometryKind kind = GeometryKind::None;
  core::Point device_origin{0, 0};
  core::Point device_size{0, 0};
  core::Point points{0, 0};
};

struct Box {
  double left, top, right, bottom;
  // Needs a strictly positive width and height, so a zero-sized or reversed box does not count.
  bool ordered() const { return right > left && bottom > top; }
};

Box read_box(const core::ByteReader& r, std::size_t at) {
  // Fields past the end of the data read as 0.
  auto v = [&](std::size_t o) { return static_cast<double>(r.i32le_at(at + o).value_or(0)); };
  return {v(0), v(4), v(8), v(12)};
}

// The reference device in pixels (x, y) and millimetres (x, y), when the header holds it.
struct ReferenceDevice {
  double pixels_x = 0, pixels_y = 0, mm_x = 0, mm_y = 0;
  bool usable() const { return pixels_x > 0 && pixels_y > 0 && mm_x > 0 && mm_y > 0; }
};

ReferenceDevice read_reference(const core::ByteReader& r) {
  // A header shorter than 88 bytes gives all zeros, which usable() rejects.
  if (r.size() < EMF_HEADER_BYTES) return {};
  auto v = [&](std::size_t at) { return static_cast<double>(r.i32le_at(at).value_or(0)); };
  return {v(72), v(76), v(80), v(84)};
}

HeaderGeometry header_geometry(const Box& bounds, const Box& frame, const ReferenceDevice& ref) {
  if (frame.ordered() && ref.usable()) {
    // k is pixels per hundredth of a millimetre. Example: 1920 pixels over 480 mm gives 4 per mm,
    // so 0.04; a frame from 0 to 2540 then spans 101.6 device units and 72 points.
    const double kx = ref.pixels_x / ref.mm_x / 100, ky = ref.pixels_y / ref.mm_y / 100;
    const double w = frame.right - frame.left, h = frame.bottom - frame.top;
    return {GeometryKind::Frame,
            {kx * frame.left, ky * frame.top},
            {kx * w, ky * h},
            {w * POINTS_PER_HUNDREDTH_MM, h * POINTS_PER_HUNDREDTH_MM}};
  }
  if (bounds.ordered()) {
    const core::Point size{bounds.right - bounds.left, bounds.bottom - bounds.top};
    // From the bounds alone, one device unit counts as one point.
    return {GeometryKind::Bounds, {bounds.left, bounds.top}, size, size};
  }
  return {};
}

bool play_dispatched_record(DeviceContext& dc, std::uint32_t type, std::span<const std::uint8_t> record) {
  // The first group that claims the type ends the chain, so a type claimed by two groups goes only
  // to the earlier one.
  return play_poly_record(dc, type, record) || play_device_context_record(dc, type, record) ||
         play_clip_record(dc, type, record) || play_object_record(dc, type, record) ||
         play_shape_record(dc, type, record) || play_text_record(dc, type, record) ||
         play_bitmap_record(dc, type, record);
}

// The smallest and largest finite points of the recorded drawings.
struct Extent {
  // Starts inverted so the first finite point sets all four bounds; any stays false when no point
  // was finite.
  double min_x = INFINITY, min_y = INFINITY, max_x = -INFINITY, max_y = -INFINITY;
  bool any = false;
  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    any = true;
    min_x = std::fmin(min_x, x);
    min_y = std::fmin(min_y, y);
    max_x = std::fmax(max_x, x);
    max_y = std::fmax(max_y, y);
  }
  void add_segments(const std::vector<PathSegment>& segments) {
    for (const PathSegment& s : segments) {
      // Same point count per segment kind as convert_segment.
      const std::size_t n = s.kind == SegmentKind::Cubic ? 3 : s.kind == SegmentKind::Close ? 0 : 1;
      for (std::size_t i = 0; i < n; ++i) add(s.points[i].x, s.points[i].y);
    }
  }
};

Extent measure_drawings(const std::vector<DrawRecord>& drawings) {
  Extent e;
  for (const DrawRecord& record : drawings) {
    if (const auto* p = std::get_if<PathDraw>(&record)) {
      e.add_segments(p->segments);
    } else if (const auto* pp = std::get_if<PatternPathDraw>(&record)) {
      e.add_segments(pp->segments);
    } else if (const auto* b = std::get_if<BitmapDraw>(&record)) {
      e.add(b->destination.x, b->destination.y);
      e.add(b->destination.x + b->destination.width, b->destination.y + b->destination.height);
    } else if (const auto* t = std::get_if<TextDraw>(&record); t && t->run) {
      e.add(t->run->origin_x, t->run->origin_y);
    }
  }
  return e;
}

float stored_size(double v) {
  const auto f = static_cast<float>(v);
  // A value whose float is not finite is stored as 0: 1e39 narrows to infinity and becomes 0.
  return std::isfinite(f) ? f : 0.0f;
}

std::optional<MetafilePicture> play_emf(std::span<const std::uint8_t> bytes, const RasterImageDecoder& decoder) {
  const core::ByteReader r(bytes);
  const Box bounds = read_box(r, 8);
  // The frame is read only from a full 88-byte header; otherwise the zero box is not ordered, and
  // the geometry falls back to the bounds.
  const Box frame = bytes.size() >= EMF_HEADER_BYTES ? read_box(r, 24) : Box{0, 0, 0, 0};
  const ReferenceDevice ref = read_reference(r);
  const HeaderGeometry header = header_geometry(bounds, frame, ref);

  DeviceContext dc;
  if (bounds.ordered()) set_device_bounds(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  if (ref.usable()) {
    const double px = ref.pixels_x / ref.mm_x, py = ref.pixels_y / ref.mm_y;
    // When the ratio is not finite and positive, dc keeps its default pixels_per_mm.
    if (std::isfinite(px) && std::isfinite(py) && px > 0 && py > 0) dc.mapping.pixels_per_mm = {px, py};
  }
  EmfPlusState plus =
      new_emf_plus_state(header.kind != GeometryKind::None, header.device_origin, header.device_size);
  plus.image_decoder = decoder;

  // Records start at the header size stored at offset 4, but never before byte 88: a header size
  // of 108 starts at 108, and 20 starts at 88.
  const std::uint64_t first = std::max<std::uint64_t>(r.u32le_at(4).value_or(0), EMF_HEADER_BYTES);
  // No picture at all when not one record passed the framing checks, for example when the data
  // ends right after the header.
  if (play_emf_records(dc, plus, bytes, first) == 0) return std::nullopt;

  return picture_of_playback(dc, {header.kind != GeometryKind::None, header.device_origin, header.device_size,
                                  header.points});
}

}  // namespace

std::uint32_t emf_record_needs(std::uint32_t type) {
  return type <= LAST_DISPATCHED_TYPE ? DISPATCH_NEEDS[type] : 0;
}

std::uint64_t play_emf_records(DeviceContext& dc, EmfPlusState& plus, std::span<const std::uint8_t> bytes,
                           std::uint64_t offset) {
  const core::ByteReader r(bytes);
  std::uint64_t played = 0;
  while (offset + 8 <= bytes.size()) {
    const std::uint32_t type = r.u32le_at(offset).value_or(0);
    const std::uint32_t size = r.u32le_at(offset + 4).value_or(0);
    // Records must be at least 8 bytes, a multiple of 4 and fit in the rest of the data; the
    // subtraction cannot wrap because the loop guarantees offset + 8 <= size. The first bad record
    // ends playback, and earlier records keep their effect.
    if (size < 8 || size % 4 != 0 || size > bytes.size() - offset) break;
    const std::span<const std::uint8_t> record = bytes.subspan(offset, size);
    // EMR_EOF ends the loop without being counted as played.
    if (type == EMR_EOF) break;
    if (type == EMR_COMMENT) {
      // An EMF+ comment carries its identifier at offset 12, and the EMF+ records start 16 bytes
      // into it; other comments are passed over.
      if (size >= 16 && core::ByteReader(record).u32le_at(12) == EMF_PLUS_SIGNATURE)
        play_emf_plus_records(plus, dc, record.subspan(16));
    } else if (emf_record_needs(type) != 0 && size >= emf_record_needs(type)) {
      play_dispatched_record(dc, type, record);
    }
    ++played;
    // An abort set by a handler stops the loop after the current record, which is still counted.
    if (dc.abort) break;
    offset += size;
  }
  return played;
}

MetafilePicture picture_of_playback(DeviceContext& dc, const PlaybackGeometry& header) {
  core::Point origin = header.device_origin, device = header.device_size, size = header.points;
  // The header geometry is used only when it is known, finite and has a positive device size;
  // otherwise the extent of the drawings sets the origin and the size.
  const bool header_usable = header.known && std::isfinite(origin.x) &&
                             std::isfinite(origin.y) && std::isfinite(device.x) && std::isfinite(device.y) &&
                             device.x > 0 && device.y > 0;
  if (!header_usable) {
    const Extent e = measure_drawings(dc.drawings);
    // With no finite point in any drawing the result is a default, empty picture.
    if (!e.any) return MetafilePicture{};
    origin = {e.min_x, e.min_y};
    device = {e.max_x - e.min_x, e.max_y - e.min_y};
    // The fallback uses one point per device unit.
    size = device;
  }
  PictureConversion conversion;
  conversion.origin_x = origin.x;
  conversion.origin_y = origin.y;
  conversion.width = device.x;
  conversion.height = device.y;
  // Points per device unit on each axis: 72 points over 101.6 units gives about 0.709; a
  // non-positive device extent keeps scale 1.
  conversion.scale_x = device.x > 0 ? size.x / device.x : 1.0;
  conversion.scale_y = device.y > 0 ? size.y / device.y : 1.0;
  conversion.mean_scale = (conversion.scale_x + conversion.scale_y) * 0.5;
  // The picture diagonal in points caps stroke widths in convert_path.
  conversion.diagonal = std::hypot(size.x, size.y);

  MetafilePicture picture;
  // The drawings are moved out, so dc no longer holds them after this call.
  picture.items = collect_picture_items(std::move(dc.drawings), conversion);
  picture.width = stored_size(size.x);
  picture.height = stored_size(size.y);
  return picture;
}

MetafileFormat metafile_format(std::span<const std::uint8_t> bytes) {
  const core::ByteReader r(bytes);
  const auto first = r.u32le_at(0);
  if (!first) return MetafileFormat::None;
  // Data that opens with EMR_HEADER and has at least 44 bytes is EMF only when the signature at
  // offset 40 matches; a mismatch gives None, with no WMF check.
  if (*first == EMR_HEADER && bytes.size() >= EMF_MIN_BYTES)
    return r.u32le_at(40) == EMF_SIGNATURE ? MetafileFormat::Emf : MetafileFormat::None;
  // The placeable key alone is enough to treat the data as WMF.
  if (*first == PLACEABLE_WMF_KEY) return MetafileFormat::Wmf;
  if (bytes.size() < WMF_MIN_BYTES) return MetafileFormat::None;
  const std::uint16_t file_type = r.u16le_at(0).value_or(0);
  const std::uint16_t header_words = r.u16le_at(2).value_or(0);
  const std::uint16_t version = r.u16le_at(4).value_or(0);
  // A plain WMF header needs file type 1 or 2, a 9-word header and one of the two accepted version
  // words.
  if ((file_type == 1 || file_type == 2) && header_words == WMF_HEADER_WORDS &&
      (version == 0x0100 || version == 0x0300))
    return MetafileFormat::Wmf;
  return MetafileFormat::None;
}

std::optional<MetafilePicture> play_metafile(std::span<const std::uint8_t> bytes, const RasterImageDecoder& decoder) {
  switch (metafile_format(bytes)) {
    case MetafileFormat::Emf: return play_emf(bytes, decoder);
    case MetafileFormat::Wmf: {
      std::optional<WmfPlayback> wmf = play_wmf(bytes);
      if (!wmf) return std::nullopt;
      // WMF playback goes through the same picture conversion as EMF, using its own header
      // geometry.
      return picture_of_playback(wmf->dc, {wmf->kind != WmfGeometryKind::None, wmf->device_origin,
                                           wmf->device_size, wmf->points});
    }
    case MetafileFormat::None: break;
  }
  return std::nullopt;
}

}  // namespace vantrel::metafile
