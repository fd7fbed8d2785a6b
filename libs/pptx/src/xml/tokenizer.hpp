// The lenient XML tokenizer behind build_element_tree. It reports markup as
// views into the input and never checks end-tag names, so crossed and
// unmatched end tags pass; what it refuses (an unclosed tag, comment, CDATA
// section, processing instruction or document type declaration, a reference
// without ";", "<!" starting no known markup, "<" followed by no name, "/", "!"
// or "?") ends the document with an error.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::pptx::xml {

enum class TokenKind {
  StartTag,   // name, attributes = the text between the name and ">"
  EmptyTag,   // name, attributes = the text between the name and "/>"
  EndTag,     // the name is not reported
  Text,       // text = raw characters up to the next "<" or "&"
  CData,      // text = the section's content
  Reference,  // name = the characters between "&" and ";"
  Ignored,    // comment, declaration, processing instruction, document type declaration
  End,
  Error,      // error = what is wrong
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view name;
  std::string_view attributes;
  std::string_view text;
  std::string error;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view input) : in_(input) {}
  // Fills `token` with the next token; after End or Error it keeps giving the same.
  void next(Token& token);

 private:
  void markup(Token& token);
  void start_tag(Token& token);
  void reference(Token& token);
  // Markup of `opener` bytes that runs to `terminator`: a token of `kind` with
  // the text between them, or an error saying `what` when none follows.
  void skip_past(Token& token, std::size_t opener, std::string_view terminator, TokenKind kind,
                 std::string_view what);
  void fail(Token& token, std::string_view what);

  std::string_view in_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// One attribute of a start tag as written: name and the raw text between the quotes.
struct RawAttribute {
  std::string_view name;
  std::string_view value;
};

// Walks the attribute text of a start tag. An attribute without "=" or with
// an unquoted value is skipped and the ones after it are still read.
class AttributeScanner {
 public:
  explicit AttributeScanner(std::string_view text) : in_(text) {}
  bool next(RawAttribute& out);

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

inline bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace vantrel::pptx::xml
