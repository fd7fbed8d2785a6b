// Tests of metafile rendering: the canvas size, un-premultiplied output,
// which bitmaps and patterns are drawn and how, strokes, clip layers (filled
// non-zero), the area budget, and EMF pictures on slides.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "images/picture_cache.hpp"
#include "metafile/metafile_render.hpp"
#include "raster/unpremultiply.hpp"
#include "shape_draw_test_support.hpp"
#include "vantrel/render/metafile.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace vantrel::render {
namespace {

using metafile::MetafilePicture;
using metafile::PathCommand;
using metafile::PathCommandKind;
using metafile::PictureClipRect;

// What reached the metafile canvas.
struct Call {
  DrawCall call;
  // Holds the path's bounding box for events that carry a path, or the event's rectangle for
  // FillRect; it stays empty for other calls.
  std::optional<core::Rect> bounds;
  Paint paint;
  core::Affine paint_transform;
  double stroke_width = 0;
  FillRule fill_rule = FillRule::NonZero;
  // True only when the event carries a layer and that layer has a clip, so only PushLayer-style
  // events can set it.
  bool clipped = false;
};

// The observer's callback captures `this`, so a Recorder must stay at one address while it is
// observed. Rendered is therefore created on the heap and returned through a unique_ptr.
struct Recorder {
  std::vector<Call> calls;
  RasterObserver observer{[this](const DrawEvent& e) {
    // Paint and stroke width are copied from every event, whatever its kind. The clip flag starts
    // false and is set below only when a layer is present.
    Call c{e.call, std::nullopt, *e.paint, e.paint_transform, e.stroke->width, e.fill_rule, false};
    if (e.path) c.bounds = e.path->bounding_box();
    // For FillRect the event's rectangle replaces any path box, so bitmap draws report the
    // rectangle they fill.
    if (e.call == DrawCall::FillRect) c.bounds = e.rect;
    if (e.layer) c.clipped = e.layer->clip.has_value();
    calls.push_back(std::move(c));
  }};
  std::size_t count(DrawCall call) const {
    return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.call == call; }));
  }
  // Returns the earliest recorded call of that kind, or nullptr when there is none. Tests ASSERT
  // on the result before dereferencing it.
  const Call* first(DrawCall call) const {
    for (const Call& c : calls)
      if (c.call == call) return &c;
    return nullptr;
  }
};

// Builds a closed rectangle path: a move to (x0, y0), three lines around the corners, and a close.
std::vector<PathCommand> rect_commands(float x0, float y0, float x1, float y1) {
  return {{PathCommandKind::Move, {{{x0, y0}}}},
          {PathCommandKind::Line, {{{x1, y0}}}},
          {PathCommandKind::Line, {{{x1, y1}}}},
          {PathCommandKind::Line, {{{x0, y1}}}},
          {PathCommandKind::Close, {}}};
}

// Makes an item that only fills, with no stroke. Leaving `clip` as nullopt means the item has no
// clip list.
metafile::PathItem fill_item(std::vector<PathCommand> commands, model::PackedColor color,
                             metafile::PictureClip clip = std::nullopt) {
  metafile::PathItem item;
  item.fill = color;
  item.commands = std::move(commands);
  item.clip = std::move(clip);
  return item;
}

// Every byte is 200, so each pixel is RGBA 200, 200, 200, 200 in straight alpha. `bytes` is
// separate from w and h so tests can supply a buffer that does not match w * h * 4. `h` is signed
// so a negative height can be tried.
metafile::BitmapItem bitmap_item(std::uint32_t w, std::int32_t h, std::size_t bytes, float x, float y, float side) {
  metafile::BitmapItem item;
  item.pixel_width = w;
  item.pixel_height = h;
  item.pixels.assign(bytes, 200);
  item.x = x;
  item.y = y;
  item.width = item.height = side;
  return item;
}

struct Rendered {
  DecodedImage image;
  Recorder recorder;
  MetafileRenderStats stats;
  // Reads RGBA at (x, y) from the straight-alpha output. For example, (10, 50) on a 100-wide image
  // starts at byte (50 * 100 + 10) * 4 = 20040. `.at` throws when the pixel lies outside the
  // image.
  std::array<int, 4> at(std::uint32_t x, std::uint32_t y) const {
    const std::size_t i = (std::size_t{y} * image.width + x) * 4;
    return {image.pixels.at(i), image.pixels.at(i + 1), image.pixels.at(i + 2), image.pixels.at(i + 3)};
  }
};

