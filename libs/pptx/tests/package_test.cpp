/*
 * Tests read_package and the part lookup helpers. Inputs are archives built with ZipWriter, or
 * Packages filled in by hand. Parts are keyed by a normalized name, and every lookup normalizes
 * its query the same way, so case, backslashes and leading slashes in names are exercised
 * throughout. Other cases cover entry-count and size limits, input that is not an archive, entries
 * that cannot be read, a damaged central directory, the content-types part and XML parsing with
 * its size limit. Results are checked against exact error strings and the messages LogCapture
 * records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package_fixture.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/testsupport/log_capture.hpp"
#include "vantrel/testsupport/zip_writer.hpp"

namespace vantrel::pptx {
namespace {

using testing::text_of;
using testsupport::LogCapture;
using testsupport::ZipMethod;
using testsupport::ZipWriter;

// Finishes the archive and reads it. A failed read records a test failure and yields an empty
// Package.
Package read_ok(const ZipWriter& zip) { return testing::read_package_ok(zip.finish()); }

TEST(PackageTest, EntryCountLimit) {
  // 50,000 entries is the largest count accepted. One more is refused as a whole, and the error
  // names the count.
  for (const std::size_t count : {std::size_t{50'000}, std::size_t{50'001}}) {
    ZipWriter zip;
    // Empty stored entries with distinct names, so each one becomes a part of its own.
    for (std::size_t i = 0; i < count; ++i) zip.add("e" + std::to_string(i), "", ZipMethod::Stored);
    const auto result = read_package(zip.finish());
    if (count == 50'000) {
      ASSERT_TRUE(result.ok());
      EXPECT_EQ(result.value().parts.size(), 50'000u);
      EXPECT_EQ(text_of(result.value(), "e49999"), "");
    } else {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error().display(), "not a PPTX file: too many entries (50001)");
    }
  }
}

TEST(PackageTest, ForgedEntryCountIsRefusedBeforeAnyEntryIsRead) {
  ZipWriter zip;
  zip.add("a.xml", "<a/>");
  // The end record claims 70,000 entries while the archive holds one. The refusal uses the
  // declared count, so the message shows 70000.
  zip.set_declared_entry_count(70'000);
  const auto result = read_package(zip.finish());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().display(), "not a PPTX file: too many entries (70000)");
}

TEST(PackageTest, InputThatIsNotAnArchive) {
  // Empty input, short text and 100 'P' bytes all lack an end-of-central-directory record, so they
  // all give the same error.
  for (const std::string& input : {std::string(), std::string("hello, world"), std::string(100, 'P')}) {
    const auto result = read_package(std::span(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().display(), "not a PPTX file: invalid Zip archive: Could not find EOCD");
  }
}

// Both names normalize to the same key. The later entry replaces the earlier one, and its stored
// name is returned for either spelling.
TEST(PackageTest, LastEntryWithOneKeyWins) {
  ZipWriter zip;
  zip.add("ppt/slides/slide1.xml", "first");
  zip.add("PPT/Slides/Slide1.XML", "second");
  const Package package = read_ok(zip);
  EXPECT_EQ(package.parts.size(), 1u);
  for (const char* name : {"ppt/slides/slide1.xml", "PPT/Slides/Slide1.XML"}) {
    EXPECT_EQ(text_of(package, name), "second");
    EXPECT_EQ(part_stored_name(package, name), "PPT/Slides/Slide1.XML");
  }
}

// Covers a leading slash, backslash separators, directory entries ending in a separator, and an
// empty name.
TEST(PackageTest, SlashAndBackslashNames) {
  ZipWriter zip;
  zip.add("/ppt/presentation.xml", "pres");
  zip.add("ppt\\media\\image1.png", "png");
  zip.add("\\ppt\\a.xml", "hidden");
  zip.add("ppt/dir/", "");
  zip.add("ppt\\other\\", "");
  zip.add("", "empty name");
  const Package package = read_ok(zip);

  // Queries are normalized before lookup: leading slashes are dropped, case is folded and
  // backslashes become slashes.
  for (const char* name : {"ppt/presentation.xml", "/ppt/presentation.xml", "PPT\\presentation.xml"})
    EXPECT_EQ(text_of(package, name), "pres") << name;
  // Stored names come back without the leading slash and with forward slashes, while keeping their
  // case.
  EXPECT_EQ(part_stored_name(package, "ppt/presentation.xml"), "ppt/presentation.xml");
  EXPECT_EQ(part_stored_name(package, "ppt/media/image1.png"), "ppt/media/image1.png");
  EXPECT_EQ(text_of(package, "ppt/media/image1.png"), "png");

  // A leading "\" becomes "/" after leading slashes are removed: no "/" or
  // relative name reaches that key.
  EXPECT_TRUE(package.parts.contains("/ppt/a.xml"));
  EXPECT_FALSE(part_bytes(package, "ppt/a.xml"));
  EXPECT_FALSE(part_bytes(package, "/ppt/a.xml"));

  // Entries whose name ends in a separator are not kept as parts.
  EXPECT_FALSE(package.parts.contains("ppt/dir/"));
  EXPECT_FALSE(package.parts.contains("ppt/other/"));
  EXPECT_EQ(text_of(package, ""), "empty name");
  // Four parts remain: the presentation, the image, "/ppt/a.xml" and the part with the empty name.
  EXPECT_EQ(package.parts.size(), 4u);
  EXPECT_FALSE(part_bytes(package, "ppt/absent.xml"));
  EXPECT_FALSE(part_stored_name(package, "ppt/absent.xml"));
}

TEST(PackageTest, NormalizeAndDirectory) {
  // Leading slashes are stripped before backslashes are turned into slashes. That is why
  // "\ppt\a.xml" keeps a leading "/".
  EXPECT_EQ(normalize_part_name("//PPT\\Slides/Slide1.XML"), "ppt/slides/slide1.xml");
  EXPECT_EQ(normalize_part_name("\\ppt\\a.xml"), "/ppt/a.xml");
  // Only ASCII letters are lowered. Percent escapes change case ("%C3" becomes "%c3"), but "É"
  // stays as it is.
  EXPECT_EQ(normalize_part_name("ppt/%C3%89/ÉA.xml"), "ppt/%c3%89/Éa.xml");
  // Dot segments are left as they are, not resolved.
  EXPECT_EQ(normalize_part_name("ppt/./x/../y.xml"), "ppt/./x/../y.xml");

  // part_directory returns the text before the last "/", without the leading slash and with case
  // kept. A backslash is not treated as a separator, so "ppt\media\a.png" has no directory.
  const std::pair<const char*, const char*> dirs[] = {
      {"/ppt/slides/slide1.xml", "ppt/slides"}, {"presentation.xml", ""}, {"", ""},
      {"/", ""}, {"ppt\\media\\a.png", ""}, {"PPT/Slides/x", "PPT/Slides"},
  };
  for (const auto& [name, dir] : dirs) EXPECT_EQ(part_directory(name), dir) << name;
}

// The part limit is 536,870,912 bytes (512 MiB). A declared size at the limit is read, and one
// byte over is skipped with a log naming the declared size.
TEST(PackageTest, DeclaredSizesAgainstThePartLimit) {
  LogCapture log;
  ZipWriter zip;
  zip.add("at-limit.bin", "small", ZipMethod::Deflated, {.declared_size = 536'870'912});
  zip.add("over-limit.bin", "small", ZipMethod::Deflated, {.declared_size = 536'870'913});
  // Declared sizes smaller than the real data do not cut the data short, for deflated or stored
  // entries: both come back with all 100 bytes.
  zip.add("longer.bin", std::string(100, 'x'), ZipMethod::Deflated, {.declared_size = 10});
  zip.add("stored-longer.bin", std::string(100, 'y'), ZipMethod::Stored, {.declared_size = 3});
  const Package package = read_ok(zip);
  EXPECT_EQ(text_of(package, "at-limit.bin"), "small");
  EXPECT_FALSE(part_bytes(package, "over-limit.bin"));
  EXPECT_TRUE(log.contains("pptx: skipping oversized part over-limit.bin (536870913 bytes)"));
  EXPECT_EQ(text_of(package, "longer.bin"), std::string(100, 'x'));
  EXPECT_EQ(text_of(package, "stored-longer.bin"), std::string(100, 'y'));
  EXPECT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.targets().at(0), "vantrel_pptx::opc");
}

TEST(PackageTest, UnreadableEntriesCostOnePartEach) {
  std::vector<std::uint8_t> truncated = testsupport::deflate_bytes(std::vector<std::uint8_t>(5000, 'z')).data;
  truncated.resize(truncated.size() / 2);
  testsupport::DeflatedData cut{truncated, 0, 5000};

  LogCapture log;
  ZipWriter zip;
  // Each bad entry costs only itself. Entries refused from their header are logged by index
  // ("entry 0", "entry 1"), and those that fail while being read are logged by name.
  zip.add("bzip2.bin", "data", ZipMethod::Stored, {.method_code = 12});
  zip.add("secret.bin", "data", ZipMethod::Stored, {.encrypted = true});
  zip.add("bad-crc.bin", "data", ZipMethod::Deflated, {.crc = 0x12345678});
  zip.add("bad-crc-stored.bin", "data", ZipMethod::Stored, {.crc = 1});
  zip.add_deflated("cut.bin", cut);
  zip.add("good.xml", "<ok/>");
  // An entry written in the zip64 form is read normally and kept.
  zip.add("zip64.bin", "sixty-four", ZipMethod::Deflated, {.zip64 = true});
  const Package package = read_ok(zip);

  EXPECT_EQ(package.parts.size(), 2u);
  EXPECT_EQ(text_of(package, "good.xml"), "<ok/>");
  EXPECT_EQ(text_of(package, "zip64.bin"), "sixty-four");
  const std::vector<std::string> expected = {
      "pptx: skipping unreadable zip entry 0: unsupported Zip archive: compression method 12 not supported",
      "pptx: skipping unreadable zip entry 1: unsupported Zip archive: encrypted file",
      "pptx: could not read bad-crc.bin: invalid checksum",
      "pptx: could not read bad-crc-stored.bin: invalid checksum",
      "pptx: could not read cut.bin: corrupt deflate stream: unexpected end of data",
  };
  EXPECT_EQ(log.messages(), expected);
}

TEST(PackageTest, DamagedCentralDirectory) {
  ZipWriter zip;
  zip.add("a.xml", "<a/>");
  zip.add("b.xml", "<b/>");
  std::vector<std::uint8_t> bytes = zip.finish();
  // The end record's central-directory offset points past the directory.
  const std::size_t eocd = bytes.size() - 22;
  bytes[eocd + 16] = 0xFF;
  bytes[eocd + 17] = 0xFF;
  auto result = read_package(bytes);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().display(), "not a PPTX file: invalid Zip archive: Invalid CDFH offset in EOCD");

  // A damaged second directory record: the first entry is kept, the second reported.
  std::vector<std::uint8_t> second = zip.finish();
  // Reads only the low 16 bits of the directory offset, which is enough for this small archive.
  const std::uint32_t cd = second[eocd + 16] | (second[eocd + 17] << 8);
  // A central-directory header has 46 fixed bytes before the name, so the byte flipped is the
  // first byte of the second record.
  second[cd + 46 + 5] ^= 0xFF;  // signature of the second record (first name is 5 bytes)
  LogCapture log;
  result = read_package(second);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(text_of(result.value(), "a.xml"), "<a/>");
  EXPECT_TRUE(log.contains("pptx: skipping unreadable zip entry 1: invalid Zip archive: Invalid Central Directory header"));
}

TEST(PackageTest, ContentTypes) {
  ZipWriter zip;
  // The content-types part is found despite its case. Default extensions match without regard to
  // case, and ".jpeg" with a dot matches nothing. For the duplicate "xml" default the later value
  // wins, and a Default without an Extension is ignored.
  zip.add("[content_types].XML",
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
               <Default Extension="PNG" ContentType="image/png"/>
               <Default Extension=".jpeg" ContentType="image/jpeg"/>
               <Default Extension="xml" ContentType="first"/>
               <Default Extension="xml" ContentType="application/xml"/>
               <Default ContentType="no-extension"/>
               <Override PartName="/PPT/SLIDES/SLIDE1.XML" ContentType="slide"/>
               <Override PartName="ppt/slides/slide2.xml" ContentType="never"/>
               <Override PartName="/ppt\slides\slide3.xml" ContentType="never"/>
               <x:Override xmlns:x="urn:x" PartName="/noext" ContentType="prefixed"/>
               <Wrapper><Override PartName="/deep.xml" ContentType="never"/></Wrapper>
             </Types>)");
  const Package package = read_ok(zip);
  // Override names are matched after normalization, but only those that start with "/" and use
  // forward slashes take effect. A prefixed Override counts, while one nested inside Wrapper does
  // not, so deep.xml falls back to the xml default.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"ppt/slides/slide1.xml", "slide"},
      {"/PPT/Slides/Slide1.xml", "slide"},
      {"ppt/slides/slide2.xml", "application/xml"},
      {"ppt/slides/slide3.xml", "application/xml"},
      {"ppt/media/image1.png", "image/png"},
      {"ppt/media/IMAGE1.PNG", "image/png"},
      {"ppt/media/photo.jpeg", std::nullopt},
      {"noext", "prefixed"},
      {"other", std::nullopt},
      {"deep.xml", "application/xml"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(part_content_type(package, name), type) << name;
}

TEST(PackageTest, MissingOrMalformedContentTypesGiveNone) {
  ZipWriter without;
  without.add("ppt/a.xml", "<a/>");
  // With no content-types part, every lookup gives nullopt.
  EXPECT_EQ(part_content_type(read_ok(without), "ppt/a.xml"), std::nullopt);

  LogCapture log;
  ZipWriter malformed;
  malformed.add("[Content_Types].xml", "no markup at all");
  const Package package = read_ok(malformed);
  EXPECT_EQ(part_content_type(package, "ppt/a.xml"), std::nullopt);
  EXPECT_EQ(part_content_type(package, "ppt/b.xml"), std::nullopt);
  // A malformed content-types part is parsed and logged once. Later lookups reuse that result.
  EXPECT_EQ(log.messages().size(), 1u) << "the content types are read once";
}

TEST(PackageTest, ParseXmlPart) {
  Package package;
  package.parts["ok.xml"] = {"OK.xml", {'<', 'a', '/', '>'}};
  package.parts["bad.xml"] = {"bad.xml", {'t', 'e', 'x', 't'}};
  LogCapture log;
  const auto ok = parse_xml_part(package, "/OK.XML");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->name, "a");
  // A part that is not there gives nothing and logs nothing, while a malformed part is logged once
  // under the name as it was queried.
  EXPECT_FALSE(parse_xml_part(package, "absent.xml"));
  EXPECT_TRUE(log.messages().empty());
  EXPECT_FALSE(parse_xml_part(package, "Bad.xml"));
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_TRUE(log.messages()[0].starts_with("pptx: Bad.xml: malformed XML: ")) << log.messages()[0];
}

TEST(PackageTest, ParseXmlPartSizeLimit) {
  // 100,663,296 bytes is 96 MiB. A part of exactly that size parses, and one byte more is refused
  // before parsing.
  constexpr std::size_t kLimit = 100'663'296;
  // Builds "<a>", then spaces, then "</a>", at exactly the requested size, so the XML stays well
  // formed at any size of 7 bytes or more.
  const auto xml_of_size = [](std::size_t size) {
    std::vector<std::uint8_t> bytes(size, ' ');
    const std::string head = "<a>";
    const std::string tail = "</a>";
    std::copy(head.begin(), head.end(), bytes.begin());
    std::copy(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size()));
    return bytes;
  };
  Package package;
  package.parts["exact.xml"] = {"exact.xml", xml_of_size(kLimit)};
  package.parts["over.xml"] = {"over.xml", xml_of_size(kLimit + 1)};
  LogCapture log;
  EXPECT_TRUE(parse_xml_part(package, "exact.xml"));
  EXPECT_FALSE(parse_xml_part(package, "/Over.xml"));
  // The log names the part as it was queried, slash and case included.
  EXPECT_EQ(log.messages(), std::vector<std::string>{"pptx: XML part /Over.xml too large"});
}

}  // namespace
}  // namespace vantrel::pptx
