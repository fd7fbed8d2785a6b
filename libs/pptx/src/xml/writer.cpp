/*
 * Writes element trees back as XML text and inspects them. write_element_with emits tags,
 * attributes and escaped text recursively. serialize_fragment first gathers the namespace prefixes
 * the subtree uses, then adds only the matching xmlns declarations to the top element. A second
 * group of functions finds attributes whose local name marks a relationship reference. Every
 * recursive walk stops past limits::kMaxXmlDepth, silently leaving deeper elements out.
 */
#include <algorithm>
#include <array>

#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {
namespace {

// Local names of attributes that refer to a relationship of the part.
constexpr std::array<std::string_view, 9> kRelationshipRefLocalNames = {"id",   "dm",   "lo",   "qs",   "cs",
                                                                        "link", "pict", "href", "embed"};

enum class EscapeContext { AttributeValue, Text };

// U+FFFE and U+FFFF, which XML does not allow, as UTF-8.
bool is_noncharacter_at(std::string_view s, std::size_t i) {
  // Checking i+2 first guarantees that all three bytes of the sequence are present.
  return i + 2 < s.size() && s[i] == '\xEF' && s[i + 1] == '\xBF' && (s[i + 2] == '\xBE' || s[i + 2] == '\xBF');
}

// Unchanged bytes are copied in runs by flush; only a byte that needs a replacement breaks the
// run. For example, "a<b" gives "a" then "&lt;" then "b".
void append_escaped(std::string_view s, EscapeContext context, std::string& out) {
  const bool in_value = context == EscapeContext::AttributeValue;
  std::size_t plain_from = 0;
  auto flush = [&](std::size_t to) { out.append(s.data() + plain_from, to - plain_from); };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::string_view replacement;
    std::size_t skip = 1;
    if (c == '&') {
      replacement = "&amp;";
    } else if (c == '<') {
      replacement = "&lt;";
    } else if (c == '>') {
      replacement = "&gt;";
    } else if (c == '\r') {
      // CR is always written as a character reference, so a reader's line-end normalisation cannot
      // turn it into LF.
      replacement = "&#13;";
    } else if (c == '\t' || c == '\n') {
      // In attribute values TAB and LF are escaped because XML attribute normalisation would
      // otherwise turn them into spaces; in text they stay literal.
      if (!in_value) continue;
      replacement = c == '\t' ? "&#9;" : "&#10;";
    } else if (c == '"') {
      if (!in_value) continue;
      replacement = "&quot;";
    } else if (c < 0x20) {
      // The other control characters, which XML forbids, are dropped.
      replacement = "";
    } else if (c == 0xEF && is_noncharacter_at(s, i)) {
      replacement = "";
      // U+FFFE and U+FFFF are dropped whole, all three of their bytes.
      skip = 3;
    } else {
      continue;
    }
    flush(i);
    out += replacement;
    plain_from = i + skip;
    // Together with the loop's ++i, this moves i past all skip bytes.
    i += skip - 1;
  }
  flush(s.size());
}

void add_prefix_of(std::string_view name, std::set<std::string, std::less<>>& prefixes) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view prefix = name.substr(0, colon);
  // The std::less<> comparator lets the prefix be looked up as a string_view; a std::string is
  // built only when the prefix is new.
  if (prefixes.find(prefix) == prefixes.end()) prefixes.emplace(prefix);
}

bool has_attribute_named(std::span<const XmlAttribute> attributes, std::string_view name) {
  return std::any_of(attributes.begin(), attributes.end(), [&](const XmlAttribute& a) { return a.name == name; });
}

// Writes the element with `extra` attributes after its own.
void write_element_with(const XmlElement& element, std::span<const XmlAttribute> extra, std::string& out,
                        std::size_t depth) {
  // An element deeper than the limit is written as nothing at all.
  if (depth > limits::kMaxXmlDepth) return;
  out += '<';
  out += element.name.view();
  auto write_attribute = [&](const XmlAttribute& a) {
    out += ' ';
    out += a.name.view();
    out += "=\"";
    append_escaped(a.value, EscapeContext::AttributeValue, out);
    out += '"';
  };
  for (const XmlAttribute& a : element.attributes) write_attribute(a);
  for (const XmlAttribute& a : extra) write_attribute(a);
  // A childless element is written as an empty-element tag even when it came from a start and end
  // tag pair.
  if (element.children.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const XmlNode& node : element.children) {
    if (const auto* text = std::get_if<std::string>(&node)) {
      append_escaped(*text, EscapeContext::Text, out);
    } else {
      // Only the top element receives the extra attributes.
      write_element_with(std::get<XmlElement>(node), {}, out, depth + 1);
    }
  }
  out += "</";
  out += element.name.view();
  out += '>';
}

