// Benchmarks of preset outlines: every preset name through build_shape_outline
// at 200 x 100 points with its default adjust values, all names in one loop
// (the mean time per outline is the inverse of its items per second) and each
// name on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vantrel/geom/morph.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/geom/preset.hpp"
#include "vantrel/model/shape.hpp"

namespace {

using namespace vantrel;

constexpr double BOX_WIDTH = 200;
constexpr double BOX_HEIGHT = 100;

// The table's names, then the five connectors it has no row for.
std::vector<model::Shape> preset_shapes() {
  std::vector<std::string> names;
  for (const geom::PresetShapeEntry& row : geom::preset_table()) names.emplace_back(row.name);
  for (const char* c : {"bentConnector4", "bentConnector5", "curvedConnector2", "curvedConnector4", "curvedConnector5"})
    names.emplace_back(c);
  std::vector<model::Shape> shapes;
  for (std::string& name : names) {
    model::Shape shape;
    shape.name = name;
    shape.geometry = model::PresetGeometry{std::move(name), {}};
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

void BM_EveryPresetOutline(benchmark::State& state) {
  const std::vector<model::Shape> shapes = preset_shapes();
  for (auto _ : state) {
    for (const model::Shape& shape : shapes) {
      benchmark::DoNotOptimize(geom::build_shape_outline(shape, BOX_WIDTH, BOX_HEIGHT));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shapes.size()));
}
BENCHMARK(BM_EveryPresetOutline);

void BM_PresetOutline(benchmark::State& state, const model::Shape& shape) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(geom::build_shape_outline(shape, BOX_WIDTH, BOX_HEIGHT));
  }
}

[[maybe_unused]] const bool registered = [] {
  static const std::vector<model::Shape> shapes = preset_shapes();
  for (const model::Shape& shape : shapes) {
    benchmark::RegisterBenchmark(("BM_PresetOutline/" + shape.name).c_str(), BM_PresetOutline, shape);
  }
  return true;
}();

geom::BuiltGeometry preset_outline(const char* name) {
  model::Shape shape;
  shape.geometry = model::PresetGeometry{name, {}};
  return geom::build_shape_outline(shape, BOX_WIDTH, BOX_HEIGHT);
}

// Planning the morph of a gear into a cloud, and evaluating that plan.
void BM_PrepareMorphGear9Cloud(benchmark::State& state) {
  const geom::BuiltGeometry gear = preset_outline("gear9");
  const geom::BuiltGeometry cloud = preset_outline("cloud");
  for (auto _ : state) benchmark::DoNotOptimize(geom::prepare_morph(gear, cloud));
}
BENCHMARK(BM_PrepareMorphGear9Cloud);

void BM_MorphAtGear9Cloud(benchmark::State& state) {
  const geom::MorphPlan plan = geom::prepare_morph(preset_outline("gear9"), preset_outline("cloud"));
  for (auto _ : state) benchmark::DoNotOptimize(geom::morph_at(plan, 0.5, {1, 1}, {1, 1}));
}
BENCHMARK(BM_MorphAtGear9Cloud);

}  // namespace
