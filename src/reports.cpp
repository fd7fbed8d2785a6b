// Progress lines and the manifest, written with nlohmann-json, whose default
// object keeps its keys sorted.
#include "reports.hpp"

#include <nlohmann/json.hpp>

namespace ordune {

std::string progress_line(std::size_t current, std::size_t total) {
  const nlohmann::json line{{"current", current}, {"event", "progress"}, {"total", total}};
  return line.dump();
}

std::string done_line(std::size_t total) {
  const nlohmann::json line{{"event", "done"}, {"total", total}};
  return line.dump();
}

std::string manifest_json(const Manifest& manifest) {
  const nlohmann::json document{{"engine", "vantrel"},  {"height", manifest.height},
                                {"schemaVersion", 1},   {"slides", manifest.slides},
                                {"static", true},       {"width", manifest.width}};
  return document.dump(2);
}

}  // namespace ordune
