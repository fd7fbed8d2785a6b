// Tests of preset patterns: masks, canvas anchoring across shapes, opacity
// and singular transforms.
#include <gtest/gtest.h>

#include "stroke_test_canvas.hpp"
#include "vantrel/render/pattern_fill.hpp"

namespace vantrel::render {
namespace {

using stroke_test::Canvas;

constexpr model::PackedColor FG = model::OPAQUE_BLACK;
constexpr model::PackedColor BG = model::OPAQUE_WHITE;

// One pattern pixel is 0.75 user units; at 4/3 canvas pixels per unit it
// covers exactly one canvas pixel.
const core::Affine UNIT_PIXELS = core::Affine::scale(4.0 / 3.0, 4.0 / 3.0);

// Fills an 18 x 18 user-unit square, which is 24 x 24 canvas pixels at UNIT_PIXELS, with black on
// white.
Canvas pattern(std::string_view preset, const core::Affine& t = UNIT_PIXELS, double opacity = 1) {
  Canvas canvas(24, 24);
  draw_pattern_fill(canvas.context, preset, FG, BG, opacity, core::rect_path({0, 0, 18, 18}), t);
  canvas.finish();
  return canvas;
}

// A red channel under 64 marks a foreground pixel, because the background is white.
bool is_fg(const Canvas& c, int x, int y) { return c.at(x, y, 0) < 64; }

TEST(PatternFill, PresetMasksPlacePixels) {
  struct Probe {
    std::string_view preset;
    int x, y;
    bool foreground;
  };
  // Sample pixels per preset: horz marks rows 0 and 8 but not row 1, vert marks column 0 but not
  // 1, dnDiag runs down-right from (0, 0), upDiag has (7, 0) but not (0, 0), and pct50 alternates.
  const Probe probes[] = {
      {"horz", 3, 0, true},    {"horz", 3, 1, false},   {"horz", 3, 8, true},    {"vert", 0, 5, true},
      {"vert", 1, 5, false},   {"dnDiag", 0, 0, true},  {"dnDiag", 7, 7, true},  {"dnDiag", 7, 0, false},
      {"upDiag", 7, 0, true},  {"upDiag", 0, 0, false}, {"pct50", 0, 0, true},   {"pct50", 1, 0, false},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(is_fg(pattern(p.preset), p.x, p.y), p.foreground) << p.preset << " at " << p.x << ", " << p.y;

  // Unknown names, and known names in another letter case, fall back to the pct50 mask.
  EXPECT_EQ(pattern_mask("nonsense"), pattern_mask("pct50"));
  EXPECT_EQ(pattern_mask("Horz"), pattern_mask("pct50"));
}

// Two shapes placed apart continue one pattern: cells are anchored at the
// canvas origin, not at each shape.
TEST(PatternFill, PhaseContinuesAcrossShapes) {
  Canvas canvas(40, 12);
  const core::Affine left = core::Affine::translate(0, 0) * UNIT_PIXELS;
  // The second square is shifted right by 13, yet foreground columns still fall on multiples of 8
  // in canvas pixels.
  const core::Affine right = core::Affine::translate(13, 0) * UNIT_PIXELS;
  draw_pattern_fill(canvas.context, "vert", FG, BG, 1, core::rect_path({0, 0, 9, 9}), left);
  draw_pattern_fill(canvas.context, "vert", FG, BG, 1, core::rect_path({0, 0, 18, 9}), right);
  canvas.finish();
  for (const int x : {0, 8, 16, 24, 32}) EXPECT_TRUE(is_fg(canvas, x, 4)) << x;
  for (const int x : {1, 9, 17, 25, 33}) EXPECT_FALSE(is_fg(canvas, x, 4)) << x;
}

TEST(PatternFill, RepeatsEvery12PixelsAtScale2WhateverTheRotation) {
  // At scale 2 one pattern pixel spans 1.5 canvas pixels, so 8 pattern rows give the 12-pixel
  // repeat: rows 0 and 12 are dark and row 6 is white.
  const core::Affine turned = core::Affine::scale(2, 2) * core::Affine::rotate_about(0.3, {6, 6});
  Canvas canvas(24, 24);
  draw_pattern_fill(canvas.context, "horz", FG, BG, 1, core::rect_path({-10, -10, 30, 30}), turned);
  canvas.finish();
  EXPECT_LT(canvas.at(5, 0, 0), 128);
  EXPECT_LT(canvas.at(5, 12, 0), 128);
  EXPECT_LT(canvas.at(17, 12, 0), 128);
  EXPECT_GT(canvas.at(5, 6, 0), 250);
}

TEST(PatternFill, OpacityAndSingularTransforms) {
  Canvas red(8, 8);
  // pct90 on a transparent background at opacity 0.5 leaves pixel (1, 1) half-strength red,
  // premultiplied to red 128 and alpha 128.
  draw_pattern_fill(red.context, "pct90", model::pack_rgba(255, 0, 0, 255), model::pack_rgba(0, 0, 0, 0), 0.5,
                    core::rect_path({0, 0, 6, 6}), UNIT_PIXELS);
  red.finish();
  EXPECT_EQ(red.at(1, 1, 0), 128);
  EXPECT_EQ(red.at(1, 1, 3), 128);

  // Scale 0 on x makes the transform singular, and row 5 then carries no alpha at all.
  const Canvas flat = pattern("pct50", core::Affine::scale(0, 1));
  EXPECT_EQ(flat.row_alpha_sum(5), 0);
}

}  // namespace
}  // namespace vantrel::render
