// Durations, floats and ids of the transition and timing elements.
#include "read/timing/timing_values.hpp"

#include <cmath>

#include "vantrel/core/numbers.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {

// An absent attribute, an unparsable value, NaN and infinity all give none.
std::optional<double> read_trimmed_f64(const XmlElement& element, std::string_view name) {
  const auto text = attr(element, name);
  if (!text) return std::nullopt;
  const auto value = core::parse_f64(core::trim_unicode_white_space(*text));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> read_duration_ms(const XmlElement& element, std::string_view name) {
  const auto text = attr(element, name);
  if (!text) return std::nullopt;
  const std::string_view trimmed = core::trim_unicode_white_space(*text);
  // The value is compared after trimming, so " indefinite " also gives none.
  if (trimmed == "indefinite") return std::nullopt;
  const auto value = core::parse_f64(trimmed);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  // Negative values become 0 and large ones are capped at kMaxTimingMs before the saturating cast;
  // "-5" gives 0.
  return core::saturating_cast<std::uint32_t>(std::fmin(std::fmax(*value, 0.0), limits::kMaxTimingMs));
}

std::optional<std::uint32_t> read_spid(const XmlElement& element, std::string_view name) {
  const auto value = attr_i64(element, name);
  if (!value) return std::nullopt;
  // Negative ids saturate to 0, and ids above 32 bits saturate to the largest uint32.
  return core::saturating_int_cast<std::uint32_t>(*value);
}

}  // namespace vantrel::pptx
