// Fuzz target for number formats: a format code, a value and a language tag
// from the input. Checks that formatting in one call and through the parsed
// form agree, that over-long codes read as "General" and are marked, that
// the text stays bounded and that valid UTF-8 codes give valid UTF-8.
//
// Input: one byte choosing the value's source, one byte choosing the
// language, eight bytes of value, then the code (at most a few kilobytes).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "vantrel/core/utf.hpp"
#include "vantrel/model/limits.hpp"
#include "vantrel/model/numfmt.hpp"

namespace {

constexpr std::size_t MAX_CODE_BYTES = 4096;

void require(bool condition) {
  if (!condition) std::abort();
}

double pick_value(std::uint8_t selector, const std::uint8_t* bytes) {
  static constexpr std::array<double, 12> SPECIAL = {
      0.0, -0.0, 1.0, -1.0, 0.5, 2.5, 1e11, 1e-9, std::numeric_limits<double>::max(),
      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()};
  double raw = 0;
  std::memcpy(&raw, bytes, sizeof raw);
  if (selector < SPECIAL.size()) return SPECIAL[selector];
  // A small integer or decimal keeps the digits readable for the fuzzer.
  if (selector < 128) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes, sizeof n);
    return selector < 70 ? static_cast<double>(n) : static_cast<double>(n) / 1000.0;
  }
  return raw;
}

std::optional<std::string> pick_language(std::uint8_t selector) {
  static constexpr std::array<std::string_view, 9> LANGUAGES = {"en", "de-DE", "fr_FR", "ru", "", "xx-yy",
                                                                 "PT", "-", "nb-NO-x"};
  if (selector % (LANGUAGES.size() + 1) == LANGUAGES.size()) return std::nullopt;
  return std::string(LANGUAGES[selector % (LANGUAGES.size() + 1)]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10 || size - 10 > MAX_CODE_BYTES) return 0;
  const double value = pick_value(data[0], data + 2);
  const std::optional<std::string> language = pick_language(data[1]);
  const std::string_view code(reinterpret_cast<const char*>(data + 10), size - 10);

  const std::string text = vantrel::model::format_number(code, value, language);
  const vantrel::model::ParsedNumberFormat parsed = vantrel::model::parse_number_format(code);
  require(vantrel::model::format_parsed_number(parsed, value, language) == text);
  require(parsed.sections.size() >= 1 && parsed.sections.size() <= 3);
  require(parsed.cut == (code.size() > vantrel::model::MAX_NUMBER_FORMAT_CODE_BYTES));
  if (parsed.cut) require(parsed.sections.size() == 1 && parsed.sections[0].general);
  if (!std::isfinite(value)) require(text.empty());
  // Literals come from the code; the number itself is at most the largest
  // double's 309 digits with separators and 1,024 decimals.
  require(text.size() <= 3 * code.size() + 2048);
  if (vantrel::core::is_valid_utf8(code)) require(vantrel::core::is_valid_utf8(text));
  return 0;
}
