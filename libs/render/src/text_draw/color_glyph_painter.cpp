/*
 * Plays a colour glyph's paint operations onto the raster context. Transforms form a stack in font
 * units, and base ∘ top maps them to the canvas. Each clip or layer push opens a rasterizer layer
 * only while fewer than MAX_COLOR_GLYPH_LAYERS pushes are open; past that it is only counted, so
 * every pop still matches a push. Each push also records whether it opened a layer and the device
 * box of the clips in force. Fills cover that box under the identity, with base ∘ top as the paint
 * transform. painter_sink wraps these operations as callbacks bound to one painter.
 */
#include "text_draw/color_glyph_painter.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "text_draw/color_glyph.hpp"
#include "text_draw/outline_cache.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

// Half the side, in font units, of the square every brush covers.
constexpr double BRUSH_SQUARE_HALF_SIDE = 100'000.0;

// COLR composite modes 0..27 as a compose mode and a mix mode.
constexpr std::array<BlendMode, 28> COMPOSITE_BLENDS{{
    {MixMode::Normal, ComposeMode::Clear},
    {MixMode::Normal, ComposeMode::Copy},
    {MixMode::Normal, ComposeMode::Destination},
    {MixMode::Normal, ComposeMode::SourceOver},
    {MixMode::Normal, ComposeMode::DestinationOver},
    {MixMode::Normal, ComposeMode::SourceIn},
    {MixMode::Normal, ComposeMode::DestinationIn},
    {MixMode::Normal, ComposeMode::SourceOut},
    {MixMode::Normal, ComposeMode::DestinationOut},
    {MixMode::Normal, ComposeMode::SourceAtop},
    {MixMode::Normal, ComposeMode::DestinationAtop},
    {MixMode::Normal, ComposeMode::Xor},
    {MixMode::Normal, ComposeMode::Plus},
    {MixMode::Screen, ComposeMode::SourceOver},
    {MixMode::Overlay, ComposeMode::SourceOver},
    {MixMode::Darken, ComposeMode::SourceOver},
    {MixMode::Lighten, ComposeMode::SourceOver},
    {MixMode::ColorDodge, ComposeMode::SourceOver},
    {MixMode::ColorBurn, ComposeMode::SourceOver},
    {MixMode::HardLight, ComposeMode::SourceOver},
    {MixMode::SoftLight, ComposeMode::SourceOver},
    {MixMode::Difference, ComposeMode::SourceOver},
    {MixMode::Exclusion, ComposeMode::SourceOver},
    {MixMode::Multiply, ComposeMode::SourceOver},
    {MixMode::Hue, ComposeMode::SourceOver},
    {MixMode::Saturation, ComposeMode::SourceOver},
    {MixMode::Color, ComposeMode::SourceOver},
    {MixMode::Luminosity, ComposeMode::SourceOver},
}};

// Clamps to 0..1; fmax returns its non-NaN argument, so a NaN input comes out as 0.
double unit(double v) { return std::fmin(std::fmax(v, 0.0), 1.0); }

// The six entries go in the order xx, yx, xy, yy, dx, dy, matching Affine's a..f; dx and dy become
// the translation.
core::Affine to_affine(const fonts::ColorTransform& t) {
  return core::Affine{double(t.xx), double(t.yx), double(t.xy), double(t.yy), double(t.dx), double(t.dy)};
}

// The device box of a font-unit rectangle under the transform; empty when
// it is not finite.
core::Rect device_box(const core::Rect& r, const core::Affine& t) {
  // The box starts inverted at ±infinity so that the first corner sets all four edges.
  constexpr double inf = std::numeric_limits<double>::infinity();
  core::Rect out{inf, inf, -inf, -inf};
  // All four corners are mapped because under a rotation or skew any corner can be the extreme
  // one.
  for (const core::Point p : {core::Point{r.x0, r.y0}, core::Point{r.x1, r.y0}, core::Point{r.x0, r.y1},
                              core::Point{r.x1, r.y1}}) {
    const core::Point d = t.apply(p);
    // A non-finite corner gives the default rectangle, which painter_fill_clip tests with
    // is_empty.
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return {};
    out = {std::fmin(out.x0, d.x), std::fmin(out.y0, d.y), std::fmax(out.x1, d.x), std::fmax(out.y1, d.y)};
  }
  return out;
}

