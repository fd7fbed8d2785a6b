/*
 * Tests default_presentation and default_slide_master. A new presentation has no slides and one
 * master with five shapes and eleven layouts. Shape and part ids are handed out in sequence from a
 * starting id. The master also gets placeholder texts, list styles, and placeholder rectangles
 * that scale with the slide size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vantrel/model/defaults.hpp"
#include "vantrel/model/theme.hpp"

namespace vantrel::model {
namespace {

TEST(DefaultPresentation, ShapeCountsIdsAndSettings) {
  Presentation presentation = default_presentation(960, 540, default_theme());
  EXPECT_TRUE(presentation.slides.empty());
  ASSERT_EQ(presentation.masters.size(), 1u);
  const SlideMaster& master = *presentation.masters[0];
  EXPECT_EQ(master.name, "Vantrel");
  EXPECT_EQ(master.shapes.size(), 5u);
  std::vector<std::size_t> counts;
  // Every layout keeps the master shapes visible and is preserved, and each ends with the slide
  // number placeholder.
  for (const SlideLayout& layout : master.layouts) {
    counts.push_back(layout.shapes.size());
    EXPECT_TRUE(layout.show_master_shapes && layout.preserve);
    EXPECT_EQ(layout.shapes.back().name, "Slide Number Placeholder");
  }
  // Shape counts of the eleven layouts in order. Adding or reordering a layout shifts every id
  // checked below.
  EXPECT_EQ(counts, (std::vector<std::size_t>{5, 5, 5, 6, 8, 4, 3, 6, 6, 5, 5}));
  EXPECT_EQ(master.layouts[6].name, "Blank");
  EXPECT_EQ(master.layouts[10].layout_type, SlideLayoutType::vertTitleAndTx);

  // The ids show the allocation order. Master shapes take 2 to 6. The title slide layout's shapes
  // take 7 to 11, and the layout itself takes 12. The next layout's first shape takes 13. The
  // master's own id comes after all layouts.
  for (std::size_t i = 0; i < master.shapes.size(); ++i) EXPECT_EQ(master.shapes[i].id, i + 2);
  const SlideLayout& title_slide = master.layouts[0];
  for (std::size_t i = 0; i < title_slide.shapes.size(); ++i)
    EXPECT_EQ(title_slide.shapes[i].id, i + 7);
  EXPECT_EQ(title_slide.id, 12u);
  EXPECT_EQ(master.layouts[1].shapes[0].id, 13u);
  EXPECT_EQ(master.id, 76u);
  EXPECT_EQ(presentation.last_used_id, 256u);
  EXPECT_EQ(presentation.default_text_style, master.other_style);
  EXPECT_EQ(presentation.notes_width, 540.0);
  EXPECT_EQ(presentation.notes_height, 720.0);
  EXPECT_EQ(master.background, (Background{background::Reference{scheme_color(SchemeColor::bg1), 1001}}));
  EXPECT_TRUE(master.color_map.entries.empty());

  // Starting from 1000, the master gets 1000 + 75 = 1075, and the returned next id is one past it.
  // The master id 76 above matches a start of 1.
  auto [again, next] = default_slide_master(960, 540, default_theme(), 1000);
  EXPECT_EQ(again.id, 1075u);
  EXPECT_EQ(next, 1076u);
}

TEST(DefaultPresentation, FootersAndMasterTexts) {
  Presentation presentation = default_presentation(960, 540, default_theme());
  const SlideMaster& master = *presentation.masters[0];
  EXPECT_EQ(join_lines(*master.shapes[0].text), "Click to edit Master title style");
  EXPECT_EQ(join_lines(*master.shapes[1].text), "Click to edit Master text styles");
  const Shape& date = master.shapes[2];
  // The date placeholder is of type dt with index 10, and it has no paragraphs. The footer after
  // it is also empty.
  EXPECT_EQ(date.placeholder->placeholder_type, PlaceholderType::dt);
  EXPECT_EQ(date.placeholder->index, 10u);
  EXPECT_TRUE(date.text->paragraphs.empty());
  EXPECT_TRUE(master.shapes[3].text->paragraphs.empty());
  const Shape& number = master.shapes[4];
  ASSERT_EQ(number.text->paragraphs.size(), 1u);
  const TextRun& field = number.text->paragraphs[0].runs.at(0);
  EXPECT_EQ(field.kind, (TextRunKind{run_kind::Field{"slidenum"}}));
  EXPECT_EQ(field.text, "\u2039#\u203A");
  // list_style_level can return null for an absent level, so the pointer is asserted before use.
  const ParagraphProperties* level = list_style_level(number.text->list_style, 0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->align, TextAlign::r);
  // The slide number is right-aligned, and its text fill is the tx1 scheme color with a 75 % tint.
  EXPECT_EQ(level->default_run.fill,
            (Fill{SolidFill{scheme_color(SchemeColor::tx1, {{ColorTransformKind::tint, 75000}})}}));

  const ListStyle& body = master.body_style;
  // The body style has nine levels. The margin, spacing and size checks pin particular levels, so
  // a change in one level only breaks its own check.
  ASSERT_EQ(body.levels.size(), 9u);
  EXPECT_EQ(body.levels[2]->margin_left, 90.0);
  EXPECT_EQ(body.levels[0]->space_before, (TextSpacing{SpacingPoints{10.0}}));
  EXPECT_EQ(body.levels[1]->space_before, (TextSpacing{SpacingPoints{5.0}}));
  EXPECT_EQ(body.levels[3]->default_run.size, 18.0);
  EXPECT_EQ(body.levels[2]->default_run.size, 20.0);
  EXPECT_EQ(body.levels[0]->bullet_font, "Arial");
  EXPECT_EQ(master.title_style.levels.size(), 1u);
  EXPECT_EQ(master.title_style.levels[0]->default_run.latin, "+mj-lt");
}

TEST(DefaultPresentation, ScalesRectanglesToTheSlideSize) {
  struct Case {
    double width, height;
    double x, y, cx, cy;
  };
  // The slide width scales x and cx, and the height scales y and cy, each against a base of 960 ×
  // 540. For 960 × 720, only the vertical values grow, by 720 / 540 = 4/3.
  const Case cases[] = {
      {960, 540, 60, 29, 840, 104},
      {1920, 1080, 120, 58, 1680, 208},
      {960, 720, 60, 29 * 4.0 / 3.0, 840, 104 * 4.0 / 3.0},
  };
  for (const Case& c : cases) {
    Presentation presentation = default_presentation(c.width, c.height, default_theme());
    const Transform2D& title = *presentation.masters[0]->shapes[0].transform;
    EXPECT_DOUBLE_EQ(title.x, c.x);
    EXPECT_DOUBLE_EQ(title.y, c.y);
    EXPECT_DOUBLE_EQ(title.cx, c.cx);
    EXPECT_DOUBLE_EQ(title.cy, c.cy);
    EXPECT_EQ(presentation.slide_width, c.width);
  }
  Presentation doubled = default_presentation(1920, 1080, default_theme());
  const Shape& caption = doubled.masters[0]->layouts[8].shapes[2];
  EXPECT_EQ(caption.name, "Text Placeholder 3");
  // At twice the base size, the caption placeholder of layout 8 has doubled coordinates, with no
  // rotation and no flips.
  EXPECT_EQ(*caption.transform, (Transform2D{120, 324, 644, 600, 0, false, false}));
  const Shape& vertical_title = doubled.masters[0]->layouts[10].shapes[0];
  // The vertical-title layout marks its title placeholder as vertical, sets eaVert text and leaves
  // the anchor unset.
  EXPECT_TRUE(vertical_title.placeholder->vertical);
  EXPECT_EQ(vertical_title.text->body.vertical, TextVertical::eaVert);
  EXPECT_FALSE(vertical_title.text->body.anchor);
}

}  // namespace
}  // namespace vantrel::model
