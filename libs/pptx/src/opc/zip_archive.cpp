/*
 * Reads a ZIP archive held in memory. open finds the end-of-central-directory record, follows a
 * ZIP64 locator when one sits just before it, and checks that the central directory ends before
 * those records. next_entry then walks the directory one header at a time, applies ZIP64 sizes and
 * offset, and reads the local header to find each entry's data span. ZipEntryReader turns that
 * span into uncompressed bytes by plain copy or zlib raw inflate, keeping a running CRC-32 that it
 * compares with the directory's value once the data ends.
 */
#include "opc/zip_archive.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "vantrel/core/format.hpp"
#include "vantrel/core/utf.hpp"

namespace vantrel::pptx::opc {
namespace {

constexpr std::uint32_t kEocdSignature = 0x06054b50;
constexpr std::uint32_t kEocd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEocd64Signature = 0x06064b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::size_t kEocdSize = 22;
constexpr std::size_t kEocd64LocatorSize = 20;
constexpr std::size_t kEocd64Size = 56;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kMaxCommentLength = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kFlagEncrypted = 0x0001;
constexpr std::uint16_t kFlagStrongEncryption = 0x0040;
constexpr std::uint16_t kFlagUtf8Name = 0x0800;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr int kRawDeflateWindowBits = -15;
// zlib counts its input and output in 32-bit units; larger spans go in slices.
constexpr std::size_t kMaxZlibSlice = std::numeric_limits<uInt>::max();

std::string invalid(std::string_view reason) { return core::format("invalid Zip archive: {}", reason); }
std::string unsupported(std::string_view reason) { return core::format("unsupported Zip archive: {}", reason); }

// Code page 437, the ZIP format's name encoding when the UTF-8 flag is clear:
// the characters of bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Names flagged as UTF-8 are decoded as UTF-8 (lossily); unflagged names
// that happen to be valid UTF-8 are taken as such, since many writers omit
// the flag; anything else is code page 437.
std::string decode_entry_name(std::span<const std::uint8_t> raw, std::uint16_t flags) {
  const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
  if ((flags & kFlagUtf8Name) != 0 || core::is_valid_utf8(bytes)) return core::utf8_lossy(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  // Bytes below 0x80 are copied as they are. A high byte b takes table entry b - 0x80, appended as
  // UTF-8.
  for (std::uint8_t b : raw) {
    if (b < 0x80) out.push_back(static_cast<char>(b));
    else core::append_utf8(out, kCp437High.at(b - 0x80u));
  }
  return out;
}

bool span_fits(std::uint64_t offset, std::uint64_t size, std::uint64_t limit) {
  // This is offset + size <= limit without a sum that could wrap: offset 10, size 5 and limit 12
  // fail because 5 > 12 - 10.
  return offset <= limit && size <= limit - offset;
}

// Entry count and central directory location, taken from the plain or the ZIP64 end record.
struct EndRecord {
  std::uint64_t count = 0;
  std::uint64_t cd_size = 0;
  std::uint64_t cd_offset = 0;
  std::uint64_t directory_end = 0;  // where the central directory must end at the latest
};

// Finds the last end-of-central-directory record whose comment fits the file.
core::Result<std::size_t, std::string> find_eocd(const core::ByteReader& in) {
  if (in.size() < kEocdSize) return core::make_err(invalid("Could not find EOCD"));
  const std::size_t last = in.size() - kEocdSize;
  // The record is 22 bytes plus a comment of at most 65535 bytes, so only that window before the
  // last possible start is scanned. The scan runs backward and includes first.
  const std::size_t first = last > kMaxCommentLength ? last - kMaxCommentLength : 0;
  bool comment_overflow = false;
  for (std::size_t pos = last + 1; pos-- > first;) {
    if (in.u32le_at(pos) != kEocdSignature) continue;
    const std::uint16_t comment = in.u16le_at(pos + 20).value_or(0);
    // A signature whose comment would run past the end of the file is skipped and the scan goes
    // on. A comment shorter than the bytes left after it is accepted.
    if (span_fits(pos + kEocdSize, comment, in.size())) return pos;
    comment_overflow = true;
  }
  return core::make_err(invalid(comment_overflow ? "EOCD comment exceeds file boundary" : "Could not find EOCD"));
}

core::Result<EndRecord, std::string> read_end_records(const core::ByteReader& in) {
  auto eocd = find_eocd(in);
  if (!eocd) return core::make_err(eocd.error());
  const std::size_t pos = eocd.value();
  // These dereferences hold because find_eocd found a full 22-byte record at pos.
  const std::uint16_t disk = *in.u16le_at(pos + 4);
  const std::uint16_t cd_disk = *in.u16le_at(pos + 6);
  EndRecord rec;
  rec.count = *in.u16le_at(pos + 10);
  rec.cd_size = *in.u32le_at(pos + 12);
  rec.cd_offset = *in.u32le_at(pos + 16);
  rec.directory_end = pos;
  // A 20-byte ZIP64 locator ending where the plain record starts switches to the ZIP64 record. Its
  // 64-bit count, size and offset replace the plain values, and the plain record's disk fields are
  // no longer checked.
  if (pos >= kEocd64LocatorSize && in.u32le_at(pos - kEocd64LocatorSize) == kEocd64LocatorSignature) {
    const std::size_t locator = pos - kEocd64LocatorSize;
    auto reader = in.sub(locator, kEocd64LocatorSize);
    // Skips the signature and disk number to reach the ZIP64 record's offset.
    reader->skip(8);
    const std::uint64_t record = *reader->u64le();
    // The ZIP64 record must end at or before its locator, which keeps the sub below in range.
    if (!span_fits(record, kEocd64Size, locator)) return core::make_err(invalid("EOCD64 extends beyond EOCD64 locator"));
    auto r64 = in.sub(record, kEocd64Size);
    if (r64->u32le() != kEocd64Signature) return core::make_err(invalid("Could not find EOCD64"));
    // Skips the record size and the two version fields to reach the disk numbers. The skip of 8
    // below passes this disk's entry count.
    r64->skip(12);
    const std::uint32_t disk64 = *r64->u32le();
    const std::uint32_t cd_disk64 = *r64->u32le();
    r64->skip(8);
    rec.count = *r64->u64le();
    rec.cd_size = *r64->u64le();
    rec.cd_offset = *r64->u64le();
    rec.directory_end = record;
    if (disk64 != 0 || cd_disk64 != 0) return core::make_err(unsupported("Multi-disk ZIP files are not supported"));
  } else if (disk != 0 || cd_disk != 0) {
    return core::make_err(unsupported("Multi-disk ZIP files are not supported"));
  }
  // The central directory must end at or before whichever end record was used.
  if (!span_fits(rec.cd_offset, rec.cd_size, rec.directory_end))
    return core::make_err(invalid("Invalid CDFH offset in EOCD"));
  // A non-empty directory must start with a header signature at its stated offset.
  if (rec.count > 0 && in.u32le_at(rec.cd_offset) != kCentralHeaderSignature)
    return core::make_err(invalid("No CDFH found"));
  return rec;
}

// Replaces saturated 32-bit fields by the values of the ZIP64 extra field.
bool apply_zip64_extra(core::ByteReader extra, std::uint64_t& usize, std::uint64_t& csize, std::uint64_t& offset) {
  constexpr std::uint32_t kSaturated = 0xFFFFFFFF;
  // Only fields holding all ones are replaced. With the uncompressed size and offset saturated,
  // for example, the ZIP64 field holds those two 8-byte values and none for the compressed size.
  const bool need_u = usize == kSaturated;
  const bool need_c = csize == kSaturated;
  const bool need_o = offset == kSaturated;
  if (!need_u && !need_c && !need_o) return true;
  while (extra.remaining() >= 4) {
    const std::uint16_t id = *extra.u16le();
    const std::uint16_t size = *extra.u16le();
    auto field = extra.sub(extra.position(), size);
    // An extra record whose stated size runs past the extra data fails the whole entry.
    if (!field || !extra.skip(size)) return false;
    if (id != kZip64ExtraId) continue;
    // The field holds the 64-bit values of the saturated fields only, in this order.
    const auto take = [&field](bool needed, std::uint64_t& value) {
      if (!needed) return true;
      const auto v = field->u64le();
      if (v) value = *v;
      return v.has_value();
    };
    return take(need_u, usize) && take(need_c, csize) && take(need_o, offset);
  }
  // A saturated field with no ZIP64 record to supply it is a failure.
  return false;
}

}  // namespace

// open calls this only after read_end_records has checked that cd_size bytes from cd_offset fit
// inside bytes, which the dereferenced sub relies on.
ZipArchive::ZipArchive(std::span<const std::uint8_t> bytes, std::uint64_t count, std::uint64_t cd_offset,
                       std::uint64_t cd_size)
    : bytes_(bytes),
      entry_count_(count),
      cd_offset_(cd_offset),
      directory_(*core::ByteReader(bytes).sub(cd_offset, cd_size)) {}

core::Result<ZipArchive, std::string> ZipArchive::open(std::span<const std::uint8_t> bytes) {
  auto rec = read_end_records(core::ByteReader(bytes));
  if (!rec) return core::make_err(rec.error());
  return ZipArchive(bytes, rec.value().count, rec.value().cd_offset, rec.value().cd_size);
}

core::Result<ZipEntry, std::string> ZipArchive::next_entry() {
  if (!broken_.empty()) return core::make_err(broken_);
  // A short header or a wrong signature means the walk cannot find the next record, so the reason
  // is kept in broken_.
  auto header = directory_.bytes(kCentralHeaderSize);
  core::ByteReader h(header.value_or(std::span<const std::uint8_t>{}));
  if (!header || h.u32le() != kCentralHeaderSignature) {
    broken_ = invalid("Invalid Central Directory header");
    return core::make_err(broken_);
  }
  // Skips the two version fields. The later skips pass the time and date, then the disk number and
  // file attributes.
  h.skip(4);
  const std::uint16_t flags = *h.u16le();
  const std::uint16_t method = *h.u16le();
  h.skip(4);
  const std::uint32_t crc = *h.u32le();
  std::uint64_t csize = *h.u32le();
  std::uint64_t usize = *h.u32le();
  const std::uint16_t name_len = *h.u16le();
  const std::uint16_t extra_len = *h.u16le();
  const std::uint16_t comment_len = *h.u16le();
  h.skip(8);
  std::uint64_t local_offset = *h.u32le();
  auto name = directory_.bytes(name_len);
  auto extra = directory_.bytes(extra_len);
  // Name, extra and comment are consumed before any per-entry check. The failures below therefore
  // leave directory_ at the next header, and the walk can go on.
  if (!name || !extra || !directory_.skip(comment_len)) {
    broken_ = invalid("Invalid Central Directory header");
    return core::make_err(broken_);
  }

  if (!apply_zip64_extra(core::ByteReader(*extra), usize, csize, local_offset))
    return core::make_err(invalid("ZIP64 extra field missing or short"));
  if ((flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) return core::make_err(unsupported("encrypted file"));
  if (method != kMethodStored && method != kMethodDeflate)
    return core::make_err(unsupported(core::format("compression method {} not supported", method)));
  if (local_offset >= cd_offset_)
    return core::make_err(invalid("A local file entry can't start after the central directory"));

  const core::ByteReader all(bytes_);
  auto local = all.sub(local_offset, kLocalHeaderSize);
  if (!local || local->u32le() != kLocalHeaderSignature) return core::make_err(invalid("Invalid local file header"));
  // The local header's own name and extra lengths fix where the data starts: 30 bytes plus both
  // lengths past local_offset.
  local->skip(22);
  const std::uint64_t data_offset = local_offset + kLocalHeaderSize + *local->u16le() + *local->u16le();
  // entry.data is a view into bytes_, so the archive bytes must outlive every entry taken from it.
  if (!span_fits(data_offset, csize, bytes_.size()))
    return core::make_err(invalid("entry data extends beyond the archive"));

  ZipEntry entry;
  entry.name = decode_entry_name(*name, flags);
  entry.declared_size = usize;
  entry.method = method;
  entry.crc32 = crc;
  entry.data = bytes_.subspan(data_offset, csize);
  return entry;
}

struct ZipEntryReader::Inflater {
  z_stream stream{};
  bool ready = false;
  // Negative window bits select raw deflate with no zlib header. A failed init leaves ready false,
  // and read reports that instead of failing here.
  Inflater() { ready = inflateInit2(&stream, kRawDeflateWindowBits) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
  // Copies are deleted because two copies would each call inflateEnd on the same stream.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
};

// crc32(0, nullptr, 0) is zlib's starting checksum value.
ZipEntryReader::ZipEntryReader(const ZipEntry& entry)
    : input_(entry.data), method_(entry.method), expected_crc_(entry.crc32), crc_(crc32(0, nullptr, 0)) {
  // Only deflate entries get a decoder; stored entries are copied straight from input_.
  if (method_ == kMethodDeflate) inflater_ = std::make_unique<Inflater>();
}

ZipEntryReader::~ZipEntryReader() = default;

core::Result<std::size_t, std::string> ZipEntryReader::read(std::span<std::uint8_t> out) {
  // Once the end is reached, or for an empty buffer, read returns 0 and leaves the checksum alone.
  if (finished_ || out.empty()) return std::size_t{0};
  // zlib counts avail_out as a uInt, so one call fills at most kMaxZlibSlice bytes.
  out = out.first(std::min(out.size(), kMaxZlibSlice));
  std::size_t produced = 0;
  bool at_end = false;
  if (method_ == kMethodStored) {
    produced = std::min(out.size(), input_.size());
    std::copy_n(input_.begin(), produced, out.begin());
    input_ = input_.subspan(produced);
    // A stored entry ends when input_ is used up, so an empty stored entry finishes on its first
    // read with 0 bytes.
    at_end = input_.empty();
  } else {
    if (!inflater_->ready) return core::make_err(std::string("deflate decoder could not start"));
    z_stream& z = inflater_->stream;
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // inflate can consume input without output, so the loop repeats until bytes come out or the
    // stream ends. A result of 0 thus means the end.
    while (produced == 0 && !at_end) {
      // A new slice goes to zlib only after the previous one is fully used.
      if (z.avail_in == 0 && !input_.empty()) {
        const std::size_t slice = std::min(input_.size(), kMaxZlibSlice);
        z.next_in = const_cast<Bytef*>(input_.data());
        z.avail_in = static_cast<uInt>(slice);
        input_ = input_.subspan(slice);
      }
      const int rc = inflate(&z, Z_NO_FLUSH);
      produced = out.size() - z.avail_out;
      // Z_BUF_ERROR only means no progress. With no input pending and none left, it means the
      // deflate data stopped before its end marker.
      if (rc == Z_STREAM_END) at_end = true;
      else if (rc == Z_BUF_ERROR && z.avail_in == 0 && input_.empty())
        return core::make_err(std::string("corrupt deflate stream: unexpected end of data"));
      else if (rc != Z_OK && rc != Z_BUF_ERROR)
        return core::make_err(std::string("corrupt deflate stream"));
    }
  }
  // The checksum covers exactly the bytes this call returns.
  crc_ = static_cast<std::uint32_t>(crc32(crc_, out.data(), static_cast<uInt>(produced)));
  if (at_end) {
    finished_ = true;
    // The mismatch surfaces on the final read, after that read's bytes are already in out.
    if (crc_ != expected_crc_) return core::make_err(std::string("invalid checksum"));
  }
  return produced;
}

}  // namespace vantrel::pptx::opc
