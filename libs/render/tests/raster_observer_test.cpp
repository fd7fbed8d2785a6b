// The raster context's observer hears every drawing call with the state in
// force, drawable or not, and nothing once it is removed.
#include <gtest/gtest.h>

#include <cmath>

#include "draw_recorder.hpp"
#include "vantrel/render/raster_context.hpp"

namespace vantrel::render {
namespace {

using testing::DrawRecorder;

// Four elements: move, two lines and close, which the recorded path size of 4 checks.
core::Path triangle() {
  core::Path p;
  p.move_to({1, 1});
  p.line_to({8, 1});
  p.line_to({4, 8});
  p.close();
  return p;
}

TEST(RasterObserver, HearsEveryCallWithTheStateInForce) {
  RasterContext context(20, 20);
  DrawRecorder recorder;
  recorder.attach(context);

  context.set_transform(core::Affine::scale(2, 2));
  context.set_fill_rule(FillRule::EvenOdd);
  context.set_paint(SolidPaint{ColorF{1, 0, 0, 0.5f}});
  context.fill_path(triangle());
  context.set_paint_transform(core::Affine::translate(3, 4));
  context.fill_rect({0, 0, 5, 5});
  StrokeSettings stroke;
  stroke.width = 3;
  stroke.join = LineJoin::Round;
  context.set_stroke(stroke);
  context.stroke_path(triangle());
  LayerSettings layer;
  layer.opacity = 0.25f;
  // The push is recorded with the depth in force before it, 0; the pop below is recorded at depth
  // 1, before it takes effect.
  context.push_layer(layer);
  context.pop_layer();
  // An undrawable fill is heard all the same.
  core::Path broken;
  broken.move_to({NAN, 0});
  broken.line_to({1, 1});
  // A NaN point makes this fill undrawable.
  context.fill_path(broken);

  // Six calls: three draws, the push, the pop and the broken fill. The set_ calls are not recorded
  // as calls themselves; they show up as the state stored with each draw.
  ASSERT_EQ(recorder.calls.size(), 6u);
  const auto& c = recorder.calls;
  EXPECT_EQ(c[0].call, DrawCall::FillPath);
  EXPECT_EQ(c[0].transform, core::Affine::scale(2, 2));
  EXPECT_EQ(c[0].fill_rule, FillRule::EvenOdd);
  EXPECT_EQ(c[0].path->size(), 4u);
  EXPECT_EQ(c[0].color(), (ColorF{1, 0, 0, 0.5f}));
  EXPECT_EQ(c[1].call, DrawCall::FillRect);
  EXPECT_EQ(c[1].rect, (core::Rect{0, 0, 5, 5}));
  EXPECT_EQ(c[1].paint_transform, core::Affine::translate(3, 4));
  EXPECT_EQ(c[2].call, DrawCall::StrokePath);
  EXPECT_EQ(c[2].stroke.width, 3);
  EXPECT_EQ(c[2].stroke.join, LineJoin::Round);
  EXPECT_EQ(c[3].call, DrawCall::PushLayer);
  EXPECT_EQ(c[3].layer->opacity, 0.25f);
  EXPECT_EQ(c[3].layer_depth, 0u);
  EXPECT_EQ(c[4].call, DrawCall::PopLayer);
  EXPECT_EQ(c[4].layer_depth, 1u);
  EXPECT_EQ(c[5].call, DrawCall::FillPath);

  // With no observer the later fill is not recorded, so the count stays at six.
  context.set_observer(nullptr);
  context.fill_rect({0, 0, 1, 1});
  EXPECT_EQ(recorder.calls.size(), 6u);
}

}  // namespace
}  // namespace vantrel::render
