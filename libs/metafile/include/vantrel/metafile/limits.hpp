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
// Estimated bytes of the drawings one playback drops under an empty or hiding
// clip; the drop that would pass it aborts playback.
inline constexpr std::uint64_t MAX_DROPPED_DRAWING_BYTES = 268'435'456;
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

// Path elements, and characters of text runs, placed from one picture; the
// item that crosses it is placed, the rest of the picture is left out.
inline constexpr std::uint64_t MAX_PLACED_ELEMENTS = 500'000;
// Magnitude a placed device coordinate stays below (a text transform's linear
// entries may equal it).
inline constexpr double MAX_PLACED_COORDINATE = 1'000'000.0;

// Polygon clipping: subject points x remaining clip edges of one intersection;
// past it the intersection is empty.
inline constexpr std::uint64_t MAX_CLIP_INTERSECTION_WORK = 1'000'000;
// Pixel tests of one bitmap cut by a clip polygon: window pixels x clip
// points; past it the bitmap is dropped (waived for axis-aligned rectangles).
inline constexpr std::uint64_t MAX_CLIP_BITMAP_WORK = 5'000'000;
// Chords that stand for one cubic when a path is flattened for clipping.
inline constexpr std::size_t CLIP_CUBIC_CHORDS = 16;
// Points of one clip region; a larger region becomes its bounding rectangle.
// Two regions at the limit still intersect within MAX_CLIP_INTERSECTION_WORK.
inline constexpr std::size_t MAX_CLIP_REGION_POINTS = 1'000;

// Slots of the EMF+ object table; higher object ids are dropped.
inline constexpr std::size_t EMF_PLUS_OBJECT_SLOTS = 64;
// Entries of the EMF+ save and container stack; further saves are ignored.
inline constexpr std::size_t MAX_EMF_PLUS_SAVE_ENTRIES = 64;
// Bytes of one EMF+ object gathered from continuation records.
inline constexpr std::uint32_t MAX_EMF_PLUS_OBJECT_DATA = 0x4000000;
// Bytes held by all EMF+ object slots together; an object past it is dropped.
inline constexpr std::uint64_t MAX_EMF_PLUS_OBJECT_BYTES = 0x10000000;
// Points read from one EMF+ point list or path, and entries of one pen's
// dash or compound-line array.
inline constexpr std::uint64_t MAX_EMF_PLUS_POINTS = 100'000;
// Rectangles of one EMF+ rectangle list (FillRects, DrawRects); further ones are not read.
inline constexpr std::uint64_t MAX_EMF_PLUS_RECTS = 50'000;
// Bytes of one custom line cap skipped in a pen.
inline constexpr std::uint64_t MAX_EMF_PLUS_CUSTOM_CAP_BYTES = 1'048'576;
// Palette entries, gradient positions and colours, and surrounding colours read from one object.
inline constexpr std::uint64_t MAX_EMF_PLUS_LIST_ENTRIES = 256;
// Depth of an EMF+ region tree (the root at depth 0).
inline constexpr std::uint32_t MAX_EMF_PLUS_REGION_DEPTH = 32;
// Nodes plus path points of one EMF+ region tree.
inline constexpr std::uint64_t MAX_EMF_PLUS_REGION_NODES = 100'000;
// Metafiles nested inside EMF+ image objects below the picture being played.
inline constexpr std::uint32_t MAX_METAFILE_IMAGE_NESTING = 3;
// Pixels of one EMF+ bitmap image, raw or compressed.
inline constexpr std::uint64_t MAX_EMF_PLUS_BITMAP_PIXELS = 40'000'000;
// Pixels along each side of a compressed image inside an EMF+ image object.
inline constexpr std::uint64_t MAX_EMBEDDED_IMAGE_SIDE = 32'768;
// Bytes a raster decoder may allocate for a compressed image inside an EMF+ image object.
inline constexpr std::uint64_t MAX_EMBEDDED_IMAGE_ALLOCATION = 160'000'000;
// UTF-16 code units of one EMF+ DrawString text, and glyphs of one DrawDriverString.
inline constexpr std::uint64_t MAX_EMF_PLUS_STRING_UNITS = 32'768;

}  // namespace vantrel::metafile
