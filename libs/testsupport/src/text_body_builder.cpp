// The text-body builder of the tests.
#include "vantrel/testsupport/text_body_builder.hpp"

#include <utility>

namespace vantrel::testsupport {

// Replaces the body properties as a whole.
TextBodyBuilder& TextBodyBuilder::body(model::BodyProperties properties) {
  body_.body = std::move(properties);
  return *this;
}

TextBodyBuilder& TextBodyBuilder::list_style(model::ListStyle list) {
  body_.list_style = std::move(list);
  return *this;
}

// Sets a single level through set_list_style_level and leaves the other levels as they are.
TextBodyBuilder& TextBodyBuilder::list_level(std::uint8_t level, model::ParagraphProperties properties) {
  model::set_list_style_level(body_.list_style, level, std::move(properties));
  return *this;
}

// Starts a new paragraph, which receives every later run until the next paragraph call. The level
// is clamped to 8, so a level of 12 is stored as 8.
TextBodyBuilder& TextBodyBuilder::paragraph(model::ParagraphProperties properties, std::uint8_t level) {
  model::Paragraph p;
  p.properties = std::move(properties);
  p.level = level > 8 ? 8 : level;
  body_.paragraphs.push_back(std::move(p));
  return *this;
}

// Applies to the last paragraph, creating one first if the body has none.
TextBodyBuilder& TextBodyBuilder::end_paragraph_props(model::RunProperties properties) {
  open_paragraph().end_properties = std::move(properties);
  return *this;
}

TextBodyBuilder& TextBodyBuilder::run(std::string text, model::RunProperties properties) {
  return add(model::run_kind::Run{}, std::move(text), std::move(properties));
}

TextBodyBuilder& TextBodyBuilder::field(std::string field_type, std::string text,
                                        model::RunProperties properties) {
  return add(model::run_kind::Field{std::move(field_type)}, std::move(text), std::move(properties));
}

// A break run carries empty text.
TextBodyBuilder& TextBodyBuilder::line_break(model::RunProperties properties) {
  return add(model::run_kind::Break{}, {}, std::move(properties));
}

TextBodyBuilder& TextBodyBuilder::math(std::string xml, std::string text, model::RunProperties properties) {
  return add(model::run_kind::Math{std::move(xml)}, std::move(text), std::move(properties));
}

// Creates a default paragraph on demand, so runs added before any paragraph call land in an
// implicit first paragraph. The returned reference points into the vector and is valid only until
// the next paragraph is pushed.
model::Paragraph& TextBodyBuilder::open_paragraph() {
  if (body_.paragraphs.empty()) paragraph();
  return body_.paragraphs.back();
}

// Wraps the properties in a RunPropertiesHandle and appends the run to the open paragraph.
TextBodyBuilder& TextBodyBuilder::add(model::TextRunKind kind, std::string text,
                                      model::RunProperties properties) {
  model::TextRun r;
  r.properties = model::RunPropertiesHandle(std::move(properties));
  r.kind = std::move(kind);
  r.text = std::move(text);
  open_paragraph().runs.push_back(std::move(r));
  return *this;
}

// Produces one paragraph that contains a single plain run.
model::TextBody single_run_body(std::string text, model::RunProperties properties) {
  return TextBodyBuilder().run(std::move(text), std::move(properties)).build();
}

}  // namespace vantrel::testsupport
