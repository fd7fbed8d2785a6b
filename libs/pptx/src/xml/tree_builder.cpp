#include <cstring>
#include <iterator>
#include <optional>

#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/xml.hpp"
#include "xml/references.hpp"
#include "xml/start_tag.hpp"
#include "xml/tokenizer.hpp"

namespace vantrel::pptx {
namespace xml {

XmlElement start_tag_to_element(const Token& tag, StartTagScratch& scratch) {
  XmlElement element;
  element.name = lossy_name(tag.name);
  if (tag.attributes.empty()) return element;
  scratch.attributes.clear();
  AttributeScanner scanner(tag.attributes);
  RawAttribute raw;
  while (scanner.next(raw))
    scratch.attributes.push_back({lossy_name(raw.name), normalize_attribute_value(raw.value, scratch.value)});
  element.attributes.assign(std::make_move_iterator(scratch.attributes.begin()),
                            std::make_move_iterator(scratch.attributes.end()));
  return element;
}

namespace {

// The bytes the tokenizer reads: UTF-16 (after its mark) transcoded to UTF-8
// with a leading XML declaration removed, or the UTF-8 bytes after an
// optional mark. `storage` holds transcoded text.
std::string_view decode_input(std::string_view bytes, std::string& storage) {
  if (bytes.size() >= 2 && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
    const bool little_endian = bytes[0] == '\xFF';
    std::string_view units = bytes.substr(2);
    units = units.substr(0, units.size() & ~std::size_t{1});  // a trailing odd byte is ignored
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(units.data()), units.size());
    storage = little_endian ? core::utf16le_to_utf8(span) : core::utf16be_to_utf8(span);
    // The declaration names UTF-16, which the text no longer is.
    if (storage.starts_with("<?xml")) {
      const std::size_t close = storage.find("?>", 5);
      if (close != std::string::npos) storage.erase(0, close + 2);
    }
    return storage;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

// Builds the tree from tokens. Children of the open elements wait in one
// shared list and move into an exactly sized child list when their parent
// closes, so no child list is ever grown.
class TreeBuilder {
 public:
  TreeBuilder() { open_.reserve(limits::kMaxXmlDepth); }

  core::Result<XmlElement, ConvertError> build(std::string_view input) {
    Tokenizer tokenizer(input);
    Token token;
    for (;;) {
      tokenizer.next(token);
      switch (token.kind) {
        case TokenKind::StartTag:
          if (root_) break;
          if (++count_ > limits::kMaxXmlElements || open_.size() >= limits::kMaxXmlDepth)
            return fail("document too large or too deeply nested");
          open_.push_back({start_tag_to_element(token, scratch_), pending_.size()});
          break;
        case TokenKind::EmptyTag:
          if (root_) break;
          if (++count_ > limits::kMaxXmlElements) return fail("document too large");
          deliver(start_tag_to_element(token, scratch_));
          break;
        case TokenKind::EndTag:
          if (!open_.empty()) close_innermost();
          break;
        case TokenKind::Text:
          if (!open_.empty() && core::is_valid_utf8(token.text)) append_text(token.text, LineEnds::Normalize);
          break;
        case TokenKind::CData:
          if (!open_.empty()) {
            if (core::is_valid_utf8(token.text)) {
              append_text(token.text, LineEnds::Normalize);
            } else {
              append_text(core::utf8_lossy(token.text), LineEnds::Normalize);
            }
          }
          break;
        case TokenKind::Reference:
          if (!open_.empty()) {
            scratch_.value.clear();
            if (xml::append_reference(token.name, scratch_.value)) append_text(scratch_.value, LineEnds::Keep);
          }
          break;
        case TokenKind::Ignored:
          break;
        case TokenKind::Error:
          return fail(std::move(token.error));
        case TokenKind::End:
          while (!open_.empty()) close_innermost();
          if (!root_) return fail("no root element");
          return std::move(*root_);
      }
    }
  }

 private:
  struct Frame {
    XmlElement element;
    std::size_t first_child;  // index in pending_ of its first child
  };

  static core::Err<ConvertError> fail(std::string message) {
    return core::make_err(ConvertError::malformed_xml(std::move(message)));
  }

  void deliver(XmlElement&& element) {
    if (open_.empty()) {
      root_.emplace(std::move(element));
    } else {
      pending_.emplace_back(std::in_place_type<XmlElement>, std::move(element));
    }
  }

  void close_innermost() {
    Frame& frame = open_.back();
    const auto first = pending_.begin() + static_cast<std::ptrdiff_t>(frame.first_child);
    frame.element.children.assign(std::make_move_iterator(first), std::make_move_iterator(pending_.end()));
    pending_.erase(first, pending_.end());
    XmlElement element = std::move(frame.element);
    open_.pop_back();
    deliver(std::move(element));
  }

  // Text and CDATA have their line ends normalised; what a reference stands for is kept.
  enum class LineEnds { Normalize, Keep };

  // Appends text to the innermost open element, joining it to a text just before it.
  void append_text(std::string_view text, LineEnds line_ends) {
    if (text.empty()) return;
    std::string* last = pending_.size() > open_.back().first_child ? std::get_if<std::string>(&pending_.back()) : nullptr;
    const bool normalize = line_ends == LineEnds::Normalize && std::memchr(text.data(), '\r', text.size()) != nullptr;
    if (!last) {
      // A new text node starts at the exact size of its first piece.
      auto& node = pending_.emplace_back(std::in_place_type<std::string>, text);
      if (normalize) std::get<std::string>(node) = normalize_line_ends(std::move(std::get<std::string>(node)));
      return;
    }
    const std::size_t start = last->size();
    last->append(text);
    if (normalize) last->replace(start, std::string::npos, normalize_line_ends(last->substr(start)));
  }

  std::vector<Frame> open_;
  std::vector<XmlNode> pending_;
  std::optional<XmlElement> root_;
  std::size_t count_ = 0;
  StartTagScratch scratch_;
};

}  // namespace
}  // namespace xml

core::Result<XmlElement, ConvertError> build_element_tree(std::string_view bytes) {
  std::string storage;
  return xml::TreeBuilder().build(xml::decode_input(bytes, storage));
}

core::Result<XmlElement, ConvertError> build_element_tree(std::span<const std::uint8_t> bytes) {
  return build_element_tree(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string normalize_line_ends(std::string text) {
  if (text.find('\r') == std::string::npos) return text;
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      text[out++] = '\n';
    } else {
      text[out++] = text[i];
    }
  }
  text.resize(out);
  return text;
}

void append_text_node(XmlElement& element, std::string_view text) {
  if (text.empty()) return;
  if (!element.children.empty()) {
    if (auto* last = std::get_if<std::string>(&element.children.back())) {
      last->append(text);
      return;
    }
  }
  element.children.emplace_back(std::in_place_type<std::string>, text);
}

}  // namespace vantrel::pptx
