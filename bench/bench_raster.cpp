// Speed of the raster context's blur and of slide PNG encoding, with the
// sizes the PNG writer reaches at other settings for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "../libs/render/src/raster/blur.hpp"
#include "../libs/render/src/raster/png_writer.hpp"
#include "vantrel/render/png.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/render_helpers.hpp"

namespace {

using namespace vantrel;

constexpr std::uint16_t W = 1920;
constexpr std::uint16_t H = 1080;

// An ellipse inside the given box.
core::Path ellipse_path(double x0, double y0, double x1, double y1) {
  return core::ellipse_path({(x0 + x1) / 2, (y0 + y1) / 2}, (x1 - x0) / 2, (y1 - y0) / 2, 0, 0.05);
}

// Rows of glyph-like strokes standing in for text.
void draw_text_lines(render::RasterContext& ctx, std::mt19937& rng, int lines, double right) {
  std::uniform_real_distribution<double> u(0, 1);
  render::StrokeSettings text;
  text.width = 2.2;
  text.start_cap = text.end_cap = render::LineCap::Round;
  ctx.set_stroke(text);
  ctx.set_paint(render::SolidPaint{{0.15f, 0.15f, 0.15f, 1}});
  for (int line = 0; line < lines; ++line) {
    core::Path glyphs;
    double x = 120;
    const double y = 240 + line * 42;
    while (x < right) {
      const double gw = 8 + 10 * u(rng);
      glyphs.move_to({x, y});
      glyphs.cubic_to({x + gw / 3, y - 22}, {x + 2 * gw / 3, y + 4}, {x + gw, y - 18});
      x += gw + 3 + (u(rng) < 0.15 ? 12 : 0);
    }
    ctx.stroke_path(glyphs);
  }
}

// Smooth random relief: random values on a lattice of `cell` pixels,
// interpolated bilinearly, in 0..1. Unlike a periodic pattern it has no
// long exact repeats, as in a photograph.
std::vector<double> value_noise(std::uint32_t width, std::uint32_t height, std::uint32_t cell, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  const std::uint32_t cols = width / cell + 2;
  const std::uint32_t rows = height / cell + 2;
  std::vector<double> lattice(std::size_t{cols} * rows);
  for (double& v : lattice) v = u(rng);
  std::vector<double> out(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const double fx = static_cast<double>(x) / cell, fy = static_cast<double>(y) / cell;
      const auto cx = static_cast<std::uint32_t>(fx), cy = static_cast<std::uint32_t>(fy);
      const double tx = fx - cx, ty = fy - cy;
      const auto at = [&](std::uint32_t i, std::uint32_t j) { return lattice[std::size_t{j} * cols + i]; };
      const double top = at(cx, cy) * (1 - tx) + at(cx + 1, cy) * tx;
      const double bottom = at(cx, cy + 1) * (1 - tx) + at(cx + 1, cy + 1) * tx;
      out[std::size_t{y} * width + x] = top * (1 - ty) + bottom * ty;
    }
  return out;
}

// A photo-like picture drawn at (1000, 240), enlarged `scale` times: two
// octaves of value noise per channel, plus up to `noise` levels of random
// grain on every channel.
void draw_photo(render::RasterContext& ctx, std::uint32_t width, std::uint32_t height, double scale, double noise,
                std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  std::array<std::vector<double>, 3> channels;
  for (auto& channel : channels) {
    channel.assign(std::size_t{width} * height, 0);
    for (const auto& [cell, amplitude] : {std::pair{64u, 160.0}, {16u, 60.0}}) {
      const std::vector<double> octave = value_noise(width, height, cell, rng);
      for (std::size_t i = 0; i < channel.size(); ++i) channel[i] += amplitude * octave[i];
    }
  }
  auto photo = std::make_shared<render::Pixmap>();
  photo->width = width;
  photo->height = height;
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
    for (const auto& channel : channels)
      photo->data.push_back(static_cast<std::uint8_t>(std::clamp(channel[i] + u(rng) * noise, 0.0, 255.0)));
    photo->data.push_back(255);
  }
  ctx.set_paint_transform(core::Affine{scale, 0, 0, scale, 1000, 240});
  ctx.set_paint(render::ImagePaint{photo, render::Extend::Pad, render::Extend::Pad, render::ImageQuality::High, 1});
  ctx.fill_rect({1000, 240, 1000 + width * scale, 240 + height * scale});
  ctx.set_paint_transform({});
}

// White ground under a gradient title band.
void draw_ground(render::RasterContext& ctx) {
  ctx.set_paint(render::SolidPaint{{1, 1, 1, 1}});
  ctx.fill_rect({0, 0, W, H});
  ctx.set_paint(render::LinearGradient{{0, 0}, {W, 0}, {{0, {0.1f, 0.2f, 0.5f, 1}}, {1, {0.3f, 0.6f, 0.9f, 1}}}});
  ctx.fill_rect({0, 0, W, 160});
}

