// End-to-end tests of the ordune binary: arguments, every failure check with
// its message and exit code, progress lines, PNG files and the manifest.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_driver.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/testsupport/deck_builder.hpp"
#include "vantrel/testsupport/metafile_writer.hpp"

namespace ordune::testing {
namespace {

namespace fs = std::filesystem;
using vantrel::testsupport::DeckBuilder;

// Slide sizes in these tests are given in points and turned into EMUs with this factor; the
// default 960 x 540 points becomes 12,192,000 x 6,858,000 EMUs.
constexpr std::int64_t EMU_PER_POINT = 12700;
// The exact text expected on standard error for every rejected argument list, trailing newline
// included, since the comparisons are exact.
const std::string USAGE = "Usage: ordune <input.pptx> <empty-output-directory>\n";

// Runs the plain driver by default; the empty standard-output path makes run_driver capture
// standard output in a temporary file and return it in out.
RunResult run(std::vector<std::string> arguments, std::vector<std::pair<std::string, std::string>> environment = {},
              std::string binary = ORDUNE_BINARY) {
  return run_driver({std::move(binary), std::move(arguments), std::move(environment), {}});
}

// Uses the hooked binary, the one that reacts to the ORDUNE_TEST_* variables these tests use to
// inject failures; HookedCopyConvertsLikeTheDriverWithoutItsVariables checks it converts normally
// when none is set.
RunResult run_hooked(std::vector<std::string> arguments,
                     std::vector<std::pair<std::string, std::string>> environment) {
  return run(std::move(arguments), std::move(environment), ORDUNE_HOOKED_BINARY);
}

// Empty slides at the given size, 960 x 540 points unless told otherwise; counts of 0 and 2001 are
// used to reach the slide-count check.
std::vector<std::uint8_t> deck_with_slides(int count, std::int64_t cx = 960 * EMU_PER_POINT,
                                           std::int64_t cy = 540 * EMU_PER_POINT) {
  DeckBuilder deck;
  deck.slide_size(cx, cy);
  for (int i = 0; i < count; ++i) deck.add_slide("");
  return deck.build();
}

// One expected progress line, keys in the order current, event, total; progress(1, 3) gives
// {"current":1,"event":"progress","total":3} and a newline.
std::string progress(int current, int total) {
  return "{\"current\":" + std::to_string(current) + ",\"event\":\"progress\",\"total\":" + std::to_string(total) +
         "}\n";
}

// Width and height from a PNG's header; zeros when it is too short.
std::pair<std::uint32_t, std::uint32_t> png_size(const fs::path& path) {
  const std::string bytes = read_text(path);
  const vantrel::core::ByteReader header(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // Width and height are the big-endian words at offsets 16 and 20: after the 8-byte signature and
  // the first chunk's 4-byte length and 4-byte type.
  return {header.u32be_at(16).value_or(0), header.u32be_at(20).value_or(0)};
}

// Sorted because directory_iterator yields entries in no set order, so results can be compared
// with literal vectors.
std::vector<std::string> entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own scratch directory holding deck.pptx and an out path that is not created
// beforehand.
class DriverTest : public ::testing::Test {
 protected:
  fs::path input() const { return scratch_.path() / "deck.pptx"; }
  fs::path output() const { return scratch_.path() / "out"; }
  void write_input(const std::vector<std::uint8_t>& bytes) const { write_bytes(input(), bytes); }
  // A sparse file of the given size: no disk blocks, no time.
  void write_sparse_input(std::uint64_t size) const {
    const int fd = ::open(input().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An ASSERT failing here returns only from this helper, not from the calling test.
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
  }
  std::vector<std::string> paths() const { return {input().string(), output().string()}; }

  ScratchDirectory scratch_;
};

// Only a lone --version prints the version, with exit 0; no arguments, one path, a flag in another
// case, or three arguments all give exit 1, USAGE and nothing on standard output.
TEST(DriverArguments, VersionAndUsage) {
  const RunResult version = run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "ordune 1.0.0 (Vantrel 3b91d0e)\n");
  EXPECT_EQ(version.err, "");

  const std::vector<std::vector<std::string>> usage_cases{
      {}, {"deck.pptx"}, {"--Version"}, {"--version", "a", "b"}, {"a", "b", "c"}};
  for (const auto& arguments : usage_cases) {
    const RunResult result = run(arguments);
    EXPECT_EQ(result.exit_code, 1) << arguments.size();
    EXPECT_EQ(result.err, USAGE);
    EXPECT_EQ(result.out, "");
  }
}

// With two arguments the first is always an input path, so "--version" is looked up as a file and
// fails with exit 2 and the input message.
TEST_F(DriverTest, VersionWithAnotherArgumentIsAnInputPath) {
  const RunResult result = run({"--version", output().string()});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "Input: No such file or directory\n");
}

// The output is a nested path that does not exist yet, so the driver has to create it. A 780 x 540
// point slide drawn 1920 wide is 540 * 1920 / 780 = 1329.23 pixels tall.
TEST_F(DriverTest, ConvertsEverySlideWithProgressAndManifest) {
  write_input(deck_with_slides(3, 780 * EMU_PER_POINT, 540 * EMU_PER_POINT));
  const fs::path nested = scratch_.path() / "new" / "folder";
  const RunResult result = run({input().string(), nested.string()});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, progress(0, 3) + progress(1, 3) + progress(2, 3) + progress(3, 3) +
                            "{\"event\":\"done\",\"total\":3}\n");
  // Keys come in sorted order, indented by two spaces, with no trailing newline.
  EXPECT_EQ(read_text(nested / "manifest.json"),
            "{\n"
            "  \"engine\": \"vantrel\",\n"
            "  \"height\": 1330,\n"
            "  \"schemaVersion\": 1,\n"
            "  \"slides\": [\n"
            "    \"slide_0001.png\",\n"
            "    \"slide_0002.png\",\n"
            "    \"slide_0003.png\"\n"
            "  ],\n"
            "  \"static\": true,\n"
            "  \"width\": 1920\n"
            "}");
  EXPECT_EQ(entries(nested),
            (std::vector<std::string>{"manifest.json", "slide_0001.png", "slide_0002.png", "slide_0003.png"}));
  // The PNGs are 1329 pixels tall while the manifest rounds 1329.23 up to 1330.
  for (const char* name : {"slide_0001.png", "slide_0002.png", "slide_0003.png"})
    EXPECT_EQ(png_size(nested / name), (std::pair<std::uint32_t, std::uint32_t>{1920, 1329})) << name;
}

TEST_F(DriverTest, ManifestSideIsTheCeilingOfTheScaledSide) {
  // 841.89 points long: 1920 / 841.89 * 841.89 lands just above 1920.
  write_input(deck_with_slides(1, 841.89 * EMU_PER_POINT, 595.28 * EMU_PER_POINT));
  const RunResult result = run(paths());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string manifest = read_text(output() / "manifest.json");
  // The scaled width rounds up to 1921 in the manifest while the image itself stays 1920 wide.
  EXPECT_NE(manifest.find("\"width\": 1921"), std::string::npos) << manifest;
  EXPECT_EQ(png_size(output() / "slide_0001.png").first, 1920u);
}

TEST_F(DriverTest, InputChecks) {
  // No input file has been written yet, so the existence check fails first.
  EXPECT_EQ(run(paths()).err, "Input: No such file or directory\n");

  // 268,435,457 is one byte over 256 MiB (268,435,456); the empty file and this one are both
  // refused, and the sparse file costs no disk blocks.
  for (const std::uint64_t size : {std::uint64_t{0}, std::uint64_t{268'435'457}}) {
    write_sparse_input(size);
    const RunResult result = run(paths());
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, "PPTX must be between 1 byte and 256 MiB\n") << size;
    EXPECT_FALSE(fs::exists(output())) << "the size is checked before the output is created";
  }
}

