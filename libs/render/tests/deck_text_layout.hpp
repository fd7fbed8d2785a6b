// Decks built in code whose one text box is read from the file and laid out
// over the installed fonts.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "vantrel/fonts/font_db.hpp"
#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/model_builder.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::render::deck_text {

// One text box of 600 x 400 points at (20, 20) holding the given paragraphs.
inline testsupport::DeckBuilder text_box_deck(const std::string& paragraphs) {
  testsupport::DeckBuilder deck;
  deck.add_slide(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="Text"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr>)"
      R"(<p:spPr><a:xfrm><a:off x="254000" y="254000"/><a:ext cx="7620000" cy="5080000"/></a:xfrm>)"
      R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/>)" +
      paragraphs + "</p:txBody></p:sp>");
  return deck;
}

// The deck's text box laid out over the installed fonts.
inline text::LaidOutText lay_out(const testsupport::DeckBuilder& deck) {
  auto read = pptx::read_presentation(deck.build());
  EXPECT_TRUE(read.ok());
  if (!read.ok()) return {};
  const model::Presentation& presentation = read.value().presentation;
  const model::Shape& shape = presentation.slides.at(0)->shapes.at(0);
  text::TextBudget budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  text::TextLayoutRequest request;
  request.box = {20, 20, 620, 420};
  return text::layout_text_body_autofit(fonts::font_db(), testsupport::first_slide_context(presentation), shape,
                                        *shape.text, request, budget);
}

}  // namespace vantrel::render::deck_text
