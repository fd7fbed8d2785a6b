// RasterContext: the drawing context of one canvas, the only way pixels are made.
//
// A context has a pixel size, a current transform (user units to device
// pixels), a fill rule, a paint with its paint transform, stroke settings and
// a stack of layers. Paths are filled, stroked or clipped in user units; the
// finished canvas is premultiplied RGBA8, rows top first.
//
// Paints: solid straight RGBA (f32, 0..1), linear, two-point radial and
// sweep gradients with colour stops, and premultiplied RGBA8 image paints with an
// extension mode per axis and a sampling quality. The paint transform maps the
// paint's own space into user units (an image's pixel (u, v) to a user point).
//
// Layers: a pushed layer collects drawing and is composited onto what lies
// below when popped, clipped to its clip path (filled with the fill rule in
// force at the push), with a compose mode, a mix mode, an opacity, an alpha
// mask and a Gaussian blur.
//
// Drawing calls that cannot be drawn (a non-finite or singular transform, a
// non-finite path, a coordinate outside the rasterizer's range, a bad dash or
// a broken paint) draw nothing and leave the context usable. Popping more
// layers than were pushed, or finishing with a layer open, is an internal
// fault; so is a failure of the rasterizer itself (cairo running out of
// memory), unless the context was made to report it: it then draws nothing
// more and failure() says why. Layers nested deeper than MAX_LAYER_DEPTH (limits.hpp) are counted
// but draw as part of the layer below, so pushes and pops still pair up.
//
// Raster resources, when a context is made with them, lend it a canvas
// surface kept from an earlier context of the same size; the surface is
// cleared to the state of a fresh one and goes back to the resources when
// the context ends, so a thread drawing canvas after canvas does not map and
// fault in fresh memory for each.
//
// An observer, when one is set (tests set one; nothing else does), hears of
// every fill, rectangle fill, stroke, layer push and layer pop as it is
// asked, drawable or not, with the state in force.
//
// Drawing work: every fill, stroke and layer push that is drawn is charged
// before it is painted, in the drawing units of limits.hpp: its clipped
// device area weighted by the paint, the rows and columns its edges cross,
// its path elements, a stroke's length times its width and its dash
// periods, a layer's area, mask and blur. A context given a drawing budget
// still draws every call; once a charge exceeds what was left it reports
// the budget spent, and its caller skips the work it has not started.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/core/path.hpp"

namespace vantrel::render {

enum class FillRule { NonZero, EvenOdd };

// Straight (not premultiplied) colour, each channel 0..1.
struct ColorF {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const ColorF&, const ColorF&) = default;
};

struct SolidPaint {
  ColorF color;
  friend bool operator==(const SolidPaint&, const SolidPaint&) = default;
};

// How a paint continues outside its defined range, along one axis.
enum class Extend { Pad, Repeat, Reflect };

struct ColorStop {
  float offset = 0;
  ColorF color;
  friend bool operator==(const ColorStop&, const ColorStop&) = default;
};

struct LinearGradient {
  core::Point start;
  core::Point end;
  std::vector<ColorStop> stops;
  Extend extend = Extend::Pad;
};

// Two-point radial gradient: from the start circle to the end circle.
struct RadialGradient {
  core::Point start_center;
  double start_radius = 0;
  core::Point end_center;
  double end_radius = 0;
  std::vector<ColorStop> stops;
  Extend extend = Extend::Pad;
};

// Premultiplied RGBA8 pixels, rows top first, no padding between rows.
struct Pixmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> data;
};

enum class ImageQuality { Low, Medium, High };

struct ImagePaint {
  std::shared_ptr<const Pixmap> pixmap;
  Extend extend_x = Extend::Pad;
  Extend extend_y = Extend::Pad;
  ImageQuality quality = ImageQuality::Medium;
  float opacity = 1;
};

// Sweep gradient: the colour at a point follows its direction from the
// centre, an angle in [0, 2 pi) measured from the paint space's +x axis
// towards its +y axis; the stops run from the start angle to the end angle
// (radians, either may be the larger). With both angles equal, directions
// before the angle take the first stop's colour and the others the last's.
struct SweepGradient {
  core::Point center;
  double start_angle = 0;
  double end_angle = 0;
  std::vector<ColorStop> stops;
  Extend extend = Extend::Pad;
};

using Paint = std::variant<SolidPaint, LinearGradient, RadialGradient, ImagePaint, SweepGradient>;

enum class LineJoin { Bevel, Miter, Round };
enum class LineCap { Butt, Square, Round };

struct StrokeSettings {
  double width = 1;
  LineJoin join = LineJoin::Miter;
  double miter_limit = 4;
  LineCap start_cap = LineCap::Butt;
  LineCap end_cap = LineCap::Butt;
  // Alternating on and off lengths in user units; empty for a solid line.
  std::vector<double> dashes;
  double dash_offset = 0;
};

