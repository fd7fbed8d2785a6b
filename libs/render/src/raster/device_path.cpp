/*
 * Maps path elements into device space and onto cairo. point_count tells how many entries of an
 * element's point array are live. device_bounds applies the transform to each live point and gives
 * up at the first one outside the rasterizer's range. append_path replays the elements as cairo
 * commands, tracking the current point and the sub-path start that quadratic segments and closes
 * need; the rest translate the context's enums to cairo's.
 */
#include "device_path.hpp"

#include "vantrel/render/limits.hpp"

namespace vantrel::render::raster {

std::size_t point_count(core::PathVerb verb) {
  switch (verb) {
    case core::PathVerb::Close: return 0;
    case core::PathVerb::Quad: return 2;
    case core::PathVerb::Cubic: return 3;
    case core::PathVerb::Move:
    case core::PathVerb::Line: break;
  }
  return 1;
}

std::optional<DeviceBox> device_bounds(const core::Path& path, const core::Affine& t) {
  DeviceBox box;
  for (const core::PathElement& e : path.elements()) {
    for (std::size_t i = 0; i < point_count(e.verb); ++i) {
      const core::Point p = t.apply(e.pts[i]);
      // The negated comparisons also reject NaN, since any comparison with NaN is false.
      if (!(std::fabs(p.x) <= MAX_DEVICE_COORDINATE) || !(std::fabs(p.y) <= MAX_DEVICE_COORDINATE))
        return std::nullopt;
      box.add(p);
    }
  }
  return box;
}

void append_path(cairo_t* cr, const core::Path& path) {
  core::Point current{}, start{};
  bool open = false;
  for (const core::PathElement& e : path.elements()) {
    const auto& p = e.pts;
    // A Close before any move draws nothing, since `open` is still false; after a Close, `open`
    // stays true and later segments continue from the sub-path start.
    if (!open && e.verb != core::PathVerb::Move && e.verb != core::PathVerb::Close) {
      cairo_move_to(cr, p[0].x, p[0].y);
      current = start = p[0];
      open = true;
    }
    switch (e.verb) {
      case core::PathVerb::Move:
        cairo_move_to(cr, p[0].x, p[0].y);
        current = start = p[0];
        open = true;
        break;
      case core::PathVerb::Line:
        cairo_line_to(cr, p[0].x, p[0].y);
        current = p[0];
        break;
      case core::PathVerb::Quad: {
        // A quadratic segment becomes a cubic one whose control points lie two thirds of the way
        // from each end toward the quadratic control; e.g. current (0,0), control (3,0), end (3,3)
        // gives c1 (2,0) and c2 (3,1).
        const core::Point c1 = current + (p[0] - current) * (2.0 / 3.0);
        const core::Point c2 = p[1] + (p[0] - p[1]) * (2.0 / 3.0);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p[1].x, p[1].y);
        current = p[1];
        break;
      }
      case core::PathVerb::Cubic:
        cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        current = p[2];
        break;
      case core::PathVerb::Close:
        if (open) cairo_close_path(cr);
        // cairo also moves its current point to the sub-path start on close, so a following
        // quadratic segment is converted from the same point cairo draws from.
        current = start;
        break;
    }
  }
}

cairo_fill_rule_t cairo_fill_rule(FillRule rule) {
  return rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_line_cap_t cairo_cap(LineCap cap) {
  switch (cap) {
    case LineCap::Butt: return CAIRO_LINE_CAP_BUTT;
    case LineCap::Square: return CAIRO_LINE_CAP_SQUARE;
    case LineCap::Round: return CAIRO_LINE_CAP_ROUND;
  }
  // Reached only for a value outside the enum's named cases.
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairo_join(LineJoin join) {
  switch (join) {
    case LineJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    case LineJoin::Miter: return CAIRO_LINE_JOIN_MITER;
    case LineJoin::Round: return CAIRO_LINE_JOIN_ROUND;
  }
  return CAIRO_LINE_JOIN_MITER;
}

}  // namespace vantrel::render::raster
