// Limits of the conversion driver.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ordune {

// Largest input file in bytes (256 MiB).
inline constexpr std::uint64_t MAX_INPUT_BYTES = 268'435'456;
// Most slides a presentation may have.
inline constexpr std::size_t MAX_SLIDES = 2000;
// Worker threads that draw slides ahead of the main thread, when the
// process may use that many cores or more (one on two cores).
inline constexpr std::size_t DRAWING_WORKERS = 2;
// Allocator heaps (glibc arenas) of a run with workers: one, shared with the
// main thread, so that freed slide-sized blocks are kept and reused.
inline constexpr int HEAP_ARENAS_WITH_WORKERS = 1;
// Stack of a worker thread when the main thread's stack is unlimited.
inline constexpr std::size_t WORKER_STACK_WHEN_UNLIMITED = std::size_t{8} << 20;
// Picture pixels a conversion may decode, every distinct picture counted
// once at its declared size: a base that ordinary decks stay well within
// (the corpus charges at most 36 million pixels, before any allowance) and
// an allowance per byte of the package far above what photographs pack into
// a byte (the corpus at most 40), so that a deck of real photographs never
// reaches it while a small deck of pictures declaring huge sizes decodes
// about one of them (a picture of the largest accepted size takes seconds).
inline constexpr std::uint64_t CONVERSION_PICTURE_PIXEL_BASE = 134'217'728;
inline constexpr std::uint64_t PICTURE_PIXELS_PER_PACKAGE_BYTE = 64;
static_assert(MAX_INPUT_BYTES <= UINT64_MAX / PICTURE_PIXELS_PER_PACKAGE_BYTE - CONVERSION_PICTURE_PIXEL_BASE);
// The longer slide side in pixels.
inline constexpr double LONGER_SIDE_PIXELS = 1920.0;

}  // namespace ordune
