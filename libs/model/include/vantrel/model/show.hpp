// Presentation-wide show settings: sections, custom shows, drawing guides and
// the slide-show properties. Read and kept; the conversion does not use them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vantrel/model/color.hpp"

namespace vantrel::model {

struct Section {
  std::string name;
  std::vector<std::uint32_t> slide_ids;
  friend bool operator==(const Section&, const Section&) = default;
};

struct CustomShow {
  std::string name;
  std::vector<std::uint32_t> slide_ids;
  friend bool operator==(const CustomShow&, const CustomShow&) = default;
};

struct Guide {
  double position = 0.0;  // points
  bool vertical = true;
  friend bool operator==(const Guide&, const Guide&) = default;
};

struct SlideRange {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  friend bool operator==(const SlideRange&, const SlideRange&) = default;
};

struct ShowProperties {
  std::string show_type = "speaker";
  std::optional<std::string> custom_show;
  std::optional<SlideRange> slide_range;
  PackedColor pen_color = pack_rgba(255, 0, 0, 255);
  bool loop = false;
  bool narration_off = false;
  bool animation_off = false;
  bool use_timings = true;
  friend bool operator==(const ShowProperties&, const ShowProperties&) = default;
};

}  // namespace vantrel::model
