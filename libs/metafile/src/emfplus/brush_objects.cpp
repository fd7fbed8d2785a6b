// EMF+ brushes: solid, hatch, texture, path gradient and linear gradient
// (with preset colours or horizontal blend factors).
#include <algorithm>
#include <cmath>

#include "emfplus/emf_plus_objects.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/metafile/limits.hpp"

namespace vantrel::metafile {
namespace {

// These are the brush type codes, read from the u32 at `offset + 4` by parse_emf_plus_brush.
constexpr std::uint32_t BRUSH_SOLID = 0;
constexpr std::uint32_t BRUSH_HATCH = 1;
constexpr std::uint32_t BRUSH_TEXTURE = 2;
constexpr std::uint32_t BRUSH_PATH_GRADIENT = 3;
constexpr std::uint32_t BRUSH_LINEAR_GRADIENT = 4;

// These are bits of the first u32 of the brush data.
constexpr std::uint32_t PATH_GRADIENT_BOUNDARY_PATH = 0x1;
constexpr std::uint32_t BRUSH_HAS_TRANSFORM = 0x2;
constexpr std::uint32_t BRUSH_PRESET_COLORS = 0x4;
constexpr std::uint32_t BRUSH_BLEND_FACTORS_H = 0x8;

// The brush data: a reader over the whole object and the brush data's start and length.
struct BrushData {
  // `r` spans the whole record data. `d` is the absolute offset where the brush data starts, and
  // `length` is the number of bytes from there to the end of the data.
  core::ByteReader r;
  std::uint64_t d = 0;
  std::uint64_t length = 0;
  // Offsets are relative to `d`. Callers check `length` before dereferencing the result, so fields
  // inside that length are present.
  std::optional<std::uint32_t> u32(std::uint64_t at) const { return r.u32le_at(d + at); }
  std::optional<double> finite_f32(std::uint64_t at) const {
    const auto f = r.f32le_at(d + at);
    if (!f || !std::isfinite(*f)) return std::nullopt;
    return static_cast<double>(*f);
  }
};

std::optional<EmfPlusBrush> texture_brush(const BrushData& b, std::span<const std::uint8_t> data,
                                          const RasterImageDecoder& decoder) {
  // Flags and wrap mode take 8 bytes. When a transform is present, a 24-byte matrix follows, which
  // raises the minimum to 32 bytes. The image comes last.
  if (b.length < 8) return std::nullopt;
  const std::uint32_t flags = *b.u32(0);
  const std::uint32_t wrap = *b.u32(4);
  XForm matrix;
  std::uint64_t image_at = b.d + 8;
  if (flags & BRUSH_HAS_TRANSFORM) {
    const auto m = read_emf_plus_matrix(data, b.d + 8);
    if (!m || b.length < 32) return std::nullopt;
    matrix = *m;
    image_at = b.d + 32;
  }
  auto image = parse_emf_plus_image(data.subspan(image_at), decoder);
  // Only images that decode to a DibBitmap can texture a brush; any other image variant rejects
  // it.
  if (!image || !std::holds_alternative<DibBitmap>(*image)) return std::nullopt;
  return EmfPlusTextureBrush{std::make_shared<const EmfPlusImage>(std::move(*image)), matrix, wrap};
}

// Layout: flags at 0, centre colour at 8, centre x and y at 12 and 16, surround count at 20, then
// that many surround colours. The boundary, and then the optional matrix, follow the colours.
std::optional<EmfPlusBrush> path_gradient_brush(const BrushData& b, std::span<const std::uint8_t> data) {
  if (b.length < 20) return std::nullopt;
  const std::uint32_t flags = *b.u32(0);
  const PackedColor center_color = argb_color(*b.u32(8));
  const auto cx = b.finite_f32(12), cy = b.finite_f32(16);
  if (!cx || !cy || b.length < 24) return std::nullopt;
  const std::uint32_t count = *b.u32(20);
  // Only the first surround colour is used. With a count of 0 the surround equals the centre
  // colour, which gives a uniform fill.
  PackedColor surround = center_color;
  if (count > 0) {
    if (b.length < 28) return std::nullopt;
    surround = argb_color(*b.u32(24));
  }
  // The colours are skipped, with their count capped at MAX_EMF_PLUS_LIST_ENTRIES. The u32 at the
  // boundary is the path's byte size when a boundary path is present, and a point count otherwise.
  const std::uint64_t boundary = b.d + 24 + 4 * std::min<std::uint64_t>(count, MAX_EMF_PLUS_LIST_ENTRIES);
  const auto head = b.r.u32le_at(boundary);
  if (!head) return std::nullopt;
  std::vector<PathSegment> path;
  std::uint64_t used = 0;
  if (flags & PATH_GRADIENT_BOUNDARY_PATH) {
    auto parsed = parse_emf_plus_path(data.subspan(boundary + 4));
    if (!parsed) return std::nullopt;
    path = std::move(*parsed);
    // The path bytes plus their 4-byte size field are skipped, so the matrix read below lands
    // after the path.
    used = std::uint64_t{*head} + 4;
  } else {
    const auto points = read_emf_plus_points(data, boundary + 4, *head, false);
    if (!points) return std::nullopt;
    path = points_to_path(*points, true);
    // Each point takes 8 bytes, and the count is capped at MAX_EMF_PLUS_POINTS. For example, 4
    // points plus the count use 36 bytes.
    used = std::min<std::uint64_t>(*head, MAX_EMF_PLUS_POINTS) * 8 + 4;
  }
  // The radii are half the boundary box. For example, a box of 0..100 by 0..40 gives radii of 50
  // and 20.
  const auto box = path_segment_bounds(path);
  if (!box) return std::nullopt;
  XForm matrix;
  if (flags & BRUSH_HAS_TRANSFORM) {
    const auto m = read_emf_plus_matrix(data, boundary + used);
    if (!m) return std::nullopt;
    matrix = *m;
  }
  return EmfPlusPathGradientBrush{{{0.0, center_color}, {1.0, surround}},
                                  {*cx, *cy},
                                  {(box->max_x - box->min_x) / 2, (box->max_y - box->min_y) / 2},
                                  matrix};
}

// Preset colours: a count, then the positions, then the ARGB colours.
std::optional<std::vector<EmfPlusGradientStop>> preset_color_stops(const core::ByteReader& r, std::uint64_t at) {
  // Layout: a count, then m float positions, then m colours. For example, with m = 3 the positions
  // are at `at + 4`, `+8` and `+12`, and the colours start at `at + 16`.
  const auto count = r.u32le_at(at);
  if (!count) return std::nullopt;
  const std::uint64_t m = std::min<std::uint64_t>(*count, MAX_EMF_PLUS_LIST_ENTRIES);
  std::vector<EmfPlusGradientStop> stops;
  for (std::uint64_t i = 0; i < m; ++i) {
    const auto position = r.f32le_at(at + 4 + 4 * i);
    const auto color = r.u32le_at(at + 4 + 4 * m + 4 * i);
    if (!position || !color) return std::nullopt;
    stops.push_back({static_cast<double>(*position), argb_color(*color)});
  }
  return stops;
}

// Blend factors: a count, then the positions, then factors between the start and end colours.
std::optional<std::vector<EmfPlusGradientStop>> blend_factor_stops(const core::ByteReader& r, std::uint64_t at,
                                                                   PackedColor start, PackedColor end) {
  const auto count = r.u32le_at(at);
  if (!count) return std::nullopt;
  const std::uint64_t m = std::min<std::uint64_t>(*count, MAX_EMF_PLUS_LIST_ENTRIES);
  std::vector<EmfPlusGradientStop> stops;
  for (std::uint64_t i = 0; i < m; ++i) {
    const auto position = r.f32le_at(at + 4 + 4 * i);
    const auto factor = r.f32le_at(at + 4 + 4 * m + 4 * i);
    if (!position || !factor) return std::nullopt;
    // The factor is clamped to [0, 1], and each of the four channels is interpolated and rounded.
    // For example, start 0, end 200 and f 0.25 give 50.
    const double f = std::fmin(std::fmax(static_cast<double>(*factor), 0.0), 1.0);
    PackedColor color = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const double a = (start >> shift) & 0xFF, b = (end >> shift) & 0xFF;
      color |= static_cast<PackedColor>(std::fmin(std::fmax(std::round(a + (b - a) * f), 0.0), 255.0)) << shift;
    }
    stops.push_back({static_cast<double>(*position), color});
  }
  return stops;
}

// Layout: flags, wrap mode, the rectangle x, y, w, h at 8-20, and the start and end colours at 24
// and 28. The data from `d + 40` holds the optional 24-byte matrix, followed by the stop data.
std::optional<EmfPlusBrush> linear_gradient_brush(const BrushData& b, std::span<const std::uint8_t> data) {
  if (b.length < 24) return std::nullopt;
  const std::uint32_t flags = *b.u32(0);
  const std::uint32_t wrap = *b.u32(4);
  const auto x = b.finite_f32(8), y = b.finite_f32(12), w = b.finite_f32(16), h = b.finite_f32(20);
  if (!x || !y || !w || !h || b.length < 32) return std::nullopt;
  const PackedColor start = argb_color(*b.u32(24)), end = argb_color(*b.u32(28));
  std::uint64_t at = b.d + 40;
  XForm matrix;
  if (flags & BRUSH_HAS_TRANSFORM) {
    const auto m = read_emf_plus_matrix(data, at);
    if (!m) return std::nullopt;
    matrix = *m;
    at += 24;
  }
  // Without either flag, the gradient runs from the start colour at 0 to the end colour at 1. If
  // both flags are set, preset colours win.
  std::optional<std::vector<EmfPlusGradientStop>> stops = std::vector<EmfPlusGradientStop>{{0.0, start}, {1.0, end}};
  if (flags & BRUSH_PRESET_COLORS) {
    stops = preset_color_stops(b.r, at);
  } else if (flags & BRUSH_BLEND_FACTORS_H) {
    stops = blend_factor_stops(b.r, at, start, end);
  }
  if (!stops) return std::nullopt;
  // Stops with non-finite positions are dropped. The stable sort keeps stops of equal position in
  // file order. If no stops are left, the brush is rejected.
  std::erase_if(*stops, [](const EmfPlusGradientStop& s) { return !std::isfinite(s.position); });
  std::stable_sort(stops->begin(), stops->end(),
                   [](const EmfPlusGradientStop& p, const EmfPlusGradientStop& q) { return p.position < q.position; });
  if (stops->empty()) return std::nullopt;
  return EmfPlusLinearGradientBrush{std::move(*stops), *x, *y, *w, *h, wrap, matrix};
}

}  // namespace

