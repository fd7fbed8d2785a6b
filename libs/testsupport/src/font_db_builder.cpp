// Font databases over chosen font files.
#include "vantrel/testsupport/font_db_builder.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace vantrel::testsupport {
namespace {

// The extension comparison ignores case, so ".TTF" and ".ttc" both match.
bool is_font_file(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// A file that cannot be opened yields an empty buffer rather than an error.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::unique_ptr<fonts::FontDb> font_db_with_fonts(const std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> files;
  // Errors go to ec and are ignored, so missing or unreadable paths add nothing.
  for (const auto& path : paths) {
    std::error_code ec;
    // Directories are scanned one level deep, not recursively. Only regular files with a font
    // extension are kept, sorted by path so the order is stable.
    if (std::filesystem::is_directory(path, ec)) {
      std::vector<std::filesystem::path> inside;
      for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        if (entry.is_regular_file(ec) && is_font_file(entry.path())) inside.push_back(entry.path());
      }
      std::sort(inside.begin(), inside.end());
      files.insert(files.end(), inside.begin(), inside.end());
    } else if (std::filesystem::is_regular_file(path, ec)) {
      // Paths named directly are kept whatever their extension.
      files.push_back(path);
    }
  }
  auto db = fonts::new_font_db({});
  std::vector<std::vector<std::uint8_t>> bytes;
  bytes.reserve(files.size());
  for (const auto& file : files) bytes.push_back(read_file(file));
  // All file contents are handed to the database in one call, in the order the paths were given.
  fonts::add_font_files(*db, std::move(bytes));
  return db;
}

// Only listed files that exist as regular files are returned, so the result can be empty on a
// machine without them.
std::vector<std::filesystem::path> installed_script_fonts() {
  static const char* const kFiles[] = {
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
  };
  std::vector<std::filesystem::path> out;
  for (const char* file : kFiles) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) out.emplace_back(file);
  }
  return out;
}

}  // namespace vantrel::testsupport