// Draws the picture (100 x 100 points unless given) with its longer side at L.
std::unique_ptr<Rendered> render(std::vector<metafile::PictureItem> items, std::uint32_t side, float w = 100,
                                 float h = 100) {
  auto out = std::make_unique<Rendered>();
  // Passing the recorder's observer makes every canvas call during playback reach `calls`.
  auto image = render_metafile_picture(MetafilePicture{std::move(items), w, h}, side, out->stats,
                                       &out->recorder.observer);
  // EXPECT rather than ASSERT: a failed render leaves an empty image and lets the test report its
  // later checks.
  EXPECT_TRUE(image);
  if (image) out->image = std::move(*image);
  return out;
}

// The longer side is scaled to `side`, and the shorter side follows. For example, 100 x 50 at 256
// gives 256 x 128, and 3 x 2 at 17 gives 17 x 11 (from 11.33). A side of 10 is raised to 16, and
// 20000 is capped at 8192, so 50 x 100 gives 4096 x 8192. A vanishing side still yields 1 pixel.
// Zero, negative or NaN sizes give no canvas.
TEST(MetafileRender, CanvasSize) {
  using Size = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double w, h;
    std::uint32_t side;
    Size size;
  } cases[] = {
      {100, 50, 256, std::pair{256u, 128u}},   {1000, 0.01, 256, std::pair{256u, 1u}},
      {100, 100, 10, std::pair{16u, 16u}},     {100, 100, 16, std::pair{16u, 16u}},
      {100, 100, 20000, std::pair{8192u, 8192u}}, {50, 100, 20000, std::pair{4096u, 8192u}},
      {3, 2, 17, std::pair{17u, 11u}},         {0, 100, 256, std::nullopt},
      {100, -1, 256, std::nullopt},            {nan, 100, 256, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(metafile_canvas_size(c.w, c.h, c.side), c.size) << c.w << " " << c.side;
  // The picture's own size decides; nothing plays from bytes that are no metafile.
  EXPECT_FALSE(render_metafile(std::vector<std::uint8_t>(100, 7), 64));
  // An EMF header with no records also gives no image.
  EXPECT_FALSE(render_metafile(testsupport::emf_file({}, {}), 64));
}

TEST(MetafileRender, OutputIsStraightAlpha) {
  // Premultiplied input: red 64 at alpha 128 should come back as 128. A zero-alpha pixel stays
  // zero, and fully opaque or saturated pixels keep their channels.
  std::vector<std::uint8_t> px = {64, 0, 0, 128, 0, 0, 0, 0, 10, 20, 30, 255, 255, 255, 255, 1};
  raster::unpremultiply_rgba(px);
  EXPECT_EQ(px, (std::vector<std::uint8_t>{128, 0, 0, 128, 0, 0, 0, 0, 10, 20, 30, 255, 255, 255, 255, 1}));

  // A half-transparent red fill over the left half. The read-back must be the stored colour, 128,
  // 0, 0, 128, not its premultiplied 64.
  const auto r = render({fill_item(rect_commands(0, 0, 50, 100), model::pack_rgba(128, 0, 0, 128))}, 100);
  EXPECT_EQ(r->at(10, 50), (std::array{128, 0, 0, 128}));
  EXPECT_EQ(r->at(90, 50), (std::array{0, 0, 0, 0}));
}

TEST(MetafileRender, BitmapsFailingTheSizeTestsAreNotDrawn) {
  // Of these items, only the fourth is a valid bitmap: 2 x 2 with 16 bytes, placed at (20, 20)
  // with side 40. The others are a short buffer, a width over the limit, a negative height, and a
  // path, which is no bitmap at all.
  std::vector<metafile::PictureItem> items = {
      bitmap_item(2, 2, 15, 0, 0, 10),                                 // one byte short
      bitmap_item(MAX_METAFILE_BITMAP_SIDE + 1, 1, (MAX_METAFILE_BITMAP_SIDE + 1) * 4, 0, 0, 10),
      bitmap_item(2, -2, 16, 0, 0, 10),
      bitmap_item(2, 2, 16, 20, 20, 40),
      fill_item(rect_commands(70, 70, 90, 90), model::OPAQUE_BLACK),
  };
  std::vector<metafile::PictureItem> copy = items;
  // Returns one entry per item, aligned by index, with null for rejected bitmaps and non-bitmap
  // items. The loop below shows it also empties the pixels of every bitmap in the vector it is
  // given.
  const auto pixmaps = picture_bitmaps_to_pixmaps(copy);
  ASSERT_EQ(pixmaps.size(), 5u);
  EXPECT_FALSE(pixmaps[0] || pixmaps[1] || pixmaps[2] || pixmaps[4]);
  ASSERT_TRUE(pixmaps[3]);
  // 200 premultiplied by alpha 200 and rounded: (40000 + 127) / 255 = 157.
  EXPECT_EQ(pixmaps[3]->data[0], (200 * 200 + 127) / 255);  // premultiplied
  for (const auto& item : copy) {
    if (const auto* b = std::get_if<metafile::BitmapItem>(&item)) {
      EXPECT_TRUE(b->pixels.empty());
    }
  }

  const auto r = render(std::move(items), 100);
  // Only the valid bitmap reaches the canvas, as a single FillRect with an image paint.
  EXPECT_EQ(r->recorder.count(DrawCall::FillRect), 1u);
  const Call* image = r->recorder.first(DrawCall::FillRect);
  ASSERT_TRUE(image);
  ASSERT_TRUE(std::holds_alternative<ImagePaint>(image->paint));
  const ImagePaint& paint = std::get<ImagePaint>(image->paint);
  EXPECT_EQ(paint.extend_x, Extend::Pad);
  EXPECT_EQ(paint.quality, ImageQuality::Medium);
  // Each of the 2 bitmap pixels spans 40 / 2 = 20 canvas pixels at a scale of 1, and the image
  // starts at the item's (20, 20).
  EXPECT_EQ(image->paint_transform, (core::Affine{20, 0, 0, 20, 20, 20}));
  EXPECT_EQ(r->recorder.count(DrawCall::FillPath), 1u);
  // Pixel (40, 40) lies inside the bitmap's 20..60 square. It reads back un-premultiplied as 200
  // in every channel.
  EXPECT_EQ(r->at(40, 40), (std::array{200, 200, 200, 200}));
}

TEST(MetafileRender, ThinStrokesAreOnePixelWide) {
  metafile::PathItem item;
  item.commands = rect_commands(10, 10, 90, 90);
  // At a canvas scale of 1, a 0.5-unit pen would be under a pixel wide.
  item.stroke = metafile::PictureStroke{model::OPAQUE_BLACK, 0.5f};
  metafile::PathItem wide = item;
  wide.stroke->width = 3;
  const auto r = render({item, wide}, 100);
  const auto strokes = std::count_if(r->recorder.calls.begin(), r->recorder.calls.end(),
                                     [](const Call& c) { return c.call == DrawCall::StrokePath; });
  ASSERT_EQ(strokes, 2);
  std::vector<double> widths;
  for (const Call& c : r->recorder.calls)
    if (c.call == DrawCall::StrokePath) widths.push_back(c.stroke_width);
  // The thin pen is widened to 1 pixel, while the 3-unit pen keeps its width.
  EXPECT_EQ(widths, (std::vector<double>{1.0, 3.0}));
}

// An 8 x 8 pattern whose cells are 1 picture unit each, filling the whole 100 x 100 picture.
metafile::PatternPathItem pattern_item(std::vector<std::uint8_t> pixels) {
  auto pattern = std::make_shared<metafile::PicturePattern>();
  pattern->width = pattern->height = 8;
  pattern->pixels = std::move(pixels);
  pattern->cell_width = pattern->cell_height = 1;
  metafile::PatternPathItem item;
  item.pattern = pattern;
  item.commands = rect_commands(0, 0, 100, 100);
  return item;
}

TEST(MetafileRender, PatternsFillWithTheirAverageOrAsARepeatingImage) {
  // Rows alternate opaque red and transparent: the average is red at half alpha.
  std::vector<std::uint8_t> stripes(8 * 8 * 4, 0);
  // Even rows 0, 2, 4 and 6 are set to opaque red, and odd rows stay fully transparent.
  for (std::size_t y = 0; y < 8; y += 2)
    for (std::size_t x = 0; x < 8; ++x) {
      stripes[(y * 8 + x) * 4] = 255;
      stripes[(y * 8 + x) * 4 + 3] = 255;
    }
  const metafile::PatternPathItem striped = pattern_item(stripes);
  // Half the pixels are opaque, so the alpha average is 127.5 of 255. The function returns 127 /
  // 255.
  EXPECT_EQ(pattern_average_color(*striped.pattern), (ColorF{1, 0, 0, 127 / 255.0f}));

  // At a longer side of 100, each pattern cell covers one canvas pixel, and the fill is the flat
  // average colour.
  const auto at_one = render({striped}, 100);
  const Call* solid = at_one->recorder.first(DrawCall::FillPath);
  ASSERT_TRUE(solid);
  ASSERT_TRUE(std::holds_alternative<SolidPaint>(solid->paint));
  EXPECT_EQ(std::get<SolidPaint>(solid->paint).color, (ColorF{1, 0, 0, 127 / 255.0f}));

  // At 200, each cell covers 2 x 2 pixels. The fill becomes a tiled image whose transform scales
  // by 2.
  const auto at_two = render({striped, striped}, 200);
  const Call* image = at_two->recorder.first(DrawCall::FillPath);
  ASSERT_TRUE(image);
  ASSERT_TRUE(std::holds_alternative<ImagePaint>(image->paint));
  const ImagePaint& paint = std::get<ImagePaint>(image->paint);
  EXPECT_EQ(paint.extend_x, Extend::Repeat);
  EXPECT_EQ(paint.extend_y, Extend::Repeat);
  EXPECT_EQ(paint.quality, ImageQuality::Low);
  EXPECT_EQ(image->paint_transform, (core::Affine{2, 0, 0, 2, 0, 0}));
  // Both fills share one pixmap, made once.
  std::vector<const Pixmap*> pixmaps;
  for (const Call& c : at_two->recorder.calls)
    if (const auto* p = std::get_if<ImagePaint>(&c.paint); p && c.call == DrawCall::FillPath)
      pixmaps.push_back(p->pixmap.get());
  ASSERT_EQ(pixmaps.size(), 2u);
  EXPECT_EQ(pixmaps[0], pixmaps[1]);
  // Pixel (5, 0) falls in pattern row 0, which is red. Pixel (5, 2) maps to row 2 / 2 = 1, which
  // is transparent.
  EXPECT_EQ(at_two->at(5, 0), (std::array{255, 0, 0, 255}));
  EXPECT_EQ(at_two->at(5, 2)[3], 0);

  // All transparent: nothing visible.
  const auto clear = render({pattern_item(std::vector<std::uint8_t>(8 * 8 * 4, 0))}, 100);
  for (std::uint32_t y = 0; y < 100; y += 7)
    for (std::uint32_t x = 0; x < 100; x += 7) ASSERT_EQ(clear->at(x, y)[3], 0);
}

TEST(MetafileRender, ImageWithoutPixmapStillPushesAndPopsItsClip) {
  // One byte short of 2 x 2 x 4, so the bitmap yields no pixmap.
  metafile::BitmapItem broken = bitmap_item(2, 2, 15, 0, 0, 50);
  broken.clip = std::vector<PictureClipRect>{{0, 0, 20, 20}};
  const auto r = render({broken}, 100);
  std::vector<DrawCall> sequence;
  for (const Call& c : r->recorder.calls) sequence.push_back(c.call);
  // No draw call appears, yet every layer push is matched by a pop, so the layer stack ends
  // balanced.
  EXPECT_EQ(sequence, (std::vector<DrawCall>{DrawCall::PushLayer, DrawCall::PushLayer, DrawCall::PopLayer,
                                             DrawCall::PopLayer}));
}

TEST(MetafileRender, ClipLayersKeepTheRectanglesTheItemReaches) {
  // A clip list spread over the picture: the item's layer is clipped to the
  // one rectangle it touches, an item outside all of them is not drawn, and
  // one inside a single rectangle needs no layer.
  std::vector<PictureClipRect> spread;
  // Ten 5 x 5 squares along the top edge, at x = 0, 10, … 90, with 5-unit gaps between them.
  for (float x = 0; x < 100; x += 10) spread.push_back({x, 0, x + 5, 5});
  std::size_t clip_elements = 0;
  Recorder recorder;
  // Wraps the recorder's own callback, which is copied into `inner` so recording goes on, to read
  // the clip of each depth-1 layer. The last such push wins.
  recorder.observer.on_call = [&, inner = recorder.observer.on_call](const DrawEvent& e) {
    if (e.call == DrawCall::PushLayer && e.layer_depth == 1) clip_elements = e.layer->clip->size();
    inner(e);
  };
  MetafileRenderStats stats;
  const auto image = render_metafile_picture(
      MetafilePicture{{fill_item(rect_commands(21, 1, 24, 4), model::OPAQUE_BLACK, spread),
                       fill_item(rect_commands(7.2f, 1, 7.8f, 4), model::OPAQUE_BLACK, spread),
                       fill_item(rect_commands(22, 2, 23, 3), model::OPAQUE_BLACK, spread)},
                      100, 100},
      100, stats, &recorder.observer);
  ASSERT_TRUE(image);
  // The depth-1 clip holds five elements, not one entry per rectangle in the ten-rectangle list.
  EXPECT_EQ(clip_elements, 5u);
  // The third lies within one rectangle: drawn without a layer.
  EXPECT_EQ(recorder.count(DrawCall::FillPath), 2u);
  EXPECT_EQ(recorder.count(DrawCall::PushLayer), 2u);
  // Pixel (22, 2) lies inside both drawn items and is opaque.
  EXPECT_EQ(image->pixels[(2 * 100 + 22) * 4 + 3], 255);
}

// An EMF of 100 x 100 device pixels: a red rectangle in its default even-odd
// fill mode, then two overlapping clip rectangles and a blue rectangle over
// the whole picture.
std::vector<std::uint8_t> overlapping_clip_emf() {
  using namespace testsupport;
  // EMF record types and the region mode, as numbered in the EMF format.
  constexpr std::uint32_t EMR_RECTANGLE = 43, EMR_SELECTOBJECT = 37;
  constexpr std::uint32_t RGN_COPY = 5;
  // The two clip rectangles overlap on 40..60 in both directions.
  const std::array<std::int32_t, 4> rects[] = {{10, 10, 60, 60}, {40, 40, 90, 90}};
  return emf_file({}, {emr_create_brush_indirect(1, 0, 0x0000FF), emr_u32(EMR_SELECTOBJECT, 1),
                       emr_rect(EMR_RECTANGLE, 0, 0, 5, 5), emr_ext_select_clip_rgn(RGN_COPY, rects),
                       emr_create_brush_indirect(2, 0, 0xFF0000), emr_u32(EMR_SELECTOBJECT, 2),
                       emr_rect(EMR_RECTANGLE, 0, 0, 100, 100)});
}

TEST(MetafileRender, OverlappingClipRectanglesLeaveNoHole) {
  const auto emf = overlapping_clip_emf();
  MetafileRenderStats stats;
  Recorder recorder;
  const auto image = render_metafile_with_stats(emf, 100, stats, &recorder.observer);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 100u);
  const auto at = [&](std::uint32_t x, std::uint32_t y) {
    const std::size_t i = (std::size_t{y} * image->width + x) * 4;
    return std::array<int, 4>{image->pixels[i], image->pixels[i + 1], image->pixels[i + 2], image->pixels[i + 3]};
  };
  // With even-odd filling, the overlap would cancel to a hole. A non-zero clip keeps it blue.
  EXPECT_EQ(at(50, 50), (std::array{0, 0, 255, 255}));  // inside both rectangles
  EXPECT_EQ(at(20, 20), (std::array{0, 0, 255, 255}));
  // Pixel (80, 20) lies outside both clip rectangles, so the blue fill never reaches it.
  EXPECT_EQ(at(80, 20)[3], 0);
  for (const Call& c : recorder.calls) {
    if (c.call == DrawCall::PushLayer) {
      // Every clip layer is filled non-zero, whatever the picture's fill mode.
      EXPECT_EQ(c.fill_rule, FillRule::NonZero);
    }
  }
  // The picture's own rectangles still fill even-odd, as the EMF's default mode asks.
  EXPECT_GT(std::count_if(recorder.calls.begin(), recorder.calls.end(),
                          [](const Call& c) { return c.call == DrawCall::FillPath && c.fill_rule == FillRule::EvenOdd; }),
            0);
}

