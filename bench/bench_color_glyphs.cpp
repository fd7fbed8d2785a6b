// Colour glyphs at 24 points on a 1920 x 1080 canvas (2 pixels per point):
// 1,000 paint-graph glyphs (linear, radial and sweep gradients with every
// extend, and a multiplying composite) and 1,000 layered glyphs of three
// layers, from the fixture colour faces. Items are glyphs, so the rate
// gives the time per glyph.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "text_draw/color_glyph.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/fonts/face.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/render/raster_context.hpp"

namespace {

namespace core = vantrel::core;
namespace fonts = vantrel::fonts;
namespace model = vantrel::model;
namespace render = vantrel::render;

constexpr int kGlyphs = 1000;
constexpr std::uint16_t kCanvasWidth = 1920;
constexpr std::uint16_t kCanvasHeight = 1080;
constexpr double kPixelsPerPoint = 2.0;
constexpr double kSize = 24.0;
constexpr double kPitch = 40.0;  // pixels between glyph origins

fonts::FaceHandle fixture_face(const std::string& file) {
  std::ifstream in(std::filesystem::path(VANTREL_FONT_FIXTURES) / "color" / file, std::ios::binary);
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                  std::istreambuf_iterator<char>());
  return fonts::build_font_face(fonts::SharedFontFile(bytes), 0, file, "Regular", {});
}

void draw_glyphs(benchmark::State& state, const std::string& file, const std::u32string& chars) {
  const std::unique_ptr<fonts::FontDb> db = fonts::new_font_db({});
  const fonts::FaceHandle face = fixture_face(file);
  if (!face) {
    state.SkipWithError("fixture colour face missing");
    return;
  }
  std::vector<std::uint32_t> ids;
  for (const char32_t c : chars) ids.push_back(fonts::glyph_id_for_char(*face, c));
  const double g = kSize / face->metrics.units_per_em;
  render::RasterContext context(kCanvasWidth, kCanvasHeight);
  const int columns = static_cast<int>(kCanvasWidth / kPitch);
  for (auto _ : state) {
    for (int i = 0; i < kGlyphs; ++i) {
      const double x = (i % columns) * kPitch;
      const double y = (i / columns + 1) * kPitch;
      const core::Affine at = core::Affine::translate(x, y) * core::Affine::scale(kPixelsPerPoint, kPixelsPerPoint);
      const bool drawn = render::draw_color_glyph(context, *db, face, ids[static_cast<std::size_t>(i) % ids.size()],
                                                  at, g, model::pack_rgba(30, 30, 30, 255), 1.0);
      benchmark::DoNotOptimize(drawn);
    }
  }
  state.SetItemsProcessed(state.iterations() * kGlyphs);
}

// Gradients of every kind and extend, and the composite.
void BM_PaintGraphGlyphs(benchmark::State& state) { draw_glyphs(state, "colr1.ttf", U"abcdefghijkln"); }
// Three layers each.
void BM_LayeredGlyphs(benchmark::State& state) { draw_glyphs(state, "colr0.ttf", U"A"); }

BENCHMARK(BM_PaintGraphGlyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayeredGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace
