/*
 * Resolves markup-compatibility AlternateContent elements in a parsed XML tree in place.
 * resolve_alternate_content walks the tree depth-first. At each element with AlternateContent
 * children, it rebuilds the child list, replacing each AlternateContent with the element children
 * of its first readable Choice, or else of its Fallback. The namespace declarations of the branch
 * and of the AlternateContent are copied onto those children. A Choice is readable only when each
 * token of its Requires attribute is in kUnderstoodPrefixes. When relationships are given and a
 * Choice reaches a content part whose relationship is a 3D model, the whole AlternateContent is
 * kept instead.
 */
#include "vantrel/pptx/markup_compat.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/media_registry.hpp"

namespace vantrel::pptx {
namespace {

// The Requires prefixes whose markup the readers understand.
constexpr std::array<std::string_view, 10> kUnderstoodPrefixes = {"p14", "p15", "p159", "p188", "p1510",
                                                                   "a14", "a15", "a16",  "c14",  "cx1"};

// Splits on Unicode white space, decoding one code point at a time; runs of separators yield no
// empty tokens, so "p14  a14" gives two tokens.
std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t pos = 0;
  std::size_t start = 0;
  while (pos < text.size()) {
    const std::size_t here = pos;
    const char32_t c = *core::next_code_point(text, pos);
    if (core::is_unicode_white_space(c)) {
      if (here > start) tokens.push_back(text.substr(start, here - start));
      start = pos;
    }
  }
  // The last token has no separator after it to flush it, so it is added here.
  if (text.size() > start) tokens.push_back(text.substr(start));
  return tokens;
}

bool is_element_named(const XmlNode& node, std::string_view local) {
  const auto* e = std::get_if<XmlElement>(&node);
  return e != nullptr && local_name(e->name) == local;
}

bool holds_chartex_graphic(const XmlElement& choice) {
  std::vector<const XmlElement*> graphics;
  collect_descendants(choice, "graphicData", 0, graphics);
  return std::any_of(graphics.begin(), graphics.end(), [](const XmlElement* g) {
    const auto uri = attr(*g, "uri");
    return uri && uri->ends_with("/chartex");
  });
}

bool is_readable_choice(const XmlElement& choice) {
  // A Choice with no Requires attribute has no tokens, so all_of is true and it counts as
  // understood.
  const auto tokens = split_white_space(attr(choice, "Requires").value_or(""));
  const bool understood = std::all_of(tokens.begin(), tokens.end(), [](std::string_view t) {
    return std::find(kUnderstoodPrefixes.begin(), kUnderstoodPrefixes.end(), t) != kUnderstoodPrefixes.end();
  });
  // A Choice with a direct contentPart child is never chosen, whatever it requires.
  if (!understood || child(choice, "contentPart") != nullptr) return false;
  // cx1 is accepted only when some graphicData below the Choice carries a uri ending in /chartex.
  if (std::find(tokens.begin(), tokens.end(), "cx1") != tokens.end()) return holds_chartex_graphic(choice);
  return true;
}

XmlElement* choose_branch(XmlElement& alternate) {
  for (XmlNode& node : alternate.children)
    if (is_element_named(node, "Choice") && is_readable_choice(std::get<XmlElement>(node)))
      return &std::get<XmlElement>(node);
  // With no readable Choice this is the Fallback child, or null when there is none.
  return child(alternate, "Fallback");
}

bool is_namespace_declaration(const XmlAttribute& a) {
  // Matches both the default declaration xmlns and prefixed ones such as xmlns:a.
  return a.name.size() >= 5 && a.name.view().starts_with("xmlns");
}

// A declaration already on the inserted element is kept, so the element's own binding beats an
// inherited one.
void inherit_declarations(XmlElement& inserted, const XmlElement& source) {
  for (const XmlAttribute& a : source.attributes) {
    if (!is_namespace_declaration(a)) continue;
    const bool present = std::any_of(inserted.attributes.begin(), inserted.attributes.end(),
                                     [&a](const XmlAttribute& own) { return own.name == a.name; });
    if (!present) inserted.attributes.push_back(a);
  }
}

// Appends what an AlternateContent contributes at its place.
void splice_alternate_content(XmlNode&& node, std::span<const Relationship> relationships,
                              const RelationshipIndex& index, std::vector<XmlNode>& out) {
  XmlElement& alternate = std::get<XmlElement>(node);
  // A Choice that reaches a 3D model content part keeps the AlternateContent whole, without
  // picking a branch.
  if (!relationships.empty()) {
    for (const XmlNode& c : alternate.children) {
      if (is_element_named(c, "Choice") && find_model3d_rel_id(std::get<XmlElement>(c), relationships, index, 0)) {
        out.push_back(std::move(node));
        return;
      }
    }
  }
  XmlElement* branch = choose_branch(alternate);
  // Without a branch the AlternateContent contributes nothing and disappears from the children.
  if (branch == nullptr) return;
  for (XmlNode& c : branch->children) {
    auto* inserted = std::get_if<XmlElement>(&c);
    // Text and other non-element children of the branch are dropped.
    if (inserted == nullptr) continue;
    // The branch is applied first, so its declaration of a prefix wins over the
    // AlternateContent's.
    inherit_declarations(*inserted, *branch);
    inherit_declarations(*inserted, alternate);
    out.push_back(std::move(c));
  }
}

}  // namespace

void resolve_alternate_content(XmlElement& element, std::size_t depth, std::span<const Relationship> relationships,
                               const RelationshipIndex& index) {
  if (depth > limits::kMaxAlternateContentDepth) return;
  // The child list is rebuilt only when an AlternateContent is present; other child lists are left
  // untouched.
  if (std::any_of(element.children.begin(), element.children.end(),
                  [](const XmlNode& n) { return is_element_named(n, "AlternateContent"); })) {
    std::vector<XmlNode> rebuilt;
    rebuilt.reserve(element.children.size());
    for (XmlNode& node : element.children) {
      if (is_element_named(node, "AlternateContent")) splice_alternate_content(std::move(node), relationships, index, rebuilt);
      else rebuilt.push_back(std::move(node));
    }
    element.children = std::move(rebuilt);
  }
  // Recursion runs after splicing, so an AlternateContent nested inside a chosen branch is
  // resolved too, one level deeper.
  for (XmlNode& node : element.children)
    if (auto* e = std::get_if<XmlElement>(&node)) resolve_alternate_content(*e, depth + 1, relationships, index);
}

bool find_model3d_rel_id(const XmlElement& element, std::span<const Relationship> relationships,
                         const RelationshipIndex& index, std::size_t depth) {
  // Searches depth-first from the element itself. It returns true once a contentPart's non-empty
  // r:id names a relationship that is_model3d_relationship accepts.
  if (depth > limits::kMaxModel3dSearchDepth) return false;
  if (local_name(element.name) == "contentPart") {
    const auto id = attr(element, "r:id");
    if (id && !id->empty()) {
      const Relationship* rel = find_relationship(relationships, index, *id);
      if (rel != nullptr && is_model3d_relationship(*rel)) return true;
    }
  }
  for (const XmlNode& node : element.children)
    if (const auto* e = std::get_if<XmlElement>(&node); e && find_model3d_rel_id(*e, relationships, index, depth + 1))
      return true;
  return false;
}

}  // namespace vantrel::pptx
