// Decks of large and hostile pictures converted by the ordune binary, one
// run per iteration, each deck written once beforehand: slides of
// photographs of many megapixels (progressive JPEG, TIFF, WebP among them),
// and pictures whose files are far smaller than their declared sizes, alone
// on a slide and as 50-slide decks of distinct variants.
//
// Each benchmark reports the wall time of the run, and the processor time
// (user and system) and peak resident memory of the converter (its own,
// from wait4), and fails when the converter does. Run with --benchmark_repetitions=5 for the spread.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/image_encoders.hpp"
#include "fixtures/picture_deck.hpp"

namespace {

namespace fs = std::filesystem;
using vantrel::testsupport::Bytes;
using vantrel::testsupport::PictureFile;
using Slides = std::vector<std::vector<PictureFile>>;

// The decks that read fixture files from disk resolve those paths from this directory. The GIF
// deck reads from the directory's parent instead.
const fs::path SOURCE_DIR = VANTREL_SOURCE_DIR;
// This is the number of slides, each holding one picture, that variants() builds for every
// _50Variants deck.
constexpr int VARIANTS = 50;

// Reads the whole file into bytes. A file that cannot be opened yields empty bytes, not an error.
Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path work_dir() {
  // The function-local static makes the directory once. All decks and all converter outputs share
  // it for the life of the process. The process id in the name keeps concurrent benchmark
  // processes apart.
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("bench_picture_decks." + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// A default RunCost, which convert returns as {}, is the failure value.
struct RunCost {
  double peak_bytes = -1;  // -1: the run failed
  double cpu_seconds = 0;
};

// Runs the converter on the deck into a fresh directory.
RunCost convert(const fs::path& deck) {
  const fs::path out = work_dir() / "out";
  // Clearing the output before each run keeps the previous iteration's files from affecting this
  // conversion.
  fs::remove_all(out);
  const pid_t child = fork();
  if (child == 0) {
    // The converter's stdout is discarded. If the redirect or exec fails, the child leaves with
    // 127, and the parent then treats the run as failed. _exit skips flushing the stdio buffers
    // copied by fork.
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execl(ORDUNE_BINARY, ORDUNE_BINARY, deck.c_str(), out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // A failed fork, a wait4 that reaps another pid, death by signal and a non-zero exit status all
  // give the failure value.
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  // ru_maxrss is in kilobytes on Linux, so it is multiplied by 1024. CPU time adds user and system
  // time. For example, 1 s 500000 µs of user time and 0 s 250000 µs of system time give 1.75.
  return {static_cast<double>(usage.ru_maxrss) * 1024, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void run_deck(benchmark::State& state, const std::string& name, const std::function<Slides()>& make) {
  const fs::path deck = work_dir() / (name + ".pptx");
  // The deck is generated only when its file is missing. Generation stays outside the timed loop,
  // and repetitions reuse the same file.
  if (!fs::exists(deck)) {
    const Bytes bytes = vantrel::testsupport::picture_deck(make()).build();
    std::ofstream(deck, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  RunCost cost;
  // Registration fixes one iteration. The manual time covers the fork, the conversion and the
  // wait.
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    cost = convert(deck);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (cost.peak_bytes < 0) state.SkipWithError("the conversion failed");
  }
  // The counters come from the last iteration alone. peak_mb is in MiB, so a peak of 1073741824
  // bytes reports 1024.
  state.counters["peak_mb"] = cost.peak_bytes / (1 << 20);
  state.counters["cpu_s"] = cost.cpu_seconds;
  state.counters["deck_kb"] = static_cast<double>(fs::file_size(deck)) / 1024;
}

PictureFile jpeg_photo(std::uint32_t w, std::uint32_t h, std::uint32_t seed, bool progressive) {
  const auto image = vantrel::testsupport::photo_like(w, h, seed);
  // The progressive encoder takes no quality argument. The baseline encoder is given quality 90.
  return {progressive ? vantrel::testsupport::encode_progressive_jpeg(image)
                      : vantrel::testsupport::encode_jpeg(image, 90),
          "jpeg"};
}
PictureFile tiff_photo(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
  return {vantrel::testsupport::encode_tiff(vantrel::testsupport::photo_like(w, h, seed), {false, 32, 0}), "tiff"};
}
PictureFile webp_photo(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
  return {vantrel::testsupport::encode_webp_lossy(vantrel::testsupport::photo_like(w, h, seed)), "webp"};
}

// The same picture kind in VARIANTS distinct files, one a slide.
Slides variants(const std::function<PictureFile(int)>& variant) {
  Slides slides;
  // Each slide holds exactly one picture, and the callback receives indices 0 through VARIANTS -
  // 1.
  for (int i = 0; i < VARIANTS; ++i) slides.push_back({variant(i)});
  return slides;
}

void register_decks() {
  using namespace vantrel::testsupport;
  // Each entry pairs a benchmark name suffix with a generator. run_deck calls the generator only
  // when the deck file does not yet exist.
  const std::vector<std::pair<std::string, std::function<Slides()>>> decks = {
      {"EightPhotographsOf24Megapixels",
       [] {
         return Slides{{jpeg_photo(6000, 4000, 1, true), jpeg_photo(6000, 4000, 2, false), tiff_photo(6000, 4000, 3),
                        webp_photo(6000, 4000, 4), jpeg_photo(6000, 4000, 5, true),
                        jpeg_photo(6000, 4000, 6, false), tiff_photo(6000, 4000, 7), webp_photo(6000, 4000, 8)}};
       }},
      {"ProgressiveJpeg5000x3500", [] { return Slides{{jpeg_photo(5000, 3500, 1, true)}}; }},
      {"TwoProgressiveJpegs3000x3000",
       [] { return Slides{{jpeg_photo(3000, 3000, 1, true), jpeg_photo(3000, 3000, 2, true)}}; }},
      {"Tiff4600x3700", [] { return Slides{{tiff_photo(4600, 3700, 1)}}; }},
      {"Webp6000x4000", [] { return Slides{{webp_photo(6000, 4000, 1)}}; }},
      {"FlatPngs8000x8000_160On4Slides",
       [] {
         Slides slides(4);
         // Integer division puts 40 pictures on each of the 4 slides. For example, i = 85 goes to
         // slide 2. Adding i to the colour makes each of the 160 PNGs distinct.
         for (std::uint32_t i = 0; i < 160; ++i) slides[i / 40].push_back({flat_png(8000, 8000, 0x102030 + i), "png"});
         return slides;
       }},
      {"GifScreen44036x2307",
       [] { return Slides{{{read_file(SOURCE_DIR.parent_path() / "shared/fuzz-findings/gif-screen-44036x2307.gif"), "gif"}}}; }},
      {"GifScreen44036x2307_50Variants",
       [] { return variants([](int i) { return PictureFile{wide_screen_gif(static_cast<std::uint8_t>(i)), "gif"}; }); }},
      {"JpegDeclared20000x6000",
       [] { return Slides{{{read_file(SOURCE_DIR / "fuzz/seeds/fuzz_images/jpeg-progressive-declared-20000x6000.jpg"), "jpeg"}}}; }},
      {"JpegDeclared20000x6000_50Variants",
       [] {
         return variants([](int i) {
           // The top byte stays fixed, and the low byte is i * 4, running from 0 to 196. This
           // gives 50 distinct solid tiles.
           const auto tile = solid_image(40, 30, 0xFF000000u | static_cast<std::uint32_t>(i * 4));
           return PictureFile{jpeg_declaring(encode_progressive_jpeg(tile), 20'000, 6'000), "jpeg"};
         });
       }},
      {"TiffDeclared11000x12000", [] { return Slides{{{tiff_declared(11'000, 12'000), "tiff"}}}; }},
      {"TiffDeclared11000x12000_50Variants",
       [] { return variants([](int i) { return PictureFile{tiff_declared(11'000, 12'000, static_cast<std::uint8_t>(i)), "tiff"}; }); }},
      {"WebpDeclared16383x8000", [] { return Slides{{{webp_lossless_declared(16'383, 8'000), "webp"}}}; }},
      {"WebpDeclared16383x8000_50Variants",
       [] {
         return variants([](int i) {
           // The variant argument here runs from 1 to 50, not from 0.
           return PictureFile{webp_lossless_declared(16'383, 8'000, static_cast<std::uint8_t>(i + 1)), "webp"};
         });
       }},
  };
  // The name and the generator are copied into each lambda because decks is a local that is
  // destroyed once registration returns.
  for (const auto& [name, make] : decks)
    benchmark::RegisterBenchmark(("BM_ConvertDeck/" + name).c_str(),
                                 [name = name, make = make](benchmark::State& state) { run_deck(state, name, make); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

// The comma expression runs register_decks during static initialisation. All decks are therefore
// registered before the benchmark library's main runs.
const bool registered = (register_decks(), true);

}  // namespace
