// The text tests' database of the fixture faces, built once per test program.
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "vantrel/fonts/font_db.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"

namespace vantrel::text {

inline fonts::FontDb& text_fixture_db() {
  static const std::unique_ptr<fonts::FontDb> db =
      testsupport::font_db_with_fonts({std::filesystem::path(VANTREL_FONT_FIXTURES) / "text"});
  return *db;
}

// The fixture faces and the installed faces of the scripts the tests write
// (Latin, Arabic, Hebrew, Devanagari, CJK), built once per test program.
inline fonts::FontDb& text_fixture_and_script_db() {
  static const std::unique_ptr<fonts::FontDb> db = [] {
    std::vector<std::filesystem::path> paths{std::filesystem::path(VANTREL_FONT_FIXTURES) / "text"};
    for (const auto& path : testsupport::installed_script_fonts()) paths.push_back(path);
    return testsupport::font_db_with_fonts(paths);
  }();
  return *db;
}

}  // namespace vantrel::text
