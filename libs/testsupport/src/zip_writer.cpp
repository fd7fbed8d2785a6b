/*
 * Assembles ZIP archives in memory for tests. add and add_deflated store each entry's compressed
 * data, method, CRC and size, and a ZipForgery can override the method, CRC, size, encryption flag
 * or zip64 use, so the headers can contradict the data. finish walks the entries in order, writing
 * each local header with its data while building the central directory alongside. It then appends
 * zip64 end records when they are needed, followed by the classic end record. deflate_zeros builds
 * very large zero streams by repeating one compressed chunk instead of compressing the whole size.
 */
#include "vantrel/testsupport/zip_writer.hpp"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace vantrel::testsupport {
namespace {

// Saturated field values that tell readers to look in the zip64 extra field.
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;
constexpr std::uint16_t kSaturated16 = 0xFFFF;
// One MiB, which is 1048576 bytes.
constexpr std::uint64_t kZerosChunk = 1 << 20;

// Keeps only the low 16 bits of v, so larger values passed in, such as a long name length, are
// truncated.
void put16(std::vector<std::uint8_t>& out, std::uint64_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint64_t v) {
  put16(out, v & 0xFFFF);
  put16(out, (v >> 16) & 0xFFFF);
}
void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  put32(out, v & 0xFFFFFFFF);
  put32(out, v >> 32);
}
void put_bytes(std::vector<std::uint8_t>& out, std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }

