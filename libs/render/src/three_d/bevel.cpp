/*
 * Draws a shape's top bevel as a lit relief. The outline is flattened into segments with outward
 * normals, and a raster covering the box is shaded pixel by pixel from each pixel's distance to
 * the nearest segment. The raster is then painted as an image through the outline. rasterize_bevel
 * charges the work to the budget before it allocates or shades anything. PixelShader returns
 * either the lit base colour or a white or black overlay measured against the brightness of a flat
 * top.
 */
#include "three_d/bevel.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "vantrel/core/numbers.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/render/limits.hpp"

namespace vantrel::render {
namespace {

// Segments shorter than this (squared length) have no direction.
constexpr double MIN_SEGMENT_LENGTH_SQUARED = 1e-12;
// Side of the square tiles of raster pixels that share one list of the
// segments near enough to matter.
constexpr std::uint32_t TILE_SIDE = 8;

// One segment of the flattened outline with its outward normal.
struct BevelSegment {
  core::Point a;
  core::Point d;  // from a to the segment's end
  double inverse_length_squared = 0;
  core::Point normal;
  core::Rect bounds;
};

// Shoelace sum over consecutive point pairs only, so the closing edge counts only when the
// polyline ends on its first point; its sign gives the winding.
double signed_area(const geom::Polyline& line) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) sum += line[i].x * line[i + 1].y - line[i + 1].x * line[i].y;
  return sum / 2;
}

std::vector<BevelSegment> bevel_segments(const std::vector<geom::Polyline>& lines) {
  std::vector<BevelSegment> out;
  for (const geom::Polyline& line : lines) {
    // Flipping by the winding makes the normal point outwards for both windings: for the square
    // (0,0),(1,0),(1,1),(0,1),(0,0) the area is +1, and the first edge (1,0) gets normal (0,-1),
    // below the square.
    const double sign = signed_area(line) > 0 ? 1.0 : -1.0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const core::Point a = line[i], b = line[i + 1];
      const core::Point d{b.x - a.x, b.y - a.y};
      const double length_squared = d.x * d.x + d.y * d.y;
      if (!(length_squared >= MIN_SEGMENT_LENGTH_SQUARED)) continue;
      const double length = std::sqrt(length_squared);
      out.push_back({a, d, 1 / length_squared, {sign * d.y / length, -sign * d.x / length},
                     {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)}});
    }
  }
  return out;
}

std::uint8_t byte_of(double v) { return static_cast<std::uint8_t>(std::fmin(std::fmax(std::round(v), 0.0), 255.0)); }

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// The colour of one raster pixel for a surface normal.
struct PixelShader {
  const BevelSettings& bevel;
  std::optional<model::PackedColor> base;
  double opacity = 1;
  double reference = 1;  // brightness of a flat surface

  // Returns premultiplied RGBA. With a base colour, alpha is the colour's own alpha times the
  // opacity, and it scales the lit channels as well.
  Rgba operator()(double nx, double ny, double nz) const {
    if (base) {
      const model::Rgba8 c = model::unpack_rgba(shade_color(bevel.lighting, *base, nx, ny, nz));
      const double alpha = model::unpack_rgba(*base).a / 255.0 * opacity;
      return {byte_of(c.r * alpha), byte_of(c.g * alpha), byte_of(c.b * alpha), byte_of(255 * alpha)};
    }
    // Brightness above a flat top's lightens with white and below it darkens with black: with
    // reference 0.5 and brightness 0.9 the delta is 0.6, giving white at alpha 153 at opacity 1.
    const double delta =
        std::clamp(1.5 * (light_brightness(bevel.lighting, nx, ny, nz) - reference), -1.0, 1.0);
    const std::uint8_t a = byte_of(std::fabs(delta) * opacity * 255);
    return delta > 0 ? Rgba{a, a, a, a} : Rgba{0, 0, 0, a};
  }
};