// The top entry applies first, then base; for example, top = scale(2) and base = scale(0.01) map
// 100 font units to 2 canvas units.
core::Affine top_transform(const ColorGlyphPainter& painter) { return painter.base * painter.transforms.back(); }

// With no push open the whole canvas, from 0,0 to width,height, is in force.
core::Rect clip_box_in_force(const ColorGlyphPainter& painter) {
  if (!painter.clip_boxes.empty()) return painter.clip_boxes.back();
  return {0, 0, double(painter.context.width()), double(painter.context.height())};
}

// Records a push; `clip` is the device box of its clip when it opened one.
void count_push(ColorGlyphPainter& painter, bool opened, const std::optional<core::Rect>& clip) {
  painter.layer_flags.push_back(opened ? 1 : 0);
  const core::Rect in_force = clip_box_in_force(painter);
  // A non-clip or only-counted push repeats the box in force, so popping it restores the same box.
  painter.clip_boxes.push_back(clip ? in_force.intersected(*clip) : in_force);
}

// Offsets are clamped to 0..1, and colours go through painter_color, so each stop's alpha already
// includes the reference's alpha.
std::vector<ColorStop> stops_of(const ColorGlyphPainter& painter, const fonts::ColorLine& line) {
  std::vector<ColorStop> stops;
  stops.reserve(line.stops.size());
  for (const fonts::ColorStop& s : line.stops)
    stops.push_back({static_cast<float>(unit(s.offset)), painter_color(painter, s.color)});
  return stops;
}

// Extend codes 1 and 2 repeat and reflect; 0 and any unknown code pad.
Extend extend_of(std::uint8_t extend) {
  switch (extend) {
    case 1: return Extend::Repeat;
    case 2: return Extend::Reflect;
    default: return Extend::Pad;
  }
}

// A radius as the gradient takes it: negative (or unreadable) is 0.
double radius(float r) { return std::fmax(double(r), 0.0); }

}  // namespace

// The mode indexes the table directly; for example, mode 13 gives Screen mixing with source-over,
// and mode 40 gives the default BlendMode.
BlendMode color_composite_blend(std::uint8_t composite_mode) {
  return composite_mode < COMPOSITE_BLENDS.size() ? COMPOSITE_BLENDS[composite_mode] : BlendMode{};
}

// The transform stack starts from the member default, one identity entry, and no pushes are open.
ColorGlyphPainter make_color_glyph_painter(RasterContext& context, fonts::FontDb& db, fonts::FaceHandle face,
                                           std::vector<fonts::PaletteColor> palette, const core::Affine& base,
                                           model::PackedColor foreground) {
  ColorGlyphPainter painter{context, db, std::move(face)};
  painter.palette = std::move(palette);
  painter.base = base;
  painter.foreground = foreground;
  return painter;
}

// The new transform is multiplied on the right, so it applies inside the current top, in its font
// units.
void painter_push_transform(ColorGlyphPainter& painter, const fonts::ColorTransform& transform) {
  painter.transforms.push_back(painter.transforms.back() * to_affine(transform));
}

// Keeping the base entry means transforms.back() in top_transform always exists, even when a walk
// pops more than it pushed.
void painter_pop_transform(ColorGlyphPainter& painter) {
  if (painter.transforms.size() > 1) painter.transforms.pop_back();
}

