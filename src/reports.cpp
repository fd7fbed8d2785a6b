// Progress lines and the manifest, written with nlohmann-json, whose default
// object keeps its keys sorted.
#include "reports.hpp"

#include <unistd.h>

#include <cerrno>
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

std::error_code write_stdout_line(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return {errno, std::generic_category()};
    }
    done += static_cast<std::size_t>(wrote);
  }
  return {};
}

bool manifest_json(const Manifest& manifest, std::string& text, std::string& error) {
  try {
    const nlohmann::json document{{"engine", "vantrel"},  {"height", manifest.height},
                                  {"schemaVersion", 1},   {"slides", manifest.slides},
                                  {"static", true},       {"width", manifest.width}};
    text = document.dump(2);
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace ordune
