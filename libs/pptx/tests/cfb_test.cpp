/*
 * Builds compound file images in memory and checks is_encrypted_package, which answers true when
 * the directory holds a stream named EncryptionInfo or EncryptedPackage. The tests expect two ways
 * of deciding. When the FAT, the directory chain and the sector size can be followed, directory
 * names are compared without regard to case. When they cannot, the bytes are searched for the
 * exact UTF-16 name, and pairs of upper and lower case names tell the two paths apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vantrel/pptx/cfb.hpp"

namespace vantrel::pptx {
namespace {

// FAT entry values, as their names say: free, end of chain, and a sector used by the FAT itself.
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;

// Writes v little-endian; at() makes a write past the buffer throw instead of running off it.
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// A compound file: header, sector 0 the FAT, sector 1 the directory holding
// the given names, and with `difat_chain` the FAT's number in a DIFAT sector
// (sector 2) instead of the header. `directory_next` is the directory
// sector's FAT entry (end of chain unless a test wants otherwise).
std::vector<std::uint8_t> compound_file(std::uint16_t shift, const std::vector<std::string>& names,
                                        std::uint32_t directory_next = kEnd, bool difat_chain = false) {
  // Sector n starts at byte (n + 1) * sector, after a header that takes one whole sector. With
  // shift 9 that puts the FAT at 512, the directory at 1,024 and a DIFAT sector at 1,536.
  const std::size_t sector = std::size_t{1} << shift;
  std::vector<std::uint8_t> out(sector * (difat_chain ? 4 : 3), 0);
  const std::uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  std::copy(std::begin(signature), std::end(signature), out.begin());
  // Offset 30 holds the sector shift, 48 the directory's first sector (1), and 68 the first DIFAT
  // sector or end of chain; the 109 header DIFAT slots start out free.
  out[30] = static_cast<std::uint8_t>(shift);
  put32(out, 48, 1);
  put32(out, 68, difat_chain ? 2 : kEnd);
  for (std::size_t k = 0; k < 109; ++k) put32(out, 76 + 4 * k, kFree);
  const std::size_t fat = sector, directory = 2 * sector;
  for (std::size_t k = 0; k < sector / 4; ++k) put32(out, fat + 4 * k, kFree);
  // FAT entry 0 marks sector 0 as a FAT sector, and entry 1 holds the directory's successor.
  put32(out, fat, kFatSector);
  put32(out, fat + 4, directory_next);
  if (difat_chain) {
    const std::size_t difat = 3 * sector;
    for (std::size_t k = 0; k < sector / 4; ++k) put32(out, difat + 4 * k, kFree);
    // The DIFAT sector's first slot names sector 0 as the FAT. Its last slot, which links to the
    // next DIFAT sector, ends the chain.
    put32(out, difat, 0);
    put32(out, difat + sector - 4, kEnd);
  } else {
    put32(out, 76, 0);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t entry = directory + 128 * i;
    // Names are written as UTF-16LE with the high bytes left zero. Entries are 128 bytes apart, so
    // a 512-byte sector holds four.
    for (std::size_t c = 0; c < names[i].size(); ++c) out.at(entry + 2 * c) = static_cast<std::uint8_t>(names[i][c]);
    // The name length counts bytes including the terminator: "Root Entry" gives 2 × 10 + 2 = 22.
    out.at(entry + 64) = static_cast<std::uint8_t>(2 * names[i].size() + 2);
  }
  return out;
}

TEST(CfbTest, NotACompoundFile) {
  const std::vector<std::uint8_t> zip = {0x50, 0x4B, 0x03, 0x04, 'E', 0, 'n', 0};
  // Bytes without the signature and an empty input both answer false.
  EXPECT_FALSE(is_encrypted_package(zip));
  EXPECT_FALSE(is_encrypted_package({}));
}

TEST(CfbTest, DirectoryNames) {
  struct Case {
    std::uint16_t shift;
    std::vector<std::string> names;
    bool expected;
  };
  const Case cases[] = {
      {9, {"Root Entry", "EncryptionInfo", "EncryptedPackage"}, true},
      {9, {"Root Entry", "encryptedpackage"}, true},
      {9, {"Root Entry", "ENCRYPTIONINFO"}, true},
      {12, {"Root Entry", "EncryptedPackage"}, true},
      {12, {"Root Entry", "encryptioninfo"}, true},
      {9, {"Root Entry", "PowerPoint Document", "Current User"}, false},
      {12, {"Root Entry", "WordDocument"}, false},
      {9, {"Root Entry", "EncryptedPackage2"}, false},
  };
  // Shifts 9 and 12 are both walked. Case differences still match, but a longer name such as
  // EncryptedPackage2 does not.
  for (const Case& c : cases) EXPECT_EQ(is_encrypted_package(compound_file(c.shift, c.names)), c.expected) << c.names[1];
}

TEST(CfbTest, FatSectorFoundThroughTheDifatChain) {
  EXPECT_TRUE(is_encrypted_package(compound_file(9, {"Root Entry", "encryptedpackage"}, kEnd, true)));
  EXPECT_FALSE(is_encrypted_package(compound_file(9, {"Root Entry", "Other"}, kEnd, true)));
}

TEST(CfbTest, UnwalkableContainersAreSearchedByteWise) {
  // Byte search is exact: the lower-case name is found by the walk only.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    bool expected;
  };
  std::vector<Case> cases;
  // Shift 10 is not walked, a free entry breaks the directory chain, and 5000 points past the one
  // FAT sector, so each of these falls back to the byte search.
  cases.push_back({"shift 10", compound_file(10, {"R", "EncryptionInfo"}), true});
  cases.push_back({"shift 10, lower case", compound_file(10, {"R", "encryptioninfo"}), false});
  cases.push_back({"free sector in chain", compound_file(9, {"R", "EncryptedPackage"}, kFree), true});
  cases.push_back({"free sector in chain, lower case", compound_file(9, {"R", "encryptedpackage"}, kFree), false});
  cases.push_back({"FAT entry past the list", compound_file(9, {"R", "encryptedpackage"}, 5000), false});
  auto truncated = compound_file(9, {"R", "EncryptedPackage"});
  // 2 × 512 + 300 = 1,324 bytes ends 300 bytes into the directory sector. That part still holds
  // entry 1's name at byte 1,152 for the byte search to find.
  truncated.resize(2 * 512 + 300);  // the directory sector no longer fits
  cases.push_back({"truncated", truncated, true});
  auto truncated_lower = compound_file(9, {"R", "encryptedpackage"});
  truncated_lower.resize(2 * 512 + 300);
  cases.push_back({"truncated, lower case", truncated_lower, false});
  for (const Case& c : cases) EXPECT_EQ(is_encrypted_package(c.file), c.expected) << c.what;
}

TEST(CfbTest, LoopingDirectoryChainIsWalkedAndDecided) {
  // The directory sector is its own successor: the walk stops after 1,024
  // sectors and decides on the names, so letter case does not count.
  EXPECT_TRUE(is_encrypted_package(compound_file(9, {"R", "encryptedpackage"}, 1)));
  // The self-loop comes from FAT entry 1 pointing at sector 1 again.
  EXPECT_TRUE(is_encrypted_package(compound_file(12, {"R", "encryptioninfo"}, 1)));
  EXPECT_FALSE(is_encrypted_package(compound_file(9, {"R", "Other"}, 1)));
}

TEST(CfbTest, ShortFilesAreSearchedByteWise) {
  // Shorter than a header: 8 signature bytes plus 28 bytes of name, padded to 40.
  std::vector<std::uint8_t> short_file = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  const std::string name = "EncryptionInfo";
  for (char c : name) {
    short_file.push_back(static_cast<std::uint8_t>(c));
    short_file.push_back(0);
  }
  short_file.resize(40, 0);
  EXPECT_TRUE(is_encrypted_package(short_file));
  // Byte 8 is the name's first character, and lowering it makes the exact search miss.
  short_file[8] = 'e';
  EXPECT_FALSE(is_encrypted_package(short_file));
}

}  // namespace
}  // namespace vantrel::pptx
