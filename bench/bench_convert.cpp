// Conversion in process: slides rendered and encoded as the converter does
// (read once, then render_slide_guarded and encode_slide_png slide after
// slide, no files written), for the bundled deck, a blank slide, a
// text-heavy slide, a picture-heavy slide, a slide of custom geometries with
// long guide lists and a subset of the shared corpus.
//
// Time is per slide; run with --benchmark_repetitions=5 for its spread. Each
// benchmark reports the minor page faults per slide and the peak resident
// memory of the process so far (getrusage). BM_WholeDeck and
// BM_GuideChainDeck also read the deck on every iteration. Corpus decks
// missing on this machine are skipped.
#include <benchmark/benchmark.h>
#include <sys/resource.h>


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/png.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/guide_chain_shapes.hpp"

namespace {

using namespace vantrel;

const std::filesystem::path SOURCE_DIR = VANTREL_SOURCE_DIR;
const std::filesystem::path CORPUS_DIR = SOURCE_DIR.parent_path() / "shared" / "corpus";

// Decks of the corpus subset: pictures, several scripts, charts, tables,
// effects and themes.
const std::vector<std::string> CORPUS_SUBSET = {
    "shapecrawler/031.pptx",         "shapecrawler/001.pptx",          "open-xml-sdk/AllSlidesConverterSC.pptx",
    "poi-slideshow/aptia.pptx",      "poi-slideshow/themes.pptx",      "python-pptx/cht-axis-props.pptx",
    "poi-other/stress013.pptx",      "poi-slideshow/with_japanese.pptx"};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<pptx::LoadedPresentation> load(const std::vector<std::uint8_t>& bytes) {
  auto read = pptx::read_presentation(bytes);
  if (!read) return nullptr;
  return std::make_unique<pptx::LoadedPresentation>(std::move(read).value());
}

render::RenderOptions options_for(const model::Presentation& presentation) {
  render::RenderOptions options;
  options.scale = 1920.0 / std::fmax(presentation.slide_width, presentation.slide_height);
  return options;
}

struct Usage {
  long minor_faults = 0;
  long peak_kib = 0;
};

Usage usage() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return {u.ru_minflt, u.ru_maxrss};
}

// Renders and encodes one slide as the converter does on one core, and
// hands its pixels back.
std::size_t convert_slide(const model::Presentation& presentation, std::size_t index,
                          const render::RenderOptions& options) {
  render::RenderedSlide slide = render::render_slide_guarded(presentation, index, options);
  const std::size_t bytes = render::encode_slide_png(slide).size();
  render::hand_back_slide_pixels(std::move(slide.pixels));
  return bytes;
}

void report(benchmark::State& state, const Usage& before, std::int64_t slides) {
  const Usage after = usage();
  state.counters["faults/slide"] =
      benchmark::Counter(static_cast<double>(after.minor_faults - before.minor_faults) / static_cast<double>(slides));
  state.counters["peak_MiB"] = benchmark::Counter(static_cast<double>(after.peak_kib) / 1024.0);
}

// One iteration per slide, the deck's slides in turn; the first pass over
// the deck is drawn before timing, so the figures are the steady state.
void slides_of(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  const auto loaded = load(bytes);
  if (!loaded || loaded->presentation.slides.empty()) {
    state.SkipWithError("deck does not load");
    return;
  }
  const model::Presentation& presentation = loaded->presentation;
  const render::RenderOptions options = options_for(presentation);
  const std::size_t count = presentation.slides.size();
  for (std::size_t i = 0; i < count; ++i) benchmark::DoNotOptimize(convert_slide(presentation, i, options));
  const Usage before = usage();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(convert_slide(presentation, next, options));
    next = (next + 1) % count;
  }
  report(state, before, state.iterations());
}

std::string shape_xml(std::uint32_t id, double x, double y, double w, double h, const std::string& body) {
  const auto emu = [](double points) { return std::to_string(static_cast<std::int64_t>(points * 12700)); };
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"s" + std::to_string(id) +
         "\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"" + emu(x) + "\" y=\"" + emu(y) +
         "\"/><a:ext cx=\"" + emu(w) + "\" cy=\"" + emu(h) +
         "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr>" + body + "</p:sp>";
}

std::vector<std::uint8_t> blank_deck() { return testsupport::DeckBuilder().add_slide("").build(); }

