// Long open lines are stroked column by column: the pixels must be the ones
// a single cairo stroke of the whole line lays down, byte for byte.
#include "raster/stroke_bands.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "raster/unpremultiply.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {
namespace {

constexpr std::uint16_t kWidth = 1200;
constexpr std::uint16_t kHeight = 700;
// Points to pixels, as a slide is drawn.
const core::Affine kSlide = core::Affine::scale(2, 2);

// A line of `points` points across the canvas, y = value(i), in points.
core::Path line_of(int points, const std::function<double(int)>& value) {
  core::Path path;
  for (int i = 0; i < points; ++i) {
    const core::Point p{10 + 580.0 * i / (points - 1), value(i)};
    if (i == 0)
      path.move_to(p);
    else
      path.line_to(p);
  }
  return path;
}

// A pseudo-random number in [-0.5, 0.5) for each index (a 32-bit mix, so
// that neighbouring indices get unrelated numbers).
double jitter(int i) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B9u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return static_cast<double>(h >> 8) / 16777216.0 - 0.5;
}

double noisy_wave(int i) { return 175 + 90 * std::sin(i / 900.0) + 60 * jitter(i); }

// Long flat stretches, some drawn exactly level, some with a jitter far
// below a pixel, between noisy ones.
double flat_stretches(int i) {
  const int stretch = i / 500;
  if (stretch % 3 == 0) return 100 + 10 * stretch % 200;
  if (stretch % 3 == 1) return 150 + 0.004 * jitter(i);
  return 200 + 80 * jitter(i);
}

// Ramps up and down of 50 equal steps each, exact in cairo's fixed-point
// numbers: cairo merges each ramp into one line, whose middle rows then hold
// no edge ends and are stepped over at once.
core::Path straight_ramps() {
  core::Path path;
  path.move_to({10, 100});
  for (int i = 1; i < 18'000; ++i) {
    const int phase = i % 100;
    path.line_to({10 + i / 32.0, 100 + 0.5 * (phase < 50 ? phase : 100 - phase)});
  }
  return path;
}

struct Case {
  const char* name;
  core::Path line;
  double width;
  ColorF color;
  std::optional<core::Rect> clip;  // user units, whole device pixels
  LineCap cap = LineCap::Round;
  core::Affine transform = kSlide;
};

// The canvas's pixels, RGBA, once the line is drawn by the raster context.
std::vector<std::uint8_t> drawn(const Case& c) {
  RasterContext ctx(kWidth, kHeight);
  ctx.set_transform(c.transform);
  if (c.clip) ctx.push_layer(LayerSettings{core::rect_path(*c.clip)});
  ctx.set_paint(SolidPaint{c.color});
  ctx.set_stroke({c.width, LineJoin::Round, 4, c.cap, c.cap, {}, 0});
  ctx.stroke_path(c.line);
  if (c.clip) ctx.pop_layer();
  return ctx.finish();
}

// The same line stroked whole by cairo.
std::vector<std::uint8_t> stroked_whole(const Case& c) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_matrix_t m;
  cairo_matrix_init(&m, c.transform.a, c.transform.b, c.transform.c, c.transform.d, c.transform.e, c.transform.f);
  cairo_set_matrix(cr, &m);
  if (c.clip) {
    cairo_rectangle(cr, c.clip->x0, c.clip->y0, c.clip->width(), c.clip->height());
    cairo_clip(cr);
  }
  bool first = true;
  for (const core::PathElement& e : c.line.elements()) {
    if (first)
      cairo_move_to(cr, e.pts[0].x, e.pts[0].y);
    else
      cairo_line_to(cr, e.pts[0].x, e.pts[0].y);
    first = false;
  }
  cairo_set_source_rgba(cr, c.color.r, c.color.g, c.color.b, c.color.a);
  cairo_set_line_width(cr, c.width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, raster::cairo_cap(c.cap));
  cairo_set_miter_limit(cr, 4);
  cairo_stroke(cr);
  cairo_surface_flush(surface);
  std::vector<std::uint8_t> out(std::size_t{kWidth} * kHeight * 4);
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  const std::uint8_t* data = cairo_image_surface_get_data(surface);
  for (std::size_t y = 0; y < kHeight; ++y)
    raster::argb_to_rgba_row(reinterpret_cast<const std::uint32_t*>(data + y * stride), out.data() + y * kWidth * 4,
                             kWidth);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return out;
}

