#include "slide_buffers.hpp"

#include <algorithm>
#include <mutex>

#include "huge_pages.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/rendered_slide.hpp"

namespace vantrel::render {
namespace raster {
namespace {

// Shared by every thread: a buffer drawn on a worker is encoded and handed
// back on the main thread.
struct KeptBuffers {
  std::mutex lock;
  std::vector<std::vector<std::uint8_t>> buffers;  // oldest first
};

KeptBuffers& kept_buffers() {
  static KeptBuffers kept;
  return kept;
}

}  // namespace

std::vector<std::uint8_t> take_slide_buffer(std::size_t size) {
  {
    KeptBuffers& kept = kept_buffers();
    std::lock_guard guard(kept.lock);
    const auto found = std::find_if(kept.buffers.begin(), kept.buffers.end(),
                                    [size](const std::vector<std::uint8_t>& b) { return b.size() == size; });
    if (found != kept.buffers.end()) {
      std::vector<std::uint8_t> buffer = std::move(*found);
      kept.buffers.erase(found);
      return buffer;
    }
  }
  // Reserved before it is written, so that the first write can take huge
  // pages.
  std::vector<std::uint8_t> buffer;
  buffer.reserve(size);
  advise_huge_pages(buffer.data(), size);
  buffer.resize(size);
  return buffer;
}

void keep_slide_buffer(std::vector<std::uint8_t> buffer) {
  if (buffer.empty()) return;
  KeptBuffers& kept = kept_buffers();
  std::vector<std::uint8_t> freed;
  std::lock_guard guard(kept.lock);
  if (kept.buffers.size() >= MAX_KEPT_SLIDE_BUFFERS) {
    freed = std::move(kept.buffers.front());
    kept.buffers.erase(kept.buffers.begin());
  }
  kept.buffers.push_back(std::move(buffer));
}

}  // namespace raster

void hand_back_slide_pixels(std::vector<std::uint8_t>&& pixels) { raster::keep_slide_buffer(std::move(pixels)); }

}  // namespace vantrel::render
