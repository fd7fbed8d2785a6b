// The JSON the driver writes: progress lines for standard output and the
// manifest of the written slides.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ordune {

// {"current":N,"event":"progress","total":T}
std::string progress_line(std::size_t current, std::size_t total);
// {"event":"done","total":T}
std::string done_line(std::size_t total);

struct Manifest {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::string> slides;
};

// The manifest as indented JSON (two spaces, keys sorted, no final line feed).
std::string manifest_json(const Manifest& manifest);

}  // namespace ordune