// A typical rendered slide: white ground, a gradient title band, text
// lines, flat shapes with anti-aliased edges, thin rules and a smooth
// photo-like picture of moderate size.
std::vector<std::uint8_t> typical_slide() {
  render::RasterContext ctx(W, H);
  draw_ground(ctx);
  std::mt19937 rng(7);
  draw_text_lines(ctx, rng, 12, 900);
  const std::array<render::ColorF, 3> fills{{{0.9f, 0.45f, 0.1f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.25f, 0.35f, 0.8f, 1}}};
  for (int i = 0; i < 3; ++i) {
    ctx.set_paint(render::SolidPaint{fills[static_cast<std::size_t>(i)]});
    ctx.fill_path(ellipse_path(140 + i * 260, 800, 340 + i * 260, 1000));
  }
  core::Path tilted;
  tilted.move_to({1000, 900});
  tilted.line_to({1750, 870});
  tilted.line_to({1760, 1010});
  tilted.line_to({1010, 1040});
  tilted.close();
  ctx.set_paint(render::SolidPaint{{0.95f, 0.85f, 0.3f, 1}});
  ctx.fill_path(tilted);
  render::StrokeSettings rule;
  rule.width = 1.3;
  ctx.set_stroke(rule);
  ctx.set_paint(render::SolidPaint{{0.5f, 0.5f, 0.5f, 1}});
  for (int i = 0; i < 4; ++i) {
    core::Path line;
    line.move_to({100, 190.5 + i * 200});
    line.line_to({950, 200.5 + i * 205});
    ctx.stroke_path(line);
  }
  draw_photo(ctx, 480, 360, 1, 0, rng);
  return ctx.finish();
}

// The worst case: more text, and a picture full of noise.
std::vector<std::uint8_t> noisy_photo_slide() {
  render::RasterContext ctx(W, H);
  draw_ground(ctx);
  std::mt19937 rng(7);
  draw_text_lines(ctx, rng, 18, 900);
  draw_photo(ctx, 640, 480, 1.25, 24, rng);
  return ctx.finish();
}

// The blur alone, on a 1920 x 1080 layer holding a filled rectangle.
void BM_GaussianBlur(benchmark::State& state) {
  std::vector<std::uint32_t> px(std::size_t{W} * H, 0);
  for (std::size_t y = 200; y < 880; ++y)
    for (std::size_t x = 300; x < 1620; ++x) px[y * W + x] = 0xFF336699u;
  for (auto _ : state) {
    render::raster::gaussian_blur({px.data(), W, H, W}, static_cast<double>(state.range(0)));
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_GaussianBlur)->Arg(3)->Arg(7)->Arg(20)->Unit(benchmark::kMillisecond);

// Pushing, filling, blurring and popping a full-canvas layer in a fresh context.
void BM_BlurFullLayer(benchmark::State& state) {
  for (auto _ : state) {
    render::RasterContext ctx(W, H);
    ctx.push_layer(render::LayerSettings{std::nullopt, {}, std::nullopt, nullptr, render::make_blur_filter(20)});
    ctx.set_paint(render::SolidPaint{{0.2f, 0.3f, 0.8f, 1}});
    ctx.fill_rect({0, 0, W, H});
    ctx.pop_layer();
    benchmark::DoNotOptimize(ctx.layer_depth());
  }
}
BENCHMARK(BM_BlurFullLayer)->Unit(benchmark::kMillisecond);

// The same context work without the blur, to tell the blur's own share.
void BM_FullLayerNoBlur(benchmark::State& state) {
  for (auto _ : state) {
    render::RasterContext ctx(W, H);
    ctx.push_layer(render::LayerSettings{});
    ctx.set_paint(render::SolidPaint{{0.2f, 0.3f, 0.8f, 1}});
    ctx.fill_rect({0, 0, W, H});
    ctx.pop_layer();
    benchmark::DoNotOptimize(ctx.layer_depth());
  }
}
BENCHMARK(BM_FullLayerNoBlur)->Unit(benchmark::kMillisecond);

// Encoding the slide's pixels as the driver does, with the file's size.
void encode_slide_rounds(benchmark::State& state, std::vector<std::uint8_t> pixels) {
  const render::RenderedSlide slide{std::move(pixels), W, H};
  std::size_t bytes = 0;
  for (auto _ : state) bytes = render::encode_slide_png(slide).size();
  state.counters["KiB"] = static_cast<double>(bytes) / 1024;
}

void BM_EncodeSlidePng(benchmark::State& state) { encode_slide_rounds(state, typical_slide()); }
BENCHMARK(BM_EncodeSlidePng)->Unit(benchmark::kMillisecond);

void BM_EncodeNoisySlidePng(benchmark::State& state) { encode_slide_rounds(state, noisy_photo_slide()); }
BENCHMARK(BM_EncodeNoisySlidePng)->Unit(benchmark::kMillisecond);

// The writer at other settings: filter (0 none .. 4 Paeth, 5 adaptive) and level.
void BM_PngWriterSettings(benchmark::State& state) {
  const std::vector<std::uint8_t> px = typical_slide();
  const render::raster::PngSettings settings{static_cast<render::raster::PngFilter>(state.range(0)),
                                             static_cast<int>(state.range(1))};
  std::size_t bytes = 0;
  for (auto _ : state) bytes = render::raster::write_png_rgba(px, W, H, settings).value().size();
  state.counters["KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_PngWriterSettings)
    ->ArgsProduct({{2, 4, 5}, {1, 3, 4, 12}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
