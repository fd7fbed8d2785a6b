// Decks of the shared corpus that hold charts: every one loads, and the
// figures of its chart frames are printed (frames that became charts,
// distinct chart parts, frames left opaque, the largest budget charge).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/pptx/chart_reader.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/testsupport/corpus_index.hpp"

namespace vantrel::pptx {
namespace {

namespace fs = std::filesystem;
namespace kind = model::shape_kind;

// Per-deck tallies: frames read as charts, frames kept as an opaque graphic labelled "Chart", and
// the Chart objects behind chart frames. The objects are kept by address, so frames sharing one
// Chart count once.
struct ChartFigures {
  std::uint64_t chart_frames = 0;
  std::uint64_t opaque_chart_frames = 0;
  std::set<const model::Chart*> charts;
};

// Recurses into groups so charts nested at any depth are counted; any other shape kind is ignored.
void count_shapes(const std::vector<model::Shape>& shapes, ChartFigures& figures) {
  for (const model::Shape& shape : shapes) {
    if (const auto* chart = std::get_if<kind::Chart>(&shape.kind)) {
      ++figures.chart_frames;
      figures.charts.insert(chart->chart.get());
    } else if (const auto* other = std::get_if<kind::OtherGraphic>(&shape.kind); other && other->label == "Chart") {
      ++figures.opaque_chart_frames;
    } else if (const auto* group = std::get_if<kind::Group>(&shape.kind)) {
      count_shapes(group->children, figures);
    }
  }
}

// Returns the paths, relative to folder, of the index entries that carry the "chart" feature.
std::vector<std::string> chart_decks(const fs::path& folder) {
  std::vector<std::string> decks;
  for (const testsupport::CorpusEntry& entry : testsupport::read_corpus_index(folder))
    if (entry.has_feature("chart")) decks.push_back(entry.path);
  return decks;
}

TEST(ChartCorpus, EveryChartDeckLoads) {
  const fs::path folder = fs::path(VANTREL_SHARED_DIR) / "corpus";
  // The test skips rather than fails when the corpus index is absent.
  if (!fs::exists(folder / "INDEX.tsv")) GTEST_SKIP() << "no corpus at " << folder;
  const std::vector<std::string> decks = chart_decks(folder);
  ASSERT_FALSE(decks.empty());
  ChartFigures all;
  std::uint64_t parts = 0, largest_points = 0, largest_series = 0;
  for (const std::string& path : decks) {
    SCOPED_TRACE(path);
    std::ifstream in(folder / path, std::ios::binary);
    // Reads the whole file as bytes, and binary mode keeps them unchanged.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto result = read_presentation(bytes);
    ASSERT_TRUE(result.ok()) << result.error().display();
    const model::Presentation& presentation = result.value().presentation;
    ChartFigures figures;
    for (const auto& slide : presentation.slides) count_shapes(slide->shapes, figures);
    // Masters and their layouts are counted as well as slides.
    for (const auto& master : presentation.masters) {
      count_shapes(master->shapes, figures);
      for (const auto& layout : master->layouts) count_shapes(layout.shapes, figures);
    }
    // What the deck charged to the reading's budgets: each chart part read again alone.
    ChartReadingBudgets charged;
    // charged starts fresh for each deck, and every chart of that deck is read into it. The limit
    // minus what is left is therefore the whole deck's charge.
    for (const model::Chart* chart : figures.charts) {
      ASSERT_NE(chart->part_text, nullptr);
      const std::string& text = *chart->part_text;
      // The stored part text is reinterpreted as bytes for read_chart_part, and a failed reread
      // fails the test.
      EXPECT_TRUE(read_chart_part(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), charged));
    }
    // Only the largest charge across all decks is kept, for the printed line.
    largest_points = std::max(largest_points, limits::kChartPointReadingBudget - charged.points);
    largest_series = std::max(largest_series, limits::kChartSeriesReadingBudget - charged.series);
    all.chart_frames += figures.chart_frames;
    all.opaque_chart_frames += figures.opaque_chart_frames;
    parts += figures.charts.size();
  }
  // Prints the totals only; nothing here is asserted.
  std::cout << "chart decks " << decks.size() << ", chart frames " << all.chart_frames << ", distinct charts " << parts
            << ", opaque chart frames " << all.opaque_chart_frames << ", largest charge " << largest_points
            << " points, " << largest_series << " series\n";
}

}  // namespace
}  // namespace vantrel::pptx
