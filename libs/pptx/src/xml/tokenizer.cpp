/*
 * Turns the input into tokens by advancing pos_. next dispatches on the byte at pos_: "<" goes to
 * markup, which picks end tag, comment, CDATA, DOCTYPE, processing instruction or start tag. "&"
 * goes to reference, and anything else is text up to the next "<" or "&". Tokens are string_views
 * into the input, so the input must outlive them. A failure sets failed_, after which every call
 * yields Error. AttributeScanner separately walks the attribute text that start_tag leaves in a
 * token.
 */
#include "xml/tokenizer.hpp"

#include <cstring>

#include "vantrel/core/format.hpp"
#include "vantrel/core/text.hpp"

namespace vantrel::pptx::xml {
namespace {

// Position of `needle` at or after `from`, or npos.
std::size_t find(std::string_view in, std::string_view needle, std::size_t from) {
  return from > in.size() ? std::string_view::npos : in.find(needle, from);
}

bool starts_with_ci(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && core::ascii_iequals(text.substr(0, word.size()), word);
}

// A byte that may begin an element name: an ASCII letter, "_", ":" or any
// byte of a multi-byte character.
bool is_name_start(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':' || b >= 0x80;
}

}  // namespace

void Tokenizer::fail(Token& token, std::string_view what) {
  failed_ = true;
  token.kind = TokenKind::Error;
  // pos_ has not been advanced yet, so the byte offset reported is where the failing token starts.
  token.error = core::format("{} at byte {}", what, pos_);
}

void Tokenizer::skip_past(Token& token, std::size_t opener, std::string_view terminator, TokenKind kind,
                          std::string_view what) {
  // For "<!-- x -->" the opener is 4 bytes, so token.text is " x " and pos_ lands after "-->".
  const std::size_t body = pos_ + opener;
  const std::size_t close = find(in_, terminator, body);
  if (close == std::string_view::npos) return fail(token, what);
  token.kind = kind;
  token.text = in_.substr(body, close - body);
  pos_ = close + terminator.size();
}

void Tokenizer::next(Token& token) {
  if (failed_) {
    token.kind = TokenKind::Error;
    return;
  }
  if (pos_ >= in_.size()) {
    token.kind = TokenKind::End;
    return;
  }
  const char c = in_[pos_];
  if (c == '<') return markup(token);
  if (c == '&') return reference(token);
  const char* begin = in_.data() + pos_;
  const std::size_t avail = in_.size() - pos_;
  const void* lt = std::memchr(begin, '<', avail);
  // The text run is cut at the first "<"; the "&" search below is limited to that run.
  const std::size_t len = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - begin) : avail;
  const void* amp = std::memchr(begin, '&', len);
  const std::size_t text_len = amp ? static_cast<std::size_t>(static_cast<const char*>(amp) - begin) : len;
  token.kind = TokenKind::Text;
  token.text = std::string_view(begin, text_len);
  pos_ += text_len;
}

void Tokenizer::reference(Token& token) {
  std::size_t j = pos_ + 1;
  while (j < in_.size() && in_[j] != ';' && in_[j] != '&' && in_[j] != '<') ++j;
  // A "&" or "<" before any ";" ends the scan, so "a & b <c>" is an error instead of a reference
  // swallowing markup.
  if (j >= in_.size() || in_[j] != ';') return fail(token, "\"&\" not closed by \";\"");
  token.kind = TokenKind::Reference;
  // The name may be empty for "&;"; judging the name is left to the consumer.
  token.name = in_.substr(pos_ + 1, j - pos_ - 1);
  pos_ = j + 1;
}

void Tokenizer::markup(Token& token) {
  const std::string_view rest = in_.substr(pos_);
  // The longer openers are tested before the bare "<!" below, so comments and CDATA are never
  // taken for unknown markup.
  if (rest.starts_with("</")) return skip_past(token, 2, ">", TokenKind::EndTag, "unclosed end tag");
  if (rest.starts_with("<!--")) return skip_past(token, 4, "-->", TokenKind::Ignored, "unclosed comment");
  if (rest.starts_with("<![CDATA[")) return skip_past(token, 9, "]]>", TokenKind::CData, "unclosed CDATA section");
  if (rest.starts_with("<!")) {
    // The keyword is matched case-insensitively.
    if (!starts_with_ci(rest.substr(2), "DOCTYPE")) return fail(token, "unknown markup after \"<!\"");
    // The declaration ends at the ">" that balances its "<", whatever an
    // internal subset holds; quoted literals may hold either bracket.
    std::size_t depth = 1;
    // Scanning starts after the nine bytes of "<!DOCTYPE", with depth 1 standing for its own "<".
    for (std::size_t j = pos_ + 9; j < in_.size(); ++j) {
      const char c = in_[j];
      if (c == '"' || c == '\'') {
        const std::size_t q = in_.find(c, j + 1);
        // An unmatched quote leaves the loop and reports an unclosed declaration.
        if (q == std::string_view::npos) break;
        j = q;
      } else if (c == '<') {
        ++depth;
      } else if (c == '>' && --depth == 0) {
        token.kind = TokenKind::Ignored;
        pos_ = j + 1;
        return;
      }
    }
    return fail(token, "unclosed document type declaration");
  }
  if (rest.starts_with("<?"))
    return skip_past(token, 2, "?>", TokenKind::Ignored, "unclosed processing instruction or declaration");
  start_tag(token);
}

