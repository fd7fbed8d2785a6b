// ordune: converts one .pptx presentation into one PNG per slide and a manifest.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "conversion.hpp"
#include "conversion_steps.hpp"

namespace {

constexpr std::string_view VERSION_TEXT = "ordune 1.0.0 (Vantrel 3b91d0e)";
constexpr std::string_view USAGE_TEXT = "Usage: ordune <input.pptx> <empty-output-directory>";
constexpr int EXIT_USAGE = 1;

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("%.*s\n", static_cast<int>(VERSION_TEXT.size()), VERSION_TEXT.data());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(USAGE_TEXT.size()), USAGE_TEXT.data());
    return EXIT_USAGE;
  }
  // Everything after the arguments runs inside one guard: an internal fault
  // outside a slide's rendering, or running out of memory, ends the run here.
  try {
    return ordune::convert(std::filesystem::path(argv[1]), std::filesystem::path(argv[2]),
                           ordune::conversion_steps());
  } catch (...) {
    std::fprintf(stderr, "%s\n", ordune::ENGINE_FAILED_TEXT);
    return ordune::EXIT_ENGINE_FAILED;
  }
}
