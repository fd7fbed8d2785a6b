/*
 * Tests the directory scan that fills db->catalog, single-file cataloguing, and how the list of
 * font directories is built from environment variables. The scan tests copy fixtures into a
 * per-process temporary folder so that extension, size, depth and symlink rules can each be
 * exercised on real files; the directory tests save and restore the environment around their
 * checks.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "font_test_support.hpp"
#include "vantrel/fonts/fonts.hpp"

namespace vantrel::fonts {
namespace {
namespace fs = std::filesystem;
using testing::fixture;

class ScanFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test runs from sharing a folder.
    root_ = fs::temp_directory_path() / ("vantrel-font-scan-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void copy(const std::string& from, const fs::path& to) {
    fs::create_directories((root_ / to).parent_path());
    fs::copy_file(fixture(from), root_ / to);
  }
  // Sorting makes the check independent of the order the walk visits files.
  std::vector<std::string> families(const FontDb& db) {
    std::vector<std::string> out;
    for (const auto& e : db.catalog) out.push_back(e.family + "/" + e.style);
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path root_;
};

TEST_F(ScanFolder, AcceptsFontFilesByExtensionSizeAndDepth) {
  copy("families/Arial-Regular.ttf", "FONT.TTF");
  copy("families/Arial-Bold.ttf", "arial.woff");
  copy("families/Carlito-Regular.ttf", ".ttf");
  copy("families/Carlito-Bold.ttf", "ttf");
  copy("faces/cff.otf", "sub/cff.otf");
  copy("faces/collection.ttc", "sub/collection.ttc");
  copy("faces/bitmap-only.ttf", "bitmap-only.ttf");
  copy("faces/big-name.ttf", "big-name.ttf");
  copy("families/SegoeUI-Semibold.ttf", "SegoeUI.ttf");
  fs::path deep;
  for (int i = 1; i <= 13; ++i) {
    deep /= "d" + std::to_string(i);
    if (i == 12) copy("families/LiberationSans-Regular.ttf", deep / "depth12.ttf");
    if (i == 13) copy("families/LiberationMono-Regular.ttf", deep / "depth13.ttf");
  }
  { std::ofstream(root_ / "tiny.ttf") << "0123456789ab"; }
  // A link back to the root makes a cycle the walk must not follow forever.
  fs::create_directory_symlink(root_, root_ / "sub" / "loop");

  // The root is given twice and one folder does not exist; the scan must cope with both.
  auto db = new_font_db({root_, root_ / "missing", root_});
  // Creating the database does not scan; the catalog fills only on init_system_font_scan.
  EXPECT_TRUE(db->catalog.empty());
  init_system_font_scan(*db);
  // A second scan call adds no entries.
  init_system_font_scan(*db);
  // Extensions match without regard to case, while .woff, the bare names ".ttf" and "ttf", the
  // 12-byte file, the bitmap-only and big-name fixtures and the file at depth 13 are left out.
  const std::vector<std::string> expected = {
      "Arial/Regular",
      "Fixture CFF/Regular",
      "Fixture Collection/Bold",
      "Fixture Collection/Regular",
      "Fixture Collection/Regular",  // duplicate offsets are not merged here
      "Fixture Collection/regular",
      "Liberation Sans/Regular",
      "Segoe UI Semibold/Regular",
      "Segoe UI/Semibold",
  };
  EXPECT_EQ(families(*db), expected);
  auto segoe = catalog_file(root_ / "SegoeUI.ttf");
  // A face with legacy names gives two catalog entries.
  ASSERT_EQ(segoe.size(), 2u);
  EXPECT_EQ(segoe[0].family, "Segoe UI");  // main names first
}

TEST_F(ScanFolder, CollectionHeaderClaimingTooManyFacesIsReadFromItsFirstOffsets) {
  auto ttc = testing::file_bytes(fixture("faces/collection.ttc"));
  // Only the first 64 bytes are written, so offsets beyond the header cannot be read and the file
  // yields nothing.
  ttc[8] = 0, ttc[9] = 0, ttc[10] = 0x03, ttc[11] = 0xE8;  // 1,000 faces
  { std::ofstream(root_ / "short.ttc", std::ios::binary).write(reinterpret_cast<char*>(ttc.data()), 64); }
  EXPECT_TRUE(catalog_file(root_ / "short.ttc").empty());
}

TEST(FontDirectories, DedupKeepsFirstOccurrences) {
  EXPECT_EQ(dedup_font_directories({"/a", "/b", "/a", "/c", "/b"}), (std::vector<fs::path>{"/a", "/b", "/c"}));
}

TEST(FontDirectories, WindowsFoldersComeFirstWhenTheirVariablesAreSet) {
  const char* names[] = {"WINDIR", "LOCALAPPDATA", "XDG_DATA_HOME", "HOME"};
  // Each variable is saved so the test can restore it afterwards.
  std::vector<std::optional<std::string>> saved;
  for (const char* n : names) saved.push_back(getenv(n) ? std::optional<std::string>(getenv(n)) : std::nullopt);
  unsetenv("WINDIR");
  unsetenv("LOCALAPPDATA");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/u", 1);
  // With only HOME set, the list holds the two home folders and then the system folders.
  EXPECT_EQ(font_directories(), (std::vector<fs::path>{"/home/u/.local/share/fonts", "/home/u/.fonts",
                                                        "/usr/local/share/fonts", "/usr/share/fonts"}));
  // WINDIR stays unset, yet the Windows folder appears with a C:\Windows default once these two
  // are set, and XDG_DATA_HOME takes the place of ~/.local/share.
  setenv("LOCALAPPDATA", "/l", 1);
  setenv("XDG_DATA_HOME", "/x", 1);
  EXPECT_EQ(font_directories(),
            (std::vector<fs::path>{"C:\\Windows/Fonts", "/l/Microsoft/Windows/Fonts",
                                   "/l/Microsoft/FontCache/4/CloudFonts", "/x/fonts", "/home/u/.fonts",
                                   "/usr/local/share/fonts", "/usr/share/fonts"}));
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) setenv(names[i], saved[i]->c_str(), 1); else unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace vantrel::fonts
