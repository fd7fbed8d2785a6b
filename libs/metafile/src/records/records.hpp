// The records the GDI players keep while they play: the objects of the object
// table (pens, brushes with their patterns, fonts), the paints and strokes
// derived from them, path segments, and the recorded drawings.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/metafile/dib.hpp"
#include "vantrel/metafile/text_run.hpp"
#include "vantrel/model/color.hpp"

namespace vantrel::metafile {

using model::PackedColor;

// An axis-aligned device rectangle.
struct DeviceRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  friend bool operator==(const DeviceRect&, const DeviceRect&) = default;
};

// The same four values in logical units, as records give boxes and clip rectangles.
using LogicalRect = DeviceRect;

struct LogFont {
  std::string family;
  float height = 0;  // as recorded, sign kept
  float width = 0;
  std::uint16_t weight = 0;  // 0 to 1,000
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::uint8_t charset = 0;
  double escapement = 0;  // tenths of a degree
};

// RGBA pixels (rows top first) repeated from the device origin; `cell_size`
// is the device units one tile pixel covers.
struct PatternTile {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  double cell_size = 1;
};

// The pattern of a pattern brush. Its tile is made on the first drawing that
// uses it and shared by every later one, so the source is shared as const and
// only the cached tile changes.
struct PatternSource {
  DibBitmap bitmap;
  bool monochrome = false;
  mutable std::shared_ptr<const PatternTile> tile;
};

// A pen as created: width in logical units (0 = one device pixel), PS_* style.
struct PenObject {
  double width = 0;
  std::uint32_t style = 0;
  PackedColor color = model::OPAQUE_BLACK;
};

// A brush as created: BS_* style, HS_* hatch, and the pattern of pattern brushes.
struct BrushObject {
  std::shared_ptr<const PatternSource> pattern;
  std::uint32_t style = 0;
  PackedColor color = model::OPAQUE_WHITE;
  std::uint32_t hatch = 0;
};

struct FontObject {
  std::shared_ptr<const LogFont> font;
};

struct EmptyObject {};
// Stored but never drawn (WMF palettes and regions); selecting it does nothing.
struct PlaceholderObject {};

using GdiObject = std::variant<EmptyObject, PenObject, BrushObject, FontObject, PlaceholderObject>;

struct SolidPaint {
  PackedColor color = model::OPAQUE_BLACK;
};
struct PatternPaint {
  std::shared_ptr<const PatternTile> tile;
};
struct NoPaint {};

using BrushPaint = std::variant<NoPaint, SolidPaint, PatternPaint>;

// What a drawing's outline is stroked with; width in device units, 0 = one device pixel.
struct PenStroke {
  PackedColor color = model::OPAQUE_BLACK;
  double width = 0;
};

enum class SegmentKind : std::uint8_t { Move = 0, Line = 1, Cubic = 2, Close = 3 };

// A move or line uses the first point; a cubic its two control points and its
// end point in that order; close none.
struct PathSegment {
  SegmentKind kind = SegmentKind::Move;
  std::array<core::Point, 3> points{};
};

using ClipRects = std::optional<std::vector<DeviceRect>>;

struct PathDraw {
  std::optional<PenStroke> stroke;
  std::vector<PathSegment> segments;
  ClipRects clip;
  std::optional<PackedColor> fill;
  bool even_odd = true;
};

struct PatternPathDraw {
  std::vector<PathSegment> segments;
  ClipRects clip;
  std::shared_ptr<const PatternTile> pattern;
  bool even_odd = true;
};

// A bitmap placed in the destination rectangle (width and height not negative).
struct BitmapDraw {
  DibBitmap bitmap;
  ClipRects clip;
  DibDestRect destination;
};

struct TextDraw {
  ClipRects clip;
  std::shared_ptr<MetafileTextRun> run;  // moved into the picture when its last holder converts it
};

// One recorded drawing, in device coordinates.
using DrawRecord = std::variant<PathDraw, PatternPathDraw, BitmapDraw, TextDraw>;

}  // namespace vantrel::metafile
