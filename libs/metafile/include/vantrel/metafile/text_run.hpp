// MetafileTextRun: one run of metafile text as the players record it, with
// its font, advances, placement in device units, clip and colours. The
// picture conversion and the metafile text drawing read it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/color.hpp"

namespace vantrel::metafile {

// A clip or bounding rectangle of a text run.
struct TextRunRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  friend bool operator==(const TextRunRect&, const TextRunRect&) = default;
};

// The device vectors of one logical unit along the text direction (a, b) and
// across it, pointing down the glyphs (c, d).
struct TextRunFrame {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
};

struct MetafileTextRun {
  std::string text;              // UTF-8
  std::vector<float> advances;   // one per character, logical units; or empty
  std::string family;            // the font's face name; empty without a font
  float height = 0;              // as in the font: negative = character height, positive = cell height
  float width = 0;
  std::uint16_t weight = 0;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::uint8_t charset = 0;
  std::optional<std::vector<TextRunRect>> clip;  // absent as recorded; set by the picture conversion
  TextRunFrame frame;
  double origin_x = 0;           // the device reference point
  double origin_y = 0;
  std::optional<TextRunRect> clip_box;  // device units
  model::PackedColor text_color = model::OPAQUE_BLACK;
  bool background_opaque = false;
  model::PackedColor background_color = model::OPAQUE_WHITE;
  std::uint8_t horizontal_align = 0;  // 0 left, 1 centre, 2 right
  std::uint8_t vertical_align = 0;    // 0 top, 1 baseline, 2 bottom
};

}  // namespace vantrel::metafile
