// MediaItem: one registered medium (picture, audio, video, 3-D model, font or
// kept part). The presentation's `media` list holds them; everything else
// refers to a medium by its id.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::model {

// Shared, immutable bytes. A picture's identity is this pointer.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct MediaItem {
  std::uint32_t id = 0;
  std::string file_name;     // last segment of the part name or link target
  std::string content_type;  // MIME type
  SharedBytes data;          // empty (but never null) for a linked medium
  std::optional<std::string> link;  // external target of a linked medium
};

}  // namespace vantrel::model
