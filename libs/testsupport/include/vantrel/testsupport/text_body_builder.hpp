// TextBodyBuilder: model text bodies built in code, one line per body,
// paragraph or run, with the properties written as designated initialisers:
//
//   model::TextBody body = TextBodyBuilder()
//       .body({.wrap = false})
//       .paragraph({.align = model::TextAlign::r, .rtl = true})
//       .run("Hello ", {.latin = "Fixture Liga", .size = 12.0})
//       .field("slidenum", "3")
//       .line_break()
//       .end_paragraph_props({.size = 20.0})
//       .build();
//
// A run added before any paragraph opens one with unset properties.
#pragma once
#include <cstdint>
#include <string>

#include "vantrel/model/text.hpp"

namespace vantrel::testsupport {

class TextBodyBuilder {
 public:
  TextBodyBuilder& body(model::BodyProperties properties);
  TextBodyBuilder& list_style(model::ListStyle list);
  // Sets the list style's properties at one level (0..8).
  TextBodyBuilder& list_level(std::uint8_t level, model::ParagraphProperties properties);

  // Opens a new paragraph; later runs go into it.
  TextBodyBuilder& paragraph(model::ParagraphProperties properties = {}, std::uint8_t level = 0);
  // The end-of-paragraph run properties of the open paragraph.
  TextBodyBuilder& end_paragraph_props(model::RunProperties properties);

  TextBodyBuilder& run(std::string text, model::RunProperties properties = {});
  // A field of the given type showing its stored text.
  TextBodyBuilder& field(std::string field_type, std::string text, model::RunProperties properties = {});
  TextBodyBuilder& line_break(model::RunProperties properties = {});
  // A math run: its XML and the plain text the model keeps for it.
  TextBodyBuilder& math(std::string xml, std::string text, model::RunProperties properties = {});

  const model::TextBody& get() const { return body_; }
  model::TextBody build() const { return body_; }

 private:
  model::Paragraph& open_paragraph();
  TextBodyBuilder& add(model::TextRunKind kind, std::string text, model::RunProperties properties);

  model::TextBody body_;
};

// A body of one paragraph holding one run.
model::TextBody single_run_body(std::string text, model::RunProperties properties = {});

}  // namespace vantrel::testsupport
