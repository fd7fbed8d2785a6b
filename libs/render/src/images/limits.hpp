// Limits of picture decoding, the picture cache and animated GIFs.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel::render {

// Media bytes accepted for decoding.
inline constexpr std::uint64_t MAX_PICTURE_MEDIA_BYTES = 536'870'912;
// Bytes (width x height x 4) of one decoded image.
inline constexpr std::uint64_t MAX_DECODED_IMAGE_BYTES = 536'870'912;
// Memory an image decoder may allocate for one picture.
inline constexpr std::uint64_t DECODER_ALLOCATION_LIMIT = 536'870'912;
// Side of a pixmap in pixels.
inline constexpr std::uint32_t MAX_PIXMAP_SIDE = 65'535;
// Smallest and largest size class; a class's side is 2^class pixels.
inline constexpr std::uint32_t MIN_SIZE_CLASS = 4;
inline constexpr std::uint32_t MAX_SIZE_CLASS = 15;
// A picture is kept at up to twice its class side, but not beyond this side
// unless the class side itself is larger.
inline constexpr std::uint32_t MAX_DOUBLED_CLASS_SIDE = 4096;
// Pixel bytes (width x height x 4) held by the picture cache while it holds more than one entry.
inline constexpr std::uint64_t PICTURE_CACHE_BUDGET_BYTES = 536'870'912;
// Pictures remembered as undecodable.
inline constexpr std::size_t MAX_FAILED_PICTURES = 256;
// Media bytes of the pictures remembered as undecodable; larger media are never remembered.
inline constexpr std::uint64_t MAX_FAILED_PICTURE_BYTES = 67'108'864;
// PNG chunks walked looking for the resolution (pHYs).
inline constexpr std::size_t MAX_PNG_RESOLUTION_CHUNKS = 64;
// Resolutions in dots per inch taken from a picture; others count as 96.
inline constexpr double MIN_PICTURE_DPI = 10;
inline constexpr double MAX_PICTURE_DPI = 10'000;
// Pixels one byte of a TIFF's or WebP's data may stand for before the
// picture counts as far too small for its declared size (and pays that size
// before decoding): deflate's largest ratio, 1,032, for samples of one bit.
inline constexpr std::uint64_t MAX_PIXELS_PER_DATA_BYTE = 8 * 1032;
// Scans of one progressive JPEG; each scan revisits the whole image, so a
// file of many tiny scans would otherwise take unbounded time.
inline constexpr int MAX_JPEG_SCANS = 500;

// Logical-screen pixels of a GIF that is animated.
inline constexpr std::uint64_t MAX_GIF_CANVAS_PIXELS = 16'777'216;
// Longer side of a stored animation frame.
inline constexpr double MAX_GIF_FRAME_SIDE = 1024;
// Frames kept of one animation.
inline constexpr std::size_t MAX_GIF_FRAMES = 1000;
// Pixel bytes of the frames of one animation.
inline constexpr std::uint64_t MAX_GIF_ANIMATION_BYTES = 67'108'864;
// Pixels decoded for one animation (the canvas of every frame, and a
// frame's own area where it exceeds the canvas).
inline constexpr std::uint64_t MAX_GIF_DECODED_PIXELS = 268'435'456;
// Animations kept in the picture cache; one more empties the map.
inline constexpr std::size_t MAX_CACHED_ANIMATIONS = 64;
// Frame pixel bytes of all animations kept in the picture cache.
inline constexpr std::uint64_t MAX_CACHED_ANIMATION_BYTES = 201'326'592;

}  // namespace vantrel::render
