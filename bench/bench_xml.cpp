// Speed and memory of build_element_tree over a large generated DrawingML
// slide part: thousands of shapes with transforms, preset geometry, fills and
// text bodies of several runs, written as PowerPoint writes them (one line).
// Reports bytes per second, the tree's live heap bytes per input byte, and
// the bytes the tree asks for per input byte.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "vantrel/core/format.hpp"
#include "vantrel/pptx/xml.hpp"

namespace {

// Live heap bytes of the process, as malloc counts them.
std::atomic<std::int64_t> g_live_bytes{0};

std::string generate_slide(int shapes) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree>"
      "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm>"
      "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/>"
      "</a:xfrm></p:grpSpPr>";
  for (int i = 0; i < shapes; ++i) {
    xml += vantrel::core::format(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"{}\" name=\"TextBox {}\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
        "<p:spPr><a:xfrm rot=\"{}\"><a:off x=\"{}\" y=\"{}\"/><a:ext cx=\"{}\" cy=\"{}\"/></a:xfrm>"
        "<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 16667\"/></a:avLst></a:prstGeom>"
        "<a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/></a:schemeClr></a:solidFill>"
        "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"{:06}\"/></a:solidFill></a:ln></p:spPr>"
        "<p:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\" anchor=\"ctr\"><a:spAutoFit/></a:bodyPr><a:lstStyle/>"
        "<a:p><a:pPr algn=\"ctr\"/><a:r><a:rPr lang=\"en-US\" sz=\"2400\" b=\"1\" dirty=\"0\">"
        "<a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill><a:latin typeface=\"Calibri\"/></a:rPr>"
        "<a:t>Quarterly results {}</a:t></a:r><a:r><a:rPr lang=\"en-US\" sz=\"1800\" dirty=\"0\"/>"
        "<a:t> and the outlook for the next year &amp; beyond</a:t></a:r>"
        "<a:endParaRPr lang=\"en-US\" sz=\"1800\" dirty=\"0\"/></a:p></p:txBody></p:sp>",
        i + 2, i + 1, (i % 4) * 5400000, 100000 + i * 1250, 200000 + i * 731, 2743200, 914400, i % 1000000, i);
  }
  xml += "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
  return xml;
}

// Arguments: shapes, and whether freeing the tree counts in the time.
// Bytes the tree asks for: its nodes, attributes, child lists and heap texts,
// without the allocator's rounding and headers.
std::size_t requested_bytes(const vantrel::pptx::XmlElement& e) {
  auto heap = [](const vantrel::pptx::XmlString& s) { return s.size() > 15 ? s.size() : 0; };
  std::size_t n = heap(e.name) + e.attributes.capacity() * sizeof(vantrel::pptx::XmlAttribute) +
                  e.children.capacity() * sizeof(vantrel::pptx::XmlNode);
  for (const auto& a : e.attributes) n += heap(a.name) + heap(a.value);
  for (const auto& c : e.children) {
    if (const auto* text = std::get_if<std::string>(&c)) {
      n += text->capacity() > 15 ? text->capacity() + 1 : 0;
    } else {
      n += requested_bytes(std::get<vantrel::pptx::XmlElement>(c));
    }
  }
  return n;
}

void BM_BuildElementTree(benchmark::State& state) {
  const bool free_in_timing = state.range(1) != 0;
  const std::string xml = generate_slide(static_cast<int>(state.range(0)));
  double tree_bytes = 0, requested = 0;
  if (auto tree = vantrel::pptx::build_element_tree(xml); tree.ok())
    requested = static_cast<double>(requested_bytes(tree.value()) + sizeof(vantrel::pptx::XmlElement));
  for (auto _ : state) {
    const std::int64_t before = g_live_bytes.load();
    auto tree = vantrel::pptx::build_element_tree(xml);
    tree_bytes = static_cast<double>(g_live_bytes.load() - before);
    if (!tree.ok()) {
      state.SkipWithError("parse failed");
      break;
    }
    benchmark::DoNotOptimize(tree);
    if (!free_in_timing) {
      state.PauseTiming();
      { auto gone = std::move(tree); }
      state.ResumeTiming();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
  state.counters["input_MB"] = static_cast<double>(xml.size()) / 1e6;
  state.counters["tree_per_input"] = tree_bytes / static_cast<double>(xml.size());
  state.counters["requested_per_input"] = requested / static_cast<double>(xml.size());
}
BENCHMARK(BM_BuildElementTree)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

// Counting allocator: the tree's bytes are the live heap bytes its building
// leaves behind (usable sizes, so allocator rounding counts).
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  g_live_bytes += static_cast<std::int64_t>(malloc_usable_size(p));
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  g_live_bytes -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