void Tokenizer::start_tag(Token& token) {
  const std::size_t name_begin = pos_ + 1;
  // "<" before a space, a digit, ">" or the end of input starts no markup:
  // text such as "costs < revenue" is not well-formed and is not taken for a tag.
  if (name_begin >= in_.size() || !is_name_start(in_[name_begin])) return fail(token, "malformed markup after \"<\"");
  std::size_t j = name_begin;
  while (j < in_.size()) {
    const char c = in_[j];
    if (is_xml_space(c) || c == '/' || c == '>') break;
    // A quote ends the name as well, so in a malformed tag such as <a"x"> the quoted run is left
    // to the attribute scan.
    if (c == '"' || c == '\'') break;
    ++j;
  }
  const std::size_t name_end = j;
  // Finds the closing ">"; one inside a quoted attribute value does not count.
  while (j < in_.size()) {
    const char c = in_[j];
    if (c == '>') break;
    if (c == '"' || c == '\'') {
      const void* q = std::memchr(in_.data() + j + 1, c, in_.size() - j - 1);
      if (!q) return fail(token, "attribute value not closed");
      // j jumps to the closing quote; the ++j below moves past it.
      j = static_cast<std::size_t>(static_cast<const char*>(q) - in_.data());
    }
    ++j;
  }
  if (j >= in_.size()) return fail(token, "unclosed start tag");
  // For "<a/>", the name ends at "/" (name_end 2), j stops at ">" (3), the byte before it is "/",
  // and the attribute text is empty.
  const bool empty = j > name_begin && in_[j - 1] == '/';
  const std::size_t attr_end = empty ? j - 1 : j;
  token.kind = empty ? TokenKind::EmptyTag : TokenKind::StartTag;
  token.name = in_.substr(name_begin, name_end - name_begin);
  // The attribute text keeps the white space that follows the name.
  token.attributes = name_end < attr_end ? in_.substr(name_end, attr_end - name_end) : std::string_view();
  pos_ = j + 1;
}

// Returns the next attribute that has a name and a quoted value, or false when the text is used
// up.
bool AttributeScanner::next(RawAttribute& out) {
  const std::size_t n = in_.size();
  while (pos_ < n) {
    while (pos_ < n && is_xml_space(in_[pos_])) ++pos_;
    if (pos_ >= n) return false;
    const std::size_t name_begin = pos_;
    while (pos_ < n && !is_xml_space(in_[pos_]) && in_[pos_] != '=') {
      // A quoted run inside a broken name is stepped over whole.
      if (in_[pos_] == '"' || in_[pos_] == '\'') {
        const std::size_t q = in_.find(in_[pos_], pos_ + 1);
        // An unclosed quote sets pos_ to n, and the ++pos_ below then pushes it one past the end,
        // which the clamp after the loop undoes.
        pos_ = q == std::string_view::npos ? n : q;
      }
      ++pos_;
    }
    if (pos_ > n) pos_ = n;
    const std::string_view name = in_.substr(name_begin, pos_ - name_begin);
    std::size_t j = pos_;
    while (j < n && is_xml_space(in_[j])) ++j;
    // pos_ is left at the end of the bare name, so the next iteration reads the following token as
    // a fresh name.
    if (j >= n || in_[j] != '=') continue;  // no "=": skipped, the next token is a name
    ++j;
    while (j < n && is_xml_space(in_[j])) ++j;
    if (j < n && (in_[j] == '"' || in_[j] == '\'')) {
      const std::size_t q = in_.find(in_[j], j + 1);
      if (q == std::string_view::npos) {
        // An unclosed quoted value ends the scan; attributes after it are lost.
        pos_ = n;
        return false;
      }
      pos_ = q + 1;
      // A value with no name, as in ="x", is consumed and skipped.
      if (name.empty()) continue;
      out.name = name;
      out.value = in_.substr(j + 1, q - j - 1);
      return true;
    }
    // An unquoted value: skipped up to the next white space.
    while (j < n && !is_xml_space(in_[j])) ++j;
    pos_ = j;
  }
  return false;
}

}  // namespace vantrel::pptx::xml
