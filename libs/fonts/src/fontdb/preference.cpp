// The three orders by which fallback searches rank candidate faces.
#include <cmath>
#include <limits>

#include "vantrel/core/text.hpp"
#include "vantrel/fonts/fallback.hpp"

namespace vantrel::fonts {
namespace {

// |weight - 400| truncated to i32; NaN gives 0 and values from the largest f32
// below 2^31 up give the largest i32.
std::int32_t weight_distance(const FontFace& face) {
  float d = std::fabs(face.weight - 400.0f);
  if (std::isnan(d)) return 0;
  if (d >= 2147483520.0f) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(d);
}

std::uint64_t family_rank(const FontFace& face) {
  if (face.family.find("Symbol") != std::string::npos) return 0;
  for (std::size_t i = 0; i < FALLBACK_FAMILIES.size(); ++i) {
    if (core::ascii_iequals(face.family, FALLBACK_FAMILIES[i])) return i + 1;
  }
  return 1000;
}

}  // namespace

std::tuple<bool, std::int32_t> style_distance_key(const FontFace& face) {
  return {face.italic, weight_distance(face)};
}

std::tuple<std::uint64_t, bool, std::int32_t> fallback_family_key(const FontFace& face) {
  return {family_rank(face), face.italic, weight_distance(face)};
}

bool face_preference_less(const FontFace& a, const FontFace& b) {
  auto key = [](const FontFace& f) {
    return std::tuple{!core::ascii_iequals(f.family, "inter"), f.italic, weight_distance(f)};
  };
  return key(a) < key(b);
}

}  // namespace vantrel::fonts
