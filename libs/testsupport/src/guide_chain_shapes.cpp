/*
 * Builds the XML of p:sp shapes whose custom geometry repeats the same chained guide lists. It is
 * used to produce inputs with long formula dependency chains and many paths. The chain helper
 * emits each list, and guide_chain_shapes pastes both lists into every shape.
 */
#include "vantrel/testsupport/guide_chain_shapes.hpp"

#include <string_view>

namespace vantrel::testsupport {
namespace {

// A list of `count` gd elements named prefix1 .. prefixN, each formula
// `op prefix{i-1} rest`.
std::string chain(std::string_view list, std::string_view prefix, std::string_view op, std::string_view rest,
                  std::size_t count) {
  std::string xml = "<a:" + std::string(list) + ">";
  for (std::size_t i = 1; i <= count; ++i) {
    xml += "<a:gd name=\"" + std::string(prefix) + std::to_string(i) + "\" fmla=\"" + std::string(op) + " " +
           std::string(prefix) + std::to_string(i - 1) + " " + std::string(rest) + "\"/>";
  }
  return xml + "</a:" + std::string(list) + ">";
}

}  // namespace

std::string guide_chain_shapes(const GuideChainShapes& chain_set) {
  const std::string guides = chain("avLst", "a", "+-", "w 1", chain_set.adjusts) + chain("gdLst", "g", "*/", "3 2", chain_set.guides);
  std::string xml;
  for (std::size_t s = 0; s < chain_set.shapes; ++s) {
    // Shape ids start at 2, so shape s gets id s + 2.
    xml += "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(s + 2) +
           "\" name=\"chain\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
           "<a:ext cx=\"1270000\" cy=\"1270000\"/></a:xfrm><a:custGeom>" + guides + "<a:pathLst>";
    for (std::size_t p = 1; p <= chain_set.paths; ++p) {
      const std::string size = std::to_string(p);
      // With distinct_sizes, path p declares w and h of p (1, 2, 3 and so on); otherwise paths
      // carry no size.
      xml += chain_set.distinct_sizes ? "<a:path w=\"" + size + "\" h=\"" + size + "\">" : std::string("<a:path>");
      // Every path refers to the first entry of each chain, a1 and g1.
      xml += "<a:moveTo><a:pt x=\"a1\" y=\"g1\"/></a:moveTo><a:lnTo><a:pt x=\"w\" y=\"h\"/></a:lnTo></a:path>";
    }
    xml += "</a:pathLst></a:custGeom></p:spPr></p:sp>";
  }
  return xml;
}

}  // namespace vantrel::testsupport
