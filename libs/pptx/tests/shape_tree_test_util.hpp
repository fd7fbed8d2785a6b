// Helpers of the shape reader tests: a one-slide deck whose relationships
// lead to images, clips, a 3-D model and an ink part, and readers of
// snippets against that slide.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace vantrel::pptx::testing {

inline constexpr std::string_view kModel3dType = "http://schemas.microsoft.com/office/2017/06/relationships/model3d";

class ShapeDeck {
 public:
  ShapeDeck() {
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
    auto result = read_package(deck.build());
    EXPECT_TRUE(result.ok());
    package_ = std::make_unique<Package>(result.ok() ? std::move(result).value() : Package{});
    ctx_ = std::make_unique<ReadContext>(ReadContext{*package_});
    ctx_->last_id = 1000;
    const auto root = load_part_tree(*package_, kSlidePart);
    EXPECT_TRUE(root.has_value());
    part_ = build_part_context(*package_, kSlidePart, root ? *root : XmlElement{});
  }

  ReadContext& ctx() { return *ctx_; }
  const PartContext& part() const { return part_; }

  // The shapes of <p:spTree>body</p:spTree> read with a fresh state.
  std::vector<model::Shape> tree(std::string_view body) {
    state = ShapeReadState{};
    return read_shape_tree(*ctx_, part_, state, element_of("<p:spTree>" + std::string(body) + "</p:spTree>"), 0);
  }

  ShapeReadState state;

 private:
  std::unique_ptr<Package> package_;
  std::unique_ptr<ReadContext> ctx_;
  PartContext part_;
};

// An sp with the given cNvPr attributes and an optional inner text.
inline std::string sp(std::string_view c_nv_pr_attrs, std::string_view rest = "") {
  return "<p:sp><p:nvSpPr><p:cNvPr " + std::string(c_nv_pr_attrs) + "/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>" +
         std::string(rest) + "</p:sp>";
}

}  // namespace vantrel::pptx::testing
