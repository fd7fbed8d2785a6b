// The standard placeholder shapes of the default master and its layouts.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "defaults/default_styles.hpp"
#include "vantrel/model/defaults.hpp"

namespace vantrel::model {
namespace {

// Title builders pass ctr and body builders pass t. Both get the same NormalAutofit.
void set_anchor_and_fit(Shape& shape, TextAnchor anchor) {
  shape.text->body.anchor = anchor;
  shape.text->body.autofit = NormalAutofit{1.0, 0.0};
}

// A footer placeholder: centred vertically, small muted text.
Shape footer_shape(std::uint32_t& counter, std::string_view name, PlaceholderType type,
                   std::uint32_t index, DesignRect rect, TextAlign align, SlideScale scale) {
  Shape shape = new_placeholder_shape(counter, name, type, index, rect, scale);
  shape.text->body.anchor = TextAnchor::ctr;
  ParagraphProperties level;
  level.align = align;
  level.default_run.size = 12.0;
  // A tint of 75000 (75%) lightens tx1 slightly less than the 82000 used by the section-header
  // body.
  level.default_run.fill = SolidFill{muted_text_color(75000)};
  set_level_one(shape, std::move(level));
  return shape;
}

}  // namespace

// This writes level index 0 of the shape's own list style and dereferences text. Every placeholder
// builder here engages text.
void set_level_one(Shape& shape, ParagraphProperties properties) {
  set_list_style_level(shape.text->list_style, 0, std::move(properties));
}

// The counter is pre-incremented, so the id is one past the value passed in and counter is left at
// that id. x and cx scale by sx, y and cy by sy. For example, {60, 29, 840, 104} at scale 2 gives
// {120, 58, 1680, 208}.
Shape new_placeholder_shape(std::uint32_t& counter, std::string_view name, PlaceholderType type,
                            std::uint32_t index, DesignRect rect, SlideScale scale) {
  Shape shape;
  shape.id = ++counter;
  shape.name = std::string(name);
  Transform2D transform;
  transform.x = rect.x * scale.sx;
  transform.y = rect.y * scale.sy;
  transform.cx = rect.cx * scale.sx;
  transform.cy = rect.cy * scale.sy;
  shape.transform = transform;
  Placeholder placeholder;
  placeholder.index = index;
  placeholder.placeholder_type = type;
  shape.placeholder = placeholder;
  // text is always engaged here, which every caller relies on when writing through shape.text.
  shape.text = TextBody{};
  return shape;
}

Shape title_placeholder_shape(std::uint32_t& counter, SlideScale scale) {
  Shape shape =
      new_placeholder_shape(counter, "Title 1", PlaceholderType::title, 0, {60, 29, 840, 104}, scale);
  set_anchor_and_fit(shape, TextAnchor::ctr);
  return shape;
}

Shape body_placeholder_shape(std::uint32_t& counter, std::string_view name, PlaceholderType type,
                             std::uint32_t index, DesignRect rect, SlideScale scale) {
  Shape shape = new_placeholder_shape(counter, name, type, index, rect, scale);
  set_anchor_and_fit(shape, TextAnchor::t);
  return shape;
}

// Only x varies. y 133 with height 62 ends at 195, just under the title's bottom at 133.
Shape text_placeholder_shape(std::uint32_t& counter, std::string_view name, std::uint32_t index,
                             double x, SlideScale scale) {
  Shape shape =
      new_placeholder_shape(counter, name, PlaceholderType::body, index, {x, 133, 412, 62}, scale);
  shape.text->body.anchor = TextAnchor::b;
  ParagraphProperties level = unbulleted_level(24.0);
  level.default_run.bold = true;
  set_level_one(shape, std::move(level));
  return shape;
}

// Date, footer and slide number are built in that order, with indexes 10, 11 and 12 and ascending
// ids. They span x 60 to 276, 318 to 642 and 684 to 900.
std::vector<Shape> footer_placeholder_shapes(std::uint32_t& counter, SlideScale scale) {
  std::vector<Shape> footers;
  footers.push_back(footer_shape(counter, "Date Placeholder", PlaceholderType::dt, 10,
                                 {60, 500, 216, 28}, TextAlign::l, scale));
  footers.push_back(footer_shape(counter, "Footer Placeholder", PlaceholderType::ftr, 11,
                                 {318, 500, 324, 28}, TextAlign::ctr, scale));
  Shape number = footer_shape(counter, "Slide Number Placeholder", PlaceholderType::sldNum, 12,
                              {684, 500, 216, 28}, TextAlign::r, scale);
  Paragraph paragraph;
  // Only the slide number gets a paragraph: a slidenum field run whose shown text is "‹#›".
  paragraph.runs.push_back(TextRun{{}, run_kind::Field{"slidenum"}, "\u2039#\u203A"});
  number.text->paragraphs.push_back(std::move(paragraph));
  footers.push_back(std::move(number));
  return footers;
}

}  // namespace vantrel::model