TEST(MetafileRender, AreaBudgetSkipsTheRestOnceSpent) {
  // Full-canvas fills, each under its own clip list that cuts a corner: the
  // budget pays for one fill per canvas, and nothing after pushes a layer.
  constexpr std::size_t canvases = METAFILE_AREA_BUDGET_CANVASES;
  std::vector<metafile::PictureItem> items;
  // The union of the two clip rectangles covers the whole 64 x 64 canvas, so each fill is charged
  // one full canvas of area.
  for (int i = 0; i < 1000; ++i)
    items.emplace_back(fill_item(rect_commands(0, 0, 100, 100), model::OPAQUE_BLACK,
                                 std::vector<PictureClipRect>{{0, 0, 100, 100}, {-10, -10, 90, 90}}));
  const testsupport::LogCapture log;
  const auto r = render(std::move(items), 64);
  EXPECT_EQ(r->recorder.count(DrawCall::FillPath), canvases);
  // Layer pushes exceed fills by exactly one, and no item after the budget runs out pushes a
  // layer.
  EXPECT_EQ(r->recorder.count(DrawCall::PushLayer), canvases + 1);
  EXPECT_TRUE(r->stats.budget_spent);
  // The budget is the canvas area times the constant: 64 * 64 * METAFILE_AREA_BUDGET_CANVASES.
  EXPECT_EQ(r->stats.area_budget, 64u * 64 * METAFILE_AREA_BUDGET_CANVASES);
  // Running out of budget is logged once, not once per skipped item.
  EXPECT_EQ(std::count_if(log.messages().begin(), log.messages().end(),
                          [](const std::string& m) { return m.find("area budget") != std::string::npos; }),
            1);

  // Clipped to a quarter, each fill pays a quarter.
  std::vector<metafile::PictureItem> quarters;
  for (int i = 0; i < 1000; ++i)
    quarters.emplace_back(fill_item(rect_commands(0, 0, 100, 100), model::OPAQUE_BLACK,
                                    std::vector<PictureClipRect>{{0, 0, 50, 50}}));
  // A clip of 50 x 50 picture units is a quarter of the canvas, so the same budget pays for four
  // times as many fills.
  EXPECT_EQ(render(std::move(quarters), 64)->recorder.count(DrawCall::FillPath), 4 * canvases);
}

