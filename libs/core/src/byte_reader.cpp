/*
 * Reads little- and big-endian integers and floats from a span of bytes, either at a cursor that
 * moves forward or at a fixed offset that leaves the cursor alone. Every read goes through load,
 * which returns nullopt when too few bytes are left, so a failed read never touches memory outside
 * the span. The sequential readers move the cursor only when the read succeeds. Each value is
 * built byte by byte into a 64-bit integer and then bit-cast, so the result does not depend on the
 * host's byte order.
 */
#include "vantrel/core/byte_reader.hpp"

#include <bit>
#include <cstring>

namespace vantrel::core {
namespace {

template <class T>
std::optional<T> load(std::span<const std::uint8_t> data, std::size_t offset, bool little) {
  // The check is written as a subtraction so that offset + sizeof(T) cannot overflow; for example,
  // with 5 bytes, offset 3 and a 4-byte type, 5 - 3 = 2 < 4 gives nullopt.
  if (offset > data.size() || data.size() - offset < sizeof(T)) return std::nullopt;
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    // The byte taken first ends up most significant. For the bytes 01 02, little-endian visits k =
    // 1 and then k = 0, giving 0x0201, while big-endian gives 0x0102.
    const std::size_t k = little ? sizeof(T) - 1 - i : i;
    v = (v << 8) | data[offset + k];
  }
  // Signed types are reached through their unsigned bit pattern, so the byte 0xFF read as i8 gives
  // -1. Floats and doubles take the IEEE bits as they stand.
  if constexpr (sizeof(T) == 1) return static_cast<T>(static_cast<std::uint8_t>(v));
  else if constexpr (sizeof(T) == 2) return std::bit_cast<T>(static_cast<std::uint16_t>(v));
  else if constexpr (sizeof(T) == 4) return std::bit_cast<T>(static_cast<std::uint32_t>(v));
  else return std::bit_cast<T>(v);
}

template <class T>
std::optional<T> advance(std::span<const std::uint8_t> data, std::size_t& pos, bool little) {
  // On failure pos is left unchanged, so the caller can try a different read at the same place.
  auto v = load<T>(data, pos, little);
  if (v) pos += sizeof(T);
  return v;
}

}  // namespace

bool ByteReader::seek(std::size_t offset) {
  // Seeking to exactly the end is allowed, which leaves nothing to read.
  if (offset > data_.size()) return false;
  pos_ = offset;
  return true;
}

bool ByteReader::skip(std::size_t count) {
  if (count > remaining()) return false;
  pos_ += count;
  return true;
}

std::optional<std::uint8_t> ByteReader::u8() { return advance<std::uint8_t>(data_, pos_, true); }
std::optional<std::int8_t> ByteReader::i8() { return advance<std::int8_t>(data_, pos_, true); }
std::optional<std::uint16_t> ByteReader::u16le() { return advance<std::uint16_t>(data_, pos_, true); }
std::optional<std::int16_t> ByteReader::i16le() { return advance<std::int16_t>(data_, pos_, true); }
std::optional<std::uint32_t> ByteReader::u32le() { return advance<std::uint32_t>(data_, pos_, true); }
std::optional<std::int32_t> ByteReader::i32le() { return advance<std::int32_t>(data_, pos_, true); }
std::optional<std::uint64_t> ByteReader::u64le() { return advance<std::uint64_t>(data_, pos_, true); }
std::optional<std::uint16_t> ByteReader::u16be() { return advance<std::uint16_t>(data_, pos_, false); }
std::optional<std::int16_t> ByteReader::i16be() { return advance<std::int16_t>(data_, pos_, false); }
std::optional<std::uint32_t> ByteReader::u32be() { return advance<std::uint32_t>(data_, pos_, false); }
std::optional<std::int32_t> ByteReader::i32be() { return advance<std::int32_t>(data_, pos_, false); }
std::optional<float> ByteReader::f32le() { return advance<float>(data_, pos_, true); }
std::optional<double> ByteReader::f64le() { return advance<double>(data_, pos_, true); }

// The result is a view into the reader's own bytes and is valid only as long as they are, and the
// cursor moves past them.
std::optional<std::span<const std::uint8_t>> ByteReader::bytes(std::size_t count) {
  if (count > remaining()) return std::nullopt;
  auto out = data_.subspan(pos_, count);
  pos_ += count;
  return out;
}

std::optional<ByteReader> ByteReader::sub(std::size_t offset, std::size_t count) const {
  // This is overflow-free in the same way as load. The new reader covers only [offset, offset +
  // count), so offsets inside it are relative to that range.
  if (offset > data_.size() || count > data_.size() - offset) return std::nullopt;
  return ByteReader(data_.subspan(offset, count));
}

// The *_at readers are const and leave the cursor where it was.
std::optional<std::uint8_t> ByteReader::u8_at(std::size_t o) const { return load<std::uint8_t>(data_, o, true); }
std::optional<std::uint16_t> ByteReader::u16le_at(std::size_t o) const { return load<std::uint16_t>(data_, o, true); }
std::optional<std::uint32_t> ByteReader::u32le_at(std::size_t o) const { return load<std::uint32_t>(data_, o, true); }
std::optional<std::int16_t> ByteReader::i16le_at(std::size_t o) const { return load<std::int16_t>(data_, o, true); }
std::optional<std::int32_t> ByteReader::i32le_at(std::size_t o) const { return load<std::int32_t>(data_, o, true); }
std::optional<float> ByteReader::f32le_at(std::size_t o) const { return load<float>(data_, o, true); }
std::optional<std::uint16_t> ByteReader::u16be_at(std::size_t o) const { return load<std::uint16_t>(data_, o, false); }
std::optional<std::uint32_t> ByteReader::u32be_at(std::size_t o) const { return load<std::uint32_t>(data_, o, false); }

}  // namespace vantrel::core
