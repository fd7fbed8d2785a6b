// Metafile playback benchmark: a large chart-like EMF built with the
// test-support record writer (about 100,000 records of polylines, polygons,
// text with advances, clip rectangles, saved states, pattern brushes and a few
// DIB blits) played into a picture; each EMF embedded in the corpus decks when
// the corpus is present; and two hostile files that reach the drawing-count
// limit and the estimated-bytes limit. Counters: input bytes and records per
// second, and the process's peak resident memory after the runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "vantrel/metafile/player.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace {

namespace ts = vantrel::testsupport;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t EMR_POLYGON16 = 86;
constexpr std::uint32_t EMR_POLYLINE16 = 87;
constexpr std::uint32_t EMR_RECTANGLE = 43;
constexpr std::uint32_t EMR_SELECTOBJECT = 37;
constexpr std::uint32_t EMR_SAVEDC = 33;
constexpr std::uint32_t EMR_RESTOREDC = 34;
constexpr std::uint32_t EMR_INTERSECTCLIPRECT = 30;
constexpr std::uint32_t EMR_CREATEMONOBRUSH = 93;
constexpr std::uint32_t EMR_CREATEDIBPATTERNBRUSHPT = 94;

struct Emf {
  Bytes bytes;
  std::size_t records = 0;
};

Emf chart_emf() {
  std::vector<Bytes> records;
  const std::uint8_t checker[] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
  std::vector<std::uint8_t> photo(32 * 32 * 4);
  for (std::size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<std::uint8_t>(i * 7);
  const ts::DibParts photo_dib = ts::dib_32bpp(32, 32, photo);
  records.push_back(ts::emr_pattern_brush(EMR_CREATEDIBPATTERNBRUSHPT, 1, 0, ts::dib_32bpp(2, 2, checker)));
  records.push_back(ts::emr_create_brush_indirect(2, 0, 0x3366CC));
  records.push_back(ts::emr_create_pen(3, 0, 1, 0x202020));
  records.push_back(ts::emr_ext_create_font(4, {}));
  records.push_back(ts::emr_u32(EMR_SELECTOBJECT, 3));
  records.push_back(ts::emr_u32(EMR_SELECTOBJECT, 4));
  std::uint32_t seed = 1;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::int32_t>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int group = 0; records.size() < 100'000; ++group) {
    records.push_back(ts::emr_empty(EMR_SAVEDC));
    records.push_back(ts::emr_rect(EMR_INTERSECTCLIPRECT, 0, 0, 4000 - next(500), 3000 - next(500)));
    std::vector<std::array<std::int32_t, 2>> line;
    for (int i = 0; i < 24; ++i) line.push_back({i * 160, 1500 + next(1000)});
    records.push_back(ts::emr_poly(EMR_POLYLINE16, line, false));
    const std::int32_t x = next(3800), h = 100 + next(1500);
    const std::array<std::int32_t, 2> bar[] = {{x, 3000}, {x + 60, 3000}, {x + 60, 3000 - h}, {x, 3000 - h}};
    records.push_back(ts::emr_u32(EMR_SELECTOBJECT, 2));
    records.push_back(ts::emr_poly(EMR_POLYGON16, bar, false));
    records.push_back(ts::emr_u32(EMR_SELECTOBJECT, 1));
    records.push_back(ts::emr_rect(EMR_RECTANGLE, x, 0, x + 80, 40));
    records.push_back(ts::emr_ext_text_out_w({x, 3010, 0x100, {}, {9, 9, 9, 9, 9, 9}}, u"Q" + std::u16string(5, u'0' + static_cast<char16_t>(group % 10))));
    if (group % 500 == 0) records.push_back(ts::emr_stretch_dibits({x, 100, 320, 320}, {0, 0, 32, 32}, 0xCC0020, photo_dib));
    records.push_back(ts::emr_u32(EMR_RESTOREDC, static_cast<std::uint32_t>(-1)));
  }
  ts::EmfHeaderFields header;
  header.bounds = {0, 0, 4000, 3000};
  return {ts::emf_file(header, records), records.size() + 2};
}

// 200,001 small rectangles: the last one raises the abort flag.
Emf draw_limit_emf() {
  std::vector<Bytes> records(200'001, ts::emr_rect(EMR_RECTANGLE, 0, 0, 10, 10));
  return {ts::emf_file({}, records), records.size() + 2};
}

// A 256 x 256 monochrome pattern brush: every fill makes a tile of its own,
// 262,144 bytes, until the estimate of 268,435,456 bytes aborts playback.
Emf pattern_bytes_emf() {
  std::vector<Bytes> records;
  records.push_back(ts::emr_pattern_brush(EMR_CREATEMONOBRUSH, 1, 0, ts::dib_32bpp(256, 256, {})));
  records.push_back(ts::emr_u32(EMR_SELECTOBJECT, 1));
  for (int i = 0; i < 2'000; ++i) records.push_back(ts::emr_rect(EMR_RECTANGLE, 0, 0, 100, 100));
  return {ts::emf_file({}, records), records.size() + 2};
}

void set_counters(benchmark::State& state, std::size_t bytes, std::size_t records) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void play(benchmark::State& state, const Emf& emf) {
  std::size_t items = 0;
  for (auto _ : state) {
    auto picture = vantrel::metafile::play_metafile(emf.bytes);
    items = picture ? picture->items.size() : 0;
    benchmark::DoNotOptimize(picture);
  }
  state.counters["items"] = static_cast<double>(items);
  set_counters(state, emf.bytes.size(), emf.records);
}

void BM_PlayChart(benchmark::State& state) {
  static const Emf emf = chart_emf();
  play(state, emf);
}
BENCHMARK(BM_PlayChart)->Unit(benchmark::kMillisecond);

void BM_DrawLimit(benchmark::State& state) {
  static const Emf emf = draw_limit_emf();
  play(state, emf);
}
BENCHMARK(BM_DrawLimit)->Unit(benchmark::kMillisecond);

void BM_PatternBytesLimit(benchmark::State& state) {
  static const Emf emf = pattern_bytes_emf();
  play(state, emf);
}
BENCHMARK(BM_PatternBytesLimit)->Unit(benchmark::kMillisecond);

std::vector<Bytes> corpus_emfs() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(VANTREL_SOURCE_DIR) / ".." / "shared" / "corpus";
  std::vector<Bytes> out;
  std::ifstream index(folder / "INDEX.tsv");
  std::string line;
  std::getline(index, line);
  while (std::getline(index, line)) {
    const std::string path = line.substr(0, line.find('\t'));
    std::ifstream in(folder / path, std::ios::binary);
    const Bytes deck{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto package = vantrel::pptx::read_package(deck);
    if (!package.ok()) continue;
    for (const auto& [key, part] : package.value().parts)
      if (vantrel::metafile::metafile_format(part.bytes) == vantrel::metafile::MetafileFormat::Emf)
        out.push_back(part.bytes);
  }
  return out;
}

void BM_PlayCorpus(benchmark::State& state) {
  static const std::vector<Bytes> emfs = corpus_emfs();
  if (emfs.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  std::size_t bytes = 0;
  for (const Bytes& e : emfs) bytes += e.size();
  for (auto _ : state)
    for (const Bytes& e : emfs) benchmark::DoNotOptimize(vantrel::metafile::play_metafile(e));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["files"] = static_cast<double>(emfs.size());
}
BENCHMARK(BM_PlayCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
