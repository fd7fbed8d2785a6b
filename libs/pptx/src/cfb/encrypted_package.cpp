#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/core/text.hpp"
#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/pptx/cfb.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kSectorShiftOffset = 30;
constexpr std::size_t kDirectoryStartOffset = 48;
constexpr std::size_t kDifatStartOffset = 68;
constexpr std::size_t kHeaderDifatOffset = 76;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kMinHeaderBytes = 72;
constexpr std::size_t kDirectoryEntryBytes = 128;
constexpr std::size_t kNameLengthOffset = 64;
constexpr std::uint16_t kMaxNameLength = 64;
constexpr std::uint32_t kFirstSpecialValue = 0xFFFFFFFA;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::string_view kEncryptedPackage = "EncryptedPackage";
constexpr std::string_view kEncryptionInfo = "EncryptionInfo";

bool is_special(std::uint32_t n) { return n >= kFirstSpecialValue; }

struct Container {
  core::ByteReader in;
  std::size_t sector_size;

  // The bytes of sector n when the whole sector lies inside the input; the
  // header occupies the place of sector -1 whatever the sector size.
  std::optional<core::ByteReader> sector(std::uint32_t n) const {
    const std::uint64_t offset = (std::uint64_t{n} + 1) * sector_size;
    if (offset > in.size() || in.size() - offset < sector_size) return std::nullopt;
    return in.sub(static_cast<std::size_t>(offset), sector_size);
  }
};

// The header DIFAT entries that lie inside the input and are sector numbers.
std::vector<std::uint32_t> collect_header_difat(const core::ByteReader& in) {
  std::vector<std::uint32_t> fat;
  for (std::size_t k = 0; k < kHeaderDifatEntries; ++k) {
    const auto n = in.u32le_at(kHeaderDifatOffset + 4 * k);
    if (n && !is_special(*n)) fat.push_back(*n);
  }
  return fat;
}

// The FAT sector list; none when the DIFAT chain leaves the input.
std::optional<std::vector<std::uint32_t>> collect_fat_sectors(const Container& c) {
  std::vector<std::uint32_t> fat = collect_header_difat(c.in);
  const std::size_t per_sector = c.sector_size / 4 - 1;
  std::uint32_t current = *c.in.u32le_at(kDifatStartOffset);
  for (std::uint32_t read = 0; !is_special(current) && read < limits::kMaxCfbDifatSectors; ++read) {
    auto sector = c.sector(current);
    if (!sector) return std::nullopt;
    for (std::size_t k = 0; k < per_sector; ++k) {
      const std::uint32_t n = *sector->u32le();
      if (!is_special(n)) fat.push_back(n);
    }
    current = *sector->u32le();
  }
  return fat;
}

// One FAT step: the sector after n in its chain; none when the step leaves the file.
std::optional<std::uint32_t> cfb_next_sector(const Container& c, const std::vector<std::uint32_t>& fat,
                                             std::uint32_t n) {
  const std::size_t per_sector = c.sector_size / 4;
  const std::size_t index = n / per_sector;
  if (index >= fat.size()) return std::nullopt;
  const auto sector = c.sector(fat[index]);
  if (!sector) return std::nullopt;
  return sector->u32le_at((n % per_sector) * 4);
}

// The code units of an entry's name, decoded; none for lengths out of range.
std::optional<std::string> collect_name_units(const core::ByteReader& sector, std::size_t entry) {
  const std::uint16_t length = *sector.u16le_at(entry + kNameLengthOffset);
  if (length < 2 || length > kMaxNameLength) return std::nullopt;
  const std::size_t units = (length - 2u) / 2u;
  const auto name = sector.sub(entry, units * 2);
  return core::utf16le_to_utf8(name->data());
}

bool is_encryption_stream_name(std::string_view name) {
  return core::ascii_iequals(name, kEncryptedPackage) || core::ascii_iequals(name, kEncryptionInfo);
}

// Whether the directory names an encryption stream; none when the directory
// chain cannot be walked.
std::optional<bool> walk_directory(const Container& c) {
  const auto fat = collect_fat_sectors(c);
  if (!fat) return std::nullopt;
  bool found = false;
  std::uint32_t current = *c.in.u32le_at(kDirectoryStartOffset);
  for (std::uint32_t read = 0; read < limits::kMaxCfbDirectorySectors; ++read) {
    if (current == kEndOfChain) break;
    if (is_special(current)) return std::nullopt;
    const auto sector = c.sector(current);
    if (!sector) return std::nullopt;
    for (std::size_t entry = 0; entry + kDirectoryEntryBytes <= c.sector_size; entry += kDirectoryEntryBytes) {
      const auto name = collect_name_units(*sector, entry);
      if (name && is_encryption_stream_name(*name)) found = true;
    }
    const auto next = cfb_next_sector(c, *fat, current);
    if (!next) return std::nullopt;
    current = *next;
  }
  return found;
}

std::vector<std::uint8_t> utf16le_bytes(std::string_view ascii) {
  std::vector<std::uint8_t> out;
  for (char ch : ascii) {
    out.push_back(static_cast<std::uint8_t>(ch));
    out.push_back(0);
  }
  return out;
}

bool contains(std::span<const std::uint8_t> data, const std::vector<std::uint8_t>& needle) {
  return std::search(data.begin(), data.end(), std::boyer_moore_horspool_searcher(needle.begin(), needle.end())) !=
         data.end();
}

// The container cannot be walked: look for the names' bytes anywhere.
bool byte_search(std::span<const std::uint8_t> data) {
  return contains(data, utf16le_bytes(kEncryptedPackage)) || contains(data, utf16le_bytes(kEncryptionInfo));
}

}  // namespace

bool is_encrypted_package(std::span<const std::uint8_t> data) {
  if (data.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data.begin()))
    return false;
  if (data.size() < kMinHeaderBytes) return byte_search(data);
  const core::ByteReader in(data);
  const std::uint16_t shift = *in.u16le_at(kSectorShiftOffset);
  if (shift != 9 && shift != 12) return byte_search(data);
  const auto found = walk_directory(Container{in, std::size_t{1} << shift});
  return found ? *found : byte_search(data);
}

}  // namespace vantrel::pptx
