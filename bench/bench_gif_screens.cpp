// GIFs whose logical screen is far larger than their frames (44,036 x 2,307
// around frames of a few pixels), on slides as the converter renders them:
// one slide, and a deck of 50 slides each with its own variant of the
// picture (one palette byte changed), so the picture cache serves none
// twice. Each round reads the deck anew, renders every slide and encodes it
// as PNG; the peak resident memory of the process is reported beside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/image_encoders.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/png.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

// The converter's longer side of a slide in pixels.
constexpr double SLIDE_PIXELS = 1920;

// A picture over most of the slide, its bytes behind relationship rId2.
constexpr std::string_view PICTURE =
    R"(<p:pic><p:nvPicPr><p:cNvPr id="10" name="P"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
    R"(<p:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>)"
    R"(<p:spPr><a:xfrm><a:off x="500000" y="500000"/><a:ext cx="11000000" cy="5800000"/></a:xfrm>)"
    R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr></p:pic>)";

std::vector<std::uint8_t> gif_deck(int slides) {
  vantrel::testsupport::DeckBuilder deck;
  for (int i = 0; i < slides; ++i) {
    const std::string name = "image" + std::to_string(i + 1) + ".gif";
    deck.add_slide(std::string(PICTURE), {{"rId2", "image", "../media/" + name}});
    deck.set_part("ppt/media/" + name, vantrel::testsupport::wide_screen_gif(static_cast<std::uint8_t>(i)));
  }
  return deck.build();
}

double peak_resident_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void convert_deck(benchmark::State& state) {
  const auto bytes = gif_deck(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto read = vantrel::pptx::read_presentation(bytes);
    if (!read) {
      state.SkipWithError("deck unreadable");
      return;
    }
    const auto& presentation = read.value().presentation;
    vantrel::render::RenderOptions options;
    options.scale = SLIDE_PIXELS / std::fmax(presentation.slide_width, presentation.slide_height);
    for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
      const auto slide = vantrel::render::render_slide_guarded(presentation, i, options);
      benchmark::DoNotOptimize(vantrel::render::encode_slide_png(slide));
    }
  }
  state.counters["peak_MiB"] = peak_resident_mib();
}

BENCHMARK(convert_deck)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