TEST(MetafileRender, StrokesPayForTheirLengthWhenThinner) {
  AreaBudget budget = AreaBudget::for_canvas(1000, 1000, 0);
  core::Path diagonal;
  diagonal.move_to({0, 0});
  diagonal.line_to({1000, 1000});
  // A 1-pixel stroke along the diagonal pays its length times 3: √2 * 1000 * 3.
  EXPECT_NEAR(stroke_area(budget, diagonal, 1), std::sqrt(2.0) * 1000 * 3, 1e-6);
  // Filling the open diagonal is charged its 1000 x 1000 bounding box.
  EXPECT_NEAR(fill_area(budget, diagonal), 1e6, 1e-6);
  core::Path dot;
  dot.move_to({500, 500});
  dot.line_to({500.5, 500});
  // A half-unit segment pays 0.5 * 3.
  EXPECT_NEAR(stroke_area(budget, dot, 1), 0.5 * 3, 1e-9);
  // Clipped away: nothing to pay.
  core::Path corner = core::rect_path({0, 0, 10, 10});
  // With the clip limited to a 10 x 10 corner, a fill at 500..600 lies wholly outside it and costs
  // nothing.
  budget.set_clip(&corner);
  EXPECT_EQ(fill_area(budget, core::rect_path({500, 500, 600, 600})), 0.0);
}

