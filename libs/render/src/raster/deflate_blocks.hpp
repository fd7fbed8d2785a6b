// Pieces for assembling one deflate stream from several parts: a bit writer,
// a block that writes scanlines made of a filter byte and zeros (rows equal
// to the row above) in a few bits each, the position of the last block of a
// stream made elsewhere, so that its final flag can be cleared and more
// blocks can follow it, and the appending of such a stream.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantrel::render::raster {

// Appends bits to a byte vector, least significant bit first, as deflate
// packs them.
struct BitWriter {
  std::vector<std::uint8_t>& out;
  std::uint64_t buffer = 0;
  unsigned count = 0;  // bits waiting in `buffer`, fewer than 8 between calls

  // The low `n` bits of `bits`, n at most 32.
  void put(std::uint32_t bits, unsigned n);
  // Pads the last byte with zero bits and writes it.
  void flush();
};

// One dynamic-Huffman block holding `rows` scanlines, each the byte
// `filter_type` followed by `row_bytes` zeros.
void put_zero_rows_block(BitWriter& writer, std::uint8_t filter_type, std::size_t row_bytes, std::size_t rows,
                         bool final_block);

// Where the final block of a raw deflate stream lies: the bit that holds its
// final flag and the bit just past its end-of-block code.
struct FinalBlock {
  std::size_t header_bit = 0;
  std::size_t end_bit = 0;
};

// Walks the blocks of a well-formed raw deflate stream without inflating it;
// none when the stream is malformed or ends early.
std::optional<FinalBlock> find_final_block(std::span<const std::uint8_t> stream);

// Appends the first `bits` bits of a stream made elsewhere, with the bit at
// `cleared_bit` (when given) written as zero. The writer is first brought to
// a byte boundary with an empty stored block, since any stored block inside
// the stream is aligned to the bytes of the stream's own buffer.
void put_stream(BitWriter& writer, std::span<const std::uint8_t> stream, std::size_t bits,
                std::optional<std::size_t> cleared_bit);

}  // namespace vantrel::render::raster
