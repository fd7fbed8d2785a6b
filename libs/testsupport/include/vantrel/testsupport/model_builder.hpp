// A small builder of in-memory document models, so that tests of the model's
// resolvers read like the situations they describe: one master with one
// layout and one slide, each with the shapes, colour maps and backgrounds a
// test gives; and tables, row by row:
//
//   model::Shape frame = TableBuilder()
//       .grid({60, 60}).style("medium2-accent1").flags({.first_row = true, .band_row = true})
//       .row(20).cell(single_run_body("Name")).cell(single_run_body("Value"))
//       .row(20).cell(body, {.fill = solid_rgb(RED)}).covered({.h_merge = true})
//       .frame(7, {10, 10, 120, 40});
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/style_context.hpp"
#include "vantrel/model/theme.hpp"

namespace vantrel::testsupport {

// Ids given by build_presentation.
inline constexpr std::uint32_t TEST_MASTER_ID = 1;
inline constexpr std::uint32_t TEST_LAYOUT_ID = 2;
inline constexpr std::uint32_t TEST_SLIDE_ID = 3;

struct SlideSetup {
  model::Theme theme = model::default_theme();
  std::vector<model::Shape> master_shapes;
  std::vector<model::Shape> layout_shapes;
  std::vector<model::Shape> slide_shapes;
  model::ColorMap master_color_map;
  std::optional<model::ColorMap> layout_color_map;
  std::optional<model::ColorMap> slide_color_map;
  std::optional<model::Background> master_background;
  std::optional<model::Background> layout_background;
  std::optional<model::Background> slide_background;
};

// One master (TEST_MASTER_ID) holding one layout (TEST_LAYOUT_ID) and one
// slide (TEST_SLIDE_ID) that uses it; an empty default text style.
model::Presentation build_presentation(SlideSetup setup);

// The style context of the first slide, and of the first layout's and
// master's own shapes.
model::StyleContext first_slide_context(const model::Presentation& presentation);
model::StyleContext first_layout_context(const model::Presentation& presentation);
model::StyleContext first_master_context(const model::Presentation& presentation);

model::Shape shape_with_id(std::uint32_t id, std::string name = {});
model::Shape placeholder_shape(model::PlaceholderType type, std::uint32_t index = 0,
                               std::string name = {});
model::Shape group_shape(std::uint32_t id, std::vector<model::Shape> children);
// A style with the given fill, line and effect reference indexes, each with
// the same colour.
model::ShapeStyle style_refs(std::uint32_t fill_idx, std::uint32_t line_idx,
                             std::uint32_t effect_idx,
                             model::Color color = model::scheme_color(model::SchemeColor::accent1));
model::Fill solid_rgb(model::PackedColor color);
model::ColorMap color_map(std::vector<std::pair<std::string, std::string>> entries);

// The flags of a table: its six looks and its direction.
struct TableFlags {
  bool first_row = false;
  bool first_col = false;
  bool last_row = false;
  bool last_col = false;
  bool band_row = false;
  bool band_col = false;
  bool rtl = false;
};

// A cell's spans and merge flags.
struct CellSpan {
  std::uint32_t grid_span = 1;
  std::uint32_t row_span = 1;
  bool h_merge = false;
  bool v_merge = false;
};

class TableBuilder {
 public:
  TableBuilder& grid(std::vector<double> column_widths);
  TableBuilder& style(std::string style_id);
  TableBuilder& flags(TableFlags flags);
  TableBuilder& background(model::Fill fill);
  // Opens a new row of the declared height; later cells go into it.
  TableBuilder& row(double height);
  TableBuilder& cell(model::TextBody body, model::TableCellProperties properties = {}, CellSpan span = {});
  // A cell covered by another cell's span, without text.
  TableBuilder& covered(CellSpan span);

  const model::Table& get() const { return table_; }
  model::Table build() const { return table_; }
  // A table graphic frame holding the table.
  model::Shape frame(std::uint32_t id, model::Transform2D transform) const;

 private:
  model::Table table_;
};

}  // namespace vantrel::testsupport
