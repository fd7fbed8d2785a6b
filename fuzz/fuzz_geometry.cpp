// Fuzz target for shape geometry: builds a preset outline from a chosen name,
// size and adjust values, and flattens every sub-path into polylines.
//
// Input: one byte choosing the name (an index below the 188 known names, or
// else a length byte followed by that many bytes taken as the name), then the
// width and height as raw doubles, then a count byte (up to eight) and that
// many raw doubles as adjust values. Missing bytes read as zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/geom/limits.hpp"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> names = known_names();
  Reader in{data, size};
  const std::uint8_t choice = in.byte();
  vantrel::model::PresetGeometry preset;
  preset.name = choice < names.size() ? names[choice] : in.text(in.byte());
  const double w = in.number();
  const double h = in.number();
  const std::size_t count = std::min<std::size_t>(in.byte(), kMaxAdjusts);
  for (std::size_t i = 0; i < count; ++i) preset.adjust_values.push_back(in.number());

  vantrel::model::Shape shape;
  shape.geometry = preset;
  const vantrel::geom::BuiltGeometry built = vantrel::geom::build_shape_outline(shape, w, h);
  for (const vantrel::geom::OutlinePath& path : built.paths) {
    for (const vantrel::geom::Polyline& line : vantrel::geom::flatten_to_polylines(path.elements)) {
      require(line.size() >= 3 && line.size() <= vantrel::geom::MAX_POLYLINE_POINTS);
    }
  }
  return 0;
}
