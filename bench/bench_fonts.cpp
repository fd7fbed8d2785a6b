// Building the font database and scanning the system catalogue; converting
// a slide of characters that no installed font maps.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>

#include "fontdb/coverage_index.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/fonts/font_db.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/png.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

using vantrel::fonts::FontDb;

void BM_NewFontDb(benchmark::State& state) {
  for (auto _ : state) {
    auto db = vantrel::fonts::new_font_db({});
    benchmark::DoNotOptimize(db->faces.size());
  }
}
BENCHMARK(BM_NewFontDb)->Unit(benchmark::kMillisecond);

// A database over the platform's font directories and its one system scan.
void BM_NewFontDbAndSystemScan(benchmark::State& state) {
  std::size_t entries = 0;
  for (auto _ : state) {
    auto db = vantrel::fonts::new_font_db(vantrel::fonts::font_directories());
    entries = vantrel::fonts::scan_system_fonts(*db);
    benchmark::DoNotOptimize(entries);
  }
  state.counters["catalogue_entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_NewFontDbAndSystemScan)->Unit(benchmark::kMillisecond);

// The coverage index of the system catalogue, built over a scanned database
// (the scan is not timed): build time, size in memory and bytes read.
void BM_CoverageIndexBuild(benchmark::State& state) {
  std::size_t bytes = 0, files = 0, ranges = 0;
  std::uint64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = vantrel::fonts::new_font_db(vantrel::fonts::font_directories());
    vantrel::fonts::scan_system_fonts(*db);
    state.ResumeTiming();
    const vantrel::fonts::CoverageIndex& index = vantrel::fonts::coverage_index(*db);
    bytes = vantrel::fonts::coverage_index_bytes(index);
    files = index.files.size();
    ranges = index.ranges.size();
    read = db->file_bytes_read;
  }
  state.counters["files"] = static_cast<double>(files);
  state.counters["ranges"] = static_cast<double>(ranges);
  state.counters["index_KiB"] = static_cast<double>(bytes) / 1024.0;
  state.counters["read_KiB"] = static_cast<double>(read) / 1024.0;
}
BENCHMARK(BM_CoverageIndexBuild)->Unit(benchmark::kMillisecond);

// One slide whose one text box holds `count` distinct private-use characters
// (U+E000 onwards) in a run without a symbol typeface.
std::vector<std::uint8_t> private_use_deck(std::int64_t count) {
  std::string text;
  for (std::int64_t i = 0; i < count; ++i) vantrel::core::append_utf8(text, static_cast<char32_t>(0xE000 + i));
  const std::string tree =
      "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Text\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
      "<p:spPr><a:xfrm><a:off x=\"254000\" y=\"254000\"/><a:ext cx=\"11684000\" cy=\"6350000\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap=\"square\"/>"
      "<a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\" sz=\"1200\"/><a:t>" +
      text + "</a:t></a:r></a:p></p:txBody></p:sp>";
  return vantrel::testsupport::DeckBuilder().add_slide(tree).build();
}

// Reads the deck and renders and encodes every slide, as the converter does.
bool convert_deck(const std::vector<std::uint8_t>& bytes) {
  auto read = vantrel::pptx::read_presentation(bytes);
  if (!read) return false;
  const vantrel::model::Presentation& presentation = read.value().presentation;
  vantrel::render::RenderOptions options;
  options.scale = 1920.0 / std::fmax(presentation.slide_width, presentation.slide_height);
  for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
    vantrel::render::RenderedSlide slide = vantrel::render::render_slide_guarded(presentation, i, options);
    if (vantrel::render::encode_slide_png(slide).empty()) return false;
  }
  return true;
}

// The whole conversion of the private-use deck, each in a child process so
// that it starts, as the converter does, with no font catalogued or loaded
// and no character remembered. Run with --benchmark_repetitions for a spread.
void BM_PrivateUseDeck(benchmark::State& state) {
  const std::vector<std::uint8_t> deck = private_use_deck(state.range(0));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) _exit(convert_deck(deck) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("conversion failed");
  }
}
BENCHMARK(BM_PrivateUseDeck)->Arg(0)->Arg(1)->Arg(100)->Arg(3000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
