// The default slide master with its eleven layouts, and the default presentation.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "defaults/default_styles.hpp"
#include "vantrel/model/defaults.hpp"

namespace vantrel::model {
namespace {

// Layout rectangles below are given in a 960 by 540 point design space. default_slide_master
// divides the real slide size by these two values to get the scale applied to every rectangle. For
// example, a 720-point-wide slide gives sx = 0.75, so a rectangle x of 120 becomes 90.
constexpr double DESIGN_WIDTH = 960.0;   // points
constexpr double DESIGN_HEIGHT = 540.0;  // points
// The presentation's last used id is at least this.
constexpr std::uint32_t MIN_LAST_USED_ID = 256;

// A title with its own rectangle, bottom-anchored, without autofit.
Shape caption_title(std::uint32_t& counter, DesignRect rect, double size, SlideScale scale) {
  // new_placeholder_shape takes the next id from counter, so shape ids follow call order within a
  // layout.
  Shape shape = new_placeholder_shape(counter, "Title 1", PlaceholderType::title, 0, rect, scale);
  // No anchor-and-fit helper is applied, so only the anchor changes and autofit stays as
  // TextBody{} leaves it.
  shape.text->body.anchor = TextAnchor::b;
  ParagraphProperties level;
  level.default_run.size = size;
  set_level_one(shape, std::move(level));
  return shape;
}

// objTx and picTx both use this shape. Index 2 goes to it because the caption title holds 0 and
// the content or picture holds 1. It sits in the left column, under the caption title's rectangle,
// which ends at y 162.
Shape caption_text(std::uint32_t& counter, SlideScale scale) {
  Shape shape = body_placeholder_shape(counter, "Text Placeholder 3", PlaceholderType::body, 2,
                                       {60, 162, 322, 300}, scale);
  set_level_one(shape, unbulleted_level(16.0));
  return shape;
}

// The shape is taken and returned by value so a builder call can be wrapped inline. It needs
// placeholder and text engaged, which new_placeholder_shape guarantees.
Shape vertical_text(Shape shape) {
  shape.placeholder->vertical = true;
  shape.text->body.vertical = TextVertical::eaVert;
  return shape;
}

// The shapes of one layout before its footers.
std::vector<Shape> layout_shapes(SlideLayoutType type, std::uint32_t& counter, SlideScale scale) {
  const auto obj = PlaceholderType::obj;
  std::vector<Shape> shapes;
  // Every SlideLayoutType has a case here. blank and cust add nothing, so those layouts end up
  // holding only the three footers.
  switch (type) {
    case SlideLayoutType::title: {
      Shape title = new_placeholder_shape(counter, "Title 1", PlaceholderType::ctrTitle, 0,
                                          {120, 88, 720, 188}, scale);
      title.text->body.anchor = TextAnchor::b;
      // The title layout builds through new_placeholder_shape rather than title_placeholder_shape,
      // so it sets here the same autofit value that set_anchor_and_fit uses.
      title.text->body.autofit = NormalAutofit{1.0, 0.0};
      ParagraphProperties title_level;
      title_level.align = TextAlign::ctr;
      title_level.default_run.size = 60.0;
      set_level_one(title, std::move(title_level));
      shapes.push_back(std::move(title));
      Shape subtitle = body_placeholder_shape(counter, "Subtitle 2", PlaceholderType::subTitle, 1,
                                              {120, 284, 720, 130}, scale);
      ParagraphProperties subtitle_level = unbulleted_level(24.0);
      subtitle_level.align = TextAlign::ctr;
      set_level_one(subtitle, std::move(subtitle_level));
      shapes.push_back(std::move(subtitle));
      break;
    }
    case SlideLayoutType::obj:
      shapes.push_back(title_placeholder_shape(counter, scale));
      shapes.push_back(body_placeholder_shape(counter, "Content Placeholder 2", obj, 1,
                                              {60, 144, 840, 343}, scale));
      break;
    // The title comes from caption_title at 60 points. The body text is tx1 tinted by 82000, which
    // is 82% in the 1/1000-percent units of muted_text_color.
    case SlideLayoutType::secHead: {
      shapes.push_back(caption_title(counter, {65, 135, 830, 225}, 60.0, scale));
      Shape body = body_placeholder_shape(counter, "Text Placeholder 2", PlaceholderType::body, 1,
                                          {65, 362, 830, 118}, scale);
      ParagraphProperties level = unbulleted_level(24.0);
      level.default_run.fill = SolidFill{muted_text_color(82000)};
      set_level_one(body, std::move(level));
      shapes.push_back(std::move(body));
      break;
    }
    case SlideLayoutType::twoObj:
      shapes.push_back(title_placeholder_shape(counter, scale));
      shapes.push_back(body_placeholder_shape(counter, "Content Placeholder 2", obj, 1,
                                              {60, 144, 412, 343}, scale));
      shapes.push_back(body_placeholder_shape(counter, "Content Placeholder 3", obj, 2,
                                              {488, 144, 412, 343}, scale));
      break;
    // Bold headers and content boxes interleave indexes 1 to 4 from left to right. The columns are
    // 60+412 = 472 and 488+412 = 900, leaving a 16-point gap and a 60-point right margin in the
    // 960 width. The headers end at y 195, just above the content at 198.
    case SlideLayoutType::twoTxTwoObj:
      shapes.push_back(title_placeholder_shape(counter, scale));
      shapes.push_back(text_placeholder_shape(counter, "Text Placeholder 2", 1, 60, scale));
      shapes.push_back(body_placeholder_shape(counter, "Content Placeholder 3", obj, 2,
                                              {60, 198, 412, 289}, scale));
      shapes.push_back(text_placeholder_shape(counter, "Text Placeholder 4", 3, 488, scale));
      shapes.push_back(body_placeholder_shape(counter, "Content Placeholder 5", obj, 4,
                                              {488, 198, 412, 289}, scale));
      break;
    case SlideLayoutType::titleOnly:
      shapes.push_back(title_placeholder_shape(counter, scale));
      break;
    // The caption title and caption text share the left column, x 60 to 382. The content fills x
    // 412 to 900 on the right.
    case SlideLayoutType::objTx:
      shapes.push_back(caption_title(counter, {60, 36, 322, 126}, 32.0, scale));
      shapes.push_back(body_placeholder_shape(counter, "Content Placeholder 2", obj, 1,
                                              {412, 78, 488, 384}, scale));
      shapes.push_back(caption_text(counter, scale));
      break;
    case SlideLayoutType::picTx:
      shapes.push_back(caption_title(counter, {60, 36, 322, 126}, 32.0, scale));
      shapes.push_back(new_placeholder_shape(counter, "Picture Placeholder 2", PlaceholderType::pic,
                                             1, {412, 78, 488, 384}, scale));
      shapes.push_back(caption_text(counter, scale));
      break;
    case SlideLayoutType::vertTx:
      shapes.push_back(title_placeholder_shape(counter, scale));
      shapes.push_back(vertical_text(body_placeholder_shape(counter, "Vertical Text Placeholder 2",
                                                            PlaceholderType::body, 1,
                                                            {60, 144, 840, 343}, scale)));
      break;
    // The title takes the right strip, 687 to 900. The body takes 60 to 672, both from y 29.
    case SlideLayoutType::vertTitleAndTx:
      shapes.push_back(vertical_text(new_placeholder_shape(
          counter, "Vertical Title 1", PlaceholderType::title, 0, {687, 29, 213, 458}, scale)));
      shapes.push_back(vertical_text(body_placeholder_shape(counter, "Vertical Text Placeholder 2",
                                                            PlaceholderType::body, 1,
                                                            {60, 29, 612, 458}, scale)));
      break;
    case SlideLayoutType::blank:
    case SlideLayoutType::cust:
      break;
  }
  return shapes;
}

struct LayoutEntry {
  std::string_view name;
  SlideLayoutType type;
};

// This order fixes the order of master.layouts, and with it the ids. Each default_layout call
// draws its ids from the shared counter in turn.
constexpr LayoutEntry DEFAULT_LAYOUTS[] = {
    {"Title Slide", SlideLayoutType::title},
    {"Title and Content", SlideLayoutType::obj},
    {"Section Header", SlideLayoutType::secHead},
    {"Two Content", SlideLayoutType::twoObj},
    {"Comparison", SlideLayoutType::twoTxTwoObj},
    {"Title Only", SlideLayoutType::titleOnly},
    {"Blank", SlideLayoutType::blank},
    {"Content with Caption", SlideLayoutType::objTx},
    {"Picture with Caption", SlideLayoutType::picTx},
    {"Title and Vertical Text", SlideLayoutType::vertTx},
    {"Vertical Title and Text", SlideLayoutType::vertTitleAndTx},
};

// Ids are drawn in this order: the layout's own shapes, then its three footers, then the layout
// itself. The Title Slide layout, for example, uses 2 + 3 + 1 = 6 ids.
SlideLayout default_layout(const LayoutEntry& entry, std::uint32_t& counter, SlideScale scale) {
  SlideLayout layout;
  layout.name = std::string(entry.name);
  layout.layout_type = entry.type;
  layout.shapes = layout_shapes(entry.type, counter, scale);
  // Each layout gets its own fresh footer shapes, with placeholder indexes 10 to 12 and new ids.
  for (Shape& footer : footer_placeholder_shapes(counter, scale))
    layout.shapes.push_back(std::move(footer));
  // This has to run after the last push so the index covers the footers too.
  layout.placeholders = index_placeholders(layout.shapes);
  // The pre-increment comes after the shapes, so the layout id is above every shape id it holds.
  layout.id = ++counter;
  layout.show_master_shapes = true;
  layout.preserve = true;
  return layout;
}

}  // namespace

// counter comes in as the last used id and is advanced locally. The master's own shapes take ids
// first, then the layouts, then the master itself. The master id is therefore the largest issued,
// and the second member of the pair is one past it.
std::pair<SlideMaster, std::uint32_t> default_slide_master(double width, double height, Theme theme,
                                                           std::uint32_t counter) {
  SlideScale scale{width / DESIGN_WIDTH, height / DESIGN_HEIGHT};
  SlideMaster master;
  master.name = theme.name;
  master.theme = std::move(theme);
  Shape title = title_placeholder_shape(counter, scale);
  // Only the master's title and body get prompt paragraphs. The layout shapes are left with empty
  // text.
  title.text->paragraphs.push_back(plain_paragraph("Click to edit Master title style"));
  master.shapes.push_back(std::move(title));
  Shape body = body_placeholder_shape(counter, "Text Placeholder 2", PlaceholderType::body, 1,
                                      {60, 144, 840, 343}, scale);
  body.text->paragraphs.push_back(plain_paragraph("Click to edit Master text styles"));
  master.shapes.push_back(std::move(body));
  for (Shape& footer : footer_placeholder_shapes(counter, scale))
    master.shapes.push_back(std::move(footer));
  master.placeholders = index_placeholders(master.shapes);
  master.background = background::Reference{scheme_color(SchemeColor::bg1), 1001};
  MasterTextStyles styles = default_master_text_styles();
  master.title_style = std::move(styles.title_style);
  master.body_style = std::move(styles.body_style);
  master.other_style = std::move(styles.other_style);
  // The layouts start drawing ids right after the master's five shapes.
  for (const LayoutEntry& entry : DEFAULT_LAYOUTS)
    master.layouts.push_back(default_layout(entry, counter, scale));
  master.id = ++counter;
  std::uint32_t next_id = master.id + 1;
  return {std::move(master), next_id};
}

// The counter starts at 1, so the master title gets id 2. The master's 5 shapes, the 11 layouts'
// 25 shapes, 33 footers and 11 layout ids, plus the master id, bring the master to 76 and next_id
// to 77.
Presentation default_presentation(double width, double height, Theme theme) {
  Presentation presentation;
  auto [master, next_id] = default_slide_master(width, height, std::move(theme), 1);
  presentation.masters.push_back(std::make_shared<const SlideMaster>(std::move(master)));
  presentation.default_text_style = default_text_style_levels();
  presentation.slide_width = width;
  presentation.slide_height = height;
  // The notes size is fixed and does not follow the slide width or height.
  presentation.notes_width = 540.0;
  presentation.notes_height = 720.0;
  presentation.first_slide_number = 1;
  // With the default layouts next_id is 77, so the floor makes last_used_id 256.
  presentation.last_used_id = std::max(MIN_LAST_USED_ID, next_id);
  return presentation;
}

}  // namespace vantrel::model
