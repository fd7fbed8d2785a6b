// Shape effects on a 1920 x 1080 slide (960 x 540 points at scale 2): ten
// 200 x 120-point rounded rectangles, each with an outer shadow (blur 8,
// distance 6 points) and a glow (radius 10 points), beside the same slide
// without effects; and ten bevelled ellipses and ten extruded rectangles
// under the isometricTopUp camera.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "vantrel/render/slide_job.hpp"
#include "vantrel/render/slide_pipeline.hpp"
#include "vantrel/testsupport/model_builder.hpp"

namespace {

namespace model = vantrel::model;
namespace render = vantrel::render;
namespace testsupport = vantrel::testsupport;

enum class Kind { Plain, ShadowAndGlow, Bevel, Extrusion };

constexpr model::PackedColor kFill = model::pack_rgba(68, 114, 196, 255);

model::EffectList effects_of(Kind kind) {
  model::EffectList effects;
  switch (kind) {
    case Kind::Plain: break;
    case Kind::ShadowAndGlow:
      effects.outer_shadow = model::Shadow{};
      effects.outer_shadow->color = model::rgb_color(model::pack_rgba(0, 0, 0, 102));
      effects.outer_shadow->blur_radius = 8;
      effects.outer_shadow->distance = 6;
      effects.outer_shadow->direction = 45;
      effects.glow = model::Glow{model::rgb_color(model::pack_rgba(255, 192, 0, 153)), 10};
      break;
    case Kind::Bevel:
      effects.bevel_preset = "circle";
      effects.scene3d_xml =
          "<a:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"threePt\" dir=\"t\"/></a:scene3d>"
          "<a:sp3d><a:bevelT w=\"101600\" h=\"38100\"/></a:sp3d>";
      break;
    case Kind::Extrusion:
      effects.scene3d_xml =
          "<a:scene3d><a:camera prst=\"isometricTopUp\"/><a:lightRig rig=\"threePt\" dir=\"t\"/></a:scene3d>"
          "<a:sp3d extrusionH=\"381000\"/>";
      break;
  }
  return effects;
}

model::Presentation slide_of(Kind kind) {
  testsupport::SlideSetup setup;
  // Bevel uses ellipses, Extrusion uses plain rectangles, and both Plain and ShadowAndGlow use
  // rounded rectangles, so the shadow-and-glow time can be compared directly with the plain one.
  const std::string preset = kind == Kind::Bevel ? "ellipse" : kind == Kind::Extrusion ? "rect" : "roundRect";
  for (std::uint32_t i = 0; i < 10; ++i) {
    model::Shape shape = testsupport::shape_with_id(i + 1);
    // The shapes form a grid four columns wide, with columns 230 points apart and rows 170 apart;
    // for example i = 5 gives x = 40 + 1 * 230 = 270 and y = 30 + 1 * 170 = 200, and the last
    // shape (i = 9) ends at y = 370 + 120 = 490, inside the 540-point height.
    shape.transform = model::Transform2D{40.0 + (i % 4) * 230.0, 30.0 + (i / 4) * 170.0, 200, 120};
    shape.geometry = model::PresetGeometry{preset, {}};
    shape.fill = testsupport::solid_rgb(kFill);
    // Plain shapes keep a default EffectList, so effects_of is never called for them.
    if (kind != Kind::Plain) shape.effects = effects_of(kind);
    setup.slide_shapes.push_back(std::move(shape));
  }
  // Width and height are set after the build, so they replace any slide size build_presentation
  // chose; with scale 2 they give a 1920 x 1080 pixel output.
  model::Presentation presentation = testsupport::build_presentation(std::move(setup));
  presentation.slide_width = 960;
  presentation.slide_height = 540;
  return presentation;
}

void render_slide(benchmark::State& bench, Kind kind) {
  // The presentation is built once, before the timed loop, so only rendering is measured.
  const model::Presentation presentation = slide_of(kind);
  render::RenderOptions options;
  options.scale = 2;
  // One SlideRenderState is shared by every round, so later rounds start from whatever earlier
  // rounds left in it.
  render::SlideRenderState state;
  for (auto _ : bench) {
    render::SlidePixels pixels = render::render_slide_to_pixmap(state, presentation, *presentation.slides.at(0), 0, options);
    // Passing the pixel data to DoNotOptimize stops the compiler from discarding the render as
    // unused.
    benchmark::DoNotOptimize(pixels.pixels.data());
  }
}

void BM_RoundRectsWithoutEffects(benchmark::State& bench) { render_slide(bench, Kind::Plain); }
void BM_RoundRectsWithShadowAndGlow(benchmark::State& bench) { render_slide(bench, Kind::ShadowAndGlow); }
void BM_BevelledEllipses(benchmark::State& bench) { render_slide(bench, Kind::Bevel); }
void BM_ExtrudedRectangles(benchmark::State& bench) { render_slide(bench, Kind::Extrusion); }

BENCHMARK(BM_RoundRectsWithoutEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundRectsWithShadowAndGlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BevelledEllipses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrudedRectangles)->Unit(benchmark::kMillisecond);

}  // namespace