// Deflates with the given flush mode; Z_FULL_FLUSH leaves a byte-aligned,
// self-contained, non-final piece that can be repeated.
std::vector<std::uint8_t> raw_deflate(std::span<const std::uint8_t> bytes, int flush) {
  // A window of -15 produces raw deflate data with no zlib header or trailer. The output buffer is
  // sized from deflateBound so that a single deflate call fits.
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  std::vector<std::uint8_t> out(deflateBound(&z, bytes.size()) + 16);
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, flush);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  // Z_FINISH ends with Z_STREAM_END and Z_FULL_FLUSH with Z_OK. Any other result throws.
  if (rc != Z_OK && rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

std::uint32_t crc_of(std::span<const std::uint8_t> bytes) {
  // crc32(0, nullptr, 0) yields the initial CRC value that the data is folded into.
  return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// A name containing any byte of 0x80 or higher gets the 0x0800 flag bit in the headers.
bool is_ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

DeflatedData deflate_bytes(std::span<const std::uint8_t> bytes) {
  // The CRC and size describe the uncompressed input.
  return {raw_deflate(bytes, Z_FINISH), crc_of(bytes), bytes.size()};
}

// Compresses one MiB of zeros once, repeats that piece size / MiB times, then finishes with the
// compressed remainder so that the stream ends in a final block. For 2.5 MiB this gives two pieces
// plus a tail of 524288 zeros. For a size of 0 only the finished empty tail remains.
DeflatedData deflate_zeros(std::uint64_t size) {
  const std::vector<std::uint8_t> mib(kZerosChunk, 0);
  const std::vector<std::uint8_t> piece = raw_deflate(mib, Z_FULL_FLUSH);
  const std::uint32_t piece_crc = crc_of(mib);
  DeflatedData out;
  out.crc = crc32(0, nullptr, 0);
  for (std::uint64_t done = 0; done + kZerosChunk <= size; done += kZerosChunk) {
    out.data.insert(out.data.end(), piece.begin(), piece.end());
    // Extends the running CRC as if another MiB of zeros followed, with no need to hash the data
    // again.
    out.crc = static_cast<std::uint32_t>(crc32_combine(out.crc, piece_crc, kZerosChunk));
  }
  // Takes the first size % MiB zeros. For an exact multiple of a MiB the tail is empty but is
  // still finished.
  const auto tail = std::span(mib).first(size % kZerosChunk);
  const std::vector<std::uint8_t> last = raw_deflate(tail, Z_FINISH);
  out.data.insert(out.data.end(), last.begin(), last.end());
  out.crc = static_cast<std::uint32_t>(crc32_combine(out.crc, crc_of(tail), static_cast<z_off_t>(tail.size())));
  out.size = size;
  return out;
}

// Each set forgery field overrides the computed value. zip64 is used when it is forced, or when
// the declared size or the stored data size reaches 0xFFFFFFFF, so a forged size of 5 GiB on small
// data also switches it on.
void ZipWriter::push(std::string name, std::vector<std::uint8_t> data, std::uint16_t method, std::uint32_t crc,
                     std::uint64_t size, const ZipForgery& forgery) {
  Entry e;
  e.name = std::move(name);
  e.data = std::move(data);
  e.method = forgery.method_code.value_or(method);
  e.crc = forgery.crc.value_or(crc);
  e.size = forgery.declared_size.value_or(size);
  e.encrypted = forgery.encrypted;
  e.zip64 = forgery.zip64 || e.size >= kSaturated32 || e.data.size() >= kSaturated32;
  entries_.push_back(std::move(e));
}

void ZipWriter::add(std::string name, std::span<const std::uint8_t> bytes, ZipMethod method, ZipForgery forgery) {
  if (method == ZipMethod::Stored) {
    // Method code 0 stores the bytes as they are. The CRC and size always come from the real
    // bytes, before any forgery is applied.
    push(std::move(name), {bytes.begin(), bytes.end()}, 0, crc_of(bytes), bytes.size(), forgery);
  } else {
    push(std::move(name), raw_deflate(bytes, Z_FINISH), 8, crc_of(bytes), bytes.size(), forgery);
  }
}

void ZipWriter::add(std::string name, std::string_view text, ZipMethod method, ZipForgery forgery) {
  // Reinterprets the characters as bytes without changing their encoding.
  add(std::move(name), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), method, forgery);
}

void ZipWriter::add_deflated(std::string name, DeflatedData deflated, ZipForgery forgery) {
  push(std::move(name), std::move(deflated.data), 8, deflated.crc, deflated.size, forgery);
}

// The function is const and rebuilds the archive from scratch on each call.
std::vector<std::uint8_t> ZipWriter::finish() const {
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> directory;
  bool any_zip64 = false;
  for (const Entry& e : entries_) {
    const std::uint64_t offset = out.size();
    // Only the encryption flag is set, and the data is written exactly as given.
    const std::uint16_t flags = static_cast<std::uint16_t>((e.encrypted ? 0x0001 : 0) | (is_ascii(e.name) ? 0 : 0x0800));
    const std::uint16_t version = e.zip64 ? 45 : 20;
    any_zip64 = any_zip64 || e.zip64;
    // The fields both headers share, from the version needed through the name length.
    const auto put_shared_fields = [&](std::vector<std::uint8_t>& to) {
      put16(to, version);
      put16(to, flags);
      put16(to, e.method);
      put16(to, 0);       // time
      put16(to, 0x0021);  // date: 1980-01-01
      put32(to, e.crc);
      put32(to, e.zip64 ? kSaturated32 : e.data.size());
      put32(to, e.zip64 ? kSaturated32 : e.size);
      put16(to, e.name.size());
    };

    put32(out, 0x04034b50);
    put_shared_fields(out);
    // 20 bytes of extra data: a 4-byte tag and length, then two 8-byte sizes.
    put16(out, e.zip64 ? 20 : 0);
    put_bytes(out, e.name);
    if (e.zip64) {
      put16(out, 0x0001);
      put16(out, 16);
      put64(out, e.size);
      // The local extra field holds the uncompressed size first, then the compressed size.
      put64(out, e.data.size());
    }
    out.insert(out.end(), e.data.begin(), e.data.end());

    put32(directory, 0x02014b50);
    put16(directory, version);  // made by
    put_shared_fields(directory);
    // 28 bytes: the local layout plus an 8-byte header offset.
    put16(directory, e.zip64 ? 28 : 0);
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    // offset is the position of this entry's local header, recorded before the header was written.
    put32(directory, e.zip64 ? kSaturated32 : offset);
    put_bytes(directory, e.name);
    if (e.zip64) {
      put16(directory, 0x0001);
      put16(directory, 24);
      put64(directory, e.size);
      put64(directory, e.data.size());
      put64(directory, offset);
    }
  }
  const std::uint64_t cd_offset = out.size();
  out.insert(out.end(), directory.begin(), directory.end());
  // A declared count overrides only the totals in the end records, not the entries actually
  // written.
  const std::uint64_t count = declared_count_.value_or(entries_.size());
  // Zip64 end records are added if any entry uses zip64, if the count reaches 65535, or if the
  // directory starts at or beyond 0xFFFFFFFF.
  const bool zip64 = any_zip64 || count >= kSaturated16 || cd_offset >= kSaturated32;
  if (zip64) {
    // The position of the zip64 end record, which the locator written below points to.
    const std::uint64_t record = out.size();
    put32(out, 0x06064b50);
    // 44 is the record's length after its signature and this size field.
    put64(out, 44);
    put16(out, 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, count);
    put64(out, count);
    put64(out, directory.size());
    put64(out, cd_offset);
    // The locator records disk 0, the offset of the zip64 end record, and one disk in total.
    put32(out, 0x07064b50);
    put32(out, 0);
    put64(out, record);
    put32(out, 1);
  }
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // Without zip64, the count here is below 65535 and fits in 16 bits.
  put16(out, zip64 ? kSaturated16 : count);
  put16(out, zip64 ? kSaturated16 : count);
  put32(out, zip64 ? kSaturated32 : directory.size());
  put32(out, zip64 ? kSaturated32 : cd_offset);
  // The archive comment is empty.
  put16(out, 0);
  return out;
}

}  // namespace vantrel::testsupport
