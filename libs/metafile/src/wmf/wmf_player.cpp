// The WMF entry: the placeable and standard headers, the set-up under a
// placeable header, the record loop and the header geometry.
#include "wmf/wmf_player.hpp"

#include <cmath>

#include "clip/clip_rects.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "wmf/wmf_functions.hpp"

namespace vantrel::metafile {
namespace {

// When the first little-endian 32-bit word equals this key, a 22-byte placeable header comes first
// and the standard header follows it.
constexpr std::uint32_t PLACEABLE_KEY = 0x9AC6CDD7;
constexpr std::size_t PLACEABLE_BYTES = 22;
// This covers the four signed bounds at 6 to 12; the units word at 14 is read only when 16 bytes
// are present.
constexpr std::size_t PLACEABLE_MIN_BYTES = 14;
constexpr std::size_t PLACEABLE_UNITS_END = 16;
// Used when the stored units per inch are 0 or cannot be read.
constexpr double DEFAULT_UNITS_PER_INCH = 1440;
// The standard header gives its own size in words at its byte 2, and that size must be at least 9
// words (18 bytes).
constexpr std::uint16_t MIN_HEADER_WORDS = 9;
// A record needs its 32-bit size in words and its 16-bit function: 3 words in all.
constexpr std::uint32_t MIN_RECORD_WORDS = 3;
constexpr std::size_t RECORD_HEADER_BYTES = 6;
// Device units per pattern pixel when device units are points (a 96-dpi pixel is 0.75 point).
constexpr double PLACEABLE_PATTERN_SCALE = 0.75;

// The bounding box and size in points of a valid placeable header.
struct Placeable {
  double left = 0, top = 0, right = 0, bottom = 0;
  core::Point points{0, 0};
};

struct WmfHeader {
  std::optional<Placeable> placeable;
  // The byte offset of the first record: the standard header's start plus that header's size.
  std::uint64_t first_record = 0;
};

std::optional<WmfHeader> read_header(std::span<const std::uint8_t> bytes) {
  const core::ByteReader r(bytes);
  const auto key = r.u32le_at(0);
  if (!key) return std::nullopt;
  WmfHeader header;
  std::size_t start = 0;
  if (*key == PLACEABLE_KEY) {
    if (bytes.size() < PLACEABLE_MIN_BYTES) return std::nullopt;
    auto v = [&](std::size_t at) { return static_cast<double>(r.i16le_at(at).value_or(0)); };
    const double left = v(6), top = v(8), right = v(10), bottom = v(12);
    const std::uint16_t stored_units = bytes.size() >= PLACEABLE_UNITS_END ? r.u16le_at(14).value_or(0) : 0;
    const double units = stored_units != 0 ? stored_units : DEFAULT_UNITS_PER_INCH;
    // A box with no positive width or height gives no placeable geometry, though the 22 bytes are
    // still skipped. Example: a width of 2880 at 1440 units per inch gives 2880 * 72 / 1440 = 144
    // points.
    if (right - left > 0 && bottom - top > 0)
      header.placeable = Placeable{left, top, right, bottom, {(right - left) * 72 / units, (bottom - top) * 72 / units}};
    start = PLACEABLE_BYTES;
  }
  const auto header_words = r.u16le_at(start + 2);
  if (start + 4 > bytes.size() || !header_words || *header_words < MIN_HEADER_WORDS) return std::nullopt;
  // For a placeable file with a 9-word header this is 22 + 18 = 40.
  header.first_record = start + 2 * std::uint64_t{*header_words};
  return header;
}

// The window is the placeable bounding box and the viewport is its size in points, under the
// anisotropic mode, so logical units map onto points; later records may still change any of these
// fields.
void set_up_placeable(DeviceContext& dc, const Placeable& p) {
  MappingState& m = dc.mapping;
  m.map_mode = MM_ANISOTROPIC;
  m.window_origin = {p.left, p.top};
  m.window_extent = {p.right - p.left, p.bottom - p.top};
  m.viewport_origin = {0, 0};
  m.viewport_extent = p.points;
  set_device_bounds(dc, 0, 0, p.points.x, p.points.y);
  dc.pattern_scale = PLACEABLE_PATTERN_SCALE;
}

struct LoopResult {
  std::uint64_t played = 0;
  bool viewport_taken_over = false;
};

LoopResult play_records(DeviceContext& dc, std::span<const std::uint8_t> bytes, std::uint64_t offset,
                        bool placeable) {
  const core::ByteReader r(bytes);
  LoopResult result;
  while (!dc.abort) {
    // Written as a subtraction so that offset plus header size cannot overflow.
    if (offset > bytes.size() || bytes.size() - offset < RECORD_HEADER_BYTES) break;
    const std::uint32_t words = r.u32le_at(offset).value_or(0);
    // Sizes are doubled in 64 bits. A record under 3 words, or one running past the data, ends the
    // loop, and nothing after it is played. Example: a 5-word record at offset 40 covers bytes 40
    // to 49, and the next record starts at 50.
    if (words < MIN_RECORD_WORDS || 2 * std::uint64_t{words} > bytes.size() - offset) break;
    const std::uint16_t function = r.u16le_at(offset + 4).value_or(META_EOF);
    if (function == META_EOF) break;
    play_wmf_record(dc, function, bytes.subspan(offset, 2 * std::size_t{words}));
    ++result.played;
    // In a standard file, the first META_SETWINDOWEXT seen while no viewport extent has been set
    // copies the window extent's absolute size into the viewport extent, and only once per
    // playback. Example: (-200, 100) gives (200, 100).
    if (function == META_SETWINDOWEXT && !placeable && dc.window_extent_set && !dc.viewport_extent_set &&
        !result.viewport_taken_over) {
      dc.mapping.viewport_extent = {std::abs(dc.mapping.window_extent.x), std::abs(dc.mapping.window_extent.y)};
      result.viewport_taken_over = true;
    }
    offset += 2 * std::uint64_t{words};
  }
  return result;
}

bool scaled_mode(const DeviceContext& dc) {
  return dc.mapping.map_mode == MM_ISOTROPIC || dc.mapping.map_mode == MM_ANISOTROPIC;
}

// The device origin and size of the logical rectangle between two corners under the final mapping.
void map_corners(WmfPlayback& out, core::Point a, core::Point b) {
  const core::Point p = logical_to_device(out.dc.mapping, a.x, a.y);
  const core::Point q = logical_to_device(out.dc.mapping, b.x, b.y);
  // Taking the smaller corner and the absolute differences keeps the size positive when the
  // mapping flips an axis.
  out.device_origin = {std::fmin(p.x, q.x), std::fmin(p.y, q.y)};
  out.device_size = {std::abs(q.x - p.x), std::abs(q.y - p.y)};
}

bool empty_or_nan(double v) { return v == 0 || std::isnan(v); }

void set_geometry(WmfPlayback& out, const std::optional<Placeable>& placeable, bool viewport_taken_over) {
  const DeviceContext& dc = out.dc;
  if (placeable) {
    out.points = placeable->points;
    out.kind = WmfGeometryKind::Placeable;
    // When no record set a viewport extent and the mode is still isotropic or anisotropic, the
    // device rectangle is the size in points at the origin, without mapping.
    if (!dc.viewport_extent_set && scaled_mode(dc)) {
      out.device_origin = {0, 0};
      out.device_size = placeable->points;
      return;
    }
    map_corners(out, {placeable->left, placeable->top}, {placeable->right, placeable->bottom});
    // A zero or NaN mapped size leaves the picture to be measured from what was drawn.
    if (empty_or_nan(out.device_size.x) || empty_or_nan(out.device_size.y)) out.kind = WmfGeometryKind::None;
    return;
  }
  // The taken-over viewport extent stands only while no META_SETVIEWPORTEXT has followed it and
  // the mode is still scaled.
  if (viewport_taken_over && !dc.viewport_extent_set && scaled_mode(dc)) {
    out.kind = WmfGeometryKind::Window;
    out.device_origin = {0, 0};
    out.device_size = dc.mapping.viewport_extent;
  } else if (!dc.window_extent_set) {
    out.kind = WmfGeometryKind::None;
    return;
  } else {
    const MappingState& m = dc.mapping;
    out.kind = WmfGeometryKind::Window;
    map_corners(out, m.window_origin,
                {m.window_origin.x + m.window_extent.x, m.window_origin.y + m.window_extent.y});
  }
  // Without a placeable header, the size in points equals the device size.
  out.points = out.device_size;
}

}  // namespace

std::optional<WmfPlayback> play_wmf(std::span<const std::uint8_t> bytes) {
  const std::optional<WmfHeader> header = read_header(bytes);
  if (!header) return std::nullopt;
  WmfPlayback out;
  if (header->placeable) set_up_placeable(out.dc, *header->placeable);
  const LoopResult loop = play_records(out.dc, bytes, header->first_record, header->placeable.has_value());
  // Data whose first record already ends the loop counts as unusable.
  if (loop.played == 0) return std::nullopt;
  set_geometry(out, header->placeable, loop.viewport_taken_over);
  return out;
}

}  // namespace vantrel::metafile