// Fills the raster: for every pixel the nearest segment within the bevel
// width gives the slope and the normal. Each tile of pixels searches only
// the segments whose bounds come within the width of it, in outline order,
// so the first of equally near segments still wins.
void shade_raster(Pixmap& raster, const std::vector<BevelSegment>& segments, const core::Rect& box,
                  const BevelSettings& bevel, const PixelShader& shade) {
  const std::uint32_t rw = raster.width, rh = raster.height;
  const double bw = box.x1 - box.x0, bh = box.y1 - box.y0;
  const double width = bevel.width;
  const double slope = bevel.height / bevel.width;
  const bool angle = bevel.prst == "angle";
  // Slightly wider than the width, so that rounding in the tile test never drops a segment that a
  // pixel would still find within the width.
  const double reach = width * (1 + 1e-9) + 1e-9;
  const Rgba flat = shade(0, 0, 1);
  // Samples at pixel centres in box units: with rw 4, x0 0 and bw 8, columns 0 to 3 sample x = 1,
  // 3, 5, 7.
  const auto sample_x = [&](std::uint32_t j) { return box.x0 + (j + 0.5) / rw * bw; };
  const auto sample_y = [&](std::uint32_t i) { return box.y0 + (i + 0.5) / rh * bh; };
  std::vector<BevelSegment> near;
  for (std::uint32_t ti = 0; ti < rh; ti += TILE_SIDE) {
    const std::uint32_t i_end = std::min(rh, ti + TILE_SIDE);
    for (std::uint32_t tj = 0; tj < rw; tj += TILE_SIDE) {
      const std::uint32_t j_end = std::min(rw, tj + TILE_SIDE);
      const double tx0 = sample_x(tj) - reach, tx1 = sample_x(j_end - 1) + reach;
      const double ty0 = sample_y(ti) - reach, ty1 = sample_y(i_end - 1) + reach;
      near.clear();
      // A segment whose bounds miss the tile's sample box, widened by reach, lies farther than
      // reach from every sample in the tile, so skipping it changes no result.
      for (const BevelSegment& s : segments)
        if (s.bounds.x1 >= tx0 && s.bounds.x0 <= tx1 && s.bounds.y1 >= ty0 && s.bounds.y0 <= ty1) near.push_back(s);
      for (std::uint32_t i = ti; i < i_end; ++i) {
        const double py = sample_y(i);
        std::uint8_t* row = raster.data.data() + (static_cast<std::size_t>(i) * rw) * 4;
        for (std::uint32_t j = tj; j < j_end; ++j) {
          const double px = sample_x(j);
          const BevelSegment* best = nullptr;
          double best_distance = 0;
          for (const BevelSegment& s : near) {
            const double t =
                std::clamp(((px - s.a.x) * s.d.x + (py - s.a.y) * s.d.y) * s.inverse_length_squared, 0.0, 1.0);
            const double dx = px - (s.a.x + t * s.d.x), dy = py - (s.a.y + t * s.d.y);
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (!best || distance < best_distance) {
              best = &s;
              best_distance = distance;
            }
          }
          Rgba color = flat;
          if (best && best_distance < width) {
            double u = slope;
            if (!angle) {
              // Rounded profile: q falls from near 1 at the edge to 0 at the inner limit, so u is
              // steep at the edge and flattens inwards. At half the width, q = 0.5 and u is about
              // 0.577 times the slope. The clamps keep u finite at distance 0.
              const double q = 1 - std::clamp(best_distance / width, 0.001, 1.0);
              u = slope * q / std::sqrt(std::fmax(1 - q * q, 1e-6));
            }
            // Tilts (0,0,1) by u along the outward normal: with u = 1 and normal (1,0) the surface
            // normal becomes (1,0,1)/sqrt(2).
            const double nx = u * best->normal.x, ny = u * best->normal.y;
            const double length = std::sqrt(nx * nx + ny * ny + 1);
            color = shade(nx / length, ny / length, 1 / length);
          }
          std::uint8_t* px_out = row + static_cast<std::size_t>(j) * 4;
          px_out[0] = color.r;
          px_out[1] = color.g;
          px_out[2] = color.b;
          px_out[3] = color.a;
        }
      }
    }
  }
}

}  // namespace