// A slide of 100 x 100 points showing `media` as a picture over (10, 10)-(90, 90).
model::Presentation picture_deck(model::SharedBytes media, int pictures = 1) {
  testsupport::SlideSetup setup;
  for (int i = 0; i < pictures; ++i) {
    // Shape ids start at 2. Every picture shares the same 10, 10 / 80 x 80 box.
    model::Shape shape = shape_test::box_shape(static_cast<std::uint32_t>(i + 2), 10, 10, 80, 80, std::nullopt);
    model::BlipFill blip;
    // Media id 7 ties the picture to the media item added below.
    blip.image = 7;
    blip.mode = model::StretchMode{};
    shape.kind = model::shape_kind::Picture{blip};
    setup.slide_shapes.push_back(std::move(shape));
  }
  model::Presentation presentation = shape_test::deck(std::move(setup));
  presentation.media.push_back(model::MediaItem{7, "image1.emf", "image/x-emf", std::move(media), {}});
  return presentation;
}

TEST(MetafileRender, EmfPicturesShowOnSlides) {
  const auto media = std::make_shared<const std::vector<std::uint8_t>>(overlapping_clip_emf());
  RenderOptions options;
  options.scale = 2;
  const SlidePixels pixels = shape_test::render(picture_deck(media), options);
  // The picture's (50, 50) lands at slide point (50, 50), pixel (100, 100).
  EXPECT_EQ(shape_test::pixel(pixels, 100, 100), (std::array{0, 0, 255, 255}));
  // Slide pixel (150, 40) is point (75, 20). That maps to picture point ((75 − 10) / 0.8, (20 −
  // 10) / 0.8) = (81.25, 12.5), which lies outside both clip rectangles, so the white page shows.
  EXPECT_EQ(shape_test::pixel(pixels, 150, 40), (std::array{255, 255, 255, 255}));
}

