// ordune: converts one .pptx presentation into one PNG per slide and a manifest.
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view VERSION_TEXT = "ordune 1.0.0 (Vantrel 3b91d0e)";
constexpr std::string_view USAGE_TEXT = "Usage: ordune <input.pptx> <empty-output-directory>";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("%.*s\n", static_cast<int>(VERSION_TEXT.size()), VERSION_TEXT.data());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(USAGE_TEXT.size()), USAGE_TEXT.data());
    return 1;
  }
  std::fprintf(stderr, "Presentation engine failed\n");
  return 3;
}