// Lines that are not cut, or only partly, draw as the whole stroke too.
TEST(StrokeBands, LinesStrokedWholeKeepTheirPixels) {
  const std::vector<Case> cases = {
      // cairo composites a translucent colour differently under a clip.
      {"translucent", line_of(20'000, noisy_wave), 2.25, {0.8f, 0.2f, 0.1f, 0.5f}, std::nullopt},
      {"straight ramps", straight_ramps(), 2.25, {0.27f, 0.45f, 0.77f, 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(drawn(c) == stroked_whole(c));
  }
}

TEST(StrokeBands, ColumnsLayDownTheWholeStrokesPixels) {
  const ColorF blue{0.27f, 0.45f, 0.77f, 1};
  const std::vector<Case> cases = {
      {"noisy wave", line_of(20'000, noisy_wave), 2.25, blue, std::nullopt},
      {"flat stretches", line_of(20'000, flat_stretches), 2.25, blue, std::nullopt},
      {"wide", line_of(12'000, noisy_wave), 9, blue, std::nullopt},
      {"beyond the canvas", line_of(20'000, [](int i) { return noisy_wave(i) * 2.4 - 250; }), 2.25, blue, std::nullopt},
      {"within a clip", line_of(20'000, noisy_wave), 2.25, blue, core::Rect{50, 25, 250.5, 150}},
      // Thirty-five points to a pixel column: most segments lie inside the
      // others' stroke.
      {"dense", line_of(40'000, noisy_wave), 2.25, blue, std::nullopt},
      {"square caps", line_of(40'000, noisy_wave), 2.25, blue, std::nullopt, LineCap::Square},
      {"butt caps", line_of(20'000, noisy_wave), 2.25, blue, std::nullopt, LineCap::Butt},
      // The pen is an ellipse, wider across than up.
      {"stretched", line_of(40'000, [](int i) { return noisy_wave(i) * 0.6; }), 2.25, blue, std::nullopt,
       LineCap::Round, core::Affine::scale(2, 3)},
      // A line one of whose pixels on a column's border a clip there would
      // change by a level.
      {"column border",
       line_of(33'153,
               [](int i) {
                 return 135.4486107826233 + 60 * std::sin(i / 3046.961283683777) +
                        90.38772630691528 * jitter(i + 197'975);
               }),
       3.633081245422363, blue, std::nullopt, LineCap::Round, core::Affine{1, 0, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Half the device width, lengthened by a square cap.
    const double reach = c.width / 2 * std::hypot(c.transform.a, c.transform.d) * M_SQRT2;
    const std::optional<raster::StrokeBands> banded =
        raster::stroke_bands(c.line, c.transform, c.width, reach, c.cap, {0, 0, kWidth, kHeight});
    ASSERT_TRUE(banded.has_value());
    EXPECT_GT(banded->bands.size(), 2u);
    EXPECT_GT(banded->row1, banded->row0);
    const std::vector<std::uint8_t> expected = stroked_whole(c);
    EXPECT_NE(std::count(expected.begin(), expected.end(), std::uint8_t{0}), static_cast<long>(expected.size()));
    EXPECT_TRUE(drawn(c) == expected);
  }
}

TEST(StrokeBands, OnlyLongOpenPolylinesAreCut) {
  const core::Path long_line = line_of(20'000, noisy_wave);
  const raster::DeviceBox canvas{0, 0, kWidth, kHeight};
  EXPECT_TRUE(raster::stroke_bands(long_line, kSlide, 2.25, 4, LineCap::Round, canvas).has_value());
  EXPECT_FALSE(
      raster::stroke_bands(line_of(STROKE_BAND_MIN_SEGMENTS, noisy_wave), kSlide, 2.25, 4, LineCap::Round, canvas));
  core::Path closed = long_line;
  closed.close();
  EXPECT_FALSE(raster::stroke_bands(closed, kSlide, 2.25, 4, LineCap::Round, canvas));
  core::Path curved = long_line;
  curved.cubic_to({20, 20}, {30, 30}, {40, 20});
  EXPECT_FALSE(raster::stroke_bands(curved, kSlide, 2.25, 4, LineCap::Round, canvas));
  // Under a rotation the outline of an upright line leans.
  EXPECT_FALSE(raster::stroke_bands(long_line, core::Affine{0, 2, 2, 0, 0, 0}, 2.25, 4, LineCap::Round, canvas));
  // A line sweeping across the whole canvas at every point reaches every
  // column: cutting it would only repeat it.
  core::Path sweeping;
  sweeping.move_to({10, 100});
  for (int i = 1; i < 20'000; ++i) sweeping.line_to({i % 2 == 0 ? 10.0 : 590.0, 100 + i * 0.01});
  EXPECT_FALSE(raster::stroke_bands(sweeping, kSlide, 2.25, 4, LineCap::Round, canvas));
}

// Over all columns: the segments that can reach a column, those it holds,
// and those it holds with their neighbours on both sides (so that their
// joins are the line's).
struct Held {
  std::size_t reaching = 0;
  std::size_t held = 0;
  std::size_t joined = 0;
};

Held held_segments(const core::Path& line, LineCap cap) {
  const double reach = 4;
  const std::optional<raster::StrokeBands> banded =
      raster::stroke_bands(line, kSlide, 2.25, reach, cap, {0, 0, kWidth, kHeight});
  EXPECT_TRUE(banded.has_value());
  Held out;
  if (!banded) return out;
  const auto& e = line.elements();
  for (const raster::StrokeBand& band : banded->bands) {
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
      const double x0 = std::fmin(kSlide.apply(e[i].pts[0]).x, kSlide.apply(e[i + 1].pts[0]).x) - reach;
      const double x1 = std::fmax(kSlide.apply(e[i].pts[0]).x, kSlide.apply(e[i + 1].pts[0]).x) + reach;
      if (x1 < band.x0 || x0 > band.x1) continue;
      ++out.reaching;
      for (std::size_t r = band.first_run; r < band.end_run; ++r) {
        const raster::SegmentRun& run = banded->runs[r];
        if (i < run.first || i > run.last) continue;
        ++out.held;
        if ((run.first < i || i == 0) && (i < run.last || i + 2 == e.size())) ++out.joined;
        break;
      }
    }
  }
  return out;
}

// A column holds every segment that can reach it, unless the stroke of the
// others covers it there: with butt caps it holds them all (a run cut short
// would end bare), with round caps not even half of a noisy line's.
TEST(StrokeBands, ColumnsLeaveOutOnlySegmentsTheOthersCover) {
  const core::Path noisy = line_of(20'000, noisy_wave);
  const Held butt = held_segments(noisy, LineCap::Butt);
  EXPECT_EQ(butt.joined, butt.reaching);
  const Held round = held_segments(noisy, LineCap::Round);
  EXPECT_LT(round.held, round.reaching / 2);
}

}  // namespace
}  // namespace vantrel::render
