/*
 * Draws a line's end heads on the first stroked sub-path of a shape outline. The heads are built
 * with points mapped by the local transform. A single paint is laid over that sub-path in the same
 * mapped space. Each head is then stroked if it is the open arrow, or filled with the non-zero
 * rule otherwise, under `transform`.
 */
#include "stroke/line_end_heads.hpp"
#include "stroke/line_paint.hpp"
#include "stroke/outline_paths.hpp"
#include "vantrel/render/line_ends.hpp"

namespace vantrel::render {

const geom::OutlinePath* first_stroked_sub_path(const std::vector<geom::OutlinePath>& paths) {
  for (const geom::OutlinePath& p : paths)
    if (p.stroke) return &p;
  return nullptr;
}

void draw_line_ends(RasterContext& context, const model::StyleContext& style, const model::Line& line,
                    std::optional<model::PackedColor> style_color,
                    const std::vector<geom::OutlinePath>& outline_paths, const core::Affine& local_transform,
                    const core::Affine& transform, double width) {
  // Only the first stroked sub-path carries heads; later sub-paths get none.
  const geom::OutlinePath* stroked = first_stroked_sub_path(outline_paths);
  if (!stroked) return;
  const core::Path& sub_path = stroked->elements;
  std::vector<LineEndHead> heads = line_end_heads(line, sub_path, local_transform, width);
  if (heads.empty()) return;
  // Built once from the sub-path mapped like the heads, so a gradient spans the line rather than
  // each head.
  const Paint paint =
      line_paint(style, line, style_color, 1.0, sub_path.transformed(local_transform), width);
  for (LineEndHead& head : heads) {
    context.set_transform(transform);
    context.set_paint(paint);
    if (head.stroke) {
      context.set_stroke(std::move(*head.stroke));
      context.stroke_path(head.path);
    } else {
      context.set_fill_rule(FillRule::NonZero);
      context.fill_path(head.path);
    }
  }
}

}  // namespace vantrel::render
