// The frame sequence of a GIF: each frame drawn onto the logical screen with
// the previous frame's disposal applied first, decoded one at a time through
// giflib so that a file of many frames never holds more than the canvas, one
// saved canvas and one line. The canvas is tiled: only the tiles that frames
// draw on are allocated, so a screen far larger than its frames costs what
// the frames cost.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "images/tiled_image.hpp"

namespace vantrel::render {

struct GifFrameInfo {
  std::uint32_t delay_centiseconds = 0;
  std::uint64_t area = 0;  // the frame's own width x height
};

class GifFrameReader {
 public:
  // Opens the decoder on the bytes (which must outlive the reader) and reads
  // the logical screen; none when the header is unreadable or the screen has
  // a side of 0 or more than `max_canvas_pixels` pixels.
  static std::unique_ptr<GifFrameReader> open(std::span<const std::uint8_t> bytes,
                                              std::uint64_t max_canvas_pixels);
  // The logical screen size without allocating the canvas; none when unreadable.
  static std::optional<std::pair<std::uint32_t, std::uint32_t>> screen_size(
      std::span<const std::uint8_t> bytes);
  ~GifFrameReader();
  GifFrameReader(const GifFrameReader&) = delete;
  GifFrameReader& operator=(const GifFrameReader&) = delete;

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

  // Decodes the next frame onto the canvas. None at the end of the sequence,
  // on a decoding error, or for a frame whose own area exceeds `max_area`
  // pixels (the decoder works through all of a frame's pixels, also those
  // beyond the screen).
  std::optional<GifFrameInfo> next_frame(std::uint64_t max_area);

  // The canvas as the last frame left it, straight RGBA.
  const TiledImage& canvas() const { return canvas_; }

  // The bytes being read and giflib's state (defined beside the code).
  struct Input;
  struct State;

 private:
  GifFrameReader(std::unique_ptr<Input> input, std::unique_ptr<State> state, std::uint32_t width,
                 std::uint32_t height);

  std::unique_ptr<Input> input_;
  std::unique_ptr<State> state_;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  TiledImage canvas_;
};

}  // namespace vantrel::render
