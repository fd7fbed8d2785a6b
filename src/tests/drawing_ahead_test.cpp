// Tests of drawing slides ahead on worker threads: a run with workers writes
// exactly what a run on the main thread alone writes (files, progress lines,
// messages, exit code), for whole decks, a slide that faults in the middle,
// a worker that runs out of memory and a main thread that does; and slides
// whose faces the first slide loaded are neither waited for nor drawn again.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_driver.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace ordune::testing {
namespace {

namespace fs = std::filesystem;
using Environment = std::vector<std::pair<std::string, std::string>>;

// Everything a run leaves: its exit code, standard output and error, and
// every output file with its bytes.
struct RunTrace {
  int exit_code = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;
};

RunTrace convert(const fs::path& deck, Environment environment) {
  const ScratchDirectory scratch;
  const fs::path output = scratch.path() / "out";
  const RunResult result = run_driver({ORDUNE_HOOKED_BINARY, {deck.string(), output.string()}, environment, {}});
  RunTrace trace{result.exit_code, result.out, result.err, {}};
  if (fs::exists(output))
    for (const auto& entry : fs::directory_iterator(output))
      trace.files[entry.path().filename().string()] = read_text(entry.path());
  return trace;
}

Environment with_workers(const char* workers, Environment more = {}) {
  more.emplace_back("ORDUNE_TEST_WORKERS", workers);
  return more;
}

void expect_same_run(const RunTrace& one, const RunTrace& many, const std::string& what) {
  EXPECT_EQ(many.exit_code, one.exit_code) << what;
  EXPECT_EQ(many.out, one.out) << what;
  EXPECT_EQ(many.err, one.err) << what;
  EXPECT_EQ(many.files.size(), one.files.size()) << what;
  for (const auto& [name, bytes] : one.files) {
    const auto found = many.files.find(name);
    ASSERT_NE(found, many.files.end()) << what << ": " << name;
    EXPECT_TRUE(found->second == bytes) << what << ": " << name << " differs";
  }
}

// Eight slides, each with a line of text, so that every slide looks up faces.
fs::path eight_slide_deck(const ScratchDirectory& scratch) {
  vantrel::testsupport::DeckBuilder deck;
  for (int i = 1; i <= 8; ++i)
    deck.add_slide(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"t\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>"
        "<a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"6096000\" cy=\"914400\"/></a:xfrm></p:spPr><p:txBody>"
        "<a:bodyPr/><a:p><a:r><a:rPr lang=\"en-US\" sz=\"2800\"/><a:t>Slide " +
        std::to_string(i) + "</a:t></a:r></a:p></p:txBody></p:sp>");
  const fs::path path = scratch.path() / "eight.pptx";
  write_bytes(path, deck.build());
  return path;
}

// Decks in several scripts (Latin, Cyrillic, Greek, CJK with kana), with
// pictures, charts, tables and effects; none shows a date-time field.
const std::vector<std::string> CORPUS_DECKS = {
    "shapecrawler/001.pptx",          "open-xml-sdk/AllSlidesConverterSC.pptx",
    "open-xml-sdk/AllSlidesConverterTC.pptx", "poi-slideshow/with_japanese.pptx",
    "python-pptx/txt-font-typeface.pptx",     "shapecrawler/002.pptx",
    "shapecrawler/020.pptx",          "python-pptx/txt-font-props.pptx",
    "poi-slideshow/backgrounds.pptx", "poi-slideshow/shapes.pptx",
    "phppresentation/Sample_12.pptx", "python-pptx/cht-datalabels.pptx",
    "open-xml-sdk/main_buautonum_type_arabicPeriod.pptx", "poi-other/stress022.pptx"};

TEST(DrawingAhead, WorkersWriteExactlyWhatOneThreadWrites) {
  std::vector<fs::path> decks = {fs::path(VANTREL_SOURCE_DIR) / "assets/decks/sample.pptx"};
  for (const std::string& name : CORPUS_DECKS) {
    const fs::path path = fs::path(VANTREL_SHARED_DIR) / "corpus" / name;
    if (fs::exists(path)) decks.push_back(path);
  }
  for (const fs::path& deck : decks) {
    const RunTrace one = convert(deck, with_workers("0"));
    EXPECT_EQ(one.exit_code, 0) << deck;
    expect_same_run(one, convert(deck, with_workers("4")), deck.string() + " on 4 workers");
  }
  expect_same_run(convert(decks.front(), with_workers("0")), convert(decks.front(), with_workers("1")),
                  "the bundled deck on 1 worker");
}

// The pool sizes the failure tests run: the shipped one and one whose
// workers draw beside each other.
const char* const POOL_SIZES[] = {"1", "4"};

TEST(DrawingAhead, AFaultingSlideLeavesWhatOneThreadLeaves) {
  const ScratchDirectory scratch;
  const fs::path deck = eight_slide_deck(scratch);
  const Environment fault = {{"ORDUNE_TEST_FAULT_SLIDE", "4"}};
  const RunTrace one = convert(deck, with_workers("0", fault));
  EXPECT_EQ(one.exit_code, 2);
  EXPECT_EQ(one.err, "Slide 4 failed to render\n");
  EXPECT_EQ(one.files.size(), 3u);
  for (const char* workers : POOL_SIZES)
    expect_same_run(one, convert(deck, with_workers(workers, fault)), std::string("fault on slide 4, workers ") + workers);
}

TEST(DrawingAhead, AWorkerOutOfMemoryLeavesTheSlideToTheMainThread) {
  const ScratchDirectory scratch;
  const fs::path deck = eight_slide_deck(scratch);
  const RunTrace one = convert(deck, with_workers("0"));
  for (const char* workers : POOL_SIZES) {
    const RunTrace many = convert(deck, with_workers(workers, {{"ORDUNE_TEST_WORKER_OOM_SLIDE", "3"}}));
    EXPECT_EQ(many.exit_code, 0);
    expect_same_run(one, many, std::string("worker out of memory on slide 3, workers ") + workers);
  }
}

TEST(DrawingAhead, TheMainThreadOutOfMemoryEndsTheRunWithCode3) {
  const ScratchDirectory scratch;
  const fs::path deck = eight_slide_deck(scratch);
  const Environment oom = {{"ORDUNE_TEST_WORKER_OOM_SLIDE", "3"}, {"ORDUNE_TEST_MAIN_OOM_SLIDE", "3"}};
  const RunTrace one = convert(deck, with_workers("0", oom));
  EXPECT_EQ(one.exit_code, 3);
  EXPECT_EQ(one.err, "Presentation engine failed\n");
  EXPECT_EQ(one.files.size(), 2u);
  for (const char* workers : POOL_SIZES)
    expect_same_run(one, convert(deck, with_workers(workers, oom)),
                    std::string("out of memory on the main thread at slide 3, workers ") + workers);
}

TEST(DrawingAhead, SlidesUsingTheFirstSlidesFacesNeitherWaitNorRedraw) {
  const ScratchDirectory scratch;
  const fs::path deck = eight_slide_deck(scratch);
  const RunTrace many = convert(deck, with_workers("4", {{"ORDUNE_TEST_POOL_STATS", "1"}}));
  EXPECT_EQ(many.exit_code, 0);
  EXPECT_NE(many.err.find("workers 4, turn waits 0 (0 us), redrawn 0, slides changing fonts 1;"), std::string::npos)
      << many.err;
}

}  // namespace
}  // namespace ordune::testing
