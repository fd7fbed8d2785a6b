// RasterContext over cairo image surfaces. A layer is a cairo group pushed
// under the layer's clip; popping it blurs the group where asked and paints
// it onto the layer below with the layer's operator, opacity and mask.
// Every call checks its input first, because a cairo context that once meets
// a NaN, a singular matrix or a bad dash stops drawing for good.
#include "vantrel/render/raster_context.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "blur.hpp"
#include "cairo_paint.hpp"
#include "device_path.hpp"
#include "drawing_cost.hpp"
#include "glyph_masks.hpp"
#include "slide_buffers.hpp"
#include "stroke_bands.hpp"
#include "unpremultiply.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/core/format.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/core/work_budget.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

using raster::append_path;
using raster::box_area;
using raster::cairo_cap;
using raster::cairo_join;
using raster::cairo_fill_rule;
using raster::device_bounds;
using raster::DeviceBox;
using raster::PaintBand;
using raster::point_count;

// How much wider than its column a column's scratch stroke is clipped,
// device pixels: the pixels along the clip's border are not kept.
constexpr double BAND_CLIP_MARGIN_PIXELS = 2.0;

bool drawable_transform(const core::Affine& t) {
  return t.is_finite() && std::fabs(t.determinant()) >= MIN_TRANSFORM_DETERMINANT;
}

// The largest factor by which the transform can lengthen a vector.
double max_scale(const core::Affine& t) { return std::sqrt(t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d); }

cairo_operator_t cairo_operator(BlendMode blend) {
  switch (blend.compose) {
    case ComposeMode::SourceIn: return CAIRO_OPERATOR_IN;
    case ComposeMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case ComposeMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case ComposeMode::Clear: return CAIRO_OPERATOR_CLEAR;
    case ComposeMode::Copy: return CAIRO_OPERATOR_SOURCE;
    case ComposeMode::Destination: return CAIRO_OPERATOR_DEST;
    case ComposeMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case ComposeMode::SourceOut: return CAIRO_OPERATOR_OUT;
    case ComposeMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case ComposeMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case ComposeMode::Xor: return CAIRO_OPERATOR_XOR;
    case ComposeMode::Plus: return CAIRO_OPERATOR_ADD;
    case ComposeMode::SourceOver: break;
  }
  switch (blend.mix) {
    case MixMode::Normal: return CAIRO_OPERATOR_OVER;
    case MixMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case MixMode::Screen: return CAIRO_OPERATOR_SCREEN;
    case MixMode::Darken: return CAIRO_OPERATOR_DARKEN;
    case MixMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
    case MixMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
    case MixMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case MixMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case MixMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case MixMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case MixMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
    case MixMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
    case MixMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
    case MixMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case MixMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
    case MixMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
  }
  return CAIRO_OPERATOR_OVER;
}

// Operators that leave the backdrop alone where the layer is transparent;
// the others (clear, copy, source-in, source-out, destination-in and
// destination-atop) change it wherever the layer's clip lets them.
bool bounded_operator(BlendMode blend) {
  switch (blend.compose) {
    case ComposeMode::Clear:
    case ComposeMode::Copy:
    case ComposeMode::SourceIn:
    case ComposeMode::SourceOut:
    case ComposeMode::DestinationIn:
    case ComposeMode::DestinationAtop: return false;
    default: return true;
  }
}

// Operators whose result may hold ink where the backdrop had none: the
// layer's shown box joins the ink below. The others only keep or remove
// what the backdrop holds.
bool adds_ink(BlendMode blend) {
  switch (blend.compose) {
    case ComposeMode::Clear:
    case ComposeMode::Destination:
    case ComposeMode::SourceIn:
    case ComposeMode::DestinationIn:
    case ComposeMode::DestinationOut:
    case ComposeMode::SourceAtop: return false;
    default: return true;
  }
}

// The cap shape at one open end of a sub-path, added to cairo's path: `tip`
// is the end point and `dir` the unit direction pointing out of the line.
void add_cap_shape(cairo_t* cr, LineCap cap, core::Point tip, core::Point dir, double half) {
  if (cap == LineCap::Round) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, tip.x, tip.y, half, 0, 2 * M_PI);
    cairo_close_path(cr);
  } else if (cap == LineCap::Square && (dir.x != 0 || dir.y != 0)) {
    const core::Point n{-dir.y * half, dir.x * half};
    const core::Point out = dir * half;
    cairo_move_to(cr, tip.x + n.x, tip.y + n.y);
    cairo_line_to(cr, tip.x + n.x + out.x, tip.y + n.y + out.y);
    cairo_line_to(cr, tip.x - n.x + out.x, tip.y - n.y + out.y);
    cairo_line_to(cr, tip.x - n.x, tip.y - n.y);
    cairo_close_path(cr);
  }
}

