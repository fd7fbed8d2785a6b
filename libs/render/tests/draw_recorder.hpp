// DrawRecorder: records every call that reaches a RasterContext, with the
// state in force, through the context's observer; and replays a recording
// onto another context.
//
//   DrawRecorder recorder;
//   recorder.attach(context);
//   draw_something(context);
//   EXPECT_EQ(recorder.count(DrawCall::StrokePath), 1);
#pragma once
#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "vantrel/render/raster_context.hpp"

namespace vantrel::render::testing {

struct RecordedCall {
  DrawCall call = DrawCall::FillPath;
  std::optional<core::Path> path;
  core::Rect rect;
  std::optional<LayerSettings> layer;
  core::Affine transform;
  Paint paint;
  core::Affine paint_transform;
  StrokeSettings stroke;
  FillRule fill_rule = FillRule::NonZero;
  std::size_t layer_depth = 0;

  // The solid paint's colour; fails the test for another paint.
  ColorF color() const {
    const auto* solid = std::get_if<SolidPaint>(&paint);
    return solid ? solid->color : ColorF{-1, -1, -1, -1};
  }
  // The alpha of the solid paint as a byte.
  int alpha_byte() const { return static_cast<int>(color().a * 255.0f + 0.5f); }
  // The blur deviation of a pushed layer, 0 without a filter.
  double blur() const { return layer && layer->filter ? layer->filter->std_deviation : 0.0; }
};

class DrawRecorder {
 public:
  DrawRecorder() {
    observer_.on_call = [this](const DrawEvent& e) {
      RecordedCall r;
      r.call = e.call;
      if (e.path) r.path = *e.path;
      r.rect = e.rect;
      if (e.layer) r.layer = *e.layer;
      r.transform = e.transform;
      r.paint = *e.paint;
      r.paint_transform = e.paint_transform;
      r.stroke = *e.stroke;
      r.fill_rule = e.fill_rule;
      r.layer_depth = e.layer_depth;
      calls.push_back(std::move(r));
    };
  }
  DrawRecorder(const DrawRecorder&) = delete;
  DrawRecorder& operator=(const DrawRecorder&) = delete;

  void attach(RasterContext& context) { context.set_observer(&observer_); }

  std::size_t count(DrawCall call) const {
    std::size_t n = 0;
    for (const RecordedCall& r : calls) n += r.call == call ? 1 : 0;
    return n;
  }
  std::vector<const RecordedCall*> of(DrawCall call) const {
    std::vector<const RecordedCall*> out;
    for (const RecordedCall& r : calls)
      if (r.call == call) out.push_back(&r);
    return out;
  }

  std::vector<RecordedCall> calls;

 private:
  RasterObserver observer_;
};

// Draws the recorded calls again on `context`; with `drop_clips`, every
// layer is pushed without its clip.
inline void replay(const std::vector<RecordedCall>& calls, RasterContext& context, bool drop_clips) {
  for (const RecordedCall& r : calls) {
    context.set_transform(r.transform);
    context.set_paint(r.paint);
    context.set_paint_transform(r.paint_transform);
    context.set_stroke(r.stroke);
    context.set_fill_rule(r.fill_rule);
    switch (r.call) {
      case DrawCall::FillPath: context.fill_path(*r.path); break;
      case DrawCall::FillRect: context.fill_rect(r.rect); break;
      case DrawCall::StrokePath: context.stroke_path(*r.path); break;
      case DrawCall::PushLayer: {
        LayerSettings layer = *r.layer;
        if (drop_clips) layer.clip.reset();
        context.push_layer(std::move(layer));
        break;
      }
      case DrawCall::PopLayer: context.pop_layer(); break;
    }
  }
}

}  // namespace vantrel::render::testing