// Whether the subtree holds a relationship reference; stops at the first one.
bool has_relationship_refs_below(const XmlElement& element, std::size_t depth) {
  if (depth > limits::kMaxXmlDepth) return false;
  for (const XmlAttribute& a : element.attributes)
    if (is_relationship_ref_attr(a.name, a.value)) return true;
  for (const XmlNode& node : element.children)
    if (const auto* e = std::get_if<XmlElement>(&node); e && has_relationship_refs_below(*e, depth + 1)) return true;
  return false;
}

}  // namespace

void write_element(const XmlElement& element, std::string& out, std::size_t depth) {
  write_element_with(element, {}, out, depth);
}

void collect_used_prefixes(const XmlElement& element, std::set<std::string, std::less<>>& prefixes,
                           std::size_t depth) {
  if (depth > limits::kMaxXmlDepth) return;
  add_prefix_of(element.name, prefixes);
  for (const XmlAttribute& a : element.attributes) {
    const std::string_view name = a.name;
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view prefix = name.substr(0, colon);
    // The xml and xmlns prefixes need no declaration, so they are not collected for attributes.
    if (prefix == "xml" || prefix == "xmlns") continue;
    add_prefix_of(name, prefixes);
  }
  for (const XmlNode& node : element.children)
    if (const auto* e = std::get_if<XmlElement>(&node)) collect_used_prefixes(*e, prefixes, depth + 1);
}

// For example, for an element "p:sp" with an attribute "r:id", given declarations xmlns:p, xmlns:a
// and xmlns:r, only xmlns:p and xmlns:r are added.
std::string serialize_fragment(const XmlElement& element, std::span<const XmlAttribute> declarations) {
  std::set<std::string, std::less<>> used;
  collect_used_prefixes(element, used, 0);
  // Only the top element gains attributes, so the caller's subtree is written
  // as it stands and the added declarations are written after its own.
  std::vector<XmlAttribute> added;
  for (const XmlAttribute& d : declarations) {
    const std::string_view name = d.name;
    // This skips the default "xmlns" and a bare "xmlns:" with no prefix.
    if (name.size() <= 6 || !name.starts_with("xmlns:")) continue;
    if (used.find(name.substr(6)) == used.end()) continue;
    // A prefix the element already declares, or one listed twice in declarations, is written once.
    if (has_attribute_named(element.attributes, name) || has_attribute_named(added, name)) continue;
    added.push_back(d);
  }
  std::string out;
  write_element_with(element, added, out, 0);
  return out;
}

bool is_relationship_ref_attr(std::string_view name, std::string_view value) {
  // Namespace declarations and empty values never count.
  if (name.starts_with("xmlns") || value.empty()) return false;
  const std::size_t colon = name.rfind(':');
  // Unprefixed names never count, so "id" is false while "r:id" is true.
  if (colon == std::string_view::npos) return false;
  // The local name is taken after the last colon.
  const std::string_view local = name.substr(colon + 1);
  return std::find(kRelationshipRefLocalNames.begin(), kRelationshipRefLocalNames.end(), local) !=
         kRelationshipRefLocalNames.end();
}

void extend_relationship_ref_values(std::vector<std::string>& out, std::span<const XmlAttribute> attributes) {
  for (const XmlAttribute& a : attributes)
    if (is_relationship_ref_attr(a.name, a.value)) out.emplace_back(a.value.view());
}

// Values are appended in document order, including duplicates.
void collect_relationship_refs(const XmlElement& element, std::vector<std::string>& out, std::size_t depth) {
  if (depth > limits::kMaxXmlDepth) return;
  extend_relationship_ref_values(out, element.attributes);
  for (const XmlNode& node : element.children)
    if (const auto* e = std::get_if<XmlElement>(&node)) collect_relationship_refs(*e, out, depth + 1);
}

bool has_relationship_refs(const XmlElement& element) { return has_relationship_refs_below(element, 0); }

}  // namespace vantrel::pptx