core::Point unit(core::Point v) {
  const double len = std::hypot(v.x, v.y);
  return len > 0 ? core::Point{v.x / len, v.y / len} : core::Point{};
}

// Adds the start and end caps of every open sub-path as filled shapes.
void add_cap_shapes(cairo_t* cr, const core::Path& path, LineCap start_cap, LineCap end_cap, double half) {
  std::vector<core::Point> pts;  // the points of the current sub-path, in order
  const auto flush = [&] {
    if (pts.empty()) return;
    const core::Point first = pts.front();
    const core::Point last = pts.back();
    const auto next = std::find_if(pts.begin(), pts.end(), [&](core::Point p) { return !(p == first); });
    const auto prev = std::find_if(pts.rbegin(), pts.rend(), [&](core::Point p) { return !(p == last); });
    add_cap_shape(cr, start_cap, first, next == pts.end() ? core::Point{} : unit(first - *next), half);
    add_cap_shape(cr, end_cap, last, prev == pts.rend() ? core::Point{} : unit(last - *prev), half);
    pts.clear();
  };
  for (const core::PathElement& e : path.elements()) {
    switch (e.verb) {
      case core::PathVerb::Move:
        flush();
        pts.push_back(e.pts[0]);
        break;
      case core::PathVerb::Line: pts.push_back(e.pts[0]); break;
      case core::PathVerb::Quad: pts.insert(pts.end(), e.pts.begin(), e.pts.begin() + 2); break;
      case core::PathVerb::Cubic: pts.insert(pts.end(), e.pts.begin(), e.pts.end()); break;
      case core::PathVerb::Close: pts.clear(); break;
    }
  }
  flush();
}

// The dash pattern to hand to cairo (empty for a solid line) and the periods
// it draws along a path of `device_length` pixels. None when the pattern is
// broken (a length that is negative or not finite, an offset that is not
// finite, nothing but zeros), which draws nothing. A pattern finer than the
// rasterizer can show, or one that would cut the path into too many dashes,
// is drawn solid.
struct UsableDashes {
  std::vector<double> dashes;
  double periods = 0;
};
std::optional<UsableDashes> usable_dashes(const StrokeSettings& s, double device_length, const core::Affine& t) {
  if (s.dashes.empty()) return UsableDashes{};
  double period = 0;
  for (double d : s.dashes) {
    if (!std::isfinite(d) || d < 0) return std::nullopt;
    period += d;
  }
  if (!std::isfinite(s.dash_offset) || !(period > 0) || !std::isfinite(period)) return std::nullopt;
  if (s.dashes.size() % 2 == 1) period *= 2;
  const double device_period = period * std::sqrt(std::fabs(t.determinant()));
  const double periods = device_length / device_period;
  if (device_period < MIN_DASH_PERIOD_PIXELS || periods > MAX_DASHES_PER_STROKE) return UsableDashes{};
  return UsableDashes{s.dashes, periods};
}

struct Layer {
  bool real = false;     // false for a push beyond MAX_LAYER_DEPTH
  bool discard = false;  // an undrawable clip or mask: the content is dropped
  BlendMode blend;
  double opacity = 1;
  std::shared_ptr<const Mask> mask;
  double blur = 0;
  DeviceBox bounds;  // where the layer may show: the canvas within its clip
  DeviceBox ink;     // where its content may be non-transparent
  bool clipped = false;  // its clip path is in force
};

}  // namespace

// The converted image paints, kept across the thread's contexts. A context
// made with resources is a slide canvas: it draws into a kept slide buffer
// and gives its buffer back when it ends without handing its pixels out.
struct RasterResources {
  raster::ImageSurfaceCache images;
};

std::shared_ptr<RasterResources> make_raster_resources() { return std::make_shared<RasterResources>(); }

struct RasterContext::Impl {
  std::uint16_t width = 1;
  std::uint16_t height = 1;
  std::size_t stride = 0;
  // The canvas pixels, drawn into by cairo.
  std::vector<std::uint8_t> buffer;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  core::Affine transform;
  FillRule fill_rule = FillRule::NonZero;
  Paint paint = SolidPaint{};
  core::Affine paint_transform;
  StrokeSettings stroke;
  std::vector<Layer> layers;
  DeviceBox canvas_ink;
  RasterObserver* observer = nullptr;
  // Drawing units still to spend, units charged in all, and whether a
  // charge has exceeded what was left.
  core::WorkBudget drawing{std::numeric_limits<std::uint64_t>::max()};
  std::uint64_t drawing_charged = 0;
  bool drawing_spent = false;
  std::shared_ptr<RasterResources> resources;
  raster::ImageSurfaceCache own_images;
  raster::ImageSurfaceCache& images;
  bool report_failures = false;
  std::string failure;  // the first failure reported

