#include "deflate_blocks.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace vantrel::render::raster {
namespace {

constexpr unsigned MAX_CODE_BITS = 15;
constexpr std::size_t LITLEN_SYMBOLS = 286;
constexpr std::size_t FIXED_LITLEN_SYMBOLS = 288;
constexpr std::size_t DIST_SYMBOLS = 30;
constexpr std::uint16_t END_OF_BLOCK = 256;
constexpr std::uint16_t LONGEST_MATCH_SYMBOL = 285;
constexpr std::size_t LONGEST_MATCH = 258;
constexpr std::size_t SHORTEST_MATCH = 3;

// Base and extra bits of the length symbols 257..285 and the distance
// symbols 0..29.
constexpr std::array<std::uint16_t, 29> LENGTH_BASE{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LENGTH_EXTRA{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, DIST_SYMBOLS> DIST_EXTRA{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the code lengths of its
// code-length alphabet.
constexpr std::array<std::uint8_t, 19> CODE_LENGTH_ORDER{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Canonical Huffman codes of the given lengths, bit-reversed so that the
// writer, which packs least significant bit first, sends them most
// significant bit first.
template <std::size_t N>
std::array<std::uint16_t, N> canonical_codes(const std::array<std::uint8_t, N>& lengths) {
  std::array<std::uint16_t, MAX_CODE_BITS + 1> per_length{};
  for (std::uint8_t l : lengths) ++per_length[l];
  per_length[0] = 0;
  std::array<std::uint16_t, MAX_CODE_BITS + 1> next{};
  std::uint16_t code = 0;
  for (unsigned bits = 1; bits <= MAX_CODE_BITS; ++bits) {
    code = static_cast<std::uint16_t>((code + per_length[bits - 1]) << 1);
    next[bits] = code;
  }
  std::array<std::uint16_t, N> codes{};
  for (std::size_t s = 0; s < N; ++s) {
    const unsigned l = lengths[s];
    if (l == 0) continue;
    const unsigned c = next[l]++;
    unsigned reversed = 0;
    for (unsigned i = 0; i < l; ++i) reversed |= ((c >> i) & 1u) << (l - 1 - i);
    codes[s] = static_cast<std::uint16_t>(reversed);
  }
  return codes;
}

// The literal/length code of a zero-rows block: the longest match takes one
// bit, the zero byte five, and the filter byte, the end of block and the
// other length symbols six; together a complete code. The one distance
// code, distance 1, takes one bit.
std::array<std::uint8_t, LITLEN_SYMBOLS> zero_rows_lengths(std::uint8_t filter_type) {
  std::array<std::uint8_t, LITLEN_SYMBOLS> lengths{};
  lengths[0] = 5;
  lengths[filter_type] = 6;
  for (std::size_t s = END_OF_BLOCK; s < LONGEST_MATCH_SYMBOL; ++s) lengths[s] = 6;
  lengths[LONGEST_MATCH_SYMBOL] = 1;
  return lengths;
}

// The code-length alphabet of a zero-rows block: eight symbols of three
// bits (2 and 3 are never sent; they complete the code).
constexpr std::array<std::uint8_t, 19> zero_rows_code_length_lengths() {
  std::array<std::uint8_t, 19> lengths{};
  for (std::uint8_t s : {0, 1, 2, 3, 5, 6, 17, 18}) lengths[s] = 3;
  return lengths;
}

void put_code_lengths(BitWriter& w, const std::array<std::uint8_t, LITLEN_SYMBOLS>& litlen) {
  constexpr auto cl_lengths = zero_rows_code_length_lengths();
  static const auto cl_codes = canonical_codes(cl_lengths);
  std::array<std::uint8_t, LITLEN_SYMBOLS + 1> all{};
  std::copy(litlen.begin(), litlen.end(), all.begin());
  all[LITLEN_SYMBOLS] = 1;  // the distance code
  const auto put_symbol = [&](unsigned s) { w.put(cl_codes[s], cl_lengths[s]); };
  for (std::size_t i = 0; i < all.size();) {
    if (all[i] != 0) {
      put_symbol(all[i]);
      ++i;
      continue;
    }
    std::size_t run = 0;
    while (i + run < all.size() && all[i + run] == 0 && run < 138) ++run;
    if (run >= 11) {
      put_symbol(18);
      w.put(static_cast<std::uint32_t>(run - 11), 7);
    } else if (run >= 3) {
      put_symbol(17);
      w.put(static_cast<std::uint32_t>(run - 3), 3);
    } else {
      for (std::size_t k = 0; k < run; ++k) put_symbol(0);
    }
    i += run;
  }
}

// Reads bits least significant first; reading past the end fails.
struct BitReader {
  std::span<const std::uint8_t> data;
  std::size_t pos = 0;  // in bits
  bool failed = false;

  // The next `n` bits (at most 25) without consuming them; bits past the
  // end read as zeros.
  std::uint32_t peek(unsigned n) const {
    const std::size_t byte = pos >> 3;
    std::uint64_t word = 0;
    if (byte + sizeof word <= data.size()) {
      std::memcpy(&word, data.data() + byte, sizeof word);
    } else {
      for (std::size_t i = byte; i < data.size(); ++i) word |= std::uint64_t{data[i]} << (8 * (i - byte));
    }
    return static_cast<std::uint32_t>((word >> (pos & 7)) & ((std::uint64_t{1} << n) - 1));
  }

  void skip(unsigned n) {
    if (pos + n > data.size() * 8) {
      failed = true;
      pos = data.size() * 8;
      return;
    }
    pos += n;
  }

  std::uint32_t get(unsigned n) {
    const std::uint32_t v = peek(n);
    skip(n);
    return failed ? 0 : v;
  }
};

// Codes of up to this many bits are decoded by one table look-up.
constexpr unsigned FAST_BITS = 10;

// A canonical code as counts per length and symbols in code order, with a
// table from the next FAST_BITS bits of the stream to the symbol and length
// of the short codes (zero where the code is longer or unassigned).
struct Decoder {
  std::array<std::uint16_t, MAX_CODE_BITS + 1> count{};
  std::array<std::uint16_t, FIXED_LITLEN_SYMBOLS> symbol{};
  std::array<std::uint16_t, std::size_t{1} << FAST_BITS> fast{};
};

// False when the lengths over-subscribe the code space.
bool build_decoder(Decoder& d, std::span<const std::uint8_t> lengths) {
  d.count.fill(0);
  for (std::uint8_t l : lengths) ++d.count[l];
  int left = 1;
  for (unsigned bits = 1; bits <= MAX_CODE_BITS; ++bits) {
    left = left * 2 - d.count[bits];
    if (left < 0) return false;
  }
  std::array<std::uint16_t, MAX_CODE_BITS + 1> offset{};
  for (unsigned bits = 1; bits < MAX_CODE_BITS; ++bits)
    offset[bits + 1] = static_cast<std::uint16_t>(offset[bits] + d.count[bits]);
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s] != 0) d.symbol[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
  // Codes in canonical order: by length, then by symbol, counting up.
  d.fast.fill(0);
  unsigned code = 0;
  std::size_t index = 0;
  for (unsigned bits = 1; bits <= FAST_BITS; ++bits) {
    for (unsigned k = 0; k < d.count[bits]; ++k, ++code, ++index) {
      unsigned reversed = 0;
      for (unsigned i = 0; i < bits; ++i) reversed |= ((code >> i) & 1u) << (bits - 1 - i);
      const auto entry = static_cast<std::uint16_t>((d.symbol[index] << 4) | bits);
      for (unsigned fill = reversed; fill < (1u << FAST_BITS); fill += 1u << bits) d.fast[fill] = entry;
    }
    code <<= 1;
  }
  return true;
}

// The next symbol, or -1 for a code that the lengths leave unassigned or
// that runs past the end.
int decode_symbol(BitReader& r, const Decoder& d) {
  const std::uint16_t entry = d.fast[r.peek(FAST_BITS)];
  if (entry != 0) {
    r.skip(entry & 0xFu);
    return r.failed ? -1 : entry >> 4;
  }
  int code = 0, first = 0, index = 0;
  for (unsigned bits = 1; bits <= MAX_CODE_BITS; ++bits) {
    code |= static_cast<int>(r.get(1));
    if (r.failed) return -1;
    const int count = d.count[bits];
    if (code - count < first) return d.symbol[static_cast<std::size_t>(index + (code - first))];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

// Walks the symbols of one compressed block up to its end-of-block code.
bool skip_block_symbols(BitReader& r, const Decoder& litlen, const Decoder& dist) {
  for (;;) {
    const int s = decode_symbol(r, litlen);
    if (s < 0) return false;
    if (s < END_OF_BLOCK) continue;
    if (s == END_OF_BLOCK) return true;
    const auto length_index = static_cast<std::size_t>(s - END_OF_BLOCK - 1);
    if (length_index >= LENGTH_EXTRA.size()) return false;
    r.get(LENGTH_EXTRA[length_index]);
    const int d = decode_symbol(r, dist);
    if (d < 0 || static_cast<std::size_t>(d) >= DIST_SYMBOLS) return false;
    r.get(DIST_EXTRA[static_cast<std::size_t>(d)]);
    if (r.failed) return false;
  }
}

bool read_dynamic_codes(BitReader& r, Decoder& litlen, Decoder& dist) {
  const std::size_t nlen = r.get(5) + 257;
  const std::size_t ndist = r.get(5) + 1;
  const std::size_t ncode = r.get(4) + 4;
  if (r.failed || nlen > LITLEN_SYMBOLS || ndist > DIST_SYMBOLS) return false;
  std::array<std::uint8_t, 19> cl{};
  for (std::size_t i = 0; i < ncode; ++i) cl[CODE_LENGTH_ORDER[i]] = static_cast<std::uint8_t>(r.get(3));
  Decoder cl_decoder;
  if (r.failed || !build_decoder(cl_decoder, cl)) return false;
  std::array<std::uint8_t, LITLEN_SYMBOLS + DIST_SYMBOLS> lengths{};
  for (std::size_t i = 0; i < nlen + ndist;) {
    const int s = decode_symbol(r, cl_decoder);
    if (s < 0) return false;
    if (s < 16) {
      lengths[i++] = static_cast<std::uint8_t>(s);
      continue;
    }
    std::uint8_t value = 0;
    std::size_t repeat = 0;
    if (s == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + r.get(2);
    } else if (s == 17) {
      repeat = 3 + r.get(3);
    } else {
      repeat = 11 + r.get(7);
    }
    if (r.failed || i + repeat > nlen + ndist) return false;
    std::fill_n(lengths.begin() + static_cast<std::ptrdiff_t>(i), repeat, value);
    i += repeat;
  }
  return build_decoder(litlen, std::span(lengths.data(), nlen)) &&
         build_decoder(dist, std::span(lengths.data() + nlen, ndist));
}

void build_fixed_codes(Decoder& litlen, Decoder& dist) {
  std::array<std::uint8_t, FIXED_LITLEN_SYMBOLS> l{};
  std::fill(l.begin(), l.begin() + 144, 8);
  std::fill(l.begin() + 144, l.begin() + 256, 9);
  std::fill(l.begin() + 256, l.begin() + 280, 7);
  std::fill(l.begin() + 280, l.end(), 8);
  build_decoder(litlen, l);
  std::array<std::uint8_t, DIST_SYMBOLS> d{};
  d.fill(5);
  build_decoder(dist, d);
}

}  // namespace

void BitWriter::put(std::uint32_t bits, unsigned n) {
  buffer |= static_cast<std::uint64_t>(bits & ((std::uint64_t{1} << n) - 1)) << count;
  count += n;
  while (count >= 8) {
    out.push_back(static_cast<std::uint8_t>(buffer));
    buffer >>= 8;
    count -= 8;
  }
}

void BitWriter::flush() {
  if (count > 0) out.push_back(static_cast<std::uint8_t>(buffer));
  buffer = 0;
  count = 0;
}

void put_zero_rows_block(BitWriter& w, std::uint8_t filter_type, std::size_t row_bytes, std::size_t rows,
                         bool final_block) {
  const std::array<std::uint8_t, LITLEN_SYMBOLS> lengths = zero_rows_lengths(filter_type);
  const std::array<std::uint16_t, LITLEN_SYMBOLS> codes = canonical_codes(lengths);
  w.put(final_block ? 1 : 0, 1);
  w.put(2, 2);                                  // dynamic Huffman codes
  w.put(LITLEN_SYMBOLS - 257, 5);               // literal/length code lengths sent
  w.put(0, 5);                                  // one distance code length
  w.put(18 - 4, 4);                             // code-length code lengths sent
  constexpr auto cl_lengths = zero_rows_code_length_lengths();
  for (std::size_t i = 0; i < 18; ++i) w.put(cl_lengths[CODE_LENGTH_ORDER[i]], 3);
  put_code_lengths(w, lengths);

  const auto put_symbol = [&](std::size_t s) { w.put(codes[s], lengths[s]); };
  // The zeros after a row's first zero, as matches at distance 1 (the
  // distance code is the one-bit 0).
  const std::size_t after_first = row_bytes - 1;
  const std::size_t longest = after_first / LONGEST_MATCH;
  const std::size_t rest = after_first % LONGEST_MATCH;
  std::size_t rest_symbol = 0;
  for (std::size_t k = 0; k + 1 < LENGTH_BASE.size(); ++k)
    if (LENGTH_BASE[k] <= rest) rest_symbol = k;
  for (std::size_t y = 0; y < rows; ++y) {
    put_symbol(filter_type);
    put_symbol(0);
    for (std::size_t k = 0; k < longest; ++k) {
      put_symbol(LONGEST_MATCH_SYMBOL);
      w.put(0, 1);
    }
    if (rest >= SHORTEST_MATCH) {
      put_symbol(END_OF_BLOCK + 1 + rest_symbol);
      w.put(static_cast<std::uint32_t>(rest - LENGTH_BASE[rest_symbol]), LENGTH_EXTRA[rest_symbol]);
      w.put(0, 1);
    } else {
      for (std::size_t k = 0; k < rest; ++k) put_symbol(0);
    }
  }
  put_symbol(END_OF_BLOCK);
}

std::optional<FinalBlock> find_final_block(std::span<const std::uint8_t> stream) {
  static const auto fixed = [] {
    std::pair<Decoder, Decoder> codes;
    build_fixed_codes(codes.first, codes.second);
    return codes;
  }();
  BitReader r{stream};
  Decoder litlen, dist;
  for (;;) {
    const std::size_t header = r.pos;
    const bool final_block = r.get(1) != 0;
    const std::uint32_t type = r.get(2);
    if (r.failed) return std::nullopt;
    if (type == 0) {
      r.pos = (r.pos + 7) / 8 * 8;
      const std::uint32_t len = r.get(16);
      const std::uint32_t nlen = r.get(16);
      if (r.failed || len != (~nlen & 0xFFFFu) || r.pos + std::size_t{len} * 8 > stream.size() * 8)
        return std::nullopt;
      r.pos += std::size_t{len} * 8;
    } else if (type == 1) {
      if (!skip_block_symbols(r, fixed.first, fixed.second)) return std::nullopt;
    } else if (type == 2) {
      if (!read_dynamic_codes(r, litlen, dist) || !skip_block_symbols(r, litlen, dist)) return std::nullopt;
    } else {
      return std::nullopt;
    }
    if (final_block) return FinalBlock{header, r.pos};
  }
}

void put_stream(BitWriter& w, std::span<const std::uint8_t> stream, std::size_t bits,
                std::optional<std::size_t> cleared_bit) {
  if (w.count != 0) {
    w.put(0, 3);  // not final, stored
    w.flush();
    w.out.insert(w.out.end(), {0x00, 0x00, 0xFF, 0xFF});  // no bytes
  }
  const std::size_t whole = std::min(bits / 8, stream.size());
  const std::size_t at = w.out.size();
  w.out.insert(w.out.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(whole));
  const std::size_t partial = whole < stream.size() ? bits % 8 : 0;
  if (partial != 0) w.put(stream[whole], static_cast<unsigned>(partial));
  if (!cleared_bit) return;
  const std::uint8_t mask = static_cast<std::uint8_t>(~(1u << (*cleared_bit % 8)));
  if (*cleared_bit / 8 < whole) {
    w.out[at + *cleared_bit / 8] &= mask;
  } else if (*cleared_bit / 8 == whole && *cleared_bit % 8 < partial) {
    w.buffer &= mask;
  }
}

}  // namespace vantrel::render::raster
