// Asking the kernel to back a large buffer with huge pages, so that touching
// it first costs a few faults rather than one per 4 KiB page.
#pragma once
#include <cstddef>

namespace vantrel::render::raster {

// Advises huge pages for the whole huge pages inside the `size` bytes at
// `data`; a hint only, ignored where the system does not take it. Call it
// before the buffer is first written.
void advise_huge_pages(void* data, std::size_t size);

}  // namespace vantrel::render::raster
