// drawing_charges: renders every slide of the given decks as the converter
// does (longer side 1920 pixels) and prints the drawing units each slide's
// canvas was charged, then the largest charge against the slide's budget.
// Directories are searched for .pptx files.
//
// usage: drawing_charges <deck.pptx | directory>...
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vantrel/core/fault.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/slide_pipeline.hpp"

namespace {

using namespace vantrel;

// The scale maps the slide's longer side to this many pixels. For example, a slide 960 by 540 in
// model units gives scale 2 and a 1920-pixel-wide canvas.
constexpr double LONGER_SIDE_PIXELS = 1920;

// A path that is not a directory is returned as given, with no check that it exists or ends in
// .pptx. Directories are searched recursively; the extension match is case-sensitive, and sorting
// makes the output order repeatable.
std::vector<std::filesystem::path> decks_in(const std::filesystem::path& path) {
  if (!std::filesystem::is_directory(path)) return {path};
  std::vector<std::filesystem::path> decks;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
    if (entry.is_regular_file() && entry.path().extension() == ".pptx") decks.push_back(entry.path());
  std::sort(decks.begin(), decks.end());
  return decks;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t largest = 0;
  std::string largest_at;
  for (int a = 1; a < argc; ++a) {
    for (const std::filesystem::path& deck : decks_in(argv[a])) {
      std::ifstream in(deck, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      auto read = pptx::read_presentation(bytes);
      // Decks that fail to read are skipped without a message.
      if (!read) continue;
      const model::Presentation& presentation = read.value().presentation;
      render::RenderOptions options;
      options.scale = LONGER_SIDE_PIXELS / std::fmax(presentation.slide_width, presentation.slide_height);
      // One render state is carried across a deck's slides. After an InternalFault it is replaced
      // with a fresh one and that slide prints nothing.
      render::SlideRenderState state;
      for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
        try {
          render::render_slide_to_pixmap(state, presentation, *presentation.slides[i], i, options);
        } catch (const core::InternalFault&) {
          state = render::SlideRenderState{};
          continue;
        }
        std::printf("%llu %s %zu\n", static_cast<unsigned long long>(state.drawing_charged), deck.c_str(), i + 1);
        // Strict comparison keeps the first slide among equal charges. If no slide is charged,
        // largest stays 0 and largest_at stays empty.
        if (state.drawing_charged > largest) {
          largest = state.drawing_charged;
          largest_at = deck.string() + " slide " + std::to_string(i + 1);
        }
      }
    }
  }
  // The percentage is the largest charge over SLIDE_DRAWING_BUDGET.
  std::printf("largest: %llu units (%.1f %% of the budget of %llu), %s\n", static_cast<unsigned long long>(largest),
              100.0 * static_cast<double>(largest) / static_cast<double>(render::SLIDE_DRAWING_BUDGET),
              static_cast<unsigned long long>(render::SLIDE_DRAWING_BUDGET), largest_at.c_str());
  return 0;
}
