/*
 * Read-only queries over parsed XML element trees: looking up attributes by plain or prefixed
 * name, parsing attribute values as booleans, integers or finite floats, finding children and
 * descendants by local name regardless of namespace prefix, and gathering text. Every typed reader
 * goes through attr and trims Unicode white space before parsing, and gives none rather than a
 * default when the value is absent or unreadable. The recursive searches stop below kMaxXmlDepth,
 * so a very deep tree yields only the part above that depth.
 */
#include <cmath>

#include "vantrel/core/numbers.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {
namespace {

// attr_i64 clamps floats to this magnitude, not to the full 64-bit range.
constexpr double kI64ClampFromFloat = 9e18;

// A decimal float (inf, infinity and nan parse but are rejected as not finite).
std::optional<double> parse_finite(std::string_view text) {
  // Infinities and NaN parse as floats and are then turned into none here.
  const auto v = core::parse_f64(text);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

bool is_namespace_declaration(std::string_view name) { return name.starts_with("xmlns"); }

}  // namespace

std::string_view local_name(std::string_view qualified_name) {
  // Cuts at the last colon, so "a:b:c" gives "c"; a name with no colon is returned whole.
  const std::size_t colon = qualified_name.rfind(':');
  return colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
}

std::string_view name_prefix(const XmlElement& element) {
  const std::string_view name = element.name;
  // Unlike local_name, this cuts at the first colon: "p:sp" gives "p", and a name with no colon
  // gives an empty view.
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

// An unprefixed name is tried first as an exact match, then against the local part of any
// attribute that is not an xmlns declaration. For a prefixed name the given prefix is ignored, and
// only prefixed attributes with the same local part match: "r:id" finds "r:id" or "x:id", but
// never a plain "id".
std::optional<std::string_view> attr(const XmlElement& element, std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) {
    for (const XmlAttribute& a : element.attributes)
      if (a.name == name) return a.value.view();
    for (const XmlAttribute& a : element.attributes)
      if (!is_namespace_declaration(a.name) && local_name(a.name) == name) return a.value.view();
    return std::nullopt;
  }
  const std::string_view local = name.substr(colon + 1);
  for (const XmlAttribute& a : element.attributes) {
    const std::string_view n = a.name;
    if (n.find(':') != std::string_view::npos && !is_namespace_declaration(n) && local_name(n) == local)
      return a.value.view();
  }
  return std::nullopt;
}

std::optional<bool> attr_bool(const XmlElement& element, std::string_view name) {
  const auto value = attr(element, name);
  if (!value) return std::nullopt;
  const std::string_view v = core::trim_unicode_white_space(*value);
  // Only these six words are read; anything else, such as "yes", gives none rather than false.
  if (v == "1" || v == "true" || v == "on") return true;
  if (v == "0" || v == "false" || v == "off") return false;
  return std::nullopt;
}

std::optional<std::int64_t> attr_i64(const XmlElement& element, std::string_view name) {
  const auto value = attr(element, name);
  if (!value) return std::nullopt;
  const std::string_view v = core::trim_unicode_white_space(*value);
  // An integer is tried first. Otherwise a finite float is clamped to ±9e18 and truncated toward
  // zero, so "12.9" gives 12 and "-1e30" gives -9000000000000000000.
  if (const auto i = core::parse_i64(v)) return i;
  const auto f = parse_finite(v);
  if (!f) return std::nullopt;
  const double clamped = std::fmax(-kI64ClampFromFloat, std::fmin(kI64ClampFromFloat, *f));
  return core::saturating_cast<std::int64_t>(std::trunc(clamped));
}

std::optional<double> attr_f64(const XmlElement& element, std::string_view name) {
  const auto value = attr(element, name);
  if (!value) return std::nullopt;
  return parse_finite(core::trim_unicode_white_space(*value));
}

const XmlElement* child(const XmlElement& element, std::string_view local) {
  // Element names are matched by local part only, so a prefixed request can never match and
  // returns null.
  if (local.find(':') != std::string_view::npos) return nullptr;
  for (const XmlNode& node : element.children) {
    const auto* e = std::get_if<XmlElement>(&node);
    if (e && local_name(e->name) == local) return e;
  }
  return nullptr;
}

XmlElement* child(XmlElement& element, std::string_view local) {
  // Reuses the const search; the const_cast only restores the constness the caller already had on
  // element.
  return const_cast<XmlElement*>(child(static_cast<const XmlElement&>(element), local));
}

std::optional<std::string_view> child_val(const XmlElement& element, std::string_view local) {
  const XmlElement* c = child(element, local);
  return c ? attr(*c, "val") : std::nullopt;
}

// An empty path returns the element itself; a missing step anywhere along the path gives null.
const XmlElement* child_path(const XmlElement& element, std::span<const std::string_view> path) {
  const XmlElement* at = &element;
  for (const std::string_view step : path) {
    at = child(*at, step);
    if (!at) return nullptr;
  }
  return at;
}

const XmlElement* child_path(const XmlElement& element, std::initializer_list<std::string_view> path) {
  return child_path(element, std::span<const std::string_view>(path.begin(), path.size()));
}

// Moves past text nodes and elements with another local name until it reaches a matching element
// or the end.
void ChildrenNamed::iterator::settle() {
  while (pos_ != end_) {
    const auto* e = std::get_if<XmlElement>(pos_);
    if (e && local_name(e->name) == local_) return;
    ++pos_;
  }
}

ChildrenNamed::iterator ChildrenNamed::begin() const {
  // The iterators hold raw pointers into the children vector, so that vector must not grow or
  // shrink while a ChildrenNamed range is being walked.
  const XmlNode* data = element_->children.data();
  return iterator(data, data + element_->children.size(), local_);
}

ChildrenNamed::iterator ChildrenNamed::end() const {
  const XmlNode* stop = element_->children.data() + element_->children.size();
  return iterator(stop, stop, local_);
}

// Depth-first in document order: a child's whole subtree is searched before that child's later
// siblings. The depth counts from the caller's value, and nothing below kMaxXmlDepth is seen.
const XmlElement* first_descendant(const XmlElement& element, std::string_view local, std::size_t depth) {
  if (depth > limits::kMaxXmlDepth) return nullptr;
  for (const XmlNode& node : element.children) {
    const auto* e = std::get_if<XmlElement>(&node);
    if (!e) continue;
    if (local_name(e->name) == local) return e;
    if (const XmlElement* found = first_descendant(*e, local, depth + 1)) return found;
  }
  return nullptr;
}

// Appends in document order and keeps descending into matches, so a match nested inside another
// match is collected too.
void collect_descendants(const XmlElement& element, std::string_view local, std::size_t depth,
                         std::vector<const XmlElement*>& out) {
  if (depth > limits::kMaxXmlDepth) return;
  for (const XmlNode& node : element.children) {
    const auto* e = std::get_if<XmlElement>(&node);
    if (!e) continue;
    if (local_name(e->name) == local) out.push_back(e);
    collect_descendants(*e, local, depth + 1, out);
  }
}

// Joins every text node beneath the element in document order, with no separators added between
// them.
std::string text_content(const XmlElement& element) {
  std::string out;
  append_text_recursive(element, out, 0);
  return out;
}

void append_text_recursive(const XmlElement& element, std::string& out, std::size_t depth) {
  if (depth > limits::kMaxXmlDepth) return;
  for (const XmlNode& node : element.children) {
    if (const auto* text = std::get_if<std::string>(&node)) {
      out += *text;
    } else {
      // Every child that is not a string is taken to be an element; std::get throws if it is
      // neither.
      append_text_recursive(std::get<XmlElement>(node), out, depth + 1);
    }
  }
}

}  // namespace vantrel::pptx
