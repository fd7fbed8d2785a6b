// Metafile playback benchmark: a large chart-like EMF built with the
// test-support record writer (about 100,000 records of polylines, polygons,
// text with advances, clip rectangles, saved states, pattern brushes and a few
// DIB blits) played into a picture; each EMF embedded in the corpus decks when
// the corpus is present; and two hostile files that reach the drawing-count
// limit and the estimated-bytes limit. Counters: input bytes and records per
// second, and the process's peak resident memory after the runs. The same for
// WMF: a placeable chart-like WMF of about 50,000 records (polygons,
// polylines, text and DIB blits under clip rectangles), played and rendered at
// a longer side of 2,048 pixels, and the WMFs embedded in the corpus decks.
// Rendering: the chart-like EMF, each corpus EMF and hostile pictures at a
// longer side of 2,048 pixels. EMF+: a plus-only chart-like EMF (paths with
// solid and gradient brushes, labels, a texture brush and images), played and
// rendered at 2,048 pixels, and hostile EMF+ files that the recording limits
// and the budget of drawings a clip drops stop.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "vantrel/metafile/player.hpp"
#include "vantrel/pptx/package.hpp"
#include "metafile/metafile_render.hpp"
#include "vantrel/render/metafile.hpp"
#include "vantrel/testsupport/emf_plus_text_writer.hpp"
#include "vantrel/testsupport/emf_plus_writer.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"
#include "vantrel/testsupport/wmf_writer.hpp"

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

// A plus-only chart-like EMF: 3,000 bars, each a path object filled with a
// solid or a gradient brush and outlined, a polyline path, a label every ten
// bars, and every 500 bars a texture-filled rectangle and a bitmap image.
Emf emf_plus_chart() {
  std::vector<Bytes> records{ts::emf_plus_header(false)};
  ts::EmfPlusLinearGradient gradient;
  gradient.rect = {0, 0, 60, 1};
  gradient.start_argb = 0xFF2050A0;
  gradient.end_argb = 0xFFA0C0F0;
  std::vector<std::uint8_t> photo;
  for (int i = 0; i < 32 * 32; ++i) photo.insert(photo.end(), {std::uint8_t(i * 7), std::uint8_t(i * 3), 90, 255});
  const Bytes bitmap = ts::emf_plus_bitmap(32, 32, 128, 0x26200A, photo);
  records.push_back(ts::emf_plus_object(1, ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_solid_brush(0xFF3366CC)));
  records.push_back(ts::emf_plus_object(2, ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_linear_gradient_brush(gradient)));
  records.push_back(ts::emf_plus_object(3, ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_texture_brush(bitmap)));
  records.push_back(
      ts::emf_plus_object(4, ts::EMF_PLUS_PEN_OBJECT, ts::emf_plus_pen(1, ts::emf_plus_solid_brush(0xFF202020))));
  records.push_back(ts::emf_plus_object(5, ts::EMF_PLUS_FONT_OBJECT, ts::emf_plus_font(9, u"Liberation Sans")));
  records.push_back(ts::emf_plus_object(6, ts::EMF_PLUS_IMAGE_OBJECT, bitmap));
  std::uint32_t seed = 1;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  const std::uint8_t bar_types[] = {0, 1, 1, 0x81};
  std::vector<std::uint8_t> line_types(24, 1);
  line_types[0] = 0;
  for (int group = 0; group < 3'000; ++group) {
    const float x = next(3800), h = 100 + next(1500);
    const std::array<float, 2> bar[] = {{x, 3000}, {x + 60, 3000}, {x + 60, 3000 - h}, {x, 3000 - h}};
    records.push_back(ts::emf_plus_object(10, ts::EMF_PLUS_PATH_OBJECT, ts::emf_plus_path(bar, bar_types)));
    records.push_back(ts::emf_plus_fill_path({group % 2 == 0 ? 1u : 2u, false}, 10));
    records.push_back(ts::emf_plus_draw_path(4, 10));
    std::vector<std::array<float, 2>> line;
    for (int i = 0; i < 24; ++i) line.push_back({i * 160.0f, 1500 + next(1000)});
    records.push_back(ts::emf_plus_object(11, ts::EMF_PLUS_PATH_OBJECT, ts::emf_plus_path(line, line_types)));
    records.push_back(ts::emf_plus_draw_path(4, 11));
    if (group % 10 == 0)
      records.push_back(ts::emf_plus_draw_string(
          {.font_id = 5, .rect = {x, 3010, 200, 40}, .text = u"Q" + std::u16string(5, u'0' + char16_t(group % 10))}));
    if (group % 500 == 0) {
      records.push_back(ts::emf_plus_fill_rects({3, false}, {{x, 100, 320, 320}}));
      records.push_back(ts::emf_plus_draw_image(6, 2, {0, 0, 32, 32}, {x, 500, 320, 320}));
    }
  }
  ts::EmfHeaderFields header;
  header.bounds = {0, 0, 4000, 3000};
  return {ts::emf_file(header, {ts::emf_plus_comment(records)}), records.size() + 2};
}

