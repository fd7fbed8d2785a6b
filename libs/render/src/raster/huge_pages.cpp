#include "huge_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace vantrel::render::raster {
namespace {

// The huge page size of x86-64 and AArch64 with 4 KiB base pages.
constexpr std::uintptr_t HUGE_PAGE_BYTES = std::uintptr_t{2} << 20;

}  // namespace

void advise_huge_pages(void* data, std::size_t size) {
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + HUGE_PAGE_BYTES - 1) & ~(HUGE_PAGE_BYTES - 1);
  const std::uintptr_t last = (begin + size) & ~(HUGE_PAGE_BYTES - 1);
  if (data == nullptr || last <= first) return;
  // A refusal (no transparent huge pages, an old kernel) leaves ordinary pages.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace vantrel::render::raster
