// The painting passes of a table: the background under all cells, each
// cell's fill, its diagonal lines and its four edges. A cell whose device
// rectangle, grown by its widest border, lies wholly outside the canvas is
// passed over: it would paint no pixel.
#include <cmath>
#include <variant>

#include "fill/mapped_box.hpp"
#include "slide/shape_draw.hpp"
#include "table/table_cell_style.hpp"
#include "table/table_draw.hpp"
#include "vantrel/render/fill_paint.hpp"
#include "vantrel/render/render_helpers.hpp"
#include "vantrel/render/stroke.hpp"

namespace vantrel::render {
namespace {

// The width of a cell's own line that gives none, in points.
constexpr double DEFAULT_OWN_LINE_WIDTH = 1.0;
// The thinnest edge border drawn, in points.
constexpr double MIN_EDGE_WIDTH = 0.25;
// Device pixels of antialiasing around a painted rectangle or stroke.
constexpr double AA_MARGIN_PIXELS = 1;

const model::TableCell& cell_at(const TableDrawing& d, const TableCellRect& cell) {
  return d.table.rows[cell.row].cells[cell.column];
}

void fill_rect_with(TableDrawing& d, const model::Fill& fill, std::optional<model::PackedColor> placeholder,
                    const core::Rect& rect) {
  d.context.set_transform(d.transform);
  apply_fill(d.context, d.style, fill, placeholder, core::rect_path(rect), rect, d.transform,
             model::PathFillMode::norm, 1.0, d.presentation, d.state.work_budget);
}

// The widest own line of the cell as it is drawn, in points.
double widest_own_line(const model::TableCellProperties& p) {
  double widest = 0;
  for (const std::optional<model::Line>* line : {&p.border_left, &p.border_right, &p.border_top, &p.border_bottom,
                                                 &p.border_diagonal_down, &p.border_diagonal_up}) {
    if (*line) widest = std::fmax(widest, std::fmax((*line)->width.value_or(DEFAULT_OWN_LINE_WIDTH), MIN_EDGE_WIDTH));
  }
  return widest;
}

core::Path segment(core::Point a, core::Point b) {
  core::Path path;
  path.move_to(a);
  path.line_to(b);
  return path;
}

void stroke_own_line(TableDrawing& d, const model::Line& line, const core::Path& path, double width) {
  d.context.set_transform(d.transform);
  stroke_outline(d.context, d.style, line, std::nullopt, path, nullptr, d.transform, width, 1.0);
}

// The width an own line is drawn with, at least `minimum`.
double own_line_width(const model::Line& line, double minimum) {
  return std::fmax(line.width.value_or(DEFAULT_OWN_LINE_WIDTH), minimum);
}

void stroke_style_border(TableDrawing& d, const std::optional<TableBorderStroke>& border, const core::Path& path) {
  if (!border || model::unpack_rgba(border->color).a == 0 || !(border->width > 0)) return;
  d.context.set_transform(d.transform);
  d.context.set_paint(color_to_paint(border->color, 1.0));
  d.context.set_stroke(round_stroke(std::fmax(border->width, MIN_EDGE_WIDTH)));
  d.context.stroke_path(path);
}

// The x of a cell's start edge (the one of lnL, the left border of the
// style; where its top and bottom edges start) and of its end edge: the left
// and right edges, swapped in a right-to-left table, which is drawn mirrored.
struct CellSides {
  double start;
  double end;
};
CellSides cell_sides(const TableDrawing& d, const core::Rect& r) {
  return d.table.rtl ? CellSides{r.x1, r.x0} : CellSides{r.x0, r.x1};
}

}  // namespace

bool outside_canvas(const TableDrawing& d, const core::Rect& rect, double grow_points, double grow_pixels) {
  const core::Rect grown{rect.x0 - grow_points, rect.y0 - grow_points, rect.x1 + grow_points, rect.y1 + grow_points};
  const core::Rect box = mapped_box(grown, d.transform);
  if (!is_finite_rect(box)) return false;
  return box.x1 + grow_pixels < 0 || box.y1 + grow_pixels < 0 || box.x0 - grow_pixels > d.context.width() ||
         box.y0 - grow_pixels > d.context.height();
}

void paint_table_background(TableDrawing& d, const core::Rect& bounds) {
  if (d.table_style && d.table_style->background) {
    const model::TableCellStyle& background = *d.table_style->background;
    if (background.fill) {
      fill_rect_with(d, *background.fill, std::nullopt, bounds);
    } else if (background.fill_ref) {
      const ReferencedFill referenced = referenced_table_fill(d.style, *background.fill_ref);
      fill_rect_with(d, referenced.fill, referenced.placeholder, bounds);
    }
  }
  if (d.table.background) fill_rect_with(d, *d.table.background, std::nullopt, bounds);
}

void paint_cell_fills(TableDrawing& d, std::span<const TableCellRect> cells) {
  for (const TableCellRect& cell : cells) {
    if (outside_canvas(d, cell.rect, 0, AA_MARGIN_PIXELS)) continue;
    const model::TableCellProperties& own = *cell_at(d, cell).properties;
    if (own.fill) {
      fill_rect_with(d, *own.fill, std::nullopt, cell.rect);
      continue;
    }
    const TableCellStyle style = table_cell_style(d.style, d.table_style, d.table, cell.row, cell.column);
    if (style.fill) {
      fill_rect_with(d, *style.fill, style.fill_placeholder, cell.rect);
    } else if (style.fill_color && model::unpack_rgba(*style.fill_color).a != 0) {
      d.context.set_transform(d.transform);
      d.context.set_paint(color_to_paint(*style.fill_color, 1.0));
      d.context.fill_rect(cell.rect);
    }
  }
}

void stroke_cell_diagonals(TableDrawing& d, std::span<const TableCellRect> cells) {
  for (const TableCellRect& cell : cells) {
    const model::TableCellProperties& own = *cell_at(d, cell).properties;
    if (!own.border_diagonal_down && !own.border_diagonal_up) continue;
    if (outside_canvas(d, cell.rect, widest_own_line(own), AA_MARGIN_PIXELS)) continue;
    const core::Rect& r = cell.rect;
    const CellSides x = cell_sides(d, r);
    if (own.border_diagonal_down && is_painted(own.border_diagonal_down->fill)) {
      stroke_own_line(d, *own.border_diagonal_down, segment({x.start, r.y0}, {x.end, r.y1}),
                      own_line_width(*own.border_diagonal_down, 0));
    }
    if (own.border_diagonal_up && is_painted(own.border_diagonal_up->fill)) {
      stroke_own_line(d, *own.border_diagonal_up, segment({x.start, r.y1}, {x.end, r.y0}),
                      own_line_width(*own.border_diagonal_up, 0));
    }
  }
}

void stroke_cell_edges(TableDrawing& d, std::span<const TableCellRect> cells) {
  const double style_bound = widest_style_border(d.style, d.table_style);
  for (const TableCellRect& cell : cells) {
    const model::TableCellProperties& own = *cell_at(d, cell).properties;
    const double bound = std::fmax(std::fmax(style_bound, MIN_EDGE_WIDTH), widest_own_line(own));
    if (outside_canvas(d, cell.rect, bound, AA_MARGIN_PIXELS)) continue;
    const TableCellStyle style = table_cell_style(d.style, d.table_style, d.table, cell.row, cell.column);
    const core::Rect& r = cell.rect;
    const CellSides x = cell_sides(d, r);
    const struct {
      const std::optional<model::Line>& own;
      const std::optional<TableBorderStroke>& side;
      core::Path path;
    } edges[] = {
        {own.border_left, style.left, segment({x.start, r.y0}, {x.start, r.y1})},
        {own.border_right, style.right, segment({x.end, r.y0}, {x.end, r.y1})},
        {own.border_top, style.top, segment({x.start, r.y0}, {x.end, r.y0})},
        {own.border_bottom, style.bottom, segment({x.start, r.y1}, {x.end, r.y1})},
    };
    for (const auto& edge : edges) {
      if (edge.own) {
        // An own line without paint leaves the edge bare; the style does not fill in.
        if (is_painted(edge.own->fill))
          stroke_own_line(d, *edge.own, edge.path, own_line_width(*edge.own, MIN_EDGE_WIDTH));
        continue;
      }
      stroke_style_border(d, edge.side ? edge.side : style.general_line, edge.path);
    }
  }
}

}  // namespace vantrel::render