TEST_F(DriverTest, LargestInputPassesTheSizeCheck) {
  // Exactly 256 MiB is accepted; the run then fails at the next step, seen by the message starting
  // with "not a PPTX file: ".
  write_sparse_input(268'435'456);
  const RunResult result = run(paths());
  EXPECT_EQ(result.exit_code, 2);
  // rfind from position 0 returns 0 only when err starts with that text.
  EXPECT_EQ(result.err.rfind("not a PPTX file: ", 0), 0u) << result.err;
}

TEST_F(DriverTest, OutputChecks) {
  write_input(deck_with_slides(1));
  const fs::path blocker = scratch_.path() / "file";
  write_bytes(blocker, {1});
  // The output's parent is a regular file, so the directory cannot be made there.
  RunResult result = run({input().string(), (blocker / "out").string()});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "Output: Not a directory\n");

  fs::create_directory(output());
  write_bytes(output() / "keep.txt", {1, 2});
  result = run(paths());
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "Output directory must be empty\n");
  EXPECT_EQ(result.out, "");
  // The refused run leaves the existing file untouched.
  EXPECT_EQ(entries(output()), std::vector<std::string>{"keep.txt"});

  fs::remove(output() / "keep.txt");
  // With the directory now empty, only the injected listing failure can stop the run.
  result = run_hooked(paths(), {{"ORDUNE_TEST_FAIL_LISTING", "1"}});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "Permission denied\n");
}