  Impl(std::uint16_t w, std::uint16_t h, std::shared_ptr<RasterResources> lent,
       RasterFailures failures = RasterFailures::Fault)
      : width(std::max<std::uint16_t>(w, 1)),
        height(std::max<std::uint16_t>(h, 1)),
        stride(static_cast<std::size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width))),
        resources(std::move(lent)),
        images(resources ? resources->images : own_images),
        report_failures(failures == RasterFailures::Report) {
    const std::size_t size = stride * height;
    if (resources) {
      buffer = raster::take_slide_buffer(size);
    } else {
      buffer.assign(size, 0);
    }
    surface = cairo_image_surface_create_for_data(buffer.data(), CAIRO_FORMAT_ARGB32, width, height,
                                                  static_cast<int>(stride));
    cr = cairo_create(surface);
    check();
    // A kept buffer holds an earlier slide's pixels. Clearing the whole
    // surface without a clip also marks it clear, as cairo marks a surface
    // it allocates itself.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    check();
  }
  ~Impl() { release_surface(); }

  // Ends cairo's use of the buffer; a slide canvas gives back a buffer it
  // did not hand out.
  void release_surface() {
    if (surface == nullptr) return;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    cr = nullptr;
    surface = nullptr;
    if (resources) raster::keep_slide_buffer(std::move(buffer));
  }

  // cairo's error state is final: every later call on the context is ignored.
  void check() { check_status(cairo_status(cr)); }
  void check_status(cairo_status_t status) {
    if (status == CAIRO_STATUS_SUCCESS) return;
    std::string why = core::format("raster context: {}", cairo_status_to_string(status));
    if (!report_failures) core::internal_fault(why);
    if (failure.empty()) failure = std::move(why);
  }

  DeviceBox canvas_box() const { return {0, 0, double(width), double(height)}; }

  DeviceBox& ink() {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
      if (it->real) return it->ink;
    return canvas_ink;
  }

  void charge(double units) {
    const auto charged = core::saturating_cast<std::uint64_t>(std::ceil(units));
    drawing_charged = charged > std::numeric_limits<std::uint64_t>::max() - drawing_charged
                          ? std::numeric_limits<std::uint64_t>::max()
                          : drawing_charged + charged;
    if (!drawing.try_charge(charged)) {
      drawing.remaining = 0;
      drawing_spent = true;
    }
  }

  void set_matrix(const core::Affine& t) { set_matrix_of(cr, t); }
  static void set_matrix_of(cairo_t* context, const core::Affine& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.e, t.f);
    cairo_set_matrix(context, &m);
  }

  void notify(DrawCall call, const core::Path* path, const core::Rect& rect, const LayerSettings* layer) const {
    if (observer == nullptr || !observer->on_call) return;
    observer->on_call(DrawEvent{call, path, rect, layer, transform, &paint, paint_transform, &stroke, fill_rule,
                                layers.size()});
  }

  // Confines drawing to a band of paint space; false when the band misses
  // the canvas.
  bool clip_band(const PaintBand& band) {
    const core::Affine to_device = transform * paint_transform;
    const std::optional<core::Affine> inverse = to_device.inverse();
    if (!inverse || !drawable_transform(to_device)) return false;
    DeviceBox paint_box;  // the canvas in paint space
    for (core::Point c : {core::Point{0, 0}, core::Point{double(width), 0}, core::Point{0, double(height)},
                          core::Point{double(width), double(height)}})
      paint_box.add(inverse->apply(c));
    paint_box = paint_box.expanded(1);
    DeviceBox clip = paint_box;
    if (band.along_x) {
      clip.x0 = std::fmax(clip.x0, band.lo);
      clip.x1 = std::fmin(clip.x1, band.hi);
    } else {
      clip.y0 = std::fmax(clip.y0, band.lo);
      clip.y1 = std::fmin(clip.y1, band.hi);
    }
    if (clip.empty()) return false;
    set_matrix(to_device);
    cairo_rectangle(cr, clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    cairo_clip(cr);
    set_matrix(transform);
    return true;
  }

  // The part of a device box that the canvas and the clips of the open
  // layers let show.
  DeviceBox visible(const DeviceBox& box) const {
    DeviceBox out = box.intersected(canvas_box());
    for (const Layer& l : layers)
      if (l.real) out = out.intersected(l.bounds);
    return out;
  }

  // Draws with the current paint: `shape` builds cairo's path in user units
  // and `paint_op` covers it with the source set. The call is charged
  // `shape_units` for its geometry, and its visible area, at most
  // `max_area`, at the paint's cost, before anything is painted.
  void draw(const DeviceBox& bounds, double max_area, double shape_units, const std::function<void()>& shape,
            const std::function<void()>& paint_op) {
    const DeviceBox shown = visible(bounds);
    const std::uint64_t converted_before = images.converted_pixels();
    raster::PreparedPaint prepared =
        raster::prepare_paint(paint, paint_transform, images, raster::PaintTarget{transform, shown});
    if (prepared.parts.empty()) return;
    charge(DRAW_CALL_COST + shape_units +
           std::fmin(box_area(shown), max_area) * raster::paint_pixel_cost(paint, transform * paint_transform) +
           static_cast<double>(images.converted_pixels() - converted_before) * IMAGE_CONVERSION_PIXEL_COST +
           (prepared.opacity < 1 ? box_area(visible(canvas_box())) * PAINT_GROUP_PIXEL_COST : 0.0));
    ink().unite(bounds.intersected(canvas_box()));
    for (const raster::PaintPart& part : prepared.parts) {
      cairo_save(cr);
      set_matrix(transform);
      if (!part.band || clip_band(*part.band)) {
        const bool group = prepared.opacity < 1;
        if (group) cairo_push_group(cr);
        cairo_new_path(cr);
        shape();
        cairo_set_source(cr, part.pattern);
        paint_op();
        if (group) {
          cairo_pop_group_to_source(cr);
          cairo_paint_with_alpha(cr, prepared.opacity);
        }
      }
      cairo_new_path(cr);
      cairo_restore(cr);
    }
    check();
  }

  // A glyph in a solid paint is composited from its cached coverage mask;
  // any other paint, and a glyph too large for the cache, is filled.
  void fill_glyph(const std::shared_ptr<const core::Path>& outline) {
    const auto* solid = std::get_if<SolidPaint>(&paint);
    if (solid == nullptr || !drawable_transform(transform)) return fill(*outline);
    const std::optional<raster::GlyphMaskPlacement> placed = raster::glyph_mask(outline, transform, fill_rule);
    if (!placed) return fill(*outline);
    if (placed->mask == nullptr) return;
    const double x = placed->x, y = placed->y;
    const DeviceBox mask_box{x, y, x + cairo_image_surface_get_width(placed->mask),
                             y + cairo_image_surface_get_height(placed->mask)};
    charge(DRAW_CALL_COST + box_area(visible(mask_box)) * SOLID_PIXEL_COST);
    ink().unite(mask_box.intersected(canvas_box()));
    const raster::PreparedPaint prepared =
        raster::prepare_paint(paint, paint_transform, images, raster::PaintTarget{transform, {}});
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source(cr, prepared.parts.front().pattern);
    cairo_mask_surface(cr, placed->mask, x, y);
    cairo_restore(cr);
    check();
  }

  void fill(const core::Path& path) {
    if (!drawable_transform(transform)) return;
    const std::optional<DeviceBox> bounds = device_bounds(path, transform);
    if (!bounds) return;
    const raster::PathSpan span = raster::path_span(path, transform, visible(*bounds), true);
    draw(
        *bounds, raster::INF, raster::edge_cost(span, path.elements().size(), 1), [&] { append_path(cr, path); },
        [&] {
          cairo_set_fill_rule(cr, cairo_fill_rule(fill_rule));
          cairo_fill(cr);
        });
  }

  void stroke_path(const core::Path& path) {
    if (!drawable_transform(transform) || !std::isfinite(stroke.width) || !std::isfinite(stroke.miter_limit)) return;
    const double width = std::fmax(stroke.width, 0.0);
    const std::optional<DeviceBox> line_bounds = device_bounds(path, transform);
    if (!line_bounds) return;
    // Half the width, lengthened by a miter or a square cap at worst.
    const double reach = width / 2 * max_scale(transform) *
                         std::fmax(stroke.join == LineJoin::Miter ? std::fmax(stroke.miter_limit, 1.0) : 1.0, M_SQRT2);
    const DeviceBox bounds = line_bounds->expanded(reach + 1);
    if (!(reach <= MAX_DEVICE_COORDINATE) || std::fabs(bounds.x0) > MAX_DEVICE_COORDINATE ||
        std::fabs(bounds.y0) > MAX_DEVICE_COORDINATE || std::fabs(bounds.x1) > MAX_DEVICE_COORDINATE ||
        std::fabs(bounds.y1) > MAX_DEVICE_COORDINATE)
      return;
    const raster::PathSpan span = raster::path_span(path, transform, visible(bounds), false);
    const std::optional<UsableDashes> usable = usable_dashes(stroke, span.length, transform);
    if (!usable) return;
    const std::vector<double>& dashes = usable->dashes;
    // The stroke's outline runs along both sides of the path; its area is
    // its length times its width, with a pixel of edge on either side.
    const double device_width = width * max_scale(transform);
    const double shape_units =
        raster::edge_cost(span, path.elements().size(), 2) + usable->periods * DASH_PERIOD_COST;
    const double max_area = span.length * (device_width + 2);
    // cairo has one cap for both ends; two different caps are drawn as a
    // butt-capped line plus the cap shapes, united in a coverage mask. A
    // dashed line takes the start cap at every dash end.
    const bool two_caps = stroke.start_cap != stroke.end_cap && dashes.empty();
    const auto set_stroke = [&] {
      cairo_set_line_width(cr, width);
      cairo_set_line_join(cr, cairo_join(stroke.join));
      cairo_set_miter_limit(cr, std::fmax(stroke.miter_limit, 1.0));
      cairo_set_line_cap(cr, two_caps ? CAIRO_LINE_CAP_BUTT : cairo_cap(stroke.start_cap));
      cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), stroke.dash_offset);
    };
    if (!two_caps) {
      // Columns only for solid lines of round joins in an opaque colour,
      // under no clip or one box of whole pixels: every join then lies
      // within reach of its point, cairo takes no shortcut of its own for
      // lines straight along the axes, and it composites a clipped stroke
      // exactly as a whole one (a translucent colour may round its faintest
      // pixels otherwise).
      const auto* solid = std::get_if<SolidPaint>(&paint);
      const std::optional<raster::StrokeBands> banded =
          dashes.empty() && stroke.join == LineJoin::Round && solid != nullptr && solid->color.a >= 1 &&
                  clip_is_one_box()
              ? raster::stroke_bands(path, transform, width, reach, stroke.start_cap, visible(bounds))
              : std::nullopt;
      draw(
          bounds, max_area, shape_units,
          [&] {
            if (!banded) append_path(cr, path);
          },
          [&] {
            set_stroke();
            if (banded) {
              stroke_in_bands(path, *banded);
            } else {
              cairo_stroke(cr);
            }
          });
      return;
    }
    // The coverage mask covers the clip, not only the line.
    draw(
        bounds, max_area, shape_units + box_area(visible(canvas_box())) * PAINT_GROUP_PIXEL_COST, [] {},
        [&] {
          cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
          cairo_set_source_rgba(cr, 0, 0, 0, 1);
          append_path(cr, path);
          set_stroke();
          cairo_stroke(cr);
          add_cap_shapes(cr, path, stroke.start_cap, stroke.end_cap, width / 2);
          cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
          cairo_fill(cr);
          cairo_pattern_t* coverage = cairo_pop_group(cr);  // restores the paint as source
          cairo_mask(cr, coverage);
          cairo_pattern_destroy(coverage);
        });
  }

  // Whether the clip in force is none or one box of whole pixels, which a
  // column's clip cuts only along whole pixels. cairo lists a clip as
  // rectangles only when it is made of whole-pixel boxes.
  bool clip_is_one_box() {
    const bool clipped = std::any_of(layers.begin(), layers.end(), [](const Layer& l) { return l.clipped; });
    if (!clipped) return true;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* boxes = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    const bool one_box = boxes->status == CAIRO_STATUS_SUCCESS && boxes->num_rectangles == 1;
    cairo_rectangle_list_destroy(boxes);
    return one_box;
  }

  // Strokes the line with the stroke set, column by column, then the rows
  // above and below the columns whole.
  //
  // A clip's border moves the coverage of the pixels along it by up to a
  // level (cairo cuts the outline's edges there at rounded rows). So each
  // column is stroked on a scratch copy of the target's pixels, clipped a
  // little wider than the column (or where the clips in force end, as the
  // whole stroke would be), and only the column's own pixels are copied
  // back: each is blended exactly as the whole stroke blends it.
  void stroke_in_bands(const core::Path& path, const raster::StrokeBands& banded) {
    cairo_new_path(cr);
    stroke_columns(path, banded);
    stroke_clipped(path, {0, std::fmin(banded.row0, 0.0), double(width), banded.row0});
    stroke_clipped(path, {0, banded.row1, double(width), std::fmax(banded.row1, double(height))});
  }

  // The rows cut into columns, each column on a scratch copy of the
  // target; the line whole over those rows when no scratch copy can be made.
  void stroke_columns(const core::Path& path, const raster::StrokeBands& banded) {
    const DeviceBox shown = visible(canvas_box());
    const DeviceBox rows{shown.x0, std::fmax(banded.row0, shown.y0), shown.x1, std::fmin(banded.row1, shown.y1)};
    if (rows.empty()) return;
    cairo_surface_t* target = cairo_get_group_target(cr);
    const bool copyable = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                          cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32;
    cairo_surface_t* scratch =
        copyable ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(target),
                                              cairo_image_surface_get_height(target))
                 : nullptr;
    if (scratch == nullptr || cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
      if (scratch != nullptr) cairo_surface_destroy(scratch);
      stroke_clipped(path, {0, banded.row0, double(width), banded.row1});
      return;
    }
    cairo_surface_flush(target);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    cairo_surface_set_device_offset(scratch, dx, dy);
    cairo_t* column = cairo_create(scratch);
    cairo_set_source(column, cairo_get_source(cr));
    cairo_set_operator(column, cairo_get_operator(cr));
    cairo_set_line_width(column, cairo_get_line_width(cr));
    cairo_set_line_join(column, cairo_get_line_join(cr));
    cairo_set_line_cap(column, cairo_get_line_cap(cr));
    cairo_set_miter_limit(column, cairo_get_miter_limit(cr));
    for (const raster::StrokeBand& band : banded.bands) {
      const DeviceBox kept = rows.intersected({band.x0, rows.y0, band.x1, rows.y1});
      if (kept.empty()) continue;
      const DeviceBox wide =
          rows.intersected({band.x0 - BAND_CLIP_MARGIN_PIXELS, rows.y0, band.x1 + BAND_CLIP_MARGIN_PIXELS, rows.y1});
      copy_pixels(target, scratch, wide, dx, dy);
      cairo_surface_mark_dirty(scratch);
      cairo_save(column);
      cairo_rectangle(column, wide.x0, wide.y0, wide.x1 - wide.x0, wide.y1 - wide.y0);
      cairo_clip(column);
      set_matrix_of(column, transform);
      append_path(column, raster::band_path(path, transform, banded, band));
      cairo_stroke(column);
      cairo_restore(column);
      cairo_surface_flush(scratch);
      copy_pixels(scratch, target, kept, dx, dy);
    }
    check_status(cairo_status(column));
    cairo_destroy(column);
    cairo_surface_destroy(scratch);
    cairo_surface_mark_dirty(target);
  }

  // Copies the pixels of a device box of whole pixels between two ARGB32
  // surfaces of the same size whose pixels lie (dx, dy) off the device's.
  static void copy_pixels(cairo_surface_t* from, cairo_surface_t* to, const DeviceBox& box, double dx, double dy) {
    const unsigned char* src = cairo_image_surface_get_data(from);
    unsigned char* dst = cairo_image_surface_get_data(to);
    if (src == nullptr || dst == nullptr) return;
    const auto from_stride = static_cast<std::size_t>(cairo_image_surface_get_stride(from));
    const auto to_stride = static_cast<std::size_t>(cairo_image_surface_get_stride(to));
    const double w = cairo_image_surface_get_width(from), h = cairo_image_surface_get_height(from);
    const double x0 = std::clamp(box.x0 + dx, 0.0, w), x1 = std::clamp(box.x1 + dx, x0, w);
    const double y0 = std::clamp(box.y0 + dy, 0.0, h), y1 = std::clamp(box.y1 + dy, y0, h);
    const auto left = static_cast<std::size_t>(x0) * 4;
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
    for (auto y = static_cast<std::size_t>(y0); y < static_cast<std::size_t>(y1); ++y)
      std::memcpy(dst + y * to_stride + left, src + y * from_stride + left, bytes);
  }

  // Strokes the path with the stroke set within a device box of whole pixels.
  void stroke_clipped(const core::Path& path, const DeviceBox& box) {
    if (box.empty()) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    cairo_clip(cr);
    set_matrix(transform);
    append_path(cr, path);
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  void push(LayerSettings settings) {
    Layer layer;
    if (layers.size() >= MAX_LAYER_DEPTH) {
      layers.push_back(layer);
      return;
    }
    layer.real = true;
    layer.blend = settings.blend;
    layer.opacity = settings.opacity ? std::fmin(std::fmax(double(*settings.opacity), 0.0), 1.0) : 1.0;
    layer.mask = std::move(settings.mask);
    if (layer.mask && (layer.mask->width == 0 || layer.mask->alpha.size() / layer.mask->width < layer.mask->height))
      layer.discard = true;
    if (settings.filter) {
      const double sigma = settings.filter->std_deviation;
      layer.blur = std::isfinite(sigma) ? std::fmin(std::fmax(sigma, 0.0), MAX_BLUR_DEVIATION) : 0.0;
    }
    layer.bounds = canvas_box();
    double clip_units = 0;
    cairo_save(cr);
    if (settings.clip) {
      std::optional<DeviceBox> clip_bounds;
      if (drawable_transform(transform)) clip_bounds = device_bounds(*settings.clip, transform);
      if (clip_bounds) {
        layer.bounds = layer.bounds.intersected(*clip_bounds);
        clip_units = raster::edge_cost(raster::path_span(*settings.clip, transform, visible(*clip_bounds), true),
                                       settings.clip->elements().size(), 1);
        set_matrix(transform);
        cairo_new_path(cr);
        append_path(cr, *settings.clip);
        cairo_set_fill_rule(cr, cairo_fill_rule(fill_rule));
        cairo_clip(cr);
        cairo_identity_matrix(cr);
        layer.clipped = true;
      } else {
        layer.discard = true;
      }
    }
    // The layer's surface, its compositing, its mask and its blur.
    const double area = box_area(visible(layer.bounds));
    double mask_area = 0;
    if (layer.mask && !layer.discard)
      mask_area = double(std::min<std::uint32_t>(layer.mask->width, width)) *
                  double(std::min<std::uint32_t>(layer.mask->height, height));
    charge(DRAW_CALL_COST + clip_units + area * LAYER_PIXEL_COST + mask_area * LAYER_MASK_PIXEL_COST +
           (layer.blur > 0 ? area * BLUR_PIXEL_COST : 0.0));
    cairo_push_group(cr);
    layers.push_back(std::move(layer));
    check();
  }

  void pop() {
    if (layers.empty()) core::internal_fault("raster context: pop_layer without a pushed layer");
    Layer layer = std::move(layers.back());
    layers.pop_back();
    if (!layer.real) return;
    cairo_pattern_t* group = cairo_pop_group(cr);
    DeviceBox shown = layer.ink.intersected(layer.bounds);
    if (!layer.discard && layer.blur > 0 && !shown.empty()) shown = blur_group(group, shown, layer.blur).intersected(layer.bounds);
    if (!layer.discard && (!shown.empty() || !bounded_operator(layer.blend))) {
      cairo_identity_matrix(cr);
      if (bounded_operator(layer.blend)) {
        const double x0 = std::floor(shown.x0), y0 = std::floor(shown.y0);
        cairo_rectangle(cr, x0, y0, std::ceil(shown.x1) - x0, std::ceil(shown.y1) - y0);
        cairo_clip(cr);
      }
      cairo_set_operator(cr, cairo_operator(layer.blend));
      cairo_set_source(cr, group);
      if (layer.mask) {
        paint_masked(*layer.mask, layer.opacity);
      } else {
        cairo_paint_with_alpha(cr, layer.opacity);
      }
      if (adds_ink(layer.blend)) ink().unite(shown);
    }
    cairo_pattern_destroy(group);
    cairo_restore(cr);
    check();
  }

  // Blurs the group's pixels around the ink, which grows by three deviations.
  DeviceBox blur_group(cairo_pattern_t* group, const DeviceBox& ink, double sigma) {
    cairo_surface_t* target = nullptr;
    if (cairo_pattern_get_surface(group, &target) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
      return ink;
    cairo_surface_flush(target);
    double dx = 0, dy = 0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    const int sw = cairo_image_surface_get_width(target);
    const int sh = cairo_image_surface_get_height(target);
    const DeviceBox grown = ink.expanded(std::ceil(3 * sigma));
    // The blurred rectangle in the surface's own pixels.
    const int x0 = std::clamp(static_cast<int>(std::floor(grown.x0 + dx)), 0, sw);
    const int y0 = std::clamp(static_cast<int>(std::floor(grown.y0 + dy)), 0, sh);
    const int x1 = std::clamp(static_cast<int>(std::ceil(grown.x1 + dx)), 0, sw);
    const int y1 = std::clamp(static_cast<int>(std::ceil(grown.y1 + dy)), 0, sh);
    if (x1 > x0 && y1 > y0) {
      const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(target)) / 4;
      auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
      raster::gaussian_blur({pixels + static_cast<std::size_t>(y0) * stride + static_cast<std::size_t>(x0),
                             static_cast<std::size_t>(x1 - x0), static_cast<std::size_t>(y1 - y0), stride},
                            sigma);
      cairo_surface_mark_dirty(target);
    }
    return grown;
  }

  // Paints the current source through the mask (placed at the canvas
  // origin), scaled by the opacity.
  void paint_masked(const Mask& mask, double opacity) {
    const int w = static_cast<int>(std::min<std::uint32_t>(mask.width, width));
    const int h = static_cast<int>(std::min<std::uint32_t>(mask.height, height));
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    if (cairo_surface_status(coverage) == CAIRO_STATUS_SUCCESS) {
      unsigned char* data = cairo_image_surface_get_data(coverage);
      const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(coverage));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double a = mask.alpha[static_cast<std::size_t>(y) * mask.width + static_cast<std::size_t>(x)];
          data[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] =
              static_cast<unsigned char>(std::round(a * opacity));
        }
      cairo_surface_mark_dirty(coverage);
      cairo_mask_surface(cr, coverage, 0, 0);
    }
    cairo_surface_destroy(coverage);
  }

  void check_finishable() const {
    if (!layers.empty())
      core::internal_fault(core::format("raster context: finished with {} layers open", layers.size()));
    if (surface == nullptr) core::internal_fault("raster context: its pixels were already handed out");
  }

  std::vector<std::uint8_t> pixels() const {
    check_finishable();
    cairo_surface_flush(surface);
    std::vector<std::uint8_t> out(std::size_t{width} * height * 4);
    for (std::size_t y = 0; y < height; ++y)
      raster::argb_to_rgba_row(reinterpret_cast<const std::uint32_t*>(buffer.data() + y * stride),
                               out.data() + y * width * 4, width);
    return out;
  }

  // The canvas buffer itself, converted in place; the rows of an ARGB32
  // surface are packed, four bytes a pixel.
  std::vector<std::uint8_t> take_pixels() {
    check_finishable();
    cairo_surface_flush(surface);
    std::vector<std::uint8_t> out = std::move(buffer);
    release_surface();
    for (std::size_t y = 0; y < height; ++y)
      raster::argb_to_rgba_row(reinterpret_cast<const std::uint32_t*>(out.data() + y * stride),
                               out.data() + y * stride, width);
    return out;
  }
};