void painter_push_clip_path(ColorGlyphPainter& painter, const core::Path& path) {
  // At the cap the push is counted without a layer, so the matching painter_pop_layer still finds
  // an entry and closes nothing.
  if (painter.layer_flags.size() >= MAX_COLOR_GLYPH_LAYERS) return count_push(painter, false, std::nullopt);
  const core::Affine t = top_transform(painter);
  const std::optional<core::Rect> bounds = path.bounding_box();
  // The clip path is in font units, so the context's transform must be base ∘ top before the layer
  // takes the path.
  painter.context.set_transform(t);
  painter.context.push_layer(LayerSettings{path, {}, std::nullopt});
  // A path with no bounding box records an empty rectangle as its clip.
  count_push(painter, true, bounds ? device_box(*bounds, t) : core::Rect{});
}

void painter_push_clip_glyph(ColorGlyphPainter& painter, std::uint32_t glyph) {
  // A glyph without an outline gives an empty path as the clip.
  const fonts::GlyphOutline outline = fetch_glyph_outline(painter.db, painter.face, glyph);
  core::Path path = outline ? *outline : core::Path{};
  // The outline is flipped to y up to match the painter's font units; base flips it back down.
  path.transform(core::Affine::scale(1, -1));
  painter_push_clip_path(painter, path);
}

void painter_push_clip_box(ColorGlyphPainter& painter, float x_min, float y_min, float x_max, float y_max) {
  // The box is clipped exactly like a glyph, as a rectangle path under the current transforms.
  painter_push_clip_path(painter, core::rect_path({double(x_min), double(y_min), double(x_max), double(y_max)}));
}

void painter_push_layer(ColorGlyphPainter& painter, std::uint8_t composite_mode) {
  if (painter.layer_flags.size() >= MAX_COLOR_GLYPH_LAYERS) return count_push(painter, false, std::nullopt);
  // A composite layer has no geometry, so no transform is set, and the clip box in force carries
  // over unchanged.
  painter.context.push_layer(LayerSettings{std::nullopt, color_composite_blend(composite_mode), std::nullopt});
  count_push(painter, true, std::nullopt);
}

void painter_pop_layer(ColorGlyphPainter& painter) {
  // A pop with no open push is ignored.
  if (painter.layer_flags.empty()) return;
  const bool opened = painter.layer_flags.back() == 1;
  painter.layer_flags.pop_back();
  painter.clip_boxes.pop_back();
  // Only a push that opened a rasterizer layer closes one; counted pushes just drop their entries.
  if (opened) painter.context.pop_layer();
}

ColorF painter_color(const ColorGlyphPainter& painter, const fonts::PaletteRef& ref) {
  model::Rgba8 c = model::unpack_rgba(painter.foreground);
  if (ref.palette_index != fonts::FOREGROUND_PALETTE_INDEX && ref.palette_index < painter.palette.size()) {
    const fonts::PaletteColor& p = painter.palette[ref.palette_index];
    c = {p.r, p.g, p.b, p.a};
  }
  // For example, a palette alpha of 200 with a reference alpha of 0.5 gives round(100) = 100, that
  // is 100/255.
  const double alpha = std::fmin(std::fmax(std::round(c.a * unit(ref.alpha)), 0.0), 255.0);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, static_cast<float>(alpha / 255.0)};
}

// The rectangle is drawn in device space, while the open clip layers cut it to the glyph's shapes.
// The paint transform keeps gradient coordinates in font units.
void painter_fill_clip(ColorGlyphPainter& painter, const Paint& paint) {
  const core::Affine t = top_transform(painter);
  const double h = BRUSH_SQUARE_HALF_SIDE;
  core::Rect box = clip_box_in_force(painter);
  // Outside the square no brush shows; when the square's box cannot be
  // worked out the clips alone bound the fill.
  const core::Rect square = device_box({-h, -h, h, h}, t);
  // For example, under scale(0.01) the square spans ±1000 device units; the fill is that square
  // cut to the clip box.
  if (!square.is_empty()) box = box.intersected(square);
  if (box.is_empty()) return;
  // Whole pixels, so that the clip's own edge is the only one that fades.
  const core::Rect pixels{std::floor(box.x0), std::floor(box.y0), std::ceil(box.x1), std::ceil(box.y1)};
  painter.context.set_transform(core::Affine{});
  painter.context.set_paint(paint);
  painter.context.set_paint_transform(t);
  // Resetting the paint transform afterwards keeps later paints from inheriting this glyph's
  // transform.
  painter.context.fill_rect(pixels);
  painter.context.set_paint_transform(core::Affine{});
}

