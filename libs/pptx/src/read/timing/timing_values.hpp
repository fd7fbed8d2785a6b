// Shared readings of the slide's transition and timing elements: durations
// in milliseconds and ids clamped to 32 bits.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

// A duration attribute: trimmed, "indefinite" and unreadable or infinite
// values give none; otherwise clamped to the longest kept duration and truncated.
std::optional<std::uint32_t> read_duration_ms(const XmlElement& element, std::string_view name);

// A trimmed decimal float; none when it does not parse or is not finite.
std::optional<double> read_trimmed_f64(const XmlElement& element, std::string_view name);

// attr_i64 clamped to 0..4294967295.
std::optional<std::uint32_t> read_spid(const XmlElement& element, std::string_view name);

}  // namespace vantrel::pptx