// The picture fuzzing found: header bounds of 663 x 4,129,722 device units
// and one EMR_STRETCHDIBITS drawing a 204 x 204 DIB at (3, 335) in a
// 204 x 204 box. At a longer side of 64 pixels the bitmap covers a few
// thousandths of a pixel.
std::vector<std::uint8_t> tall_emf_with_tiny_bitmap() {
  std::vector<std::uint8_t> rgba;
  // Every pixel is opaque, with colour 40, 80, 160.
  for (int i = 0; i < 204 * 204; ++i) rgba.insert(rgba.end(), {40, 80, 160, 255});
  testsupport::EmfHeaderFields header;
  header.bounds = {0, 0, 663, 4'129'722};
  header.frame = {0, 0, 0, 0};  // no frame: the bounds size the picture
  // 0x00CC0020 is the GDI SRCCOPY raster operation. The destination box is 204 x 204 at (3, 335).
  return testsupport::emf_file(header, {testsupport::emr_stretch_dibits({3, 335, 204, 204}, {0, 0, 204, 204},
                                                                        0x00CC0020,
                                                                        testsupport::dib_32bpp(204, 204, rgba))});
}

TEST(MetafileRender, BitmapsReducedFarBelowAPixelAreResizedBeforeTheyAreDrawn) {
  const auto image = render_metafile(tall_emf_with_tiny_bitmap(), 64);
  ASSERT_TRUE(image);
  // 663 / 4,129,722 * 64 is far below one pixel, so the width is raised to 1.
  EXPECT_EQ(image->width, 1u);
  EXPECT_EQ(image->height, 64u);

  // 600 x 600 pixels into one canvas pixel go to the canvas as one pixel of
  // their colour; 600 x 300 into 6 x 3 pixels (100 times) as they are.
  std::vector<metafile::PictureItem> items;
  // 600 x 600 pixels squeezed into one canvas pixel.
  items.emplace_back(bitmap_item(600, 600, 600 * 600 * 4, 0, 0, 1));
  metafile::BitmapItem wide = bitmap_item(600, 300, 600 * 300 * 4, 10, 10, 6);
  // The 600 x 300 bitmap goes into a 6 x 3 box, 100 bitmap pixels per canvas pixel.
  wide.height = 3;
  items.emplace_back(std::move(wide));
  const auto r = render(std::move(items), 100);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> drawn;
  for (const Call& call : r->recorder.calls)
    if (const auto* paint = std::get_if<ImagePaint>(&call.paint); paint && call.call == DrawCall::FillRect)
      drawn.emplace_back(paint->pixmap->width, paint->pixmap->height);
  EXPECT_EQ(drawn, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 1}, {600, 300}}));
  // The single pixel keeps the bitmap's colour, read back un-premultiplied as 200s.
  EXPECT_EQ(r->at(0, 0), (std::array{200, 200, 200, 200}));
}

