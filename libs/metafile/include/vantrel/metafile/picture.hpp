// MetafilePicture: a played metafile as drawing items in points, relative to
// the picture's top-left corner (paths, pattern-filled paths, bitmaps and
// text runs), with the picture size. It no longer depends on the metafile
// bytes; the render side places and rasterises it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "vantrel/metafile/text_run.hpp"
#include "vantrel/model/color.hpp"

namespace vantrel::metafile {

struct PicturePoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

enum class PathCommandKind : std::uint32_t { Move = 0, Line = 1, Cubic = 2, Close = 3 };

// Move and line use the first point; a cubic its two control points, then its
// end point; close none.
struct PathCommand {
  PathCommandKind kind = PathCommandKind::Move;
  std::array<PicturePoint, 3> points{};
  friend bool operator==(const PathCommand&, const PathCommand&) = default;
};

// A clip rectangle in points, left <= right and top <= bottom.
struct PictureClipRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  friend bool operator==(const PictureClipRect&, const PictureClipRect&) = default;
};

// An absent list means no clip; a present list restricts the item to its rectangles.
using PictureClip = std::optional<std::vector<PictureClipRect>>;

// RGBA pixels (straight alpha, rows top first) repeated over a fill: one
// pattern pixel covers cell_width x cell_height points, and the corner of
// pixel (0, 0) lies at the origin.
struct PicturePattern {
  std::vector<std::uint8_t> pixels;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float cell_width = 0;
  float cell_height = 0;
  float origin_x = 0;
  float origin_y = 0;
};

struct PictureStroke {
  model::PackedColor color = model::OPAQUE_BLACK;
  float width = 0;  // points
  friend bool operator==(const PictureStroke&, const PictureStroke&) = default;
};

struct PathItem {
  std::optional<model::PackedColor> fill;
  bool even_odd = false;
  std::optional<PictureStroke> stroke;
  PictureClip clip;
  std::vector<PathCommand> commands;
};

struct BitmapItem {
  std::uint32_t pixel_width = 0;
  std::int32_t pixel_height = 0;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  PictureClip clip;
  std::vector<std::uint8_t> pixels;  // RGBA8, straight alpha, rows top first
};

struct PatternPathItem {
  bool even_odd = false;
  std::shared_ptr<const PicturePattern> pattern;
  PictureClip clip;
  std::vector<PathCommand> commands;
};

// A run of text whose frame, origin, clip box and clip list are in picture units.
struct TextItem {
  MetafileTextRun run;
};

using PictureItem = std::variant<PathItem, BitmapItem, PatternPathItem, TextItem>;

struct MetafilePicture {
  std::vector<PictureItem> items;  // in recording order
  float width = 0;                 // points
  float height = 0;
};

}  // namespace vantrel::metafile
