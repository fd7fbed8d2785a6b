// Helpers of the shape reader tests: a one-slide deck whose relationships
// lead to images, clips, a 3-D model and an ink part, and readers of
// snippets against that slide.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace vantrel::pptx::testing {

inline constexpr std::string_view kModel3dType = "http://schemas.microsoft.com/office/2017/06/relationships/model3d";

// A one-slide deck whose rIds 2 to 9 lead to images, a linked video, a sound,
// a 3-D model, an ink part, and an image and a model whose parts are missing.
inline testsupport::DeckBuilder shape_deck() {
  testsupport::DeckBuilder deck;
  deck.add_slide("", {{"rId2", "image", "../media/image1.png"},
                      {"rId3", "image", "../media/image2.png"},
                      {"rId4", "video", "https://example.com/clip.mp4", true},
                      {"rId5", "audio", "../media/sound1.wav"},
                      {"rId6", std::string(kModel3dType), "../media/model1.glb"},
                      {"rId7", "customXml", "../ink/ink1.xml"},
                      {"rId8", "image", "../media/missing.png"},
                      {"rId9", std::string(kModel3dType), "../media/gone.glb"}});
  deck.set_part("ppt/media/image1.png", "png bytes");
  deck.set_part("ppt/media/image2.png", "more png bytes");
  deck.set_part("ppt/media/sound1.wav", "wav bytes");
  deck.set_part("ppt/media/model1.glb", "glb bytes");
  deck.set_part("ppt/ink/ink1.xml", "<ink/>");
  return deck;
}

class ShapeDeck {
 public:
  ShapeDeck() : deck_(shape_deck(), 1000) {}

  ReadContext& ctx() { return deck_.ctx(); }
  const PartContext& part() const { return deck_.part(); }

  // The shapes of <p:spTree>body</p:spTree> read with a fresh state.
  std::vector<model::Shape> tree(std::string_view body) {
    state = ShapeReadState{};
    return read_shape_tree(deck_.ctx(), deck_.part(), state,
                           element_of("<p:spTree>" + std::string(body) + "</p:spTree>"), 0);
  }

  ShapeReadState state;

 private:
  DeckFixture deck_;
};

// An sp with the given cNvPr attributes and an optional inner text.
inline std::string sp(std::string_view c_nv_pr_attrs, std::string_view rest = "") {
  return "<p:sp><p:nvSpPr><p:cNvPr " + std::string(c_nv_pr_attrs) + "/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>" +
         std::string(rest) + "</p:sp>";
}

}  // namespace vantrel::pptx::testing