TEST(MetafileRender, PictureTheRasterizerFailsOnIsNotDrawn) {
  // A pattern whose pixels are a million canvas pixels wide and a
  // hundred-thousandth high: cairo cannot hold the reduction.
  metafile::PatternPathItem pattern = pattern_item(std::vector<std::uint8_t>(8 * 8 * 4, 255));
  // The tile is copied so the change affects only this item's pattern.
  auto tile = std::make_shared<metafile::PicturePattern>(*pattern.pattern);
  tile->cell_width = 1e6f;
  tile->cell_height = 1e-5f;
  pattern.pattern = tile;
  testsupport::LogCapture log;
  MetafileRenderStats stats;
  const std::vector<metafile::PictureItem> items = {pattern,
                                                    fill_item(rect_commands(0, 0, 50, 50), model::OPAQUE_BLACK)};
  // The rasterizer's failure drops the whole picture, including the black fill that would have
  // drawn.
  EXPECT_FALSE(render_metafile_picture(MetafilePicture{items, 100, 100}, 100, stats));
  // Exactly one message is logged, and it names the rasterizer's error.
  EXPECT_EQ(log.messages(), std::vector<std::string>{"metafile picture not drawn: raster context: out of memory"});
}

// A slide of 100 x 100 points showing `media` as a picture of side x side
// points at (10, 10), and a red square at (60, 60)-(90, 90).
model::Presentation small_picture_deck(model::SharedBytes media, double side) {
  testsupport::SlideSetup setup;
  model::Shape shape = shape_test::box_shape(2, 10, 10, side, side, std::nullopt);
  model::BlipFill blip;
  blip.image = 7;
  blip.mode = model::StretchMode{};
  shape.kind = model::shape_kind::Picture{blip};
  setup.slide_shapes.push_back(std::move(shape));
  // Red square id 3 at 60..90, clear of the 40-point picture box at 10..50.
  setup.slide_shapes.push_back(shape_test::box_shape(3, 60, 60, 30, 30, shape_test::solid(shape_test::RED)));
  model::Presentation presentation = shape_test::deck(std::move(setup));
  presentation.media.push_back(model::MediaItem{7, "image1.emf", "image/x-emf", std::move(media), {}});
  return presentation;
}