void BM_PlayEmfPlusChart(benchmark::State& state) {
  static const Emf emf = emf_plus_chart();
  play(state, emf);
}
BENCHMARK(BM_PlayEmfPlusChart)->Unit(benchmark::kMillisecond);

void BM_RenderEmfPlusChart2048(benchmark::State& state) {
  static const Emf emf = emf_plus_chart();
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::render::render_metafile(emf.bytes, 2048));
  set_counters(state, emf.bytes.size(), emf.records);
}
BENCHMARK(BM_RenderEmfPlusChart2048)->Unit(benchmark::kMillisecond);

// Hostile EMF+ pictures, each bounded by the recording limits or by the
// budget of drawings a clip drops:
// 0: FillRects of 50,000 rectangles, repeated until the drawing count aborts;
// 1: the same with a 256-stop gradient under an empty clip list;
// 2: the same under an empty EMF+ clip;
// 3: DrawImage of a 40,000,000-pixel bitmap, 10,000 times under an empty EMF+ clip;
// 4: DrawImage of a nested picture of 200,000 items, repeated under a clip that hides it;
// 5: 1,000,000 two-point DrawLines outside a clip path of 100,000 points;
// 6: the 256-stop gradient fills of 1 drawn unclipped, until the recording estimate aborts.
Emf emf_plus_hostile(int kind) {
  std::vector<Bytes> emf_records;
  std::vector<Bytes> records{ts::emf_plus_header(false)};
  const ts::EmfPlusRects rects(50'000, {0, 0, 10, 10});
  ts::EmfPlusLinearGradient stops;
  stops.rect = {0, 0, 10, 10};
  for (int i = 0; i < 256; ++i) {
    stops.positions.push_back(static_cast<float>(i) / 255);
    stops.colors.push_back(0xFF000000u | static_cast<std::uint32_t>(i * 0x010101));
  }
  const Bytes empty_clip = ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, 0, {0, 0, 0, 0});
  switch (kind) {
    case 0:
      for (int i = 0; i < 10; ++i) records.push_back(ts::emf_plus_fill_rects({0xFF000000, true}, rects));
      break;
    case 1:
    case 2:
    case 6:
      if (kind == 1) emf_records.push_back(ts::emr_rect(EMR_INTERSECTCLIPRECT, 0, 0, 0, 0));
      if (kind == 2) records.push_back(empty_clip);
      records.push_back(ts::emf_plus_object(1, ts::EMF_PLUS_BRUSH_OBJECT, ts::emf_plus_linear_gradient_brush(stops)));
      for (int i = 0; i < 100; ++i) records.push_back(ts::emf_plus_fill_rects({1, false}, rects));
      break;
    case 3: {
      const std::uint32_t palette[] = {0xFF000000, 0xFFFFFFFF};
      const Bytes pixels(40'000'000, 1);
      records.push_back(ts::emf_plus_object(1, ts::EMF_PLUS_IMAGE_OBJECT,
                                            ts::emf_plus_bitmap(8000, 5000, 8000, 0x30803, pixels, palette)));
      records.push_back(empty_clip);
      for (int i = 0; i < 10'000; ++i)
        records.push_back(ts::emf_plus_draw_image(1, 2, {0, 0, 8000, 5000}, {0, 0, 100, 100}));
      break;
    }
    case 4: {
      const std::vector<Bytes> boxes(200'000, ts::emr_rect(EMR_RECTANGLE, 0, 0, 10, 10));
      records.push_back(
          ts::emf_plus_object(1, ts::EMF_PLUS_IMAGE_OBJECT, ts::emf_plus_metafile_image(ts::emf_file({}, boxes))));
      records.push_back(ts::emf_plus_floats(ts::EMF_PLUS_SET_CLIP_RECT, 0, {5000, 5000, 10, 10}));
      for (int i = 0; i < 1'000; ++i) records.push_back(ts::emf_plus_draw_image(1, 2, {0, 0, 1, 1}, {0, 0, 100, 100}));
      break;
    }
    case 5: {
      std::vector<std::array<float, 2>> circle;
      for (int i = 0; i < 100'000; ++i) {
        const double a = 2 * 3.141592653589793 * i / 100'000;
        circle.push_back({static_cast<float>(50 + 40 * std::cos(a)), static_cast<float>(50 + 40 * std::sin(a))});
      }
      std::vector<std::uint8_t> types(circle.size(), 1);
      types[0] = 0;
      records.push_back(ts::emf_plus_object(1, ts::EMF_PLUS_PATH_OBJECT, ts::emf_plus_path(circle, types)));
      records.push_back(
          ts::emf_plus_object(2, ts::EMF_PLUS_PEN_OBJECT, ts::emf_plus_pen(1, ts::emf_plus_solid_brush(0xFF000000))));
      records.push_back(ts::emf_plus_record(ts::EMF_PLUS_SET_CLIP_PATH, 1, {}));
      const Bytes line = ts::emf_plus_draw_lines(2, {{200, 200}, {300, 210}});
      for (int i = 0; i < 1'000'000; ++i) records.push_back(line);
      break;
    }
  }
  emf_records.push_back(ts::emf_plus_comment(records));
  return {ts::emf_file({}, emf_records), records.size() + 2};
}

void BM_PlayEmfPlusHostile(benchmark::State& state) {
  const Emf emf = emf_plus_hostile(static_cast<int>(state.range(0)));
  play(state, emf);
}
BENCHMARK(BM_PlayEmfPlusHostile)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// The metafile parts of every corpus deck, by format, read once.
const std::vector<Bytes>& corpus_metafiles(vantrel::metafile::MetafileFormat format) {
  static const auto all = [] {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(VANTREL_SOURCE_DIR) / ".." / "shared" / "corpus";
    std::array<std::vector<Bytes>, 3> out;
    std::ifstream index(folder / "INDEX.tsv");
    std::string line;
    std::getline(index, line);
    while (std::getline(index, line)) {
      const std::string path = line.substr(0, line.find('\t'));
      std::ifstream in(folder / path, std::ios::binary);
      const Bytes deck{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      auto package = vantrel::pptx::read_package(deck);
      if (!package.ok()) continue;
      for (const auto& [key, part] : package.value().parts) {
        const auto kind = vantrel::metafile::metafile_format(part.bytes);
        if (kind != vantrel::metafile::MetafileFormat::None) out[static_cast<std::size_t>(kind)].push_back(part.bytes);
      }
    }
    return out;
  }();
  return all[static_cast<std::size_t>(format)];
}

const std::vector<Bytes>& corpus_emfs() { return corpus_metafiles(vantrel::metafile::MetafileFormat::Emf); }
const std::vector<Bytes>& corpus_wmfs() { return corpus_metafiles(vantrel::metafile::MetafileFormat::Wmf); }

// Plays every corpus metafile of the format once per iteration.
void BM_PlayCorpus(benchmark::State& state, vantrel::metafile::MetafileFormat format) {
  const std::vector<Bytes>& files = corpus_metafiles(format);
  if (files.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  std::size_t bytes = 0;
  for (const Bytes& f : files) bytes += f.size();
  for (auto _ : state)
    for (const Bytes& f : files) benchmark::DoNotOptimize(vantrel::metafile::play_metafile(f));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK_CAPTURE(BM_PlayCorpus, emf, vantrel::metafile::MetafileFormat::Emf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayCorpus, wmf, vantrel::metafile::MetafileFormat::Wmf)->Unit(benchmark::kMillisecond);

// Rendering at a longer side of 2,048 pixels: the chart-like EMF, each corpus
// EMF on its own, and hostile pictures that the placement limit and the area
// budget bound (built as pictures, the players' own limits aside). Counters:
// the area charged and the process's peak resident memory.
void set_render_counters(benchmark::State& state, const vantrel::render::MetafileRenderStats& stats) {
  state.counters["area_charged"] = static_cast<double>(stats.area_charged);
  state.counters["area_budget"] = static_cast<double>(stats.area_budget);
  state.counters["budget_spent"] = stats.budget_spent ? 1 : 0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RenderChart2048(benchmark::State& state) {
  static const Emf emf = chart_emf();
  vantrel::render::MetafileRenderStats stats;
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::render::render_metafile_with_stats(emf.bytes, 2048, stats));
  set_render_counters(state, stats);
}
BENCHMARK(BM_RenderChart2048)->Unit(benchmark::kMillisecond);

void render_corpus_emf(benchmark::State& state, const Bytes* emf) {
  vantrel::render::MetafileRenderStats stats;
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::render::render_metafile_with_stats(*emf, 2048, stats));
  state.counters["bytes"] = static_cast<double>(emf->size());
  set_render_counters(state, stats);
}

// One benchmark per corpus EMF, named by its position.
const bool corpus_renders_registered = [] {
  const std::vector<Bytes>& emfs = corpus_emfs();
  for (std::size_t i = 0; i < emfs.size(); ++i)
    benchmark::RegisterBenchmark(("BM_RenderCorpusEmf2048/" + std::to_string(i)).c_str(), render_corpus_emf, &emfs[i])
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

namespace mf = vantrel::metafile;

std::vector<mf::PathCommand> box(float x0, float y0, float x1, float y1) {
  return {{mf::PathCommandKind::Move, {{{x0, y0}}}},
          {mf::PathCommandKind::Line, {{{x1, y0}}}},
          {mf::PathCommandKind::Line, {{{x1, y1}}}},
          {mf::PathCommandKind::Line, {{{x0, y1}}}},
          {mf::PathCommandKind::Close, {}}};
}

// Hostile pictures of 100 x 100 points.
mf::MetafilePicture hostile_picture(int kind) {
  mf::MetafilePicture picture;
  picture.width = picture.height = 100;
  std::uint32_t seed = 7;
  auto next = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % 10000u) / 10000.0f * range;
  };
  switch (kind) {
    case 0:  // 500,000 path elements: zigzag polylines across the picture
      for (int i = 0; i < 1000; ++i) {
        mf::PathItem item;
        item.stroke = mf::PictureStroke{vantrel::model::OPAQUE_BLACK, 0.5f};
        item.commands.push_back({mf::PathCommandKind::Move, {{{0, next(100)}}}});
        for (int k = 1; k < 500; ++k) item.commands.push_back({mf::PathCommandKind::Line, {{{k * 0.2f, next(100)}}}});
        picture.items.emplace_back(std::move(item));
      }
      break;
    case 1:  // 100,000 rectangles covering the picture, each with a clip
      for (int i = 0; i < 100'000; ++i) {
        mf::PathItem item;
        item.fill = vantrel::model::pack_rgba(static_cast<std::uint8_t>(i), 80, 160, 255);
        item.commands = box(0, 0, 100, 100);
        item.clip = std::vector<mf::PictureClipRect>{{0, 0, 100, 100}};
        picture.items.emplace_back(std::move(item));
      }
      break;
    case 2:  // 32 runs of 16,384 characters with glyphs as large as the picture
      for (int i = 0; i < 32; ++i) {
        mf::TextItem text;
        text.run.text = std::string(16'384, 'M');
        text.run.family = "Arial";
        text.run.height = -100;
        text.run.weight = 400;
        text.run.origin_y = 90;
        text.run.vertical_align = 1;
        picture.items.emplace_back(std::move(text));
      }
      break;
    default:  // 200,000 one-pixel items, each with a clip list of its own of 64 rectangles
      for (int i = 0; i < 200'000; ++i) {
        mf::PathItem item;
        item.fill = vantrel::model::OPAQUE_BLACK;
        const float x = next(99), y = next(99);
        item.commands = box(x, y, x + 0.05f, y + 0.05f);
        std::vector<mf::PictureClipRect> clip;
        for (int k = 0; k < 64; ++k) {
          const float cx = next(98), cy = next(98);
          clip.push_back({cx, cy, cx + 2, cy + 2});
        }
        item.clip = std::move(clip);
        picture.items.emplace_back(std::move(item));
      }
      break;
  }
  return picture;
}

void BM_RenderHostile(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const auto side = static_cast<std::uint32_t>(state.range(1));
  vantrel::render::MetafileRenderStats stats;
  for (auto _ : state) {
    state.PauseTiming();
    mf::MetafilePicture picture = hostile_picture(kind);
    state.ResumeTiming();
    benchmark::DoNotOptimize(vantrel::render::render_metafile_picture(std::move(picture), side, stats));
  }
  state.counters["placed"] = static_cast<double>(stats.placed_items);
  set_render_counters(state, stats);
}
BENCHMARK(BM_RenderHostile)
    ->Args({0, 2048})
    ->Args({0, 8192})
    ->Args({1, 2048})
    ->Args({2, 2048})
    ->Args({3, 2048})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

constexpr std::uint16_t META_SAVEDC = 0x001E;
constexpr std::uint16_t META_RESTOREDC = 0x0127;
constexpr std::uint16_t META_SELECTOBJECT = 0x012D;
constexpr std::uint16_t META_INTERSECTCLIPRECT = 0x0416;
constexpr std::uint16_t META_POLYGON = 0x0324;
constexpr std::uint16_t META_POLYLINE = 0x0325;
constexpr std::uint16_t META_RECTANGLE = 0x041B;

// Objects in slot order: pattern brush 0, solid brush 1, pen 2, font 3.
Emf chart_wmf() {
  std::vector<Bytes> records;
  const std::uint8_t checker[] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
  std::vector<std::uint8_t> photo(32 * 32 * 4);
  for (std::size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<std::uint8_t>(i * 7);
  const ts::DibParts photo_dib = ts::dib_32bpp(32, 32, photo);
  records.push_back(ts::wmf_dib_pattern_brush(0, ts::dib_32bpp(2, 2, checker)));
  records.push_back(ts::wmf_create_brush(0, 0x3366CC));
  records.push_back(ts::wmf_create_pen(0, 1, 0x202020));
  records.push_back(ts::wmf_create_font({}));
  records.push_back(ts::wmf_u16(META_SELECTOBJECT, 2));
  records.push_back(ts::wmf_u16(META_SELECTOBJECT, 3));
  std::uint32_t seed = 1;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::int16_t>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  const std::uint8_t label[] = {'Q', '1', '2', '3', '4', '5'};
  for (int group = 0; records.size() < 50'000; ++group) {
    records.push_back(ts::wmf_empty(META_SAVEDC));
    records.push_back(ts::wmf_rect(META_INTERSECTCLIPRECT, 0, 0, static_cast<std::int16_t>(4000 - next(500)),
                                   static_cast<std::int16_t>(3000 - next(500))));
    std::vector<std::array<std::int16_t, 2>> line;
    for (int i = 0; i < 24; ++i) line.push_back({static_cast<std::int16_t>(i * 160), static_cast<std::int16_t>(1500 + next(1000))});
    records.push_back(ts::wmf_poly(META_POLYLINE, line));
    const std::int16_t x = next(3800), h = static_cast<std::int16_t>(100 + next(1500));
    const std::array<std::int16_t, 2> bar[] = {{x, 3000}, {static_cast<std::int16_t>(x + 60), 3000},
                                               {static_cast<std::int16_t>(x + 60), static_cast<std::int16_t>(3000 - h)},
                                               {x, static_cast<std::int16_t>(3000 - h)}};
    records.push_back(ts::wmf_u16(META_SELECTOBJECT, 1));
    records.push_back(ts::wmf_poly(META_POLYGON, bar));
    records.push_back(ts::wmf_u16(META_SELECTOBJECT, 0));
    records.push_back(ts::wmf_rect(META_RECTANGLE, x, 0, static_cast<std::int16_t>(x + 80), 40));
    records.push_back(ts::wmf_ext_text_out({x, 3010, 0, {}, {9, 9, 9, 9, 9, 9}}, label));
    if (group % 250 == 0)
      records.push_back(ts::wmf_stretch_dib(0xCC0020, 0, {0, 0, 32, 32}, {x, 100, 320, 320}, photo_dib));
    records.push_back(ts::wmf_u16(META_RESTOREDC, 0xFFFF));
  }
  return {ts::wmf_file(records, ts::WmfPlaceable{0, 0, 4000, 3000, 1440}), records.size() + 1};
}

void BM_PlayWmfChart(benchmark::State& state) {
  static const Emf wmf = chart_wmf();
  play(state, wmf);
}
BENCHMARK(BM_PlayWmfChart)->Unit(benchmark::kMillisecond);

void BM_RenderWmfChart2048(benchmark::State& state) {
  static const Emf wmf = chart_wmf();
  for (auto _ : state) benchmark::DoNotOptimize(vantrel::render::render_metafile(wmf.bytes, 2048));
  set_counters(state, wmf.bytes.size(), wmf.records);
}
BENCHMARK(BM_RenderWmfChart2048)->Unit(benchmark::kMillisecond);

void BM_RenderCorpusWmf2048(benchmark::State& state) {
  const std::vector<Bytes>& wmfs = corpus_wmfs();
  if (wmfs.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  for (auto _ : state)
    for (const Bytes& w : wmfs) benchmark::DoNotOptimize(vantrel::render::render_metafile(w, 2048));
  state.counters["files"] = static_cast<double>(wmfs.size());
}
BENCHMARK(BM_RenderCorpusWmf2048)->Unit(benchmark::kMillisecond);

// The records of a WMF after its headers, META_EOF included.
std::size_t wmf_records(const Bytes& wmf) {
  auto u16 = [&](std::size_t at) { return at + 2 <= wmf.size() ? std::size_t{wmf[at]} | std::size_t{wmf[at + 1]} << 8 : 0; };
  std::size_t offset = u16(0) == 0xCDD7 && u16(2) == 0x9AC6 ? 22 : 0;
  offset += 2 * u16(offset + 2);
  std::size_t records = 0;
  while (offset + 6 <= wmf.size()) {
    const std::size_t words = u16(offset) | u16(offset + 2) << 16;
    if (words < 3 || 2 * words > wmf.size() - offset) break;
    ++records;
    offset += 2 * words;
  }
  return records;
}

// The corpus WMF with the most records, played and rendered at 2,048 pixels.
void BM_LargestCorpusWmf(benchmark::State& state) {
  const std::vector<Bytes>& wmfs = corpus_wmfs();
  if (wmfs.empty()) {
    state.SkipWithError("no corpus");
    return;
  }
  const Bytes* largest = &wmfs.front();
  for (const Bytes& w : wmfs)
    if (wmf_records(w) > wmf_records(*largest)) largest = &w;
  const bool render = state.range(0) != 0;
  for (auto _ : state) {
    if (render) {
      benchmark::DoNotOptimize(vantrel::render::render_metafile(*largest, 2048));
    } else {
      benchmark::DoNotOptimize(vantrel::metafile::play_metafile(*largest));
    }
  }
  set_counters(state, largest->size(), wmf_records(*largest));
}
BENCHMARK(BM_LargestCorpusWmf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
