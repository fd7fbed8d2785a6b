// Shared helpers of the font-database tests: fixture paths and file bytes.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vantrel/fonts/font_db.hpp"

namespace vantrel::fonts::testing {

inline std::filesystem::path fixture(const std::string& relative) {
  return std::filesystem::path(VANTREL_FONT_FIXTURES) / relative;
}

inline std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A database over no directories with the given fixture files loaded.
inline std::unique_ptr<FontDb> db_with(const std::vector<std::string>& files) {
  auto db = new_font_db({});
  std::vector<std::vector<std::uint8_t>> bytes;
  for (const auto& f : files) bytes.push_back(file_bytes(fixture(f)));
  add_font_files(*db, std::move(bytes));
  return db;
}

inline FaceHandle find_face(const FontDb& db, std::string_view family, std::string_view style) {
  for (const auto& f : db.faces) {
    if (f->family == family && f->style == style) return f;
  }
  return nullptr;
}

}  // namespace vantrel::fonts::testing
