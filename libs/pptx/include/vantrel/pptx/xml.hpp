// The program's own XML element tree, built from a part's bytes by a lenient
// tokenizer, with the queries every reader uses and the writer that turns a
// subtree back into text.
//
//  XmlElement      qualified name as written, attributes and children in document order
//  XmlNode         an element or a (never empty) text
//  build_element_tree   bytes (UTF-8, or UTF-16 with a byte-order mark) to a tree
//  attr, child ... queries that match names by local name (the prefix is ignored)
//  write_element, serialize_fragment   a subtree back to XML text
//
// Names and attribute values are held in XmlString, a 16-byte string that
// keeps up to 15 bytes inline, so that a typical DrawingML element costs no
// heap allocation beyond its parent's child list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vantrel/core/result.hpp"
#include "vantrel/pptx/error.hpp"

namespace vantrel::pptx {

// An owned UTF-8 string of at most 4 GiB, stored inline up to 15 bytes.
class XmlString {
 public:
  XmlString() noexcept { set_inline_size(0); }
  XmlString(std::string_view text) {  // NOLINT: implicit by design
    if (text.size() > kInlineCapacity) {
      assign_heap(text);
    } else {
      if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
      set_inline_size(text.size());
    }
  }
  XmlString(const char* text) : XmlString(std::string_view(text)) {}  // NOLINT
  XmlString(const std::string& text) : XmlString(std::string_view(text)) {}  // NOLINT
  XmlString(const XmlString& other) : XmlString(other.view()) {}
  XmlString(XmlString&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.set_inline_size(0);
  }
  XmlString& operator=(const XmlString& other);
  XmlString& operator=(XmlString&& other) noexcept {
    if (this != &other) {
      if (!is_inline()) free_heap();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.set_inline_size(0);
    }
    return *this;
  }
  ~XmlString() {
    if (!is_inline()) free_heap();
  }

  std::string_view view() const noexcept {
    if (is_inline()) return std::string_view(bytes_, inline_size());
    const char* ptr = nullptr;
    std::uint32_t size = 0;
    std::memcpy(&ptr, bytes_, sizeof ptr);
    std::memcpy(&size, bytes_ + sizeof ptr, sizeof size);
    return std::string_view(ptr, size);
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: implicit by design
  operator std::string() const { return std::string(view()); }   // NOLINT: implicit by design
  std::string str() const { return std::string(view()); }
  const char* data() const noexcept { return view().data(); }
  std::size_t size() const noexcept { return view().size(); }
  bool empty() const noexcept { return size() == 0; }

  friend bool operator==(const XmlString& a, const XmlString& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const XmlString& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const XmlString& a, const char* b) noexcept { return a.view() == b; }

 private:
  static constexpr std::size_t kInlineCapacity = 15;
  static constexpr unsigned char kHeapTag = 0xFF;

  // Inline: the text in bytes_[0..15) and its size in bytes_[15]. On the
  // heap: the pointer in bytes_[0..8), the size in bytes_[8..12) and kHeapTag in bytes_[15].
  bool is_inline() const noexcept { return static_cast<unsigned char>(bytes_[kInlineCapacity]) != kHeapTag; }
  std::size_t inline_size() const noexcept { return static_cast<unsigned char>(bytes_[kInlineCapacity]); }
  void set_inline_size(std::size_t n) noexcept { bytes_[kInlineCapacity] = static_cast<char>(n); }
  void assign_heap(std::string_view text);
  void free_heap() noexcept;

  alignas(8) char bytes_[kInlineCapacity + 1];
};

struct XmlAttribute {
  XmlString name;   // the qualified name as written (xmlns:r, r:id, val)
  XmlString value;  // the value after attribute-value normalisation

  friend bool operator==(const XmlAttribute&, const XmlAttribute&) = default;
};

struct XmlElement;
// A child: an element, or a text that is never empty (adjacent texts are merged).
using XmlNode = std::variant<XmlElement, std::string>;

struct XmlElement {
  XmlString name;                        // qualified name as written (p:sp)
  std::vector<XmlAttribute> attributes;  // in document order, namespace declarations included
  std::vector<XmlNode> children;         // in document order

