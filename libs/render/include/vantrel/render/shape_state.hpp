// Per-shape animation state: a caller that animates slides puts a
// ShapeStateSource into RenderOptions, and the shape-tree walk asks it for
// each shape's ShapeFrameState (hide, fade, move, scale, turn, clip, recolour).
// Without a source every shape is drawn as it stands.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/model/color.hpp"

namespace vantrel::render {

// One per-paragraph drawing override, handed to text drawing unchanged.
struct ParagraphOverride {
  std::uint64_t paragraph = 0;
  double opacity = 1.0;
  double dx = 0.0;
  double dy = 0.0;
  bool active = false;
};

struct ShapeFrameState {
  // Clip in fractions of the shape's width and height.
  std::optional<core::Rect> clip_box;
  std::vector<ParagraphOverride> paragraph_overrides;
  // Whole-shape opacity; 0.001 or less hides the shape.
  double opacity = 1.0;
  // Shift in the parent's units.
  core::Point offset;
  // Scale about the shape's centre.
  core::Point scale_xy{1.0, 1.0};
  // Rotation about the shape's centre, degrees clockwise.
  double rotation = 0.0;
  // False hides the shape and its subtree.
  bool visible = true;
  // Replaces the shape's fill with this solid colour.
  std::optional<model::PackedColor> fill_color_override;
};

struct ShapeStateSource {
  // The state of the shape with the given id at the frame being drawn.
  std::function<ShapeFrameState(std::uint32_t shape_id)> shape_frame_state;
};

}  // namespace vantrel::render
