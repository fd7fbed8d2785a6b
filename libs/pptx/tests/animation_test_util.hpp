// Helpers of the timing, build and media-node tests: a one-slide deck with
// a shape tree and a timing element, read to its slide.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "read_presentation_test_util.hpp"

namespace vantrel::pptx::testing {

// A text shape with one paragraph per entry; an entry starting with a digit
// and a colon gives the paragraph's level ("1:deeper").
inline std::string text_shape(int id, std::initializer_list<std::string_view> paragraphs) {
  std::string x = "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) +
                  "\" name=\"T\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/>";
  for (std::string_view p : paragraphs) {
    x += "<a:p>";
    if (p.size() >= 2 && p[1] == ':') {
      x += "<a:pPr lvl=\"" + std::string(p.substr(0, 1)) + "\"/>";
      p.remove_prefix(2);
    }
    x += "<a:r><a:rPr/><a:t>" + std::string(p) + "</a:t></a:r></a:p>";
  }
  return x + "</p:txBody></p:sp>";
}

inline std::string plain_shape(int id) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) +
         "\" name=\"S\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/></p:sp>";
}

// An effect node in its par: the cTn attributes, the target, what else goes
// into its child list, and the condition list before it.
inline std::string effect(std::string_view attributes, int spid, std::string_view behaviours = "",
                          int paragraph = -1, std::string_view conditions = "") {
  std::string target = "<p:spTgt spid=\"" + std::to_string(spid) + "\"";
  if (paragraph >= 0)
    target += "><p:txEl><p:pRg st=\"" + std::to_string(paragraph) + "\" end=\"" + std::to_string(paragraph) +
              "\"/></p:txEl></p:spTgt>";
  else
    target += "/>";
  return "<p:par><p:cTn " + std::string(attributes) + ">" + std::string(conditions) +
         "<p:childTnLst><p:set><p:cBhvr><p:cTn dur=\"1\"/><p:tgtEl>" + target +
         "</p:tgtEl></p:cBhvr></p:set>" + std::string(behaviours) + "</p:childTnLst></p:cTn></p:par>";
}

// A timing element whose main sequence holds the given effect pars.
inline std::string timing(std::string_view effects, std::string_view build_list = "") {
  return "<p:timing><p:tnLst><p:par><p:cTn id=\"1\" nodeType=\"tmRoot\"><p:childTnLst><p:seq><p:cTn "
         "nodeType=\"mainSeq\"><p:childTnLst>" +
         std::string(effects) + "</p:childTnLst></p:cTn></p:seq></p:childTnLst></p:cTn></p:par></p:tnLst>" +
         std::string(build_list) + "</p:timing>";
}

// The only slide of a deck with these shapes and this timing element.
inline std::shared_ptr<const model::Slide> slide_with(std::string_view shapes, std::string_view timing_xml,
                                                      std::vector<testsupport::DeckRelationship> relationships = {}) {
  testsupport::DeckBuilder deck;
  deck.add_slide("", std::move(relationships));
  deck.set_part("ppt/slides/slide1.xml",
                "<p:sld " + reader_namespaces() +
                    "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                    "</p:nvGrpSpPr><p:grpSpPr/>" +
                    std::string(shapes) + "</p:spTree></p:cSld>" + std::string(timing_xml) + "</p:sld>");
  model::Presentation p = load_deck(deck).presentation;
  EXPECT_EQ(p.slides.size(), 1u);
  return p.slides.empty() ? std::make_shared<const model::Slide>() : p.slides[0];
}

}  // namespace vantrel::pptx::testing
