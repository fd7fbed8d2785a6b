// The in-memory model builder of the tests.
#include "vantrel/testsupport/model_builder.hpp"

#include <memory>
#include <utility>

namespace vantrel::testsupport {

// Builds a presentation with one master, one layout and one slide, and moves every piece out of
// setup, so setup is consumed. The slide is linked to the layout only by the shared
// TEST_LAYOUT_ID, so the slide's layout_id and the layout's id must stay equal.
model::Presentation build_presentation(SlideSetup setup) {
  model::SlideLayout layout;
  layout.name = "Test Layout";
  layout.id = TEST_LAYOUT_ID;
  layout.shapes = std::move(setup.layout_shapes);
  // The placeholders are indexed from layout.shapes after the move. Indexing setup.layout_shapes
  // at this point would read a moved-from vector.
  layout.placeholders = model::index_placeholders(layout.shapes);
  layout.color_map_override = std::move(setup.layout_color_map);
  layout.background = std::move(setup.layout_background);

  model::SlideMaster master;
  // The theme name is copied before the next line moves the theme. Swapping these two lines would
  // read the name from a moved-from theme.
  master.name = setup.theme.name;
  master.theme = std::move(setup.theme);
  master.id = TEST_MASTER_ID;
  master.shapes = std::move(setup.master_shapes);
  master.placeholders = model::index_placeholders(master.shapes);
  master.color_map = std::move(setup.master_color_map);
  master.background = std::move(setup.master_background);
  // The master holds only this layout. first_layout_context relies on it being at index 0.
  master.layouts.push_back(std::move(layout));

  model::Slide slide;
  slide.id = TEST_SLIDE_ID;
  slide.layout_id = TEST_LAYOUT_ID;
  slide.shapes = std::move(setup.slide_shapes);
  slide.color_map_override = std::move(setup.slide_color_map);
  slide.background = std::move(setup.slide_background);

  model::Presentation presentation;
  // The master and slide are stored behind shared pointers to const, so they can no longer be
  // modified through the presentation.
  presentation.masters.push_back(std::make_shared<const model::SlideMaster>(std::move(master)));
  presentation.slides.push_back(std::make_shared<const model::Slide>(std::move(slide)));
  return presentation;
}

// Uses the bounds-checked at(0) and unwraps the result of style_context_for_slide with operator*.
// The caller therefore expects at least one slide and a context for it.
model::StyleContext first_slide_context(const model::Presentation& presentation) {
  return *model::style_context_for_slide(presentation, *presentation.slides.at(0));
}

// Resolves the first layout of the first master, which is the single layout that
// build_presentation creates.
model::StyleContext first_layout_context(const model::Presentation& presentation) {
  const model::SlideMaster& master = *presentation.masters.at(0);
  return model::style_context_for_layout(presentation, master, master.layouts.at(0));
}

model::StyleContext first_master_context(const model::Presentation& presentation) {
  return model::style_context_for_master(presentation, *presentation.masters.at(0));
}

// Starts from blank_shape, so every field except id and name keeps that function's defaults.
model::Shape shape_with_id(std::uint32_t id, std::string name) {
  model::Shape shape = model::blank_shape();
  shape.id = id;
  shape.name = std::move(name);
  return shape;
}

// Sets no id, so the shape keeps the id that blank_shape gives it. Only the type and index of the
// placeholder are filled in.
model::Shape placeholder_shape(model::PlaceholderType type, std::uint32_t index, std::string name) {
  model::Shape shape = model::blank_shape();
  shape.name = std::move(name);
  model::Placeholder placeholder;
  placeholder.placeholder_type = type;
  placeholder.index = index;
  shape.placeholder = placeholder;
  return shape;
}

// The children are moved into the group, and the group's second field is left as nullopt.
model::Shape group_shape(std::uint32_t id, std::vector<model::Shape> children) {
  model::Shape shape = shape_with_id(id);
  shape.kind = model::shape_kind::Group{std::move(children), std::nullopt};
  return shape;
}

// The three references differ only in their index and share one color.
model::ShapeStyle style_refs(std::uint32_t fill_idx, std::uint32_t line_idx,
                             std::uint32_t effect_idx, model::Color color) {
  model::ShapeStyle style;
  style.fill_ref = {fill_idx, color};
  style.line_ref = {line_idx, color};
  style.effect_ref = {effect_idx, color};
  return style;
}

model::Fill solid_rgb(model::PackedColor color) { return model::SolidFill{model::rgb_color(color)}; }

model::ColorMap color_map(std::vector<std::pair<std::string, std::string>> entries) {
  return model::ColorMap{std::move(entries)};
}

TableBuilder& TableBuilder::grid(std::vector<double> column_widths) {
  table_.column_widths = std::move(column_widths);
  return *this;
}

TableBuilder& TableBuilder::style(std::string style_id) {
  table_.style_id = std::move(style_id);
  return *this;
}

// Copies each of the seven flags one by one into the table.
TableBuilder& TableBuilder::flags(TableFlags flags) {
  table_.first_row = flags.first_row;
  table_.first_col = flags.first_col;
  table_.last_row = flags.last_row;
  table_.last_col = flags.last_col;
  table_.band_row = flags.band_row;
  table_.band_col = flags.band_col;
  table_.rtl = flags.rtl;
  return *this;
}

TableBuilder& TableBuilder::background(model::Fill fill) {
  table_.background = std::move(fill);
  return *this;
}

// Appends an empty row of the given height. The cell calls that follow it fill this row.
TableBuilder& TableBuilder::row(double height) {
  table_.rows.push_back(model::TableRow{height, {}});
  return *this;
}

// Appends to the last row. If no row exists yet, a default-constructed row is created first. For
// example, two cell calls before any row call give one row with two cells.
TableBuilder& TableBuilder::cell(model::TextBody body, model::TableCellProperties properties, CellSpan span) {
  if (table_.rows.empty()) table_.rows.emplace_back();
  model::TableCell cell;
  cell.text = std::move(body);
  cell.properties = std::move(properties);
  cell.grid_span = span.grid_span;
  cell.row_span = span.row_span;
  cell.h_merge = span.h_merge;
  cell.v_merge = span.v_merge;
  table_.rows.back().cells.push_back(std::move(cell));
  return *this;
}

// Adds a cell with empty text and default properties that carries only span data, for grid
// positions that a merged cell covers.
TableBuilder& TableBuilder::covered(CellSpan span) { return cell(model::TextBody{}, {}, span); }

// Copies table_, so the builder is left intact and can produce several frames.
model::Shape TableBuilder::frame(std::uint32_t id, model::Transform2D transform) const {
  model::Shape shape = shape_with_id(id);
  shape.kind = model::shape_kind::Table{table_};
  shape.transform = transform;
  return shape;
}

}  // namespace vantrel::testsupport
