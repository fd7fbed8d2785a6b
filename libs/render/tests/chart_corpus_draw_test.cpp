// Decks of the shared corpus that hold charts, read and drawn with every log
// message caught: chart drawing logs nothing, and the chart reader only
// what it reports of the parts a chart relates to. Prints how many chart
// frames the drawn slides hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/slide_pipeline.hpp"
#include "vantrel/testsupport/corpus_index.hpp"
#include "vantrel/testsupport/log_capture.hpp"

namespace vantrel::render {
namespace {

namespace fs = std::filesystem;

// What the chart reader may report of a chart's related parts.
constexpr std::string_view RELATED_PART_WARNINGS[] = {
    "pptx: skipping chart relationship ",
    "pptx: chart part closure stopped at ",
    "pptx: chart relationship target ",
    "pptx: chart part name ",
    "pptx: chart sidecar retained byte budget exceeded for ",
};

// True when the message begins with one of the listed prefixes. Only the start is compared, so
// whatever part name or target follows the prefix may vary. A message matching none of them is
// rejected.
bool related_part_warning(std::string_view message) {
  for (const std::string_view prefix : RELATED_PART_WARNINGS)
    if (message.starts_with(prefix)) return true;
  return false;
}

// Counts the chart shapes that are not hidden and carry a chart, descending into groups. A hidden
// group is skipped with all of its children, and a chart shape with no chart adds nothing.
std::uint64_t chart_frames(const std::vector<model::Shape>& shapes) {
  std::uint64_t n = 0;
  for (const model::Shape& shape : shapes) {
    if (shape.hidden) continue;
    if (const auto* chart = std::get_if<model::shape_kind::Chart>(&shape.kind))
      n += chart->chart ? 1 : 0;
    else if (const auto* group = std::get_if<model::shape_kind::Group>(&shape.kind))
      n += chart_frames(group->children);
  }
  return n;
}

// Each deck tagged "chart" or "chartex" is read and every one of its slides is drawn, then its
// captured log is checked. Decks with neither tag are passed over.
TEST(ChartCorpusDraw, ChartDecksDrawWithoutChartWarnings) {
  const fs::path folder = fs::path(VANTREL_SHARED_DIR) / "corpus";
  if (!fs::exists(folder / "INDEX.tsv")) GTEST_SKIP() << "no corpus at " << folder;
  // Running totals over all chart decks, printed once at the end.
  std::uint64_t decks = 0, slides = 0, charts = 0;
  for (const testsupport::CorpusEntry& entry : testsupport::read_corpus_index(folder)) {
    if (!entry.has_feature("chart") && !entry.has_feature("chartex")) continue;
    SCOPED_TRACE(entry.path);
    std::ifstream in(folder / entry.path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The capture is opened before reading, so it holds the messages of both reading and drawing
    // for this deck alone.
    testsupport::LogCapture log;
    const auto read = pptx::read_presentation(bytes);
    // An unreadable deck stops the whole test, not just this deck.
    ASSERT_TRUE(read.ok()) << read.error().display();
    const model::Presentation& presentation = read.value().presentation;
    // One render state serves every slide of the deck, so whatever it keeps carries from one slide
    // to the next.
    SlideRenderState state;
    for (std::size_t i = 0; i < presentation.slides.size(); ++i) {
      const model::Slide& slide = *presentation.slides[i];
      (void)render_slide_to_pixmap(state, presentation, slide, i, RenderOptions{});
      // Counted from the model, whatever the drawing produced.
      charts += chart_frames(slide.shapes);
      ++slides;
    }
    // Targets and messages are parallel lists: entry m of one belongs with entry m of the other.
    for (std::size_t m = 0; m < log.messages().size(); ++m) {
      const std::string& target = log.targets()[m];
      const std::string& message = log.messages()[m];
      // Any message at all from chart drawing fails, and the message is shown.
      EXPECT_NE(target, "vantrel_render::chart") << message;
      // Reader messages about charts pass only if they are related-part warnings. Messages under
      // other targets are not checked.
      if (target == "vantrel_pptx::read::chart") {
        EXPECT_TRUE(related_part_warning(message)) << message;
      }
    }
    ++decks;
  }
  std::cout << "chart decks " << decks << ", slides drawn " << slides << ", chart frames on them " << charts << "\n";
}

}  // namespace
}  // namespace vantrel::render
