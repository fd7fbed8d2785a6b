/*
 * Tests read_blip_reference, which turns an a:blip element into a media id in the read context.
 * Each test builds a fresh DeckFixture whose id counter starts at 100, so the first item
 * registered gets 101 and the next gets 102. Embedded parts and external links are each registered
 * once per relationship and reused when read again. An embed that cannot be resolved falls back to
 * r:link, and an unresolved reference yields no id and registers nothing.
 */
#include <gtest/gtest.h>

#include "drawingml_test_util.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

using testing::DeckFixture;
using testing::element_of;

// rId4 points at a part the deck lacks and rId5 is external, so the fallback cases can reach both.
DeckFixture media_deck() {
  return DeckFixture({
      {"rId2", "image", "../media/image1.png"},
      {"rId3", "image", "../media/image2.png"},
      {"rId4", "image", "../media/missing.png"},
      {"rId5", "image", "https://example.com/pic.png", true},
  });
}

TEST(ReadBlipReferenceTest, EmbeddedPartsAreRegisteredOnceAndShareTheirId) {
  DeckFixture deck = media_deck();
  const auto first = read_blip_reference(deck.ctx(), deck.part(), element_of(R"(<a:blip r:embed="rId2"/>)"));
  const auto other = read_blip_reference(deck.ctx(), deck.part(), element_of(R"(<a:blip r:embed="rId3"/>)"));
  const auto again = read_blip_reference(deck.ctx(), deck.part(), element_of(R"(<a:blip r:embed="rId2"/>)"));
  EXPECT_EQ(first, 101u);
  EXPECT_EQ(other, 102u);
  // Reading rId2 again returns its first id rather than 103, so only two items exist.
  EXPECT_EQ(again, 101u);
  ASSERT_EQ(deck.ctx().media.items.size(), 2u);
}

TEST(ReadBlipReferenceTest, LinksAreKeptAsTextAndReused) {
  DeckFixture deck = media_deck();
  // The empty r:embed is passed over in favour of r:link.
  const auto linked =
      read_blip_reference(deck.ctx(), deck.part(), element_of(R"(<a:blip r:embed="" r:link="rId5"/>)"));
  const auto again = read_blip_reference(deck.ctx(), deck.part(), element_of(R"(<a:blip r:link="rId5"/>)"));
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked, again);
  ASSERT_EQ(deck.ctx().media.items.size(), 1u);
  // A linked item carries no bytes, only the target text.
  EXPECT_TRUE(deck.ctx().media.items[0].data->empty());
  EXPECT_EQ(deck.ctx().media.items[0].link, "https://example.com/pic.png");
}

TEST(ReadBlipReferenceTest, EmbedFallsBackToLink) {
  const struct {
    const char* xml;
    std::optional<std::uint32_t> expected;
  } cases[] = {
      {R"(<a:blip r:embed="rId4" r:link="rId5"/>)", 101},  // embedded part missing
      {R"(<a:blip r:embed="rId9" r:link="rId3"/>)", 101},  // no such relationship
      {R"(<a:blip r:embed="RID2"/>)", std::nullopt},       // ids compare exactly
      {R"(<a:blip r:link="rId4"/>)", std::nullopt},        // linked internal part missing
      {R"(<a:blip embed="rId2"/>)", std::nullopt},         // the attribute needs a prefix
      {R"(<a:blip/>)", std::nullopt},
  };
  // A fresh deck per case keeps ids starting at 101, so each resolved case expects 101 and exactly
  // one item.
  for (const auto& c : cases) {
    DeckFixture deck = media_deck();
    EXPECT_EQ(read_blip_reference(deck.ctx(), deck.part(), element_of(c.xml)), c.expected) << c.xml;
    EXPECT_EQ(deck.ctx().media.items.size(), c.expected ? 1u : 0u) << c.xml;
  }
}

}  // namespace
}  // namespace vantrel::pptx
