// Tests of the slide underlay: white page and background, the
// show-master-shapes rules, and use-background fills without a painted page.
#include <gtest/gtest.h>

#include "shape_draw_test_support.hpp"

namespace vantrel::render {
namespace {

using namespace shape_test;

// A blank deck renders opaque white. A half-transparent blue background must then be blended over
// that white page, not over a clear canvas. For the red and green channels, 255 less 128 of blue
// coverage gives 127, while blue and alpha stay 255.
TEST(SlideUnderlay, WhitePageThenBackground) {
  const SlidePixels blank = render(deck({}));
  EXPECT_EQ(pixel(blank, 50, 50), rgba(model::OPAQUE_WHITE));

  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(model::pack_rgba(0, 0, 255, 128));
  const SlidePixels half_blue = render(deck(std::move(setup)));
  EXPECT_EQ(pixel(half_blue, 10, 90), (std::array<int, 4>{127, 127, 255, 255}));
}

TEST(SlideUnderlay, MasterAndLayoutShapesFollowTheShowFlags) {
  struct Case {
    bool slide_shows, layout_shows, master_drawn, layout_drawn;
  };
  // The cases show that the slide's flag hides both master and layout shapes. The layout's flag
  // hides only the master shapes and leaves the layout's own shapes drawn.
  const Case cases[] = {{true, true, true, true}, {true, false, false, true}, {false, true, false, false}};
  for (const Case& c : cases) {
    testsupport::SlideSetup setup;
    setup.master_shapes = {box_shape(1, 0, 0, 40, 40, solid(RED))};
    setup.master_shapes.push_back(testsupport::placeholder_shape(model::PlaceholderType::title));
    // The master title placeholder is moved to 60,60 and filled blue. The check at 80,80 then
    // shows that placeholders on the master stay undrawn even when master shapes are shown.
    setup.master_shapes.back().transform = model::Transform2D{60, 60, 40, 40};
    setup.master_shapes.back().fill = solid(BLUE);
    setup.layout_shapes = {box_shape(2, 60, 0, 40, 40, solid(GREEN))};
    model::Presentation p = deck(std::move(setup));
    // The slide and the master are copied into fresh shared objects before their flags change, and
    // each copy is put back into the deck in place of its original.
    auto slide = std::make_shared<model::Slide>(*p.slides[0]);
    slide->show_master_shapes = c.slide_shows;
    p.slides[0] = slide;
    auto master = std::make_shared<model::SlideMaster>(*p.masters[0]);
    master->layouts[0].show_master_shapes = c.layout_shows;
    p.masters[0] = master;
    const SlidePixels out = render(p);
    EXPECT_EQ(pixel(out, 20, 20) == rgba(RED), c.master_drawn) << c.slide_shows << c.layout_shows;
    EXPECT_EQ(pixel(out, 80, 20) == rgba(GREEN), c.layout_drawn) << c.slide_shows << c.layout_shows;
    EXPECT_EQ(pixel(out, 80, 80), rgba(model::OPAQUE_WHITE)) << "master placeholders are not drawn";
  }
}

// With no_background the slide background is not painted, so pixels outside any shape stay fully
// transparent. A UseBackgroundFill shape covering x 50 to 100 still paints itself with the slide's
// blue background.
TEST(SlideUnderlay, NoBackgroundLeavesTheCanvasClearButUseBackgroundShowsIt) {
  testsupport::SlideSetup setup;
  setup.slide_background = solid_background(BLUE);
  setup.slide_shapes = {box_shape(5, 50, 0, 50, 100, model::UseBackgroundFill{})};
  RenderOptions options;
  options.no_background = true;
  const SlidePixels out = render(deck(std::move(setup)), options);
  EXPECT_EQ(pixel(out, 20, 50), (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(pixel(out, 70, 50), rgba(BLUE));
}

}  // namespace
}  // namespace vantrel::render
