// Fuzz target for shape geometry: builds a preset outline from a chosen name,
// size and adjust values, and flattens every sub-path into polylines; then
// builds a second outline the same way and morphs the first into it.
//
// Input: one outline: one byte choosing the name (an index below the 188
// known names, or else a length byte followed by that many bytes taken as
// the name), then the width and height as raw doubles, then a count byte (up
// to eight) and that many raw doubles as adjust values. The second outline
// follows in the same form, then the morph's progress and the four scale
// factors (x and y of the first, x and y of the second) as raw doubles.
// Missing bytes read as zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/geom/limits.hpp"
#include "vantrel/geom/morph.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/geom/preset.hpp"
#include "vantrel/model/shape.hpp"

namespace {

constexpr std::size_t kMaxAdjusts = 8;

// The five connector names the builders know beyond the table's rows.
constexpr std::string_view kConnectors[] = {"bentConnector4", "bentConnector5", "curvedConnector2",
                                            "curvedConnector4", "curvedConnector5"};

void require(bool condition) {
  if (!condition) std::abort();
}

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;

  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  double number() {
    std::uint8_t raw[sizeof(double)] = {};
    const std::size_t n = std::min(sizeof(double), size - std::min(at, size));
    if (n > 0) std::memcpy(raw, data + at, n);
    at += n;
    double value = 0;
    std::memcpy(&value, raw, sizeof value);
    return value;
  }
  std::string text(std::size_t n) {
    const std::size_t take = std::min(n, size - std::min(at, size));
    std::string s(reinterpret_cast<const char*>(data + at), take);
    at += take;
    return s;
  }
};

std::vector<std::string> known_names() {
  std::vector<std::string> names;
  for (const auto& row : vantrel::geom::preset_table()) names.emplace_back(row.name);
  for (std::string_view c : kConnectors) names.emplace_back(c);
  return names;
}

// The outline of one preset read from the input.
vantrel::geom::BuiltGeometry read_outline(Reader& in, const std::vector<std::string>& names) {
  const std::uint8_t choice = in.byte();
  vantrel::model::PresetGeometry preset;
  preset.name = choice < names.size() ? names[choice] : in.text(in.byte());
  const double w = in.number();
  const double h = in.number();
  const std::size_t count = std::min<std::size_t>(in.byte(), kMaxAdjusts);
  for (std::size_t i = 0; i < count; ++i) preset.adjust_values.push_back(in.number());
  vantrel::model::Shape shape;
  shape.geometry = preset;
  return vantrel::geom::build_shape_outline(shape, w, h);
}

bool starts_with_move(const vantrel::core::Path& path) {
  return path.empty() || path.elements().front().verb == vantrel::core::PathVerb::Move;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> names = known_names();
  Reader in{data, size};
  const vantrel::geom::BuiltGeometry built = read_outline(in, names);
  for (const vantrel::geom::OutlinePath& path : built.paths) {
    for (const vantrel::geom::Polyline& line : vantrel::geom::flatten_to_polylines(path.elements)) {
      require(line.size() >= 3 && line.size() <= vantrel::geom::MAX_POLYLINE_POINTS);
    }
  }

  const vantrel::geom::BuiltGeometry target = read_outline(in, names);
  const vantrel::geom::MorphPlan plan = vantrel::geom::prepare_morph(built, target);
  for (const vantrel::geom::MorphPair& pair : plan.pairs) {
    require(pair.contours_a.size() == pair.contours_b.size());
    for (std::size_t i = 0; i < pair.contours_a.size(); ++i)
      require(pair.contours_a[i].points.size() == pair.contours_b[i].points.size());
  }
  const double t = in.number();
  const vantrel::geom::MorphScale scale_a{in.number(), in.number()};
  const vantrel::geom::MorphScale scale_b{in.number(), in.number()};
  const vantrel::geom::MorphedOutline morphed = vantrel::geom::morph_at(plan, t, scale_a, scale_b);
  require(morphed.opacities.size() == morphed.geometry.paths.size());
  for (std::size_t i = 0; i < morphed.opacities.size(); ++i) {
    const vantrel::geom::MorphOpacity& o = morphed.opacities[i];
    require(o.fill >= 0 && o.fill <= 1 && o.stroke >= 0 && o.stroke <= 1);
    require(starts_with_move(morphed.geometry.paths[i].elements));
  }
  return 0;
}
