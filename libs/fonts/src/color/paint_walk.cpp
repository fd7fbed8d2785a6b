/*
 * Walks a COLR version 1 paint graph depth first and turns each paint into calls on a
 * ColorPaintSink. paint places a paint on the Walk's path, rejecting cycles and depth or record
 * overruns. dispatch then fills a brush, recurses through layers, glyph clips, other colour glyphs
 * and composites, or reads a transform and recurses into its child. Brush, transform and clip-box
 * fields are read through Fields, which collects read failures, and Deltas, which adds variation
 * deltas when an ItemVariations is given. The path and the visited count live in one Walk shared
 * by the whole recursion.
 */
#include "color/paint_walk.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "vantrel/fonts/limits.hpp"

namespace vantrel::fonts::colr {
namespace {

// In 2.14 fixed point, 16384 is 1.0.
constexpr double F2DOT14_ONE = 16384.0;
// In 16.16 fixed point, used by the matrix record, 65536 is 1.0.
constexpr double FIXED_ONE = 65536.0;

enum PaintFormat : std::uint8_t {
  COLR_LAYERS = 1,
  SOLID = 2,
  VAR_SOLID = 3,
  LINEAR_GRADIENT = 4,
  VAR_LINEAR_GRADIENT = 5,
  RADIAL_GRADIENT = 6,
  VAR_RADIAL_GRADIENT = 7,
  SWEEP_GRADIENT = 8,
  VAR_SWEEP_GRADIENT = 9,
  GLYPH = 10,
  COLR_GLYPH = 11,
  TRANSFORM = 12,
  VAR_TRANSFORM = 13,
  TRANSLATE = 14,
  VAR_TRANSLATE = 15,
  SCALE = 16,
  VAR_SCALE = 17,
  SCALE_AROUND_CENTER = 18,
  VAR_SCALE_AROUND_CENTER = 19,
  SCALE_UNIFORM = 20,
  VAR_SCALE_UNIFORM = 21,
  SCALE_UNIFORM_AROUND_CENTER = 22,
  VAR_SCALE_UNIFORM_AROUND_CENTER = 23,
  ROTATE = 24,
  VAR_ROTATE = 25,
  ROTATE_AROUND_CENTER = 26,
  VAR_ROTATE_AROUND_CENTER = 27,
  SKEW = 28,
  VAR_SKEW = 29,
  SKEW_AROUND_CENTER = 30,
  VAR_SKEW_AROUND_CENTER = 31,
  COMPOSITE = 32,
};

// Values reach the sink as f32; deltas can carry a value past its range, which
// then saturates instead of overflowing the conversion.
float narrow(double v) {
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  constexpr double LIMIT = std::numeric_limits<float>::max();
  // NaN passes through unchanged, and large values clamp to the float range; for example, 1e40
  // becomes FLT_MAX.
  return static_cast<float>(std::fmax(-LIMIT, std::fmin(LIMIT, v)));
}

bool is_brush(std::uint8_t format) { return format >= SOLID && format <= VAR_SWEEP_GRADIENT; }
// Among the brush and transform formats, each variable one is its static format plus one.
bool is_variable(std::uint8_t format) { return format >= VAR_SOLID && format <= VAR_SKEW_AROUND_CENTER && format % 2 == 1; }

template <class F, class... Args>
void call(const F& f, Args&&... args) {
  // Sink callbacks may be empty; an empty one is skipped, so a sink needs only the operations it
  // uses.
  if (f) f(std::forward<Args>(args)...);
}

// Fields of one record at `at`; the first failed read marks the record unreadable.
struct Fields {
  const core::ByteReader& r;
  std::size_t at;
  bool ok = true;

