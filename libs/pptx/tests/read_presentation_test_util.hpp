// Helpers of the presentation reader tests: a deck read to the model, a bare
// read context for part readers, and the namespace declarations of fixtures.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/pptx/shape_reader.hpp"
#include "vantrel/pptx/xml.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace vantrel::pptx::testing {

// xmlns declarations of the p, a and r prefixes, for a root start tag.
inline std::string reader_namespaces() {
  return "xmlns:p=\"" + std::string(testsupport::kNsP) + "\" xmlns:a=\"" + std::string(testsupport::kNsA) +
         "\" xmlns:r=\"" + std::string(testsupport::kNsR) + "\"";
}

inline XmlElement xml_of(std::string_view xml) {
  auto tree = build_element_tree(xml);
  EXPECT_TRUE(tree.ok()) << xml;
  return tree.ok() ? std::move(tree).value() : XmlElement{};
}

// The deck read, or a failed test and an empty presentation.
inline LoadedPresentation load_deck(const testsupport::DeckBuilder& deck) {
  auto result = read_presentation(deck.build());
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().display());
  return result.ok() ? std::move(result).value() : LoadedPresentation{};
}

// A read context over an empty package and a part context with the given
// root namespace declarations, for readers handed a single element.
class BareReader {
 public:
  explicit BareReader(std::string_view root_xml = "<r/>") {
    ctx_ = std::make_unique<ReadContext>(ReadContext{package_});
    part_.root_namespaces = root_namespace_declarations(xml_of(root_xml));
  }
  ReadContext& ctx() { return *ctx_; }
  const PartContext& part() const { return part_; }

 private:
  Package package_;
  std::unique_ptr<ReadContext> ctx_;
  PartContext part_;
};

// A package read with one reading context, whose slides are read one after
// the other.
class DeckReading {
 public:
  explicit DeckReading(const testsupport::DeckBuilder& deck) {
    auto result = read_package(deck.build());
    EXPECT_TRUE(result.ok());
    package_ = std::make_unique<Package>(result.ok() ? std::move(result).value() : Package{});
    ctx_ = std::make_unique<ReadContext>(ReadContext{*package_});
  }
  std::vector<model::Shape> slide(int number) {
    const std::string name = "ppt/slides/slide" + std::to_string(number) + ".xml";
    const auto root = load_part_tree(*package_, name);
    EXPECT_TRUE(root.has_value());
    if (!root) return {};
    const PartContext part = build_part_context(*package_, name, *root);
    const XmlElement* tree = child_path(*root, {"cSld", "spTree"});
    ShapeReadState state;
    return tree != nullptr ? read_shape_tree(*ctx_, part, state, *tree, 0) : std::vector<model::Shape>{};
  }
  ReadContext& ctx() { return *ctx_; }
  const Package& package() const { return *package_; }

 private:
  std::unique_ptr<Package> package_;
  std::unique_ptr<ReadContext> ctx_;
};

inline constexpr std::string_view kChartUri = "http://schemas.openxmlformats.org/drawingml/2006/chart";
inline constexpr std::string_view kChartexUri = "http://schemas.microsoft.com/office/drawing/2014/chartex";

// A graphic frame showing the chart (or, with kChartexUri, the chart-extension
// part) of relationship `rel_id`.
inline std::string chart_frame(std::string_view rel_id, std::string_view uri = kChartUri) {
  return R"(<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="C"/><p:cNvGraphicFramePr/><p:nvPr/>)"
         R"(</p:nvGraphicFramePr>)"
         R"(<p:xfrm><a:off x="0" y="0"/><a:ext cx="12700" cy="12700"/></p:xfrm><a:graphic><a:graphicData uri=")" +
         std::string(uri) + R"("><c:chart xmlns:c="c" r:id=")" + std::string(rel_id) +
         R"("/></a:graphicData></a:graphic></p:graphicFrame>)";
}

}  // namespace vantrel::pptx::testing
