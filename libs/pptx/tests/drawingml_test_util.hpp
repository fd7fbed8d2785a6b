// Helpers of the DrawingML reader tests: an element from a snippet, and a
// one-slide deck whose slide part context and read context the readers use.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace vantrel::pptx::testing {

// The root element of a snippet; prefixes need no declarations.
inline XmlElement element_of(std::string_view xml) {
  auto tree = build_element_tree(xml);
  EXPECT_TRUE(tree.ok()) << xml;
  return tree.ok() ? std::move(tree).value() : XmlElement{};
}

inline constexpr std::string_view kSlidePart = "ppt/slides/slide1.xml";

// A deck of two slides, the first holding the given relationships (after its
// layout's rId1), with an image, a sound and a chart-less extra part.
inline testsupport::DeckBuilder two_slide_deck(std::vector<testsupport::DeckRelationship> relationships) {
  testsupport::DeckBuilder deck;
  deck.add_slide("", std::move(relationships));
  deck.add_slide("");
  deck.set_part("ppt/media/image1.png", "png bytes");
  deck.set_part("ppt/media/image2.png", "more png bytes");
  deck.set_part("ppt/media/sound1.wav", "wav bytes");
  return deck;
}

// A deck's package read, with a read context whose id counter starts at
// last_id and the part context of its first slide.
class DeckFixture {
 public:
  explicit DeckFixture(std::vector<testsupport::DeckRelationship> relationships)
      : DeckFixture(two_slide_deck(std::move(relationships)), 100) {}

  DeckFixture(const testsupport::DeckBuilder& deck, std::uint32_t last_id) {
    auto result = read_package(deck.build());
    EXPECT_TRUE(result.ok());
    package_ = std::make_unique<Package>(result.ok() ? std::move(result).value() : Package{});
    ctx_ = std::make_unique<ReadContext>(ReadContext{*package_});
    ctx_->last_id = last_id;
    const auto root = load_part_tree(*package_, kSlidePart);
    EXPECT_TRUE(root.has_value());
    part_ = build_part_context(*package_, kSlidePart, root ? *root : XmlElement{});
  }

  ReadContext& ctx() { return *ctx_; }
  const PartContext& part() const { return part_; }

 private:
  std::unique_ptr<Package> package_;
  std::unique_ptr<ReadContext> ctx_;
  PartContext part_;
};

}  // namespace vantrel::pptx::testing