TEST(MetafileRender, TinyBitmapOfATallPictureDrawsOnItsSlide) {
  // 40 points at scale 1: the picture is played at a longer side of 64.
  const auto media = std::make_shared<const std::vector<std::uint8_t>>(tall_emf_with_tiny_bitmap());
  testsupport::LogCapture log;
  const SlidePixels pixels = shape_test::render(small_picture_deck(media, 40));
  // The bitmap is far below a pixel: the picture shows the page through it.
  EXPECT_EQ(shape_test::pixel(pixels, 30, 30), (std::array{255, 255, 255, 255}));
  EXPECT_EQ(shape_test::pixel(pixels, 75, 75), (std::array{255, 0, 0, 255}));
  // The tiny bitmap is not treated as a failure: no message mentioning metafiles is logged.
  EXPECT_EQ(std::count_if(log.messages().begin(), log.messages().end(),
                          [](const std::string& m) { return m.find("metafile") != std::string::npos; }),
            0);
  // The cache's `failed` set is read only while holding its mutex.
  const std::lock_guard lock(picture_cache().mutex);
  EXPECT_FALSE(picture_cache().failed.contains(media.get()));
}

TEST(MetafileRender, EmfThatDoesNotPlayDrawsTheMissingPictureBoxOnce) {
  // A header without records plays nothing.
  const auto media = std::make_shared<const std::vector<std::uint8_t>>(testsupport::emf_file({}, {}));
  const SlidePixels first = shape_test::render(picture_deck(media));
  // Point (50, 12) lies inside the 10..90 box. The missing-picture box is drawn there in grey 230.
  EXPECT_EQ(shape_test::pixel(first, 50, 12), (std::array{230, 230, 230, 255}));
  // The failure is remembered, so a second slide refuses the bytes at once.
  {
    PictureCache& cache = picture_cache();
    const std::lock_guard lock(cache.mutex);
    // Failures are keyed by the address of the media bytes, so every shape that shares `media`
    // shares the outcome.
    EXPECT_TRUE(cache.failed.contains(media.get()));
  }
  // Two pictures now use the same bytes. Both get the grey box without playing the EMF again.
  const SlidePixels second = shape_test::render(picture_deck(media, 2));
  EXPECT_EQ(shape_test::pixel(second, 50, 12), (std::array{230, 230, 230, 255}));
}

}  // namespace
}  // namespace vantrel::render