// The Porter-Duff operators of W3C Compositing and Blending, and plus.
enum class ComposeMode {
  SourceOver,
  SourceIn,
  DestinationIn,
  DestinationOut,
  Clear,
  Copy,
  Destination,
  DestinationOver,
  SourceOut,
  SourceAtop,
  DestinationAtop,
  Xor,
  Plus,
};
// The blend modes of W3C Compositing and Blending. A mix mode other than
// normal applies with source-over compositing; with any other compose mode
// the compose mode alone applies.
enum class MixMode {
  Normal,
  Multiply,
  Screen,
  Darken,
  Lighten,
  Overlay,
  ColorDodge,
  ColorBurn,
  HardLight,
  SoftLight,
  Difference,
  Exclusion,
  Hue,
  Saturation,
  Color,
  Luminosity,
};

struct BlendMode {
  MixMode mix = MixMode::Normal;
  ComposeMode compose = ComposeMode::SourceOver;
  friend bool operator==(const BlendMode&, const BlendMode&) = default;
};

// A Gaussian blur of a layer's content; the deviation is in device pixels.
struct BlurFilter {
  float std_deviation = 0;
};

// Coverage in device pixels (0 hides, 255 keeps), placed at the canvas
// origin; pixels outside it are hidden.
struct Mask {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> alpha;
};

struct LayerSettings {
  // In user units under the current transform at the push.
  std::optional<core::Path> clip;
  BlendMode blend;
  std::optional<float> opacity;
  std::shared_ptr<const Mask> mask;
  std::shared_ptr<const BlurFilter> filter;
};

enum class DrawCall { FillPath, FillRect, StrokePath, PushLayer, PopLayer };

// One drawing call as an observer hears of it. The pointers are valid only
// while the observer runs; `path` is set for path fills and strokes, `rect`
// for rectangle fills, `layer` for pushes.
struct DrawEvent {
  DrawCall call = DrawCall::FillPath;
  const core::Path* path = nullptr;
  core::Rect rect;
  const LayerSettings* layer = nullptr;
  core::Affine transform;
  const Paint* paint = nullptr;
  core::Affine paint_transform;
  const StrokeSettings* stroke = nullptr;
  FillRule fill_rule = FillRule::NonZero;
  std::size_t layer_depth = 0;  // layers open before the call
};

struct RasterObserver {
  std::function<void(const DrawEvent&)> on_call;
};

// What one thread's slide canvases reuse (the converted image paints); not
// shared between threads.
struct RasterResources;
std::shared_ptr<RasterResources> make_raster_resources();

// What a failure of the rasterizer itself does: an internal fault, or, on a
// canvas whose owner checks failure() itself, a context that draws nothing more.
enum class RasterFailures { Fault, Report };

class RasterContext {
 public:
  // A transparent canvas of the given size (each side at least 1).
  RasterContext(std::uint16_t width, std::uint16_t height, RasterFailures failures = RasterFailures::Fault);
  // A slide canvas: drawn into a kept slide buffer (see
  // hand_back_slide_pixels) with the resources' image paints; null
  // resources make a plain canvas as above.
  RasterContext(std::uint16_t width, std::uint16_t height, std::shared_ptr<RasterResources> resources);
  ~RasterContext();
  RasterContext(RasterContext&&) noexcept;
  RasterContext& operator=(RasterContext&&) noexcept;
  RasterContext(const RasterContext&) = delete;
  RasterContext& operator=(const RasterContext&) = delete;

  std::uint16_t width() const;
  std::uint16_t height() const;

  void set_transform(const core::Affine& transform);
  const core::Affine& transform() const;
  void set_fill_rule(FillRule rule);
  FillRule fill_rule() const;
  void set_paint(Paint paint);
  void set_paint_transform(const core::Affine& transform);
  void set_stroke(StrokeSettings stroke);
  const StrokeSettings& stroke() const;

  void fill_path(const core::Path& path);
  // Fills a glyph outline as fill_path does. In a solid paint the glyph's
  // coverage is kept per thread, for its outline, the transform's linear part
  // and its position rounded to a quarter pixel, and composited from there
  // when the same glyph comes again.
  void fill_glyph(const std::shared_ptr<const core::Path>& outline);
  // The rectangle from (x0, y0) to (x1, y1) in user units.
  void fill_rect(const core::Rect& rect);
  void stroke_path(const core::Path& path);

  void push_layer(LayerSettings settings);
  void pop_layer();
  std::size_t layer_depth() const;

  // The observer of later calls (borrowed; it must outlive its use), or null.
  void set_observer(RasterObserver* observer);

  // Why the rasterizer stopped drawing on a canvas that reports its
  // failures; empty while it draws.
  const std::string& failure() const;
  // The drawing units later calls may be charged before the budget is
  // spent; a context without one never spends it.
  void set_drawing_budget(std::uint64_t units);
  // Whether a call has been charged more than the budget had left.
  bool drawing_budget_spent() const;
  // Drawing units charged so far, with or without a budget.
  std::uint64_t drawing_charged() const;

  // The canvas as premultiplied RGBA8; every pushed layer must be popped.
  std::vector<std::uint8_t> finish() const;
  // The same pixels, converted in the canvas's own memory and handed out
  // without a copy; the context draws nothing after it.
  std::vector<std::uint8_t> take_pixels();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantrel::render
