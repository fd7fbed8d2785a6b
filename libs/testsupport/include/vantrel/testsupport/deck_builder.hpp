// DeckBuilder: writes a minimal valid .pptx into bytes: content types,
// package relationships, presentation.xml with the slide size and slide list,
// one master with one layout and one theme, and N slides each holding a given
// shape-tree body. Hooks add, replace or drop any part afterwards.
//
//   DeckBuilder deck;
//   deck.add_slide(R"(<p:sp>...</p:sp>)", {{"rId2", "image", "../media/image1.png"}});
//   deck.set_part("ppt/media/image1.png", png_bytes);
//   std::vector<std::uint8_t> pptx = deck.build();
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testsupport {

inline constexpr std::string_view kNsP = "http://schemas.openxmlformats.org/presentationml/2006/main";
inline constexpr std::string_view kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// One relationship of a generated part. A type without "/" is a short name
// such as "image" and gets the transitional relationship-type prefix.
struct DeckRelationship {
  std::string id;
  std::string type;
  std::string target;
  bool external = false;
};

// A relationships part (_rels/*.rels) holding the given records.
std::string relationships_xml(std::span<const DeckRelationship> relationships);

class DeckBuilder {
 public:
  // Slide size in EMU (12700 per point); 16:9 at 960 x 540 points by default.
  DeckBuilder& slide_size(std::int64_t cx, std::int64_t cy);
  // Appends slide N+1 (ppt/slides/slideN+1.xml). `sp_tree` is the XML placed
  // in its spTree after the group properties; `relationships` come after the
  // layout relationship rId1.
  DeckBuilder& add_slide(std::string sp_tree, std::vector<DeckRelationship> relationships = {});
  // Adds a part or replaces a generated one (any name, content types included).
  DeckBuilder& set_part(std::string name, std::string_view text);
  DeckBuilder& set_part(std::string name, std::span<const std::uint8_t> bytes);
  // Leaves a part out, generated or set.
  DeckBuilder& drop_part(std::string name);

  // The parts as build() writes them, by name.
  std::map<std::string, std::vector<std::uint8_t>> parts() const;
  // The package as ZIP bytes (deflated entries, in name order).
  std::vector<std::uint8_t> build() const;

 private:
  struct Slide {
    std::string sp_tree;
    std::vector<DeckRelationship> relationships;
  };
  std::int64_t cx_ = 12'192'000;
  std::int64_t cy_ = 6'858'000;
  std::vector<Slide> slides_;
  std::map<std::string, std::vector<std::uint8_t>> overrides_;
  std::set<std::string> dropped_;
};

}  // namespace vantrel::testsupport
