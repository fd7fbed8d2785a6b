// EMF+ text: the font record of an EMF+ font object, the line splitting and
// word wrapping of DrawString (with its own estimate of character widths),
// the advances of DrawDriverString's glyph positions, and drawing one line of
// text through the device context inside the EMF+ drawing frame.
//
// Text is not laid out here beyond lines: each line becomes one text drawing
// of the device context, shaped when the picture is rasterised.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device_context/device_context.hpp"
#include "emfplus/emf_plus_objects.hpp"
#include "emfplus/emf_plus_state.hpp"

namespace vantrel::metafile {

// Text-alignment codes of a text run, combined by addition as GDI's text-align flags.
inline constexpr std::uint32_t EMF_PLUS_TEXT_LEFT_TOP = 0;
inline constexpr std::uint32_t EMF_PLUS_TEXT_RIGHT = 2;
inline constexpr std::uint32_t EMF_PLUS_TEXT_CENTRE = 6;
inline constexpr std::uint32_t EMF_PLUS_TEXT_BOTTOM = 8;
inline constexpr std::uint32_t EMF_PLUS_TEXT_BASELINE = 24;

// What one line of EMF+ text is drawn with.
struct EmfPlusTextRunSettings {
  LogFont font;
  PackedColor color = model::OPAQUE_BLACK;
  std::uint32_t align = EMF_PLUS_TEXT_LEFT_TOP;
  std::optional<LogicalRect> clip;  // world units; absent = not clipped
};

// The font record of a font object: its size in world units (the em size in
// its unit at the DPI, divided by the page factor unless the unit is world)
// as a negative height, weight 700 for bold, and the italic, underline and
// strike-out style bits.
LogFont emf_plus_text_font(double dpi, double page_factor, const EmfPlusFont& font);

// The lines of a text: split at line feeds, carriage returns removed, each
// piece word-wrapped to `width` when `wrap` is set. A text ending in a line
// feed ends with an empty line; an empty text is one empty line.
std::vector<std::u16string> wrap_text_lines(std::u16string_view text, bool wrap, double width, double size);
// One line wrapped to `width` by estimated character widths (a fraction of
// `size` per character class): words move to a new line as a whole, a word
// wider than the width is broken between characters. Unchanged when the size
// is not positive or the width not finite.
std::vector<std::u16string> wrap_string_line(std::u16string_view line, double width, double size);

// The x differences of consecutive positions; the last glyph repeats the
// advance before it, and a single glyph gets half the em size.
std::vector<float> glyph_advances_from_positions(std::span<const core::Point> positions, double em_size);

// Draws one line at the world point (x, y) inside the frame, with the extra
// matrix applied before the frame's: the device context takes the run's
// colour, a transparent background, its alignment and font for the one text
// drawing, and gets them back afterwards.
void draw_emf_plus_text_run(const EmfPlusDrawFrame& frame, DeviceContext& dc, double x, double y,
                            std::u16string_view text, std::span<const float> advances,
                            const EmfPlusTextRunSettings& settings, const XForm& extra);

}  // namespace vantrel::metafile
