// Warped text: one point of a line through a warp map (per point), and a
// 30-glyph textArchUp title drawn through its warp on a full-HD canvas (per
// title: glyph placement, fitting the lines, bending and filling).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text_draw/text_warp.hpp"
#include "vantrel/fonts/coverage.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"
#include "vantrel/text/limits.hpp"

namespace {

using namespace vantrel;

// Shared by both benchmarks: the title's glyphs, line and content box are placed inside it, and
// the warp guides and warp map are built for it.
constexpr core::Rect TITLE_BOX{30, 20, 930, 220};

// The guides and the warp map are built once, before the loop, so only warp_point is timed.
// build_text_warp's result is dereferenced without a check, so this preset must build.
void BM_WarpPoint(benchmark::State& state) {
  const geom::MeasuredGuides guides = *geom::build_text_warp("textArchUp", {}, TITLE_BOX);
  const std::vector<geom::WarpTextLine> lines{{true, {100, 60, 860, 140}, 100, 860, 120}};
  const geom::TextWarpMap map = geom::build_text_warp_map(guides, lines, TITLE_BOX, 1'000'000);
  double x = 100;
  for (auto _ : state) {
    // DoNotOptimize keeps the result alive, so the call cannot be dropped as unused.
    benchmark::DoNotOptimize(geom::warp_point(map, 0, x, 110));
    // x walks from 100 in steps of 0.37 and wraps back to 100 once past 860, so each call gets a
    // fresh point along the same span while y stays at 110.
    x = x > 860 ? 100 : x + 0.37;
  }
  // One item per iteration, so the items-per-second rate is warped points per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WarpPoint);

// A title of 30 glyphs at 60 points on one line across the box.
text::LaidOutText title(const fonts::FaceHandle& face) {
  // One run and one line hold the whole title. Its extent comes from summed glyph advances rather
  // than from a layout pass.
  text::LaidOutText laid;
  text::GlyphRun run;
  run.face = face;
  run.size = 60;
  run.color = model::pack_rgba(31, 56, 100, 255);
  const std::u32string letters = U"WordArt Title Bent Over An Arc";
  double x = 60;
  for (const char32_t c : letters) {
    const std::uint32_t id = fonts::glyph_id_for_char(*face, c);
    run.glyphs.push_back({x, id, 150});
    // Advances are in font units and are scaled to 60 points over the em. For example, an advance
    // of 1024 in a 2048-unit em gives 30 points. The std::max guards a zero units_per_em.
    x += fonts::glyph_advance(*face, id) * 60 / std::max(face->metrics.units_per_em, 1.0);
  }
  laid.runs.push_back(run);
  text::TextLine line;
  line.top = 90;
  line.baseline = 150;
  line.bottom = 165;
  line.x_start = 60;
  // x_end is the pen position after the last advance, so the line ends exactly at the last glyph.
  line.x_end = x;
  laid.lines.push_back(line);
  laid.paragraph_lines = {{0, 1}};
  laid.content_box = TITLE_BOX;
  return laid;
}

void BM_DrawWarpedTitle(benchmark::State& state) {
  const std::unique_ptr<fonts::FontDb> db = testsupport::font_db_with_fonts(testsupport::installed_script_fonts());
  fonts::FaceHandle face;
  for (const fonts::FaceHandle& f : db->faces)
    if (!face || f->family == "Carlito") face = f;
  const text::LaidOutText laid = title(face);
  const geom::MeasuredGuides guides = *geom::build_text_warp("textArchUp", {}, TITLE_BOX);
  render::RasterContext context(1920, 1080);
  // The text and blur budgets and the warning flag persist across iterations, but the warp budget
  // is remade each pass, so each draw's charge counts from a full budget.
  text::TextBudget text_budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  core::WorkBudget blur{render::SLIDE_BLUR_AREA_BUDGET};
  bool warned = false;
  std::uint64_t largest_charge = 0;
  for (auto _ : state) {
    core::WorkBudget warp{render::WARPED_TEXT_POINT_BUDGET};
    bool warp_warned = false;
    const render::TextResources resources{*db, text_budget, blur, warned, &warp, &warp_warned};
    render::draw_warped_text(context, resources, laid, TITLE_BOX, core::Affine::scale(2, 2), {}, guides);
    // Overwritten each pass, so the counter reports the last draw's charge.
    largest_charge = render::WARPED_TEXT_POINT_BUDGET - warp.remaining;
  }
  state.counters["points_charged"] = static_cast<double>(largest_charge);
}
BENCHMARK(BM_DrawWarpedTitle)->Unit(benchmark::kMicrosecond);

}  // namespace
