// Whole conversions of decks whose text is large but inside every limit: a
// master, layout and slide of 20,000 body placeholders each; slides of one
// autofit body of 100,000 auto-numbered paragraphs; and slides of 100,000
// paragraphs whose run properties are all different. Each is converted in a
// child process (child_conversion.hpp). Run with --benchmark_repetitions for
// a spread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "child_conversion.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

using bench::convert_in_child;
using vantrel::testsupport::DeckBuilder;

constexpr std::string_view NAMESPACES =
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

std::string body_placeholder(int id, bool positioned) {
  std::string sp = "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"Body\"/><p:cNvSpPr/>";
  sp += "<p:nvPr><p:ph type=\"body\" idx=\"" + std::to_string(id) + "\"/></p:nvPr></p:nvSpPr>";
  sp += positioned ? "<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"12700\" cy=\"12700\"/></a:xfrm></p:spPr>"
                   : "<p:spPr/>";
  return sp + "</p:sp>";
}

std::string placeholder_tree(int count, bool positioned) {
  std::string tree;
  for (int i = 0; i < count; ++i) tree += body_placeholder(i + 2, positioned);
  return tree;
}

std::string group_start() {
  return "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
         "<p:grpSpPr/>";
}

// Master, layout and slide each holding `count` body placeholders; the
// slide's have no position of their own.
std::vector<std::uint8_t> placeholder_deck(int count) {
  const std::string master = "<p:sldMaster " + std::string(NAMESPACES) + ">" + group_start() +
                             placeholder_tree(count, true) +
                             "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" "
                             "accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" "
                             "accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
                             "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>"
                             "</p:sldMaster>";
  const std::string layout = "<p:sldLayout " + std::string(NAMESPACES) + ">" + group_start() +
                             placeholder_tree(count, true) + "</p:spTree></p:cSld></p:sldLayout>";
  DeckBuilder deck;
  deck.add_slide(placeholder_tree(count, false));
  deck.set_part("ppt/slideMasters/slideMaster1.xml", master);
  deck.set_part("ppt/slideLayouts/slideLayout1.xml", layout);
  return deck.build();
}

// `slides` slides, each one autofit text box of `paragraphs` paragraphs
// numbered in upper-case Roman from 32767, their levels going round 0..8.
std::vector<std::uint8_t> numbered_paragraph_deck(int slides, int paragraphs) {
  std::string tree =
      "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Text\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
      "<p:spPr><a:xfrm><a:off x=\"254000\" y=\"254000\"/><a:ext cx=\"11684000\" cy=\"6350000\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr><a:normAutofit/></a:bodyPr>";
  for (int i = 0; i < paragraphs; ++i)
    tree += "<a:p><a:pPr lvl=\"" + std::to_string(i % 9) +
            "\"><a:buAutoNum type=\"romanUcPeriod\" startAt=\"32767\"/></a:pPr><a:r><a:rPr lang=\"en-US\"/>"
            "<a:t>Item</a:t></a:r></a:p>";
  tree += "</p:txBody></p:sp>";
  DeckBuilder deck;
  for (int s = 0; s < slides; ++s) deck.add_slide(tree);
  return deck.build();
}

// `slides` slides, each one text box of `paragraphs` paragraphs whose one
// run has run properties unlike any other's (its own language tag), so that
// none can be shared.
std::vector<std::uint8_t> distinct_run_properties_deck(int slides, int paragraphs) {
  DeckBuilder deck;
  for (int s = 0; s < slides; ++s) {
    std::string tree =
        "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Text\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
        "<p:spPr><a:xfrm><a:off x=\"254000\" y=\"254000\"/><a:ext cx=\"11684000\" cy=\"6350000\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/>";
    for (int i = 0; i < paragraphs; ++i)
      tree += "<a:p><a:r><a:rPr lang=\"x-" + std::to_string(s * paragraphs + i) + "\"/><a:t>Item</a:t></a:r></a:p>";
    tree += "</p:txBody></p:sp>";
    deck.add_slide(tree);
  }
  return deck.build();
}

void BM_PlaceholderDeck(benchmark::State& state) {
  convert_in_child(state, placeholder_deck(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PlaceholderDeck)->Arg(20'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NumberedParagraphDeck(benchmark::State& state) {
  convert_in_child(state, numbered_paragraph_deck(static_cast<int>(state.range(0)), 100'000));
}
BENCHMARK(BM_NumberedParagraphDeck)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DistinctRunPropertiesDeck(benchmark::State& state) {
  convert_in_child(state, distinct_run_properties_deck(static_cast<int>(state.range(0)), 100'000));
}
BENCHMARK(BM_DistinctRunPropertiesDeck)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
