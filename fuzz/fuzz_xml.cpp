// Fuzz target for the XML element tree: builds a tree from arbitrary bytes,
// checks the tree's invariants, writes it back, parses the output again and
// runs the queries over it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/xml.hpp"

namespace {

using vantrel::pptx::XmlElement;
using vantrel::pptx::XmlNode;

// Aborts on a broken invariant, which libFuzzer reports as a crash and saves the input that caused
// it.
void require(bool condition) {
  if (!condition) std::abort();
}

// Texts are non-empty, never adjacent, everything is valid UTF-8, and the
// nesting stays within the depth limit (plus one empty-element tag).
void check_invariants(const XmlElement& element, std::size_t depth) {
  // The root is checked at depth 0 and each nested element one deeper, so an element three levels
  // below the root is checked at depth 3.
  require(depth <= vantrel::pptx::limits::kMaxXmlDepth);
  require(vantrel::core::is_valid_utf8(element.name));
  for (const auto& a : element.attributes) {
    require(vantrel::core::is_valid_utf8(a.name));
    require(vantrel::core::is_valid_utf8(a.value));
  }
  // Each element child resets this flag. A sequence of text, element, text passes, but two text
  // nodes next to each other abort.
  bool previous_was_text = false;
  for (const XmlNode& node : element.children) {
    // A child is either text held as std::string or a nested element, so anything that is not text
    // is read as an element.
    if (const auto* text = std::get_if<std::string>(&node)) {
      require(!text->empty() && !previous_was_text);
      require(vantrel::core::is_valid_utf8(*text));
      previous_was_text = true;
    } else {
      check_invariants(std::get<XmlElement>(node), depth + 1);
      previous_was_text = false;
    }
  }
}

void run_queries(const XmlElement& root) {
  // Mixes plain, prefixed and namespace attribute names with element names, so each query runs
  // both on names a fuzzed tree may contain and on names it lacks.
  static constexpr std::string_view kNames[] = {"id", "r:id", "val", "x", "xmlns", "sp", "p", "t"};
  for (std::string_view name : kNames) {
    (void)vantrel::pptx::attr(root, name);
    (void)vantrel::pptx::attr_bool(root, name);
    (void)vantrel::pptx::attr_i64(root, name);
    (void)vantrel::pptx::attr_f64(root, name);
    (void)vantrel::pptx::child_val(root, name);
    (void)vantrel::pptx::first_descendant(root, name);
    std::vector<const XmlElement*> found;
    // Starts at depth 0 with a fresh vector for each name, so results never carry over between
    // names.
    vantrel::pptx::collect_descendants(root, name, 0, found);
    for (const XmlElement& c : vantrel::pptx::children_named(root, name)) (void)vantrel::pptx::name_prefix(c);
  }
  (void)vantrel::pptx::child_path(root, {"a", "b", "c"});
  (void)vantrel::pptx::has_relationship_refs(root);
  // The concatenated text feeds both helpers with a small limit of 7, so inputs longer than 7
  // characters exercise the cutting paths.
  const std::string text = vantrel::pptx::text_content(root);
  (void)vantrel::pptx::truncate_chars(text, 7);
  (void)vantrel::pptx::sanitize_xml_chars(text, 7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto tree = vantrel::pptx::build_element_tree(std::span<const std::uint8_t>(data, size));
  // Input the builder rejects ends the run with nothing checked.
  if (!tree) return 0;
  const XmlElement& root = tree.value();
  check_invariants(root, 0);
  run_queries(root);

  std::string written;
  vantrel::pptx::write_element(root, written);
  const std::vector<vantrel::pptx::XmlAttribute> declarations = {{"xmlns:a", "urn:a"}, {"xmlns:p", "urn:p"}};
  // Serializes the tree again, this time with two namespace declarations added, and parses that
  // output back.
  const std::string fragment = vantrel::pptx::serialize_fragment(root, declarations);
  auto again = vantrel::pptx::build_element_tree(fragment);
  // The reparsed tree is checked only against the invariants and is not compared with the first
  // tree.
  if (again) check_invariants(again.value(), 0);
  return 0;
}
