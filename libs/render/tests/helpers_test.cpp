/*
 * Tests of render helpers: shadow alignment matrices, blur deviation clamping, colour-to-paint
 * conversion, outline drawability checks, and the merging of set-aside empty-paragraph runs into
 * the main runs. Each test drives one helper through a table of cases and compares with exact or
 * near results.
 */
#include "vantrel/render/render_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel::render {
namespace {

// The defaults give unit scale and no skew, so only the overridden terms change the matrix.
model::Shadow shadow(std::string algn, double sx = 1, double sy = 1, double kx = 0, double ky = 0) {
  model::Shadow s;
  s.alignment = std::move(algn);
  s.scale_x = sx;
  s.scale_y = sy;
  s.skew_x = kx;
  s.skew_y = ky;
  return s;
}

// Linear terms get 1e-12, while the translations, which grow with box size, get the looser 1e-9.
void expect_affine(const core::Affine& got, const core::Affine& want) {
  EXPECT_NEAR(got.a, want.a, 1e-12);
  EXPECT_NEAR(got.b, want.b, 1e-12);
  EXPECT_NEAR(got.c, want.c, 1e-12);
  EXPECT_NEAR(got.d, want.d, 1e-12);
  EXPECT_NEAR(got.e, want.e, 1e-9);
  EXPECT_NEAR(got.f, want.f, 1e-9);
}

TEST(AnchorFractions, ScalesAboutTheAlignmentAnchor) {
  struct Case {
    const char* algn;
    double ax, ay;  // anchor fractions
  };
  // Only exact lower-case codes name an anchor: "TL", "lt", "x" and "" all fall back to the
  // centre.
  const Case cases[] = {{"b", 0.5, 1}, {"l", 0, 0.5}, {"r", 1, 0.5}, {"t", 0.5, 0}, {"tl", 0, 0},
                        {"tr", 1, 0},  {"bl", 0, 1},  {"br", 1, 1},  {"ctr", 0.5, 0.5}, {"", 0.5, 0.5},
                        {"x", 0.5, 0.5}, {"TL", 0.5, 0.5}, {"lt", 0.5, 0.5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.algn);
    // Scaling by 2 keeps the anchor (ax w, ay h) of the 100 x 50 box in place.
    const core::Affine m = anchor_fractions(shadow(k.algn, 2, 2), 100, 50);
    // Scaling about an anchor gives x' = 2x - ax. For "br" on 100 x 50 the anchor is (100, 50), so
    // the translation is (-100, -50).
    expect_affine(m, core::Affine{2, 0, 0, 2, -k.ax * 100, -k.ay * 50});
  }
  // With unit scale and no skew, the matrix is the identity whatever the anchor.
  expect_affine(anchor_fractions(shadow("ctr"), 100, 50), core::Affine{});
  // "b" with sy = -1 mirrors the box about its bottom edge.
  const core::Affine mirror = anchor_fractions(shadow("b", 1, -1), 100, 50);
  // The anchor of "b" is (50, 50), and y' = -(y - 50) + 50 = 100 - y.
  expect_affine(mirror, core::Affine{1, 0, 0, -1, 0, 100});
  // Skews: x' = x + tan(kx) y about the anchor.
  const core::Affine skew = anchor_fractions(shadow("tl", 1, 1, 45, 0), 100, 50);
  // tan 45° is 1, and the "tl" anchor sits at the origin, so no translation appears.
  expect_affine(skew, core::Affine{1, 0, 1, 1, 0, 0});
}

TEST(AnchorFractions, NonFiniteScaleOrSkewGivesTheIdentity) {
  // Skews of 90 and -270 degrees have an infinite tangent, so these cases, like NaN and infinite
  // scales, fall back to the identity.
  EXPECT_EQ(anchor_fractions(shadow("b", 1, 1, 90, 0), 10, 10), core::Affine{});
  EXPECT_EQ(anchor_fractions(shadow("b", 1, 1, 0, -270), 10, 10), core::Affine{});
  EXPECT_EQ(anchor_fractions(shadow("b", std::nan(""), 1), 10, 10), core::Affine{});
  EXPECT_EQ(anchor_fractions(shadow("b", 1, INFINITY), 10, 10), core::Affine{});
}

TEST(MakeBlurFilter, ClampsTheDeviation) {
  // The deviation is clamped to 0..500, and NaN becomes 0.
  EXPECT_EQ(make_blur_filter(-5)->std_deviation, 0.0f);
  EXPECT_EQ(make_blur_filter(10000)->std_deviation, 500.0f);
  EXPECT_EQ(make_blur_filter(2.5)->std_deviation, 2.5f);
  EXPECT_EQ(make_blur_filter(std::nan(""))->std_deviation, 0.0f);
}

TEST(ColorToPaint, ScalesAlphaByTheClampedFactor) {
  struct Case {
    model::PackedColor colour;
    double factor;
    SolidPaint want;
  };
  // The low byte is red and the high byte is alpha, as 0x80336699 shows. The factor is clamped to
  // 0..1 before it scales alpha: 255 × 0.5 = 127.5 rounds to 128.
  const Case cases[] = {
      {0xFF0000FFu, 0.5, {{1, 0, 0, 128 / 255.0f}}},
      {0xFF0000FFu, 2.0, {{1, 0, 0, 1}}},
      {0xFF0000FFu, -1.0, {{1, 0, 0, 0}}},
      {0x80336699u, 1.0, {{0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 128 / 255.0f}}},
      {0x03000000u, 0.5, {{0, 0, 0, 2 / 255.0f}}},  // 1.5 rounds away from zero
  };
  for (const Case& k : cases) EXPECT_EQ(color_to_paint(k.colour, k.factor), k.want) << std::hex << k.colour;
}

// Four points make one cubic, and any other count makes a polyline.
geom::OutlinePath sub_path(std::vector<core::Point> pts) {
  geom::OutlinePath sub;
  sub.elements.move_to(pts[0]);
  if (pts.size() == 4) {
    sub.elements.cubic_to(pts[1], pts[2], pts[3]);
  } else {
    for (std::size_t i = 1; i < pts.size(); ++i) sub.elements.line_to(pts[i]);
  }
  return sub;
}

TEST(OutlineIsDrawable, NeedsFinitePointsAndABoundedDeviceExtent) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    std::vector<geom::OutlinePath> outline;
    core::Affine transform;
    double w, h;
    bool drawable;
  };
  // The device extent may reach exactly 1e7: -5e6..5e6 passes, one more does not. 1001 × 1e4 and
  // 1e6 × 11 both exceed it, and an empty outline counts as drawable.
  const Case cases[] = {
      {"plain", {sub_path({{0, 0}, {10, 10}})}, core::Affine::scale(2, 2), 10, 10, true},
      {"no sub-paths", {}, core::Affine{}, 10, 10, true},
      {"NaN cubic control", {sub_path({{0, 0}, {1, nan}, {2, 2}, {3, 3}})}, core::Affine{}, 10, 10, false},
      {"infinite point in a second sub-path", {sub_path({{0, 0}, {1, 1}}), sub_path({{0, 0}, {INFINITY, 1}})},
       core::Affine{}, 10, 10, false},
      {"exactly ten million", {sub_path({{-5e6, 0}, {5e6, 1}})}, core::Affine{}, 1, 1, true},
      {"one pixel more", {sub_path({{-5e6, 0}, {5e6 + 1, 1}})}, core::Affine{}, 1, 1, false},
      {"the box alone is too tall", {sub_path({{0, 0}, {1, 1}})}, core::Affine::scale(1, 1e4), 1, 1001, false},
      {"the transform spreads it", {sub_path({{0, 0}, {1e6, 1}})}, core::Affine::scale(11, 1), 1, 1, false},
      {"non-finite transform", {sub_path({{0, 0}, {1, 1}})}, core::Affine{nan, 0, 0, 1, 0, 0}, 1, 1, false},
  };
  for (const Case& k : cases) EXPECT_EQ(outline_is_drawable(k.outline, k.transform, k.w, k.h), k.drawable) << k.name;
}

TEST(MergeSecondaryRuns, AppendsTheSetAsideRunsInGrey) {
  const auto run = [](model::PackedColor color, double opacity) {
    text::GlyphRun r;
    r.color = color;
    r.opacity = opacity;
    return r;
  };
  text::LaidOutText text;
  text.runs = {run(0xFF0000FFu, 1.0)};
  // Even a run with zero opacity or zero colour comes out as opaque grey, appended after the
  // existing runs.
  text.empty_paragraph_runs = {run(0xFF00FF00u, 0.0), run(0x00000000u, 1.0)};
  merge_secondary_runs(text);
  ASSERT_EQ(text.runs.size(), 3u);
  EXPECT_EQ(text.runs[0].color, 0xFF0000FFu);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(text.runs[i].color, 0xFFB3B3B3u);
    EXPECT_EQ(text.runs[i].opacity, 1.0);
  }
  EXPECT_TRUE(text.empty_paragraph_runs.empty());
}

}  // namespace
}  // namespace vantrel::render