std::optional<EmfPlusBrush> parse_emf_plus_brush(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                 const RasterImageDecoder& decoder) {
  // An 8-byte header is needed: a u32 not read here, then the type at `offset + 4`. The brush data
  // starts at `offset + 8`.
  if (offset > data.size() || data.size() - offset < 8) return std::nullopt;
  const core::ByteReader r(data);
  const std::uint32_t type = *r.u32le_at(offset + 4);
  const BrushData b{r, offset + 8, data.size() - offset - 8};
  switch (type) {
    case BRUSH_SOLID:
      if (b.length < 4) return std::nullopt;
      return EmfPlusSolidBrush{argb_color(*b.u32(0))};
    case BRUSH_HATCH:
      if (b.length < 12) return std::nullopt;
      // A hatch brush holds the style, then the foreground and background ARGB colours.
      return EmfPlusHatchBrush{*b.u32(0), argb_color(*b.u32(4)), argb_color(*b.u32(8))};
    case BRUSH_TEXTURE:
      return texture_brush(b, data, decoder);
    case BRUSH_PATH_GRADIENT:
      return path_gradient_brush(b, data);
    case BRUSH_LINEAR_GRADIENT:
      return linear_gradient_brush(b, data);
    default:
      return std::nullopt;
  }
}

}  // namespace vantrel::metafile