TEST_F(DriverTest, ReadingTheInputFails) {
  // The scratch directory exists, so it gets past the existence check; reading it then fails with
  // the system's message and no "Input: " prefix.
  const RunResult result = run({scratch_.path().string(), output().string()});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "Is a directory\n");
}

TEST_F(DriverTest, PresentationChecks) {
  std::vector<std::uint8_t> encrypted{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // The name is appended with a zero byte after each character.
  for (const char c : std::string_view("EncryptedPackage")) encrypted.insert(encrypted.end(), {std::uint8_t(c), 0});
  DeckBuilder missing_slide;
  // The deck still refers to slide 2, but its part is gone, so one slide is unreadable.
  missing_slide.add_slide("").add_slide("").drop_part("ppt/slides/slide2.xml");
  // A bare "<" in a slide's text makes the part malformed: the slide is refused, not drawn half empty.
  DeckBuilder malformed_slide;
  malformed_slide.add_slide("").add_slide(
      R"(<p:sp><p:nvSpPr><p:cNvPr id="2" name="t"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr/>)"
      R"(<p:txBody><a:bodyPr/><a:p><a:r><a:t>costs < revenue</a:t></a:r></a:p></p:txBody></p:sp>)");

  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string message;
  };
  const std::vector<Case> cases{
      {"encrypted", encrypted, "Password-protected presentations are not supported\n"},
      {"not a package", {'h', 'e', 'l', 'l', 'o'}, "not a PPTX file: "},
      {"missing slide part", missing_slide.build(), "Cannot import 1 unreadable slides; no partial import\n"},
      {"malformed slide part", malformed_slide.build(), "Cannot import 1 unreadable slides; no partial import\n"},
      {"no slides", deck_with_slides(0), "Presentation must contain 1 to 2000 slides\n"},
      {"2001 slides", deck_with_slides(2001), "Presentation must contain 1 to 2000 slides\n"},
  };
  for (const Case& c : cases) {
    write_input(c.bytes);
    // Cleared each time so one case's leftovers cannot trip the empty-output check in the next.
    fs::remove_all(output());
    const RunResult result = run(paths());
    EXPECT_EQ(result.exit_code, 2) << c.name;
    // Only a prefix is compared, since "not a PPTX file: " is followed by details that vary.
    EXPECT_EQ(result.err.substr(0, c.message.size()), c.message) << c.name;
    EXPECT_EQ(result.out, "") << c.name;
    EXPECT_TRUE(entries(output()).empty()) << c.name;
  }
}

TEST_F(DriverTest, SlideDimensionsMustBeFiniteAndPositive) {
  write_input(deck_with_slides(1));
  // Zero, negative, NaN, infinite and negative-zero widths are all refused with exit 2.
  for (const char* width : {"0", "-1", "nan", "inf", "-0"}) {
    fs::remove_all(output());
    const RunResult result = run_hooked(paths(), {{"ORDUNE_TEST_SLIDE_WIDTH", width}});
    EXPECT_EQ(result.exit_code, 2) << width;
    EXPECT_EQ(result.err, "Invalid slide dimensions\n") << width;
  }
  fs::remove_all(output());
  // 4.9e-324, the smallest positive subnormal double, is finite and above zero, so it passes the
  // check and converts.
  const RunResult subnormal = run_hooked(paths(), {{"ORDUNE_TEST_SLIDE_WIDTH", "4.9e-324"}});
  EXPECT_EQ(subnormal.exit_code, 0) << subnormal.err;
}