BevelRasterSize bevel_raster_size(const core::Rect& box, const core::Affine& transform) {
  const double bw = box.x1 - box.x0, bh = box.y1 - box.y0;
  // The square root of the determinant's magnitude is the transform's average linear scale; a
  // singular or non-finite transform falls back to scale 1.
  double e = std::sqrt(std::fabs(transform.determinant()));
  if (!std::isfinite(e) || e == 0) e = 1;
  // Caps the scale so that the longer side fits MAX_BEVEL_RASTER_SIDE pixels; a 200 x 100 box
  // under scale 2 gives 400 x 200 when the cap allows.
  const double f = std::fmin(e, MAX_BEVEL_RASTER_SIDE / std::fmax(bw, bh));
  const auto side = [&](double extent) {
    return std::max<std::uint32_t>(1, core::saturating_cast<std::uint32_t>(std::ceil(f * extent)));
  };
  return {side(bw), side(bh)};
}

bool rasterize_bevel(RasterContext& canvas, const BevelSettings& bevel, std::optional<model::PackedColor> base_color,
                     const core::Path& path, const core::Rect& box, const core::Affine& transform, double opacity,
                     core::WorkBudget& budget) {
  const double bw = box.x1 - box.x0, bh = box.y1 - box.y0;
  if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) || !std::isfinite(box.y1) ||
      !(bw > 0) || !(bh > 0))
    return true;
  opacity = std::fmin(std::fmax(opacity, 0.0), 1.0);
  // A zero, negative or NaN width leaves no relief: with a base colour the outline is filled with
  // that colour lit as a flat top, and without one nothing is drawn.
  if (!(bevel.width > 0)) {
    if (!base_color) return true;
    canvas.set_transform(transform);
    const model::Rgba8 c = model::unpack_rgba(shade_color(bevel.lighting, *base_color, 0, 0, 1));
    const double alpha = byte_of(opacity * c.a);
    canvas.set_paint(SolidPaint{ColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, static_cast<float>(alpha / 255.0)}});
    canvas.fill_path(path);
    return true;
  }
  const BevelRasterSize size = bevel_raster_size(box, transform);
  const std::vector<geom::Polyline> lines = geom::flatten_to_polylines(path);
  if (lines.empty()) return true;
  const std::vector<BevelSegment> segments = bevel_segments(lines);
  std::uint64_t pairs = 0;
  for (const geom::Polyline& line : lines) pairs += line.size() - 1;
  const std::uint64_t work = std::uint64_t{size.width} * size.height * pairs;
  // The charge comes before the raster is allocated, so a refused budget costs no memory or
  // shading.
  if (!budget.try_charge(work)) return false;

  auto raster = std::make_shared<Pixmap>();
  raster->width = size.width;
  raster->height = size.height;
  raster->data.resize(std::size_t{size.width} * size.height * 4);
  const PixelShader shade{bevel, base_color, opacity, light_brightness(bevel.lighting, 0, 0, 1)};
  shade_raster(*raster, segments, box, bevel, shade);

  canvas.set_transform(transform);
  canvas.set_paint(ImagePaint{std::move(raster), Extend::Pad, Extend::Pad, ImageQuality::Medium, 1});
  // Maps raster pixel (0,0) to (box.x0, box.y0) and (width, height) to (box.x1, box.y1); Pad
  // repeats edge pixels beyond the raster.
  canvas.set_paint_transform(core::Affine::translate(box.x0, box.y0) *
                             core::Affine::scale(bw / size.width, bh / size.height));
  canvas.fill_path(path);
  canvas.set_paint_transform(core::Affine::identity());
  return true;
}

}  // namespace vantrel::render
