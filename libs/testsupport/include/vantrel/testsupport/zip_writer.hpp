// ZipWriter: builds ZIP archives in memory for tests and fuzz seeds, with
// stored or deflated entries and, for tests of hostile input, forged header
// fields (declared sizes, method numbers, checksums, flags, entry counts).
//
//   ZipWriter zip;
//   zip.add("ppt/presentation.xml", "<p:presentation/>");
//   zip.add("a.bin", bytes, ZipMethod::Stored, {.crc = 0});  // wrong checksum
//   std::vector<std::uint8_t> archive = zip.finish();
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testsupport {

enum class ZipMethod { Stored, Deflated };

// Header fields written in place of the true ones; unset fields are true.
struct ZipForgery {
  std::optional<std::uint64_t> declared_size;  // uncompressed size in both headers
  std::optional<std::uint16_t> method_code;    // compression method number in both headers
  std::optional<std::uint32_t> crc;            // CRC-32 in both headers
  bool encrypted = false;                      // sets the encryption flag
  bool zip64 = false;                          // sizes and offset in a ZIP64 extra field
};

// Raw deflate data with what it inflates to.
struct DeflatedData {
  std::vector<std::uint8_t> data;
  std::uint32_t crc = 0;    // CRC-32 of the inflated bytes
  std::uint64_t size = 0;   // inflated size
};

// Raw deflate (no zlib header) of the bytes, at the default level.
DeflatedData deflate_bytes(std::span<const std::uint8_t> bytes);
// Raw deflate of `size` zero bytes, built from one compressed MiB repeated,
// so that gigabytes of output cost about a kilobyte per MiB and no time.
DeflatedData deflate_zeros(std::uint64_t size);

class ZipWriter {
 public:
  void add(std::string name, std::span<const std::uint8_t> bytes, ZipMethod method = ZipMethod::Deflated,
           ZipForgery forgery = {});
  void add(std::string name, std::string_view text, ZipMethod method = ZipMethod::Deflated, ZipForgery forgery = {});
  void add(std::string name, const char* text, ZipMethod method = ZipMethod::Deflated, ZipForgery forgery = {}) {
    add(std::move(name), std::string_view(text), method, forgery);
  }
  // An entry whose data is already deflated.
  void add_deflated(std::string name, DeflatedData deflated, ZipForgery forgery = {});
  // The entry count written in the end records instead of the true one.
  void set_declared_entry_count(std::uint64_t count) { declared_count_ = count; }

  std::size_t entry_count() const { return entries_.size(); }
  // The archive: local headers and data in order, the central directory, the
  // end records (ZIP64 ones when an entry or the count needs them).
  std::vector<std::uint8_t> finish() const;

 private:
  struct Entry {
    std::string name;
    std::vector<std::uint8_t> data;  // as written
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;          // uncompressed size as written
    bool encrypted = false;
    bool zip64 = false;
  };
  void push(std::string name, std::vector<std::uint8_t> data, std::uint16_t method, std::uint32_t crc,
            std::uint64_t size, const ZipForgery& forgery);

  std::vector<Entry> entries_;
  std::optional<std::uint64_t> declared_count_;
};

}  // namespace vantrel::testsupport
