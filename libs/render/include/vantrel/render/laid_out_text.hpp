// LaidOutText: what the text engine's layout hands to its drawing side and
// to the renderer: the glyph runs to draw and the runs it set aside.
#pragma once
#include <vector>

#include "vantrel/model/color.hpp"

namespace vantrel::render {

// Glyphs that share one face, one size and one set of paint attributes on
// one line.
struct GlyphRun {
  // The text colour; a colour whose alpha byte is 0 is not filled.
  model::PackedColor color = model::OPAQUE_BLACK;
  // The style's opacity: 0 for an explicit no-fill, else 1.
  double opacity = 1.0;
};

struct LaidOutText {
  // Every glyph run to draw, in emission order.
  std::vector<GlyphRun> runs;
  // Bullet runs of paragraphs whose text is empty; not drawn, except for the
  // shape being edited.
  std::vector<GlyphRun> empty_paragraph_runs;
};

}  // namespace vantrel::render
