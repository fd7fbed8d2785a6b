// Building the font database and scanning the system catalogue.
#include <benchmark/benchmark.h>

#include "vantrel/fonts/font_db.hpp"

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

}  // namespace
