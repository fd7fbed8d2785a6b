// A ZIP archive reader over bytes in memory: the end-of-central-directory
// record (ZIP64 included), the central directory read entry by entry in its
// own order, and each entry's bytes decompressed on demand (stored or raw
// deflate, CRC-32 checked at the end). Every structure is read through
// core::ByteReader. Error texts are the ones the package reader reports.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "vantrel/core/byte_reader.hpp"
#include "vantrel/core/result.hpp"

namespace vantrel::pptx::opc {

// One entry of the central directory, opened for reading.
struct ZipEntry {
  std::string name;               // decoded entry name
  std::uint64_t declared_size = 0;  // uncompressed size as the directory states it
  std::uint16_t method = 0;       // 0 stored, 8 deflate
  std::uint32_t crc32 = 0;        // checksum of the uncompressed bytes
  std::span<const std::uint8_t> data;  // the compressed bytes
};

class ZipArchive {
 public:
  // Reads the end records; the error text is "invalid Zip archive: {}" or
  // "unsupported Zip archive: {}" with the reason.
  static core::Result<ZipArchive, std::string> open(std::span<const std::uint8_t> bytes);

  // Entries the central directory claims to hold.
  std::uint64_t entry_count() const { return entry_count_; }

  // Opens the next entry in central-directory order. An entry that cannot be
  // read (encrypted, unsupported method, bad local header) gives its reason
  // and the walk goes on; a damaged directory record ends the walk, and every
  // later call gives the same reason.
  core::Result<ZipEntry, std::string> next_entry();

 private:
  ZipArchive(std::span<const std::uint8_t> bytes, std::uint64_t count, std::uint64_t cd_offset,
             std::uint64_t cd_size);

  std::span<const std::uint8_t> bytes_;
  std::uint64_t entry_count_ = 0;
  std::uint64_t cd_offset_ = 0;
  core::ByteReader directory_;
  std::string broken_;  // reason the directory walk stopped, empty while it goes on
};

// Sequential reading of one entry's uncompressed bytes.
class ZipEntryReader {
 public:
  explicit ZipEntryReader(const ZipEntry& entry);
  ~ZipEntryReader();
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;

  // Fills up to out.size() bytes; 0 at the end of the entry. Fails on damaged
  // deflate data and, at the end, on a checksum mismatch.
  core::Result<std::size_t, std::string> read(std::span<std::uint8_t> out);

 private:
  struct Inflater;
  std::span<const std::uint8_t> input_;
  std::uint16_t method_;
  std::uint32_t expected_crc_;
  std::uint32_t crc_;
  std::unique_ptr<Inflater> inflater_;
  bool finished_ = false;
};

}  // namespace vantrel::pptx::opc
