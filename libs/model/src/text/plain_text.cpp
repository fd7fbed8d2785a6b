// Plain text to and from text bodies.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vantrel/model/text.hpp"

namespace vantrel::model {

Paragraph plain_paragraph(std::string_view text) {
  Paragraph paragraph;
  // An empty line yields a paragraph with no runs, not one with an empty run, so
  // paragraphs_are_empty treats it as empty.
  if (!text.empty()) paragraph.runs.push_back(TextRun{{}, run_kind::Run{}, std::string(text)});
  return paragraph;
}

TextBody text_body_from_plain_text(std::string_view text) {
  // CR LF and lone CR both end a line.
  std::string normalized;
  normalized.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normalized.push_back('\n');
      // Skipping the LF here turns "a\r\nb\rc" into "a\nb\nc", which gives three paragraphs and
      // not four.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      normalized.push_back(text[i]);
    }
  }
  TextBody body;
  std::string_view rest = normalized;
  // Each line becomes one paragraph, so the body always has at least one: "" gives a single empty
  // paragraph, and "a\n" gives "a" followed by an empty second paragraph.
  while (true) {
    std::size_t end = rest.find('\n');
    body.paragraphs.push_back(plain_paragraph(rest.substr(0, end)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return body;
}

std::vector<std::string> paragraph_plain_texts(const std::vector<Paragraph>& paragraphs) {
  std::vector<std::string> texts;
  texts.reserve(paragraphs.size());
  for (const Paragraph& paragraph : paragraphs) {
    std::string text;
    for (const TextRun& run : paragraph.runs) {
      // A break run contributes a vertical tab, which keeps a line break inside a paragraph
      // distinct from the '\n' that join_lines puts between paragraphs.
      if (std::holds_alternative<run_kind::Break>(run.kind))
        text.push_back('\v');
      else
        text += run.text;
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

std::string join_lines(const TextBody& body) {
  std::string joined;
  bool first = true;
  for (const std::string& text : paragraph_plain_texts(body.paragraphs)) {
    if (!first) joined.push_back('\n');
    joined += text;
    first = false;
  }
  return joined;
}

bool paragraphs_are_empty(const TextBody& body) {
  for (const Paragraph& paragraph : body.paragraphs) {
    for (const TextRun& run : paragraph.runs) {
      // A break counts as content even without text. A body with no paragraphs, or with only
      // paragraphs that have no runs, is empty.
      if (std::holds_alternative<run_kind::Break>(run.kind) || !run.text.empty()) return false;
    }
  }
  return true;
}

}  // namespace vantrel::model