// Two columns of twenty bulleted paragraphs of mixed runs.
std::vector<std::uint8_t> text_deck() {
  std::string tree;
  for (int column = 0; column < 2; ++column) {
    std::string body = "<p:txBody><a:bodyPr/><a:lstStyle/>";
    for (int p = 0; p < 20; ++p) {
      body += "<a:p><a:pPr marL=\"228600\" indent=\"-228600\"><a:buChar char=\"&#8226;\"/></a:pPr>"
              "<a:r><a:rPr lang=\"en-US\" sz=\"1200\"/><a:t>Paragraph " +
              std::to_string(p) +
              " holds plain text that wraps over the width of its column, </a:t></a:r>"
              "<a:r><a:rPr lang=\"en-US\" sz=\"1200\" b=\"1\"/><a:t>a bold run, </a:t></a:r>"
              "<a:r><a:rPr lang=\"en-US\" sz=\"1200\" i=\"1\"><a:solidFill><a:srgbClr val=\"C00000\"/>"
              "</a:solidFill></a:rPr><a:t>and a coloured italic run.</a:t></a:r></a:p>";
    }
    body += "</p:txBody>";
    tree += shape_xml(static_cast<std::uint32_t>(2 + column), 20 + column * 470, 20, 450, 500, body);
  }
  return testsupport::DeckBuilder().add_slide(tree).build();
}

// A PNG of smooth random colour, like a photograph, encoded by the renderer.
std::vector<std::uint8_t> noise_png(std::uint32_t width, std::uint32_t height, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> step(-6, 6);
  render::RenderedSlide image;
  image.width = width;
  image.height = height;
  image.pixels.resize(std::size_t{width} * height * 4);
  int r = 128, g = 96, b = 64;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    r = std::clamp(r + step(rng), 0, 255);
    g = std::clamp(g + step(rng), 0, 255);
    b = std::clamp(b + step(rng), 0, 255);
    image.pixels[i] = static_cast<std::uint8_t>(r);
    image.pixels[i + 1] = static_cast<std::uint8_t>(g);
    image.pixels[i + 2] = static_cast<std::uint8_t>(b);
    image.pixels[i + 3] = 255;
  }
  return render::encode_slide_png(image);
}

// Six photographs of 1200 x 800 pixels, each on a third of the slide.
std::vector<std::uint8_t> picture_deck() {
  testsupport::DeckBuilder deck;
  std::string tree;
  std::vector<testsupport::DeckRelationship> relationships;
  for (int i = 0; i < 6; ++i) {
    const std::string id = "rId" + std::to_string(10 + i);
    const std::string name = "image" + std::to_string(i + 1) + ".png";
    deck.set_part("ppt/media/" + name, noise_png(1200, 800, static_cast<unsigned>(i + 1)));
    relationships.push_back({id, "image", "../media/" + name});
    const double x = (i % 3) * 320.0, y = (i / 3) * 270.0;
    const auto emu = [](double points) { return std::to_string(static_cast<std::int64_t>(points * 12700)); };
    tree += "<p:pic><p:nvPicPr><p:cNvPr id=\"" + std::to_string(2 + i) +
            "\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=\"" + id +
            "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr><a:xfrm><a:off x=\"" + emu(x) +
            "\" y=\"" + emu(y) + "\"/><a:ext cx=\"" + emu(320) + "\" cy=\"" + emu(270) +
            "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>";
  }
  deck.add_slide(tree, relationships);
  return deck.build();
}

void BM_BundledDeckSlides(benchmark::State& state) { slides_of(state, read_file(SOURCE_DIR / "assets/decks/sample.pptx")); }
void BM_BlankSlide(benchmark::State& state) { slides_of(state, blank_deck()); }
void BM_TextHeavySlide(benchmark::State& state) { slides_of(state, text_deck()); }
void BM_PictureHeavySlide(benchmark::State& state) { slides_of(state, picture_deck()); }

// A whole deck per iteration: reading, then every slide.
void whole_deck(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  const Usage before = usage();
  std::int64_t slides = 0;
  for (auto _ : state) {
    const auto loaded = load(bytes);
    if (!loaded) {
      state.SkipWithError("deck does not load");
      return;
    }
    const render::RenderOptions options = options_for(loaded->presentation);
    for (std::size_t i = 0; i < loaded->presentation.slides.size(); ++i, ++slides)
      benchmark::DoNotOptimize(convert_slide(loaded->presentation, i, options));
  }
  report(state, before, std::max<std::int64_t>(slides, 1));
}

void BM_WholeDeck(benchmark::State& state) { whole_deck(state, read_file(SOURCE_DIR / "assets/decks/sample.pptx")); }

// One slide of 20 custom geometries, each with 4,999 adjust values and 4,999
// guides in chains and 1,000 one-line paths.
void BM_GuideChainDeck(benchmark::State& state) {
  testsupport::DeckBuilder deck;
  deck.add_slide(testsupport::guide_chain_shapes({.shapes = 20}));
  whole_deck(state, deck.build());
}

void BM_CorpusDeck(benchmark::State& state, const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("deck not found");
    return;
  }
  slides_of(state, read_file(path));
}

const bool corpus_registered = [] {
  for (const std::string& deck : CORPUS_SUBSET)
    benchmark::RegisterBenchmark(("BM_CorpusDeck/" + deck).c_str(), BM_CorpusDeck, CORPUS_DIR / deck)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

BENCHMARK(BM_BlankSlide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BundledDeckSlides)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuideChainDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeavySlide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureHeavySlide)->Unit(benchmark::kMillisecond);

}  // namespace