  // An unreadable field yields 0 and clears ok, so callers read all the fields first and test ok
  // once.
  std::uint8_t u8(std::size_t off) { return take(r.u8_at(at + off)); }
  std::uint16_t u16(std::size_t off) { return take(r.u16be_at(at + off)); }
  std::int16_t i16(std::size_t off) { return take(i16_at(r, at + off)); }
  std::uint32_t u24(std::size_t off) { return take(u24_at(r, at + off)); }
  std::uint32_t u32(std::size_t off) { return take(r.u32be_at(at + off)); }
  // Reinterprets the 32-bit pattern as a signed two's-complement value.
  std::int32_t i32(std::size_t off) { return static_cast<std::int32_t>(u32(off)); }

  template <class T>
  T take(std::optional<T> v) {
    ok = ok && v.has_value();
    return v.value_or(T{});
  }
};

// Deltas of one variable record: field n varies by the delta of base + n.
struct Deltas {
  const ItemVariations* vars = nullptr;
  std::uint32_t base = NO_VARIATION_INDEX;

  double operator()(std::uint32_t field) const {
    if (!vars || base == NO_VARIATION_INDEX) return 0;
    // The sum is done in 64 bits so a base near the top cannot wrap, and an index reaching
    // NO_VARIATION_INDEX gives no delta.
    std::uint64_t index = std::uint64_t{base} + field;
    if (index >= NO_VARIATION_INDEX) return 0;
    return variation_delta(*vars, static_cast<std::uint32_t>(index));
  }
};

struct Affine {
  // Maps x' = xx * x + xy * y + dx and y' = yx * x + yy * y + dy, the layout about() relies on.
  double xx = 1, yx = 0, xy = 0, yy = 1, dx = 0, dy = 0;
};

// The transform applied about a centre: translate(c) * t * translate(-c).
Affine about(Affine t, double cx, double cy) {
  // Example: a scale of 2 about (10, 0) gives dx = 10 - 20 = -10, so x 10 maps to 2 * 10 - 10 = 10
  // and stays fixed.
  t.dx += cx - (t.xx * cx + t.xy * cy);
  t.dy += cy - (t.yx * cx + t.yy * cy);
  return t;
}

ColorTransform to_color_transform(const Affine& t) {
  return ColorTransform{narrow(t.xx), narrow(t.yx), narrow(t.xy), narrow(t.yy), narrow(t.dx), narrow(t.dy)};
}

struct Walk {
  const ColrTable& colr;
  const ItemVariations* vars;
  const ColorPaintSink& sink;
  // Holds the offsets of the paints currently open, root first; it serves both cycle detection and
  // the depth limit.
  std::vector<std::size_t> path;
  // Counts the paints and colour stops taken across the whole walk; it is never decremented.
  std::uint32_t visited = 0;
};

// Declared ahead because the helpers below recurse back into it.
bool paint(Walk& w, std::size_t at);

// Takes a paint onto the path, unless it would pass a limit or close a cycle.
bool enter(Walk& w, std::size_t at) {
  if (w.path.size() >= MAX_COLR_PAINT_DEPTH) return false;
  // A paint may appear many times in the graph, but not inside itself; this linear search is
  // bounded by MAX_COLR_PAINT_DEPTH.
  if (std::find(w.path.begin(), w.path.end(), at) != w.path.end()) return false;
  if (w.visited >= MAX_COLR_PAINT_RECORDS) return false;
  ++w.visited;
  w.path.push_back(at);
  return true;
}

// Colour stops count as records of the walk: one colour line may hold 65,535
// of them and every gradient of the graph may share it.
std::optional<ColorLine> read_color_line(Walk& w, std::size_t at, bool variable) {
  Fields f{w.colr.bytes, at};
  ColorLine line;
  line.extend = f.u8(0);
  std::uint16_t count = f.u16(1);
  // The subtraction cannot underflow: enter and this function both keep visited at or below
  // MAX_COLR_PAINT_RECORDS.
  if (!f.ok || count > MAX_COLR_PAINT_RECORDS - w.visited) return std::nullopt;
  w.visited += count;
  // A stop holds offset, palette index and alpha, 2 bytes each, plus a 4-byte variation base in
  // the variable form.
  std::size_t stop_bytes = variable ? 10 : 6;
  line.stops.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t s = 3 + i * stop_bytes;
    double offset = f.i16(s);
    std::uint16_t index = f.u16(s + 2);
    double alpha = f.i16(s + 4);
    Deltas d{w.vars, variable ? f.u32(s + 6) : NO_VARIATION_INDEX};
    if (!f.ok) return std::nullopt;
    line.stops.push_back(
        ColorStop{narrow((offset + d(0)) / F2DOT14_ONE), PaletteRef{index, narrow((alpha + d(1)) / F2DOT14_ONE)}});
  }
  return line;
}

// The end point of a linear gradient: p1 projected onto the normal of p0 -> p2
// through p0, so that colours stay constant along the p0 -> p2 direction.
std::pair<double, double> linear_end(double x0, double y0, double x1, double y1, double x2, double y2) {
  double nx = -(y2 - y0);
  double ny = x2 - x0;
  double len2 = nx * nx + ny * ny;
  // When p0 and p2 coincide there is no direction to project onto, so p1 is used unchanged.
  if (len2 == 0) return {x1, y1};
  // Example: p0 (0,0), p1 (10,5), p2 (0,10) give the normal (-10, 0) and k = -100 / 100 = -1, so
  // the end is (10, 0) and the gradient varies only along x.
  double k = ((x1 - x0) * nx + (y1 - y0) * ny) / len2;
  return {x0 + k * nx, y0 + k * ny};
}

std::optional<ColorBrush> read_brush(Walk& w, std::size_t at, std::uint8_t format) {
  Fields f{w.colr.bytes, at};
  bool variable = is_variable(format);
  auto f2 = [](double v) { return narrow(v / F2DOT14_ONE); };
  auto fl = [](double v) { return narrow(v); };
  switch (format) {
    case SOLID:
    case VAR_SOLID: {
      std::uint16_t index = f.u16(1);
      double alpha = f.i16(3);
      // The variable base follows the static fields and is read only for variable formats, so a
      // short static record stays readable.
      Deltas d{w.vars, variable ? f.u32(5) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      return SolidBrush{PaletteRef{index, f2(alpha + d(0))}};
    }
    case LINEAR_GRADIENT:
    case VAR_LINEAR_GRADIENT: {
      // The colour line lies at a 24-bit offset from this paint.
      std::size_t line_at = at + f.u24(1);
      double v[6];
      for (std::size_t i = 0; i < 6; ++i) v[i] = f.i16(4 + 2 * i);
      Deltas d{w.vars, variable ? f.u32(16) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      // Deltas apply to x0, y0, x1, y1, x2 and y2 in that order, from base + 0 to base + 5.
      for (std::uint32_t i = 0; i < 6; ++i) v[i] += d(i);
      auto line = read_color_line(w, line_at, variable);
      if (!line) return std::nullopt;
      auto [ex, ey] = linear_end(v[0], v[1], v[2], v[3], v[4], v[5]);
      // The sink gets only the start and the projected end; p1 and p2 are folded in by linear_end.
      return LinearGradientBrush{std::move(*line), fl(v[0]), fl(v[1]), fl(ex), fl(ey)};
    }
    case RADIAL_GRADIENT:
    case VAR_RADIAL_GRADIENT: {
      std::size_t line_at = at + f.u24(1);
      double v[6];
      // Fields run x0, y0, r0, x1, y1, r1; the radii at positions 2 and 5 are unsigned and the
      // rest signed.
      for (std::size_t i = 0; i < 6; ++i) v[i] = (i == 2 || i == 5) ? f.u16(4 + 2 * i) : f.i16(4 + 2 * i);
      Deltas d{w.vars, variable ? f.u32(16) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      for (std::uint32_t i = 0; i < 6; ++i) v[i] += d(i);
      auto line = read_color_line(w, line_at, variable);
      if (!line) return std::nullopt;
      return RadialGradientBrush{std::move(*line), fl(v[0]), fl(v[1]), fl(v[2]), fl(v[3]), fl(v[4]), fl(v[5])};
    }
    case SWEEP_GRADIENT:
    case VAR_SWEEP_GRADIENT: {
      std::size_t line_at = at + f.u24(1);
      double cx = f.i16(4);
      double cy = f.i16(6);
      double start = f.i16(8);
      double end = f.i16(10);
      Deltas d{w.vars, variable ? f.u32(12) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      auto line = read_color_line(w, line_at, variable);
      if (!line) return std::nullopt;
      // Angles are stored as half turns less one, so that a full turn fits the field.
      auto degrees = [](double v) { return narrow((v / F2DOT14_ONE + 1.0) * 180.0); };
      // Stored 0 is 180 degrees, -16384 is 0 and 16384 is 360; centre deltas are base + 0 and + 1,
      // and angle deltas base + 2 and + 3.
      return SweepGradientBrush{std::move(*line), fl(cx + d(0)), fl(cy + d(1)), degrees(start + d(2)),
                                degrees(end + d(3))};
    }
    default:
      return std::nullopt;
  }
}

// The transform of a transform paint and the offset of its child; none when unreadable.
std::optional<std::pair<Affine, std::size_t>> read_transform(const Walk& w, std::size_t at, std::uint8_t format) {
  Fields f{w.colr.bytes, at};
  std::size_t child = at + f.u24(1);
  bool variable = is_variable(format);
  // Each variable transform format is its static format plus one, so a single case below handles
  // both.
  std::uint8_t kind = variable ? format - 1 : format;
  auto f2 = [](double v) { return v / F2DOT14_ONE; };
  auto half_turns = [](double v) { return v / F2DOT14_ONE * std::numbers::pi; };
  Affine t;
  switch (kind) {
    case TRANSFORM: {
      // This format points through a second 24-bit offset to a matrix record of six 16.16 values,
      // followed in the variable form by its base, so both readers' failures are checked.
      Fields m{w.colr.bytes, at + f.u24(4)};
      double v[6];
      for (std::size_t i = 0; i < 6; ++i) v[i] = m.i32(4 * i);
      Deltas d{w.vars, variable ? m.u32(24) : NO_VARIATION_INDEX};
      if (!f.ok || !m.ok) return std::nullopt;
      // For example, 98304 becomes 1.5.
      for (std::uint32_t i = 0; i < 6; ++i) v[i] = (v[i] + d(i)) / FIXED_ONE;
      t = Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
      break;
    }
    case TRANSLATE: {
      double dx = f.i16(4);
      double dy = f.i16(6);
      Deltas d{w.vars, variable ? f.u32(8) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      t.dx = dx + d(0);
      t.dy = dy + d(1);
      break;
    }
    case SCALE:
    case SCALE_AROUND_CENTER: {
      bool centred = kind == SCALE_AROUND_CENTER;
      double sx = f.i16(4);
      double sy = f.i16(6);
      double cx = centred ? f.i16(8) : 0;
      double cy = centred ? f.i16(10) : 0;
      Deltas d{w.vars, variable ? f.u32(centred ? 12 : 8) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      // Scale factors are 2.14, so 16384 keeps the size and 8192 halves it.
      t.xx = f2(sx + d(0));
      t.yy = f2(sy + d(1));
      if (centred) t = about(t, cx + d(2), cy + d(3));
      break;
    }
    case SCALE_UNIFORM:
    case SCALE_UNIFORM_AROUND_CENTER: {
      bool centred = kind == SCALE_UNIFORM_AROUND_CENTER;
      double s = f.i16(4);
      double cx = centred ? f.i16(6) : 0;
      double cy = centred ? f.i16(8) : 0;
      Deltas d{w.vars, variable ? f.u32(centred ? 10 : 6) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      t.xx = t.yy = f2(s + d(0));
      if (centred) t = about(t, cx + d(1), cy + d(2));
      break;
    }
    case ROTATE:
    case ROTATE_AROUND_CENTER: {
      // Counter-clockwise with y up.
      bool centred = kind == ROTATE_AROUND_CENTER;
      double angle = f.i16(4);
      double cx = centred ? f.i16(6) : 0;
      double cy = centred ? f.i16(8) : 0;
      Deltas d{w.vars, variable ? f.u32(centred ? 10 : 6) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      // Angles are 2.14 half turns: 8192 is a quarter turn, pi / 2.
      double a = half_turns(angle + d(0));
      t = Affine{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
      if (centred) t = about(t, cx + d(1), cy + d(2));
      break;
    }
    case SKEW:
    case SKEW_AROUND_CENTER: {
      // An x skew turns the y axis counter-clockwise, a y skew the x axis (y up).
      bool centred = kind == SKEW_AROUND_CENTER;
      double x_angle = f.i16(4);
      double y_angle = f.i16(6);
      double cx = centred ? f.i16(8) : 0;
      double cy = centred ? f.i16(10) : 0;
      Deltas d{w.vars, variable ? f.u32(centred ? 12 : 8) : NO_VARIATION_INDEX};
      if (!f.ok) return std::nullopt;
      // Delta order follows the record: x angle is base + 0, y angle + 1, and the centre + 2 and +
      // 3.
      t = Affine{1, std::tan(half_turns(y_angle + d(1))), -std::tan(half_turns(x_angle + d(0))), 1, 0, 0};
      if (centred) t = about(t, cx + d(2), cy + d(3));
      break;
    }
    default:
      return std::nullopt;
  }
  return std::pair{t, child};
}

bool paint_layers(Walk& w, std::size_t at) {
  Fields f{w.colr.bytes, at};
  std::uint8_t count = f.u8(1);
  std::uint32_t first = f.u32(2);
  if (!f.ok) return false;
  // count is a byte, so a paint holds at most 255 layers, taken from the layer list at first,
  // first + 1 and so on; the first missing or failing layer fails this paint.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t index = std::uint64_t{first} + i;
    // Indexes are summed in 64 bits so that going past UINT32_MAX fails instead of wrapping to 0.
    if (index > UINT32_MAX) return false;
    auto layer = layer_paint(w.colr, static_cast<std::uint32_t>(index));
    if (!layer || !paint(w, *layer)) return false;
  }
  return true;
}

bool paint_glyph(Walk& w, std::size_t at) {
  Fields f{w.colr.bytes, at};
  std::size_t child = at + f.u24(1);
  std::uint16_t glyph = f.u16(4);
  auto child_format = w.colr.bytes.u8_at(child);
  if (!f.ok || !child_format) return false;
  if (is_brush(*child_format)) {
    // A glyph filled with a brush is one painter operation.
    if (!enter(w, child)) return false;
    // The brush is still entered so it counts toward the record limit and cannot be its own
    // ancestor; its path entry is popped before the fill.
    auto brush = read_brush(w, child, *child_format);
    w.path.pop_back();
    if (!brush) return false;
    call(w.sink.fill_glyph, std::uint32_t{glyph}, std::optional<ColorTransform>(), *brush);
    return true;
  }
  // Any other child paints inside the glyph outline as a clip, and the pop runs even when the
  // child fails so the sink's pushes stay balanced.
  call(w.sink.push_clip_glyph, std::uint32_t{glyph});
  bool ok = paint(w, child);
  call(w.sink.pop_layer);
  return ok;
}

bool paint_colr_glyph(Walk& w, std::size_t at) {
  auto glyph = w.colr.bytes.u16be_at(at + 1);
  if (!glyph) return false;
  // The referenced glyph's root is walked within the same Walk, so its paints share this walk's
  // depth, cycle and record limits.
  auto root = find_base_glyph_paint(w.colr, *glyph);
  if (!root) return false;
  std::optional<std::array<float, 4>> box;
  // A glyph with no clip box, or with an unreadable one, paints unclipped.
  if (auto clip = find_clip_box(w.colr, *glyph)) box = read_clip_box(w.colr, w.vars, *clip);
  if (box) call(w.sink.push_clip_box, (*box)[0], (*box)[1], (*box)[2], (*box)[3]);
  bool ok = paint(w, *root);
  if (box) call(w.sink.pop_layer);
  return ok;
}

bool paint_composite(Walk& w, std::size_t at) {
  Fields f{w.colr.bytes, at};
  std::size_t source = at + f.u24(1);
  std::uint8_t mode = f.u8(4);
  std::size_t backdrop = at + f.u24(5);
  if (!f.ok) return false;
  // The backdrop is painted first in a source-over layer, then the source in a nested layer with
  // the record's mode. If the backdrop fails the source is skipped, but the outer layer is still
  // popped.
  call(w.sink.push_layer, COLR_COMPOSITE_SRC_OVER);
  bool ok = paint(w, backdrop);
  if (ok) {
    call(w.sink.push_layer, mode);
    ok = paint(w, source);
    call(w.sink.pop_layer);
  }
  call(w.sink.pop_layer);
  return ok;
}

bool dispatch(Walk& w, std::size_t at) {
  auto format = w.colr.bytes.u8_at(at);
  if (!format) return false;
  if (is_brush(*format)) {
    auto brush = read_brush(w, at, *format);
    if (!brush) return false;
    call(w.sink.fill_brush, *brush);
    return true;
  }
  switch (*format) {
    case COLR_LAYERS:
      return paint_layers(w, at);
    case GLYPH:
      return paint_glyph(w, at);
    case COLR_GLYPH:
      return paint_colr_glyph(w, at);
    case COMPOSITE:
      return paint_composite(w, at);
    default:
      break;
  }
  // Every format not handled above, including unknown ones, reaches read_transform, which rejects
  // anything that is not a transform.
  auto transform = read_transform(w, at, *format);
  if (!transform) return false;
  call(w.sink.push_transform, to_color_transform(transform->first));
  bool ok = paint(w, transform->second);
  call(w.sink.pop_transform);
  return ok;
}

bool paint(Walk& w, std::size_t at) {
  if (!enter(w, at)) return false;
  bool ok = dispatch(w, at);
  // The pop follows dispatch whether or not it succeeded, so a paint met again along another
  // branch is not taken for a cycle.
  w.path.pop_back();
  return ok;
}

}  // namespace

WalkResult walk_paint_graph(const ColrTable& colr, const ItemVariations* vars, const ColorPaintSink& sink,
                            std::size_t root) {
  // Path capacity is reserved for the deepest allowed path so it never reallocates during the
  // walk.
  Walk w{colr, vars, sink, {}, 0};
  w.path.reserve(MAX_COLR_PAINT_DEPTH);
  bool ok = paint(w, root);
  // visited is returned even on failure, counting everything taken up to that point.
  return WalkResult{ok, w.visited};
}

std::optional<std::array<float, 4>> read_clip_box(const ColrTable& colr, const ItemVariations* vars,
                                                  std::size_t offset) {
  Fields f{colr.bytes, offset};
  std::uint8_t format = f.u8(0);
  double v[4];
  for (std::size_t i = 0; i < 4; ++i) v[i] = f.i16(1 + 2 * i);
  // Format 1 is fixed; format 2 adds a variation base at byte 9 whose deltas apply to x min, y
  // min, x max and y max in order.
  if (!f.ok || (format != 1 && format != 2)) return std::nullopt;
  Deltas d{vars, format == 2 ? f.u32(9) : NO_VARIATION_INDEX};
  if (!f.ok) return std::nullopt;
  std::array<float, 4> box{};
  for (std::uint32_t i = 0; i < 4; ++i) box[i] = narrow(v[i] + d(i));
  return box;
}

}  // namespace vantrel::fonts::colr
