// ByteReader: bounds-checked reading of a binary format. Every read returns
// std::optional and leaves the position unchanged on failure, so a truncated
// or hostile file can never make the program read past its buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel::core {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

  std::size_t size() const { return data_.size(); }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return data_.size() - pos_; }
  bool at_end() const { return pos_ >= data_.size(); }
  std::span<const std::uint8_t> data() const { return data_; }

  // Moves to an absolute offset; false (and no move) when past the end.
  bool seek(std::size_t offset);
  bool skip(std::size_t count);

  std::optional<std::uint8_t> u8();
  std::optional<std::int8_t> i8();
  std::optional<std::uint16_t> u16le();
  std::optional<std::int16_t> i16le();
  std::optional<std::uint32_t> u32le();
  std::optional<std::int32_t> i32le();
  std::optional<std::uint64_t> u64le();
  std::optional<std::uint16_t> u16be();
  std::optional<std::int16_t> i16be();
  std::optional<std::uint32_t> u32be();
  std::optional<std::int32_t> i32be();
  std::optional<float> f32le();
  std::optional<double> f64le();
  std::optional<std::span<const std::uint8_t>> bytes(std::size_t count);

  // A reader over `count` bytes at `offset` of the same data (position 0).
  std::optional<ByteReader> sub(std::size_t offset, std::size_t count) const;

  // Reads at an absolute offset without moving.
  std::optional<std::uint8_t> u8_at(std::size_t offset) const;
  std::optional<std::uint16_t> u16le_at(std::size_t offset) const;
  std::optional<std::int16_t> i16le_at(std::size_t offset) const;
  std::optional<std::uint32_t> u32le_at(std::size_t offset) const;
  std::optional<std::int32_t> i32le_at(std::size_t offset) const;
  std::optional<float> f32le_at(std::size_t offset) const;
  std::optional<std::uint16_t> u16be_at(std::size_t offset) const;
  std::optional<std::uint32_t> u32be_at(std::size_t offset) const;

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace vantrel::core
