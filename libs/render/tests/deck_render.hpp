// Decks built in code, read and their first slide rendered as a slide job
// renders it.
#pragma once
#include <gtest/gtest.h>

#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace vantrel::render::deck_render {

// Reads the deck and renders its first slide at `scale` pixels per point;
// an empty slide (and a test failure) when the deck cannot be read.
inline RenderedSlide render_first_slide(const testsupport::DeckBuilder& deck, double scale = 1) {
  auto read = pptx::read_presentation(deck.build());
  EXPECT_TRUE(read.ok());
  if (!read.ok()) return {};
  RenderOptions options;
  options.scale = scale;
  return render_slide_guarded(read.value().presentation, 0, options);
}

}  // namespace vantrel::render::deck_render
