// The path-data strings of custom geometry: tokens split at white space and
// commas, and the M / L / Q / C / Z commands read from them.
#include <array>
#include <cmath>

#include "vantrel/core/numbers.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/geom/outline.hpp"

namespace vantrel::geom {
namespace {

// Unicode White_Space, and the comma.
bool is_separator(char32_t c) { return core::is_unicode_white_space(c) || c == ','; }

// The finite numbers of tokens i+1 .. i+N, or none when any is missing, not a
// number or not finite.
template <std::size_t N>
std::optional<std::array<double, N>> read_numbers(const std::vector<std::string_view>& tokens,
                                                  std::size_t i) {
  // Zero-filled, and returned only when all N values parse, so partial results never reach a
  // caller.
  std::array<double, N> out{};
  for (std::size_t k = 0; k < N; ++k) {
    const std::size_t at = i + 1 + k;
    // Too few tokens left fails the command. For example, "M 5" with no y fails.
    if (at >= tokens.size()) return std::nullopt;
    const auto v = core::parse_f64(tokens[at]);
    // Rejects tokens that parse_f64 cannot read, and values that parse but are infinite or NaN.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    out[k] = *v;
  }
  return out;
}

}  // namespace

// Scans tokenizer.rest by code point, skipping leading separators. A token runs up to the next
// separator and is returned as a view into the same text, so that text must outlive the tokens. A
// code point that fails to decode counts as U+FFFD, which is not a separator, so it joins a token.
// For example, "M 1,2" gives "M", "1" and "2".
std::optional<std::string_view> next_path_data_token(PathDataTokenizer& tokenizer) {
  const std::string_view text = tokenizer.rest;
  std::size_t pos = 0;
  std::size_t start = 0;
  bool in_token = false;
  while (pos < text.size()) {
    // The offset before decoding, so the token ends before the separator's first byte.
    const std::size_t at = pos;
    const char32_t c = core::next_code_point(text, pos).value_or(U'\uFFFD');
    if (is_separator(c)) {
      if (in_token) {
        // rest resumes just after this one separator; any further separators are skipped on the
        // next call.
        tokenizer.rest = text.substr(pos);
        return text.substr(start, at - start);
      }
    } else if (!in_token) {
      in_token = true;
      start = at;
    }
  }
  // Input is exhausted, so rest is emptied and later calls return none.
  tokenizer.rest = {};
  if (in_token) return text.substr(start);
  return std::nullopt;
}

std::vector<std::string_view> collect_path_data_tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  PathDataTokenizer tokenizer{text};
  while (auto token = next_path_data_token(tokenizer)) tokens.push_back(*token);
  return tokens;
}

// A command must be a one-byte token of its own, so "M10" is skipped whole. Each command steps
// over its fixed count of operand tokens even when they fail to parse, so bad operands are never
// read as commands. For example, in "M 1 x L 3 4" the M fails, parsing resumes at L, and with no
// current point L becomes move_to(3,4).
core::Path parse_path_data(std::string_view text) {
  const std::vector<std::string_view> tokens = collect_path_data_tokens(text);
  core::Path path;
  bool has_current = false;
  std::size_t i = 0;
  while (i < tokens.size()) {
    const std::string_view token = tokens[i];
    // Size is in bytes. Stray multi-character numbers such as "10" are skipped one token at a
    // time.
    if (token.size() != 1) {
      ++i;
      continue;
    }
    const std::size_t before = path.size();
    switch (token[0]) {
      case 'M':
        if (const auto n = read_numbers<2>(tokens, i)) path.move_to({(*n)[0], (*n)[1]});
        i += 3;
        break;
      case 'L':
        if (const auto n = read_numbers<2>(tokens, i)) {
          // L before any point starts the path with a move instead of dropping the point.
          if (has_current) {
            path.line_to({(*n)[0], (*n)[1]});
          } else {
            path.move_to({(*n)[0], (*n)[1]});
          }
        }
        i += 3;
        break;
      case 'Q':
        // Q and C are dropped when there is no current point, but their operands are still stepped
        // over.
        if (const auto n = read_numbers<4>(tokens, i); n && has_current) {
          path.quad_to({(*n)[0], (*n)[1]}, {(*n)[2], (*n)[3]});
        }
        i += 5;
        break;
      case 'C':
        if (const auto n = read_numbers<6>(tokens, i); n && has_current) {
          path.cubic_to({(*n)[0], (*n)[1]}, {(*n)[2], (*n)[3]}, {(*n)[4], (*n)[5]});
        }
        i += 7;
        break;
      case 'Z':
      // Only Z also has a lower-case form. Other lower-case letters fall to the default case and
      // count as one skipped token, as do one-digit numbers.
      case 'z':
        if (has_current) path.close();
        i += 1;
        break;
      default:
        i += 1;
        break;
    }
    // Set once any element is added, and never cleared, not even after Z.
    if (path.size() != before) has_current = true;
  }
  return path;
}

}  // namespace vantrel::geom