  friend bool operator==(const XmlElement&, const XmlElement&) = default;
};

// ---- Building ----

// The root element of an XML document: UTF-8 (an optional UTF-8 mark is
// skipped) or UTF-16 with its byte-order mark. Fails with a MalformedXml
// error on a tokenizer error anywhere in the input, on "no root element",
// and beyond the element and depth limits of limits.hpp.
core::Result<XmlElement, ConvertError> build_element_tree(std::span<const std::uint8_t> bytes);
core::Result<XmlElement, ConvertError> build_element_tree(std::string_view bytes);

// CR LF becomes LF, then every remaining CR becomes LF.
std::string normalize_line_ends(std::string text);
// Appends text to the element's last child when that is a text, else pushes a
// new text child; empty text does nothing.
void append_text_node(XmlElement& element, std::string_view text);

// The first n code points of the text (the whole text when shorter).
std::string truncate_chars(std::string_view text, std::size_t n);
// The first n characters that XML allows (TAB, LF, CR, U+0020 and up except
// U+FFFE and U+FFFF); the others are removed and not counted.
std::string sanitize_xml_chars(std::string_view text, std::size_t n);

// ---- Queries (all match by local name, the part after the last colon) ----

std::string_view local_name(std::string_view qualified_name);
// The part of the element's name before its first colon; empty without one.
std::string_view name_prefix(const XmlElement& element);

// The value of the attribute: an unprefixed query takes an exact match first,
// then any prefixed attribute (not a namespace declaration) with that local
// name; a prefixed query ("r:id") matches any prefixed attribute with its
// local name, whatever the prefix.
std::optional<std::string_view> attr(const XmlElement& element, std::string_view name);
// "1", "true", "on" / "0", "false", "off" after trimming white space.
std::optional<bool> attr_bool(const XmlElement& element, std::string_view name);
// A whole decimal integer, else a float clamped to +-9e18 and truncated.
std::optional<std::int64_t> attr_i64(const XmlElement& element, std::string_view name);
// A decimal float; none when it does not parse or is not finite.
std::optional<double> attr_f64(const XmlElement& element, std::string_view name);

// The first child element with that local name (nullptr when none).
const XmlElement* child(const XmlElement& element, std::string_view local);
XmlElement* child(XmlElement& element, std::string_view local);
// The val attribute of the first child with that local name.
std::optional<std::string_view> child_val(const XmlElement& element, std::string_view local);
// Follows `child` one local name at a time; an empty path gives the element.
const XmlElement* child_path(const XmlElement& element, std::span<const std::string_view> path);
const XmlElement* child_path(const XmlElement& element, std::initializer_list<std::string_view> path);

// The child elements with one local name, in document order, as a range:
//   for (const XmlElement& p : children_named(body, "p")) ...
class ChildrenNamed {
 public:
  class iterator {
   public:
    using value_type = XmlElement;
    using difference_type = std::ptrdiff_t;
    using reference = const XmlElement&;
    using pointer = const XmlElement*;
    using iterator_category = std::forward_iterator_tag;

    iterator() = default;
    iterator(const XmlNode* pos, const XmlNode* end, std::string_view local) : pos_(pos), end_(end), local_(local) {
      settle();
    }
    reference operator*() const { return std::get<XmlElement>(*pos_); }
    pointer operator->() const { return &std::get<XmlElement>(*pos_); }
    iterator& operator++() {
      ++pos_;
      settle();
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.pos_ == b.pos_; }

   private:
    void settle();
    const XmlNode* pos_ = nullptr;
    const XmlNode* end_ = nullptr;
    std::string_view local_;
  };

  ChildrenNamed(const XmlElement& element, std::string_view local) : element_(&element), local_(local) {}
  iterator begin() const;
  iterator end() const;

 private:
  const XmlElement* element_;
  std::string_view local_;
};
inline ChildrenNamed children_named(const XmlElement& element, std::string_view local) {
  return ChildrenNamed(element, local);
}

// Depth-first, document order; a matching child is returned before its own
// subtree is searched. Elements deeper than the depth limit are not looked into.
const XmlElement* first_descendant(const XmlElement& element, std::string_view local, std::size_t depth = 0);
// Appends every matching descendant in document (pre-)order.
void collect_descendants(const XmlElement& element, std::string_view local, std::size_t depth,
                         std::vector<const XmlElement*>& out);
// All descendant text in document order, nothing inserted between pieces.
std::string text_content(const XmlElement& element);
void append_text_recursive(const XmlElement& element, std::string& out, std::size_t depth);

// ---- Writing ----

// Appends the element and its subtree as XML text (no declaration, no
// indentation); elements deeper than the depth limit are left out.
void write_element(const XmlElement& element, std::string& out, std::size_t depth = 0);
// The element as a standalone fragment: a copy that also carries those of the
// given namespace declarations (xmlns:p form only) whose prefix its subtree uses.
std::string serialize_fragment(const XmlElement& element, std::span<const XmlAttribute> declarations);
// Adds the prefixes of element and attribute names in the subtree (not xml or
// xmlns on attributes).
void collect_used_prefixes(const XmlElement& element, std::set<std::string, std::less<>>& prefixes,
                           std::size_t depth);

// Whether an attribute refers to a relationship: a prefixed name (not a
// namespace declaration) with local name id, dm, lo, qs, cs, link, pict,
// href or embed, and a non-empty value.
bool is_relationship_ref_attr(std::string_view name, std::string_view value);
void extend_relationship_ref_values(std::vector<std::string>& out, std::span<const XmlAttribute> attributes);
// The relationship-reference values of the subtree in document order, duplicates kept.
void collect_relationship_refs(const XmlElement& element, std::vector<std::string>& out, std::size_t depth);
bool has_relationship_refs(const XmlElement& element);

}  // namespace vantrel::pptx