TEST_F(DriverTest, FailedProgressLineIsReported) {
  write_input(deck_with_slides(1));
  // Standard output goes to /dev/full, so writing the first progress line fails with no space
  // left; run_driver then leaves out empty.
  const RunResult result = run_driver({ORDUNE_BINARY, paths(), {}, "/dev/full"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "No space left on device\n");
}

// For each failure injected on slide 2 of 3, the run stops with exit 2, the progress lines for 0
// and 1 and the first PNG remain, and no manifest is written.
TEST_F(DriverTest, SlideFailuresStopTheRunAndKeepEarlierSlides) {
  write_input(deck_with_slides(3));
  struct Case {
    const char* variable;
    std::string message;
  };
  const std::vector<Case> cases{
      {"ORDUNE_TEST_FAULT_SLIDE", "Slide 2 failed to render\n"},
      {"ORDUNE_TEST_EMPTY_SLIDE", "Slide 2 failed to render\n"},
      {"ORDUNE_TEST_FAIL_ENCODE_SLIDE", "Slide 2 failed to encode\n"},
      {"ORDUNE_TEST_FAIL_WRITE_SLIDE", "Slide 2: Input/output error\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(output());
    const RunResult result = run_hooked(paths(), {{c.variable, "2"}});
    EXPECT_EQ(result.exit_code, 2) << c.variable;
    EXPECT_EQ(result.err, c.message) << c.variable;
    EXPECT_EQ(result.out, progress(0, 3) + progress(1, 3)) << c.variable;
    EXPECT_EQ(entries(output()), std::vector<std::string>{"slide_0001.png"}) << c.variable;
  }
}

TEST_F(DriverTest, SmallMetafilePictureOfATinyBitmapConverts) {
  // A 20-point picture (40 pixels: played at a longer side of 64) of an EMF
  // 663 x 4,129,722 device units tall holding one 204 x 204 bitmap.
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 204 * 204; ++i) rgba.insert(rgba.end(), {40, 80, 160, 255});
  vantrel::testsupport::EmfHeaderFields header;
  // The frame is all zeros, so only the bounds give the picture's extent.
  header.bounds = {0, 0, 663, 4'129'722};
  header.frame = {0, 0, 0, 0};
  const std::vector<std::uint8_t> emf = vantrel::testsupport::emf_file(
      header, {vantrel::testsupport::emr_stretch_dibits({3, 335, 204, 204}, {0, 0, 204, 204}, 0x00CC0020,
                                                        vantrel::testsupport::dib_32bpp(204, 204, rgba))});
  DeckBuilder deck;
  deck.add_slide(R"(<p:pic><p:nvPicPr><p:cNvPr id="2" name="Picture"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>)"
                 R"(<p:blipFill><a:blip r:embed="rId2"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>)"
                 R"(<p:spPr><a:xfrm><a:off x="127000" y="127000"/><a:ext cx="254000" cy="254000"/></a:xfrm>)"
                 R"(<a:prstGeom prst="rect"/></p:spPr></p:pic>)",
                 {{"rId2", "image", "../media/image1.emf"}});
  deck.set_part("ppt/media/image1.emf", emf);
  write_input(deck.build());
  const RunResult result = run(paths());
  // The run is expected to succeed despite the extreme height of the bounds.
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(entries(output()), (std::vector<std::string>{"manifest.json", "slide_0001.png"}));
}

TEST_F(DriverTest, InternalFaultOutsideASlideEndsWithExitCode3) {
  write_input(deck_with_slides(1));
  // A fault while loading, outside any slide, gives exit 3 and the general message, while a
  // slide's own failure gives 2.
  const RunResult result = run_hooked(paths(), {{"ORDUNE_TEST_FAULT_LOAD", "1"}});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.err, "Presentation engine failed\n");
}

TEST_F(DriverTest, HookedCopyConvertsLikeTheDriverWithoutItsVariables) {
  write_input(deck_with_slides(1));
  // An empty list adds no variables, so none of the hooks are set.
  const RunResult result = run_hooked(paths(), {});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(entries(output()), (std::vector<std::string>{"manifest.json", "slide_0001.png"}));
}

}  // namespace
}  // namespace ordune::testing
