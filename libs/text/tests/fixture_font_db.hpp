// The text tests' database of the fixture faces, built once per test program.
#pragma once
#include <filesystem>
#include <memory>

#include "vantrel/fonts/font_db.hpp"
#include "vantrel/testsupport/font_db_builder.hpp"

namespace vantrel::text {

inline fonts::FontDb& text_fixture_db() {
  static const std::unique_ptr<fonts::FontDb> db =
      testsupport::font_db_with_fonts({std::filesystem::path(VANTREL_FONT_FIXTURES) / "text"});
  return *db;
}

}  // namespace vantrel::text