void painter_fill_brush(ColorGlyphPainter& painter, const fonts::ColorBrush& brush) {
  // Each brush kind maps onto the rasterizer's paint of the same kind; a variant not listed here
  // draws nothing.
  if (const auto* solid = std::get_if<fonts::SolidBrush>(&brush)) {
    painter_fill_clip(painter, SolidPaint{painter_color(painter, solid->color)});
  } else if (const auto* linear = std::get_if<fonts::LinearGradientBrush>(&brush)) {
    painter_fill_clip(painter, LinearGradient{{linear->x0, linear->y0},
                                              {linear->x1, linear->y1},
                                              stops_of(painter, linear->line),
                                              extend_of(linear->line.extend)});
  } else if (const auto* radial = std::get_if<fonts::RadialGradientBrush>(&brush)) {
    painter_fill_clip(painter, RadialGradient{{radial->x0, radial->y0},
                                              radius(radial->r0),
                                              {radial->x1, radial->y1},
                                              radius(radial->r1),
                                              stops_of(painter, radial->line),
                                              extend_of(radial->line.extend)});
  } else if (const auto* sweep = std::get_if<fonts::SweepGradientBrush>(&brush)) {
    // Angles arrive in degrees and are turned into radians; 90 becomes π/2.
    painter_fill_clip(painter, SweepGradient{{sweep->cx, sweep->cy},
                                             sweep->start_angle * M_PI / 180,
                                             sweep->end_angle * M_PI / 180,
                                             stops_of(painter, sweep->line),
                                             extend_of(sweep->line.extend)});
  }
}

void painter_fill_glyph(ColorGlyphPainter& painter, std::uint32_t glyph,
                        const std::optional<fonts::ColorTransform>& transform, const fonts::ColorBrush& brush) {
  // The glyph clip is pushed under the outer transform; the optional transform then applies only
  // to the brush.
  painter_push_clip_glyph(painter, glyph);
  if (transform) {
    painter_push_transform(painter, *transform);
    painter_fill_brush(painter, brush);
    painter_pop_transform(painter);
  } else {
    painter_fill_brush(painter, brush);
  }
  // This pop closes the glyph clip whether its push opened a layer or was only counted.
  painter_pop_layer(painter);
}

// Each callback holds a raw pointer to the painter, so the painter must stay alive and in place
// while the sink is used.
fonts::ColorPaintSink painter_sink(ColorGlyphPainter& painter) {
  fonts::ColorPaintSink sink;
  ColorGlyphPainter* p = &painter;
  sink.push_transform = [p](const fonts::ColorTransform& t) { painter_push_transform(*p, t); };
  sink.pop_transform = [p] { painter_pop_transform(*p); };
  sink.push_clip_glyph = [p](std::uint32_t glyph) { painter_push_clip_glyph(*p, glyph); };
  sink.push_clip_box = [p](float x0, float y0, float x1, float y1) { painter_push_clip_box(*p, x0, y0, x1, y1); };
  sink.push_layer = [p](std::uint8_t mode) { painter_push_layer(*p, mode); };
  sink.pop_layer = [p] { painter_pop_layer(*p); };
  sink.fill_brush = [p](const fonts::ColorBrush& brush) { painter_fill_brush(*p, brush); };
  sink.fill_glyph = [p](std::uint32_t glyph, const std::optional<fonts::ColorTransform>& t,
                        const fonts::ColorBrush& brush) { painter_fill_glyph(*p, glyph, t, brush); };
  return sink;
}

}  // namespace vantrel::render
