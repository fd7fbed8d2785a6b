// The JSON the driver writes: progress lines on standard output and the
// manifest of the written slides.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace ordune {

// {"current":N,"event":"progress","total":T}
std::string progress_line(std::size_t current, std::size_t total);
// {"event":"done","total":T}
std::string done_line(std::size_t total);

// Writes the line and a line feed to standard output in one piece.
std::error_code write_stdout_line(const std::string& line);

struct Manifest {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::string> slides;
};

// The manifest as indented JSON (two spaces, keys sorted, no final line
// feed); false with the writer's message in `error` when it cannot be written.
bool manifest_json(const Manifest& manifest, std::string& text, std::string& error);

}  // namespace ordune