RasterContext::RasterContext(std::uint16_t width, std::uint16_t height, RasterFailures failures)
    : impl_(std::make_unique<Impl>(width, height, nullptr, failures)) {}
RasterContext::RasterContext(std::uint16_t width, std::uint16_t height, std::shared_ptr<RasterResources> resources)
    : impl_(std::make_unique<Impl>(width, height, std::move(resources))) {}
RasterContext::~RasterContext() = default;
RasterContext::RasterContext(RasterContext&&) noexcept = default;
RasterContext& RasterContext::operator=(RasterContext&&) noexcept = default;

std::uint16_t RasterContext::width() const { return impl_->width; }
std::uint16_t RasterContext::height() const { return impl_->height; }
void RasterContext::set_transform(const core::Affine& transform) { impl_->transform = transform; }
const core::Affine& RasterContext::transform() const { return impl_->transform; }
void RasterContext::set_fill_rule(FillRule rule) { impl_->fill_rule = rule; }
FillRule RasterContext::fill_rule() const { return impl_->fill_rule; }
void RasterContext::set_paint(Paint paint) { impl_->paint = std::move(paint); }
void RasterContext::set_paint_transform(const core::Affine& transform) { impl_->paint_transform = transform; }
void RasterContext::set_stroke(StrokeSettings stroke) { impl_->stroke = std::move(stroke); }
const StrokeSettings& RasterContext::stroke() const { return impl_->stroke; }
void RasterContext::fill_path(const core::Path& path) {
  impl_->notify(DrawCall::FillPath, &path, {}, nullptr);
  impl_->fill(path);
}
void RasterContext::fill_glyph(const std::shared_ptr<const core::Path>& outline) {
  if (!outline) return;
  impl_->notify(DrawCall::FillPath, outline.get(), {}, nullptr);
  impl_->fill_glyph(outline);
}
void RasterContext::fill_rect(const core::Rect& rect) {
  impl_->notify(DrawCall::FillRect, nullptr, rect, nullptr);
  impl_->fill(core::rect_path(rect));
}
void RasterContext::stroke_path(const core::Path& path) {
  impl_->notify(DrawCall::StrokePath, &path, {}, nullptr);
  impl_->stroke_path(path);
}
void RasterContext::push_layer(LayerSettings settings) {
  impl_->notify(DrawCall::PushLayer, nullptr, {}, &settings);
  impl_->push(std::move(settings));
}
void RasterContext::pop_layer() {
  impl_->notify(DrawCall::PopLayer, nullptr, {}, nullptr);
  impl_->pop();
}
std::size_t RasterContext::layer_depth() const { return impl_->layers.size(); }
void RasterContext::set_observer(RasterObserver* observer) { impl_->observer = observer; }
const std::string& RasterContext::failure() const { return impl_->failure; }
void RasterContext::set_drawing_budget(std::uint64_t units) {
  impl_->drawing.remaining = units;
  impl_->drawing_spent = false;
}
bool RasterContext::drawing_budget_spent() const { return impl_->drawing_spent; }
std::uint64_t RasterContext::drawing_charged() const { return impl_->drawing_charged; }
std::vector<std::uint8_t> RasterContext::finish() const { return impl_->pixels(); }
std::vector<std::uint8_t> RasterContext::take_pixels() { return impl_->take_pixels(); }

}  // namespace vantrel::render
