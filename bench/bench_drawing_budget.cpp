// The slide's drawing budget: what one painting call costs per device pixel
// for each kind of paint, per stroked pixel, per dash period, per path
// element and per layer (the weights of render's limits.hpp are taken from
// these figures), and the time to convert decks whose slides stay inside
// every structure limit yet ask for far more painting than a slide needs.
//
// The weights: each BM_Paint* fills the whole 1920 x 1080 canvas once per
// iteration and reports ns/px, the time per covered pixel. Compare each
// with BM_PaintSolidOpaque, the unit of the budget.
//
// The decks: each BM_HostileDeck reads and converts every slide of its deck
// once (Iterations(1); run with --benchmark_repetitions for a spread).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/png.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/render_helpers.hpp"
#include "vantrel/render/slide_job.hpp"
#include "vantrel/testsupport/deck_builder.hpp"

namespace {

using namespace vantrel;

constexpr std::uint16_t W = 1920;
constexpr std::uint16_t H = 1080;
constexpr double CANVAS_PIXELS = double(W) * H;

// Seconds per unit of the counter's value, shown in nanoseconds.
benchmark::Counter per_unit(double units) {
  return benchmark::Counter(units * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<render::ColorStop> ramp(int count) {
  std::vector<render::ColorStop> stops;
  for (int i = 0; i < count; ++i) {
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
    stops.push_back({t, {t, (i % 2) ? 0.2f : 0.8f, 1 - t, 1}});
  }
  return stops;
}

std::shared_ptr<const render::Pixmap> pixmap(std::uint32_t w, std::uint32_t h) {
  auto p = std::make_shared<render::Pixmap>();
  p->width = w;
  p->height = h;
  p->data.resize(std::size_t{w} * h * 4);
  for (std::size_t i = 0; i < p->data.size(); i += 4) {
    p->data[i] = static_cast<std::uint8_t>(i * 7);
    p->data[i + 1] = static_cast<std::uint8_t>(i / 4 * 13);
    p->data[i + 2] = static_cast<std::uint8_t>(i / 4 * 29);
    p->data[i + 3] = 255;
  }
  return p;
}

// One paint filling the whole canvas, under a paint transform.
struct PaintCase {
  render::Paint paint;
  core::Affine paint_transform;
};

void fill_canvas(benchmark::State& state, const PaintCase& c) {
  render::RasterContext ctx(W, H);
  ctx.set_paint(c.paint);
  ctx.set_paint_transform(c.paint_transform);
  for (auto _ : state) ctx.fill_rect({0, 0, W, H});
  state.counters["ns/px"] = per_unit(CANVAS_PIXELS);
}

render::LinearGradient linear(int stops) { return {{0, 0}, {W, H}, ramp(stops)}; }
render::RadialGradient radial(int stops) { return {{700, 400}, 0, {960, 540}, 1100, ramp(stops)}; }

void BM_PaintSolidOpaque(benchmark::State& s) { fill_canvas(s, {render::SolidPaint{{0.2f, 0.4f, 0.6f, 1}}, {}}); }
void BM_PaintSolidTranslucent(benchmark::State& s) {
  fill_canvas(s, {render::SolidPaint{{0.2f, 0.4f, 0.6f, 0.5f}}, {}});
}
void BM_PaintLinear(benchmark::State& s) { fill_canvas(s, {linear(static_cast<int>(s.range(0))), {}}); }
void BM_PaintRadial(benchmark::State& s) { fill_canvas(s, {radial(static_cast<int>(s.range(0))), {}}); }
void BM_PaintSweep(benchmark::State& s) {
  fill_canvas(s, {render::SweepGradient{{960, 540}, 0, 6.28, ramp(static_cast<int>(s.range(0)))}, {}});
}
// A path gradient's cell image: 384 x 216 cells enlarged over the canvas.
void BM_PaintImagePadMedium(benchmark::State& s) {
  fill_canvas(s, {render::ImagePaint{pixmap(384, 216), render::Extend::Pad, render::Extend::Pad,
                                     render::ImageQuality::Medium, 1},
                  core::Affine::scale(W / 384.0, H / 216.0)});
}
// A preset pattern's tile, repeated.
void BM_PaintImageRepeatTile(benchmark::State& s) {
  fill_canvas(s, {render::ImagePaint{pixmap(8, 8), render::Extend::Repeat, render::Extend::Repeat,
                                     render::ImageQuality::Medium, 1},
                  core::Affine::scale(2, 2)});
}
// A picture at high quality: range(0) is the picture's width in pixels,
// stretched over the canvas (larger than the canvas is a reduction).
void BM_PaintPicture(benchmark::State& s) {
  const auto w = static_cast<std::uint32_t>(s.range(0));
  const auto h = w * 9 / 16;
  fill_canvas(s, {render::ImagePaint{pixmap(w, h), render::Extend::Pad, render::Extend::Pad,
                                     render::ImageQuality::High, 1},
                  core::Affine::scale(double(W) / w, double(H) / h)});
}
// A picture in a tiled fill that mirrors along one axis and repeats along the other.
void BM_PaintPictureTiledMirror(benchmark::State& s) {
  fill_canvas(s, {render::ImagePaint{pixmap(300, 200), render::Extend::Reflect, render::Extend::Repeat,
                                     render::ImageQuality::High, 1},
                  {}});
}
// A picture with its own opacity, drawn through a group.
void BM_PaintPictureTranslucent(benchmark::State& s) {
  fill_canvas(s, {render::ImagePaint{pixmap(1920, 1080), render::Extend::Pad, render::Extend::Pad,
                                     render::ImageQuality::High, 0.5f},
                  {}});
}
BENCHMARK(BM_PaintSolidOpaque);
BENCHMARK(BM_PaintSolidTranslucent);
BENCHMARK(BM_PaintLinear)->Arg(2)->Arg(17)->Arg(256);
BENCHMARK(BM_PaintRadial)->Arg(2)->Arg(17)->Arg(256);
BENCHMARK(BM_PaintSweep)->Arg(2)->Arg(256);
BENCHMARK(BM_PaintImagePadMedium);
BENCHMARK(BM_PaintImageRepeatTile);
BENCHMARK(BM_PaintPicture)->Arg(480)->Arg(1920)->Arg(2560)->Arg(3840)->Arg(7680);
BENCHMARK(BM_PaintPictureTiledMirror);
BENCHMARK(BM_PaintPictureTranslucent);

// A star of `points` points about the centre, its corners alternately at the
// outer and the inner radius.
core::Path star(core::Point centre, int points, double outer, double inner) {
  core::Path path;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = M_PI * i / points;
    const double r = (i % 2) ? inner : outer;
    const core::Point p{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    if (i == 0) path.move_to(p); else path.line_to(p);
  }
  path.close();
  return path;
}

// A full-canvas solid fill of a 32-point star rather than a rectangle: the
// edges' share of the cost.
void BM_PaintSolidStar(benchmark::State& state) {
  const core::Path shape = star({960, 540}, 32, 1100, 935);
  render::RasterContext ctx(W, H);
  ctx.set_paint(render::SolidPaint{{0.2f, 0.4f, 0.6f, 1}});
  for (auto _ : state) ctx.fill_path(shape);
  state.counters["ns/px"] = per_unit(CANVAS_PIXELS);
}
BENCHMARK(BM_PaintSolidStar);

// A small polygon of range(0) corners: the cost of a path element.
void BM_FillPathElements(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const core::Path polygon = star({100, 100}, n / 2, 50, 50);
  render::RasterContext ctx(W, H);
  ctx.set_paint(render::SolidPaint{{0.2f, 0.4f, 0.6f, 1}});
  for (auto _ : state) ctx.fill_path(polygon);
  state.counters["ns/element"] = per_unit(n);
}
BENCHMARK(BM_FillPathElements)->Arg(16)->Arg(1000)->Arg(100000);

// A full-canvas star of range(0) spikes: the cost of long edges.
void BM_FillLongEdges(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const core::Path spikes = star({960, 540}, n, 1100, 50);
  render::RasterContext ctx(W, H);
  ctx.set_paint(render::SolidPaint{{0.2f, 0.4f, 0.6f, 1}});
  for (auto _ : state) ctx.fill_path(spikes);
  state.counters["ns/edge"] = per_unit(2 * n);
}
BENCHMARK(BM_FillLongEdges)->Arg(32)->Arg(1000);

// A stroke of range(0) device pixels' width along lines of 1,900 pixels:
// the cost per stroked pixel (length times width).
void BM_StrokeArea(benchmark::State& state) {
  const double width = static_cast<double>(state.range(0));
  core::Path lines;
  for (int i = 0; i < 40; ++i) {
    lines.move_to({10, 20 + i * 26.0});
    lines.line_to({1910, 30 + i * 26.0});
  }
  render::RasterContext ctx(W, H);
  ctx.set_paint(render::SolidPaint{{0.2f, 0.4f, 0.6f, 1}});
  render::StrokeSettings stroke;
  stroke.width = width;
  ctx.set_stroke(stroke);
  for (auto _ : state) ctx.stroke_path(lines);
  state.counters["ns/px"] = per_unit(40 * 1900 * width);
}
BENCHMARK(BM_StrokeArea)->Arg(1)->Arg(4)->Arg(20);

// A dashed stroke, 2 device pixels wide, of 1 on and 1 off in widths, along
// a circle: the cost per dash period. range(0) is the cap (0 butt, 2 round).
void BM_StrokeDashPeriods(benchmark::State& state) {
  const core::Path circle = core::ellipse_path({960, 540}, 500, 500, 0, 0.05);
  render::RasterContext ctx(W, H);
  ctx.set_paint(render::SolidPaint{{0.2f, 0.4f, 0.6f, 1}});
  render::StrokeSettings stroke;
  stroke.width = 2;
  stroke.start_cap = stroke.end_cap = static_cast<render::LineCap>(state.range(0));
  stroke.dashes = {2, 2};
  ctx.set_stroke(stroke);
  for (auto _ : state) ctx.stroke_path(circle);
  state.counters["ns/period"] = per_unit(2 * M_PI * 500 / 4);
}
BENCHMARK(BM_StrokeDashPeriods)->Arg(0)->Arg(2);

// A full-canvas layer pushed and popped around a small fill, plain, with a
// mask, and with a blur: the cost per pixel of the layer's area.
void layer_round(benchmark::State& state, render::LayerSettings settings) {
  render::RasterContext ctx(W, H);
  ctx.set_paint(render::SolidPaint{{0.2f, 0.4f, 0.6f, 1}});
  for (auto _ : state) {
    ctx.push_layer(settings);
    ctx.fill_rect({900, 500, 1000, 600});
    ctx.pop_layer();
  }
  state.counters["ns/px"] = per_unit(CANVAS_PIXELS);
}
void BM_LayerPlain(benchmark::State& s) { layer_round(s, {}); }
void BM_LayerOpacity(benchmark::State& s) {
  render::LayerSettings l;
  l.opacity = 0.5f;
  layer_round(s, l);
}
void BM_LayerMask(benchmark::State& s) {
  auto mask = std::make_shared<render::Mask>();
  mask->width = W;
  mask->height = H;
  mask->alpha.assign(CANVAS_PIXELS, 200);
  render::LayerSettings l;
  l.mask = mask;
  layer_round(s, l);
}
void BM_LayerBlur(benchmark::State& s) {
  render::LayerSettings l;
  l.filter = render::make_blur_filter(static_cast<double>(s.range(0)));
  render::RasterContext ctx(W, H);
  ctx.set_paint(render::SolidPaint{{0.2f, 0.4f, 0.6f, 1}});
  for (auto _ : s) {
    ctx.push_layer(l);
    ctx.fill_rect({0, 0, W, H});
    ctx.pop_layer();
  }
  s.counters["ns/px"] = per_unit(CANVAS_PIXELS);
}
BENCHMARK(BM_LayerPlain);
BENCHMARK(BM_LayerOpacity);
BENCHMARK(BM_LayerMask);
BENCHMARK(BM_LayerBlur)->Arg(1)->Arg(5)->Arg(50)->Arg(500);

// ---- Hostile decks ----

std::string emu(double points) { return std::to_string(static_cast<std::int64_t>(std::llround(points * 12700))); }

// A shape of the preset geometry at (x, y) of w by h points with the given
// fill, line and 3-D properties (XML placed after the geometry).
std::string shape(std::uint32_t id, const std::string& preset, double x, double y, double w, double h,
                  const std::string& properties) {
  return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + std::to_string(id) + "\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
         "<p:spPr><a:xfrm><a:off x=\"" + emu(x) + "\" y=\"" + emu(y) + "\"/><a:ext cx=\"" + emu(w) + "\" cy=\"" +
         emu(h) + "\"/></a:xfrm><a:prstGeom prst=\"" + preset + "\"><a:avLst/></a:prstGeom>" + properties +
         "</p:spPr></p:sp>";
}

std::string repeated(std::uint32_t count, const std::string& preset, const std::string& properties) {
  std::string tree;
  for (std::uint32_t i = 0; i < count; ++i) tree += shape(i + 2, preset, 0, 0, 960, 540, properties);
  return tree;
}

std::string linear_fill() {
  return "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"1F4E79\"/></a:gs><a:gs pos=\"100000\">"
         "<a:srgbClr val=\"F4B183\"/></a:gs></a:gsLst><a:lin ang=\"2700000\" scaled=\"0\"/></a:gradFill>";
}

std::string circle_fill_256() {
  std::string stops;
  for (int i = 0; i < 256; ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", i, (i * 7) & 0xFF, 255 - i);
    stops += "<a:gs pos=\"" + std::to_string(i * 100000 / 255) + "\"><a:srgbClr val=\"" + hex + "\"/></a:gs>";
  }
  return "<a:gradFill><a:gsLst>" + stops +
         "</a:gsLst><a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" r=\"50000\" b=\"50000\"/>"
         "</a:path></a:gradFill>";
}

std::vector<std::uint8_t> one_slide_deck(const std::string& tree) {
  return testsupport::DeckBuilder().add_slide(tree).build();
}

// 20 empty slides over a master holding 1,000 full-slide gradient rectangles.
std::vector<std::uint8_t> gradient_master_deck() {
  testsupport::DeckBuilder deck;
  for (int i = 0; i < 20; ++i) deck.add_slide("");
  const std::string ns = "xmlns:a=\"" + std::string(testsupport::kNsA) + "\" xmlns:r=\"" +
                         std::string(testsupport::kNsR) + "\" xmlns:p=\"" + std::string(testsupport::kNsP) + "\"";
  deck.set_part("ppt/slideMasters/slideMaster1.xml",
                "<p:sldMaster " + ns +
                    "><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                    "</p:nvGrpSpPr><p:grpSpPr/>" +
                    repeated(1000, "rect", linear_fill()) +
                    "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" "
                    "accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" "
                    "accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
                    "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>"
                    "</p:sldMaster>");
  return deck.build();
}

std::vector<std::uint8_t> dashed_ellipses_deck() {
  std::string tree;
  for (std::uint32_t i = 0; i < 20'000; ++i)
    tree += shape(i + 2, "ellipse", (i * 37) % 900, (i * 53) % 500, 40, 30,
                  "<a:noFill/><a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"203864\"/></a:solidFill>"
                  "<a:custDash><a:ds d=\"1\" sp=\"1\"/></a:custDash></a:ln>");
  return one_slide_deck(tree);
}

std::vector<std::uint8_t> extruded_stars_deck() {
  const std::string huge = "2540000000";
  std::string tree;
  for (std::uint32_t i = 0; i < 2'000; ++i)
    tree += shape(i + 2, "star32", (i * 37) % 800, (i * 53) % 400, 120, 120,
                  "<a:solidFill><a:srgbClr val=\"4472C4\"/></a:solidFill>"
                  "<a:scene3d><a:camera prst=\"isometricOffAxis1Right\"/><a:lightRig rig=\"threePt\" dir=\"t\"/>"
                  "</a:scene3d><a:sp3d extrusionH=\"" + huge + "\" contourW=\"" + huge + "\"><a:bevelT w=\"" +
                  huge + "\" h=\"" + huge + "\"/><a:bevelB w=\"" + huge + "\" h=\"" + huge + "\"/></a:sp3d>");
  return one_slide_deck(tree);
}

std::vector<std::uint8_t> hostile_deck(int which) {
  switch (which) {
    case 0: return gradient_master_deck();
    case 1: return one_slide_deck(repeated(2'000, "star32", linear_fill()));
    case 2: return one_slide_deck(repeated(2'000, "star32", circle_fill_256()));
    case 3: return one_slide_deck(repeated(20'000, "star32", "<a:solidFill><a:srgbClr val=\"C55A11\"/></a:solidFill>"));
    case 4: return dashed_ellipses_deck();
    default: return extruded_stars_deck();
  }
}

const char* const HOSTILE_DECK_NAMES[] = {
    "master_1000_gradient_rects_20_slides", "stars_2000_linear_gradients", "stars_2000_circle_gradients_256_stops",
    "stars_20000_solid",                    "ellipses_20000_dashed",       "stars_2000_extruded_bevelled"};

// Reads the deck and converts every slide, as the converter does on one core.
void BM_HostileDeck(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = hostile_deck(static_cast<int>(state.range(0)));
  state.SetLabel(HOSTILE_DECK_NAMES[state.range(0)]);
  std::size_t slides = 0;
  for (auto _ : state) {
    auto read = pptx::read_presentation(bytes);
    if (!read) {
      state.SkipWithError("deck does not load");
      return;
    }
    const model::Presentation& presentation = read.value().presentation;
    render::RenderOptions options;
    options.scale = 1920.0 / std::fmax(presentation.slide_width, presentation.slide_height);
    slides = presentation.slides.size();
    for (std::size_t i = 0; i < slides; ++i) {
      render::RenderedSlide slide = render::render_slide_guarded(presentation, i, options);
      benchmark::DoNotOptimize(render::encode_slide_png(slide).size());
      render::hand_back_slide_pixels(std::move(slide.pixels));
    }
  }
  state.counters["slides"] = static_cast<double>(slides);
  state.counters["KiB"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(BM_HostileDeck)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
