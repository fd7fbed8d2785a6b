// Memory and time of reading decks that repeat one record many times: a text
// box of 100,000 empty paragraphs, slides of 100,000 numbered paragraphs, and
// a slide whose relationships part holds one or two million records. Each benchmark reports the peak heap bytes of
// one read above what was live before it, the heap bytes the read model keeps,
// and the peak resident memory of the process so far (getrusage).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "vantrel/core/format.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

using namespace vantrel;

// Live and peak heap bytes of the process, as malloc counts them.
std::atomic<std::int64_t> g_live_bytes{0};
std::atomic<std::int64_t> g_peak_bytes{0};

void note_allocation(std::int64_t bytes) {
  const std::int64_t live = g_live_bytes.fetch_add(bytes) + bytes;
  std::int64_t peak = g_peak_bytes.load();
  while (live > peak && !g_peak_bytes.compare_exchange_weak(peak, live)) {
  }
}

double peak_resident_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::vector<std::uint8_t> empty_paragraph_deck(int paragraphs) {
  std::string tree =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr/><p:txBody><a:bodyPr/>)";
  for (int i = 0; i < paragraphs; ++i) tree += "<a:p/>";
  tree += "</p:txBody></p:sp>";
  testsupport::DeckBuilder deck;
  deck.add_slide(tree);
  return deck.build();
}

// `slides` slides of one text box each, of `paragraphs` paragraphs numbered
// in upper-case Roman, their levels going round 0..8, each with one run.
std::vector<std::uint8_t> numbered_paragraph_deck(int slides, int paragraphs) {
  std::string tree =
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr/><p:txBody><a:bodyPr><a:normAutofit/></a:bodyPr>)";
  for (int i = 0; i < paragraphs; ++i)
    tree += core::format(R"(<a:p><a:pPr lvl="{}"><a:buAutoNum type="romanUcPeriod" startAt="32767"/></a:pPr>)"
                         R"(<a:r><a:rPr lang="en-US"/><a:t>Item</a:t></a:r></a:p>)",
                         i % 9);
  tree += "</p:txBody></p:sp>";
  testsupport::DeckBuilder deck;
  for (int s = 0; s < slides; ++s) deck.add_slide(tree);
  return deck.build();
}

// The slide's relationships part: its layout, then `records` short records.
std::vector<std::uint8_t> relationships_deck(int records) {
  std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>";
  for (int i = 0; i < records; ++i) rels += core::format("<Relationship Id=\"r{}\" Type=\"t\" Target=\"x\"/>", i);
  rels += "</Relationships>";
  testsupport::DeckBuilder deck;
  deck.add_slide("");
  deck.set_part("ppt/slides/_rels/slide1.xml.rels", rels);
  return deck.build();
}

// Reads the deck once per iteration, keeping the model until the figures are
// taken; with `paragraphs`, also the model's bytes per paragraph.
void read_and_measure(benchmark::State& state, const std::vector<std::uint8_t>& pptx, double paragraphs = 0) {
  double peak_bytes = 0, kept_bytes = 0;
  for (auto _ : state) {
    const std::int64_t before = g_live_bytes.load();
    g_peak_bytes.store(before);
    auto read = pptx::read_presentation(pptx);
    if (!read.ok()) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(read);
    peak_bytes = static_cast<double>(g_peak_bytes.load() - before);
    kept_bytes = static_cast<double>(g_live_bytes.load() - before);
    state.PauseTiming();
    { auto gone = std::move(read); }
    state.ResumeTiming();
  }
  state.counters["input_MB"] = static_cast<double>(pptx.size()) / 1e6;
  state.counters["peak_heap_MB"] = peak_bytes / 1e6;
  state.counters["model_MB"] = kept_bytes / 1e6;
  state.counters["peak_rss_MB"] = peak_resident_mb();
  if (paragraphs > 0) state.counters["model_B_per_paragraph"] = kept_bytes / paragraphs;
}

void BM_ReadEmptyParagraphs(benchmark::State& state) {
  read_and_measure(state, empty_paragraph_deck(static_cast<int>(state.range(0))),
                   static_cast<double>(state.range(0)));
}
BENCHMARK(BM_ReadEmptyParagraphs)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Slides of 100,000 numbered paragraphs: the model's cost of a bulleted
// paragraph, and the reading's peak as slides are added.
void BM_ReadNumberedParagraphs(benchmark::State& state) {
  constexpr int kParagraphs = 100'000;
  const int slides = static_cast<int>(state.range(0));
  read_and_measure(state, numbered_paragraph_deck(slides, kParagraphs), static_cast<double>(slides) * kParagraphs);
}
BENCHMARK(BM_ReadNumberedParagraphs)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadRelationships(benchmark::State& state) {
  read_and_measure(state, relationships_deck(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadRelationships)->Arg(1'000'000)->Arg(2'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Counting allocator: usable sizes, so allocator rounding counts. Every form
// but the aligned ones is replaced, so that no other replacement is linked in.
namespace {

void* counted_new(std::size_t size) noexcept {
  void* p = std::malloc(size ? size : 1);
  if (p) note_allocation(static_cast<std::int64_t>(malloc_usable_size(p)));
  return p;
}

void* counted_new_or_throw(std::size_t size) {
  if (void* p = counted_new(size)) return p;
  throw std::bad_alloc();
}

void counted_delete(void* p) noexcept {
  if (!p) return;
  g_live_bytes -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return counted_new_or_throw(size); }
void* operator new[](std::size_t size) { return counted_new_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted_new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted_new(size); }
void operator delete(void* p) noexcept { counted_delete(p); }
void operator delete[](void* p) noexcept { counted_delete(p); }
void operator delete(void* p, std::size_t) noexcept { counted_delete(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { counted_delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { counted_delete(p); }
