// Limits of the metafile library: one constant per bound on input-driven work.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::metafile {

// Pixels (width x height) of one device-independent bitmap decoded from a metafile record.
inline constexpr std::uint64_t MAX_DIB_PIXELS = 40'000'000;

// Device-context states saved without a restore; the next save aborts playback.
inline constexpr std::size_t MAX_SAVED_DC_STATES = 1'024;
// Slots of the GDI object table; higher EMF indices are dropped, a full WMF table drops new objects.
inline constexpr std::size_t MAX_GDI_OBJECTS = 4'096;
// Device rectangles of one clip list; longer results are cut.
inline constexpr std::size_t MAX_CLIP_RECTS = 64;
// Drawings recorded by one playback; the next one aborts playback.
inline constexpr std::size_t MAX_DRAW_RECORDS = 200'000;
// Estimated bytes of the recorded drawings and pattern bitmaps of one playback.
inline constexpr std::uint64_t MAX_RECORDED_BYTES = 268'435'456;
// Segments of the path under construction; further segments are not appended.
inline constexpr std::size_t MAX_PATH_SEGMENTS = 2'000'000;
// Pixels along each side of a pattern-brush bitmap.
inline constexpr std::uint64_t MAX_PATTERN_SIDE = 256;
// Cells along each side of the tile that samples a gradient fill.
inline constexpr std::size_t MAX_GRADIENT_TILE_CELLS = 129;
// Cubic curves that approximate one elliptic arc.
inline constexpr std::size_t MAX_ARC_CUBICS = 8;

// Points of one poly record, and the summed counts of one poly-poly record.
inline constexpr std::uint64_t MAX_POLY_POINTS = 2'000'000;
// Characters of one text record; further characters are cut off.
inline constexpr std::uint64_t MAX_TEXT_CHARS = 16'384;

}  // namespace vantrel::metafile
