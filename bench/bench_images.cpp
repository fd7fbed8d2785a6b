// Picture decoding benchmark: a 4000 x 3000 JPEG decoded in full and brought
// to its size class (1024 x 768 for a picture drawn 1000 pixels wide) with
// the triangle filter, as a slide's picture fill asks for it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "fixtures/image_encoders.hpp"
#include "images/picture_cache.hpp"
#include "vantrel/render/picture.hpp"

namespace {

// Each round decodes a new copy of the file (a new picture to the cache). In
// the first benchmark a cache of its own holds the result and goes with the
// round, so the next round reuses the memory, as a long run does once the
// cache is full. The second keeps every result in the process cache, so
// every round writes into memory fresh from the kernel and pays its page
// faults.
void decode_rounds(benchmark::State& state, bool own_cache) {
  const auto jpeg = vantrel::testsupport::encode_jpeg(vantrel::testsupport::photo_like(4000, 3000), 90);
  for (auto _ : state) {
    state.PauseTiming();
    auto media = std::make_shared<const std::vector<std::uint8_t>>(jpeg);
    auto cache = std::make_unique<vantrel::render::PictureCache>();
    state.ResumeTiming();
    auto pixmap = own_cache ? vantrel::render::decode_picture_in(*cache, media, 1000, {})
                            : vantrel::render::decode_picture_cached(media, 1000, {});
    if (!pixmap || (*pixmap)->width != 1024 || (*pixmap)->height != 768) state.SkipWithError("bad result");
    benchmark::DoNotOptimize(pixmap);
    state.PauseTiming();
    pixmap.reset();
    cache.reset();
    state.ResumeTiming();
  }
  state.counters["jpeg_bytes"] = static_cast<double>(jpeg.size());
}

void BM_DecodeJpegToSizeClass(benchmark::State& state) { decode_rounds(state, true); }
BENCHMARK(BM_DecodeJpegToSizeClass)->Unit(benchmark::kMillisecond);

void BM_DecodeJpegToSizeClassFreshMemory(benchmark::State& state) { decode_rounds(state, false); }
BENCHMARK(BM_DecodeJpegToSizeClassFreshMemory)->Unit(benchmark::kMillisecond);

}  // namespace
