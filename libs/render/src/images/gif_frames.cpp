/*
 * Drives giflib to decode a GIF one frame at a time onto a tiled RGBA canvas the size of the
 * logical screen. Input feeds giflib from an in-memory span through read_input. State owns the
 * giflib handle and carries between next_frame calls the previous frame's disposal, its rectangle,
 * a saved copy of the canvas tiles and a line buffer. Each next_frame call applies the pending
 * disposal, reads extension records up to the next image descriptor, then draws the frame's lines
 * through its local or global colour map, in interlaced order when flagged.
 */
#include "images/gif_frames.hpp"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "images/image_decoders.hpp"

namespace vantrel::render {
namespace {

// A graphics control block holds at least 4 bytes: the packed flags, a two-byte delay and the
// transparent index.
constexpr int GRAPHICS_CONTROL_BYTES = 4;
// Only these two disposal codes change the canvas; every other value leaves it as drawn.
constexpr int DISPOSE_TO_BACKGROUND = 2;
constexpr int DISPOSE_TO_PREVIOUS = 3;

// Rows of an interlaced frame arrive in four passes.
constexpr int INTERLACE_START[4] = {0, 4, 2, 1};
// The passes read rows 0, 8, 16… then 4, 12… then 2, 6… then the odd rows, so an 8-row frame
// arrives as rows 0, 4, 2, 6, 1, 3, 5, 7.
constexpr int INTERLACE_STEP[4] = {8, 8, 4, 2};

// Signed 64-bit fields let left + width and negative-position tests work without overflow.
struct Rect {
  std::int64_t left = 0, top = 0, width = 0, height = 0;
};

}  // namespace

struct GifFrameReader::Input {
  std::span<const std::uint8_t> bytes;
  // How far giflib has read; read_input never moves it past bytes.size().
  std::size_t position = 0;
};

struct GifFrameReader::State {
  GifFileType* gif = nullptr;
  // Disposal of the frame last drawn, applied before the next one.
  int pending_disposal = 0;
  Rect pending_rect;
  std::vector<std::vector<std::uint8_t>> saved;  // the canvas's tiles before the last frame, for "restore to previous"
  // One frame row of colour indices, reused across lines and frames.
  std::vector<GifPixelType> line;

  // This also closes the handle for the temporary State in screen_size.
  ~State() {
    if (gif) DGifCloseFile(gif, nullptr);
  }
};

namespace {

int read_input(GifFileType* gif, GifByteType* out, int length) {
  auto* input = static_cast<GifFrameReader::Input*>(gif->UserData);
  // A non-positive request reads nothing.
  if (length <= 0) return 0;
  // Reads stop at the end of the span and return fewer bytes than asked.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length),
                                              input->bytes.size() - input->position);
  if (n > 0) std::memcpy(out, input->bytes.data() + input->position, n);
  input->position += n;
  return static_cast<int>(n);
}

GifFileType* open_gif(GifFrameReader::Input* input) {
  int error = 0;
  // The error code is dropped; a null handle is the only failure signal.
  return DGifOpen(input, read_input, &error);
}

// Draws one decoded line of colour indices at canvas row `y`.
void draw_line(TiledImage& canvas, std::int64_t y, std::int64_t left,
               const std::vector<GifPixelType>& line, const ColorMapObject* map, int transparent) {
  // Rows outside the canvas are skipped whole and columns are clipped one by one, so a frame may
  // start before the screen or extend past it.
  if (y < 0 || y >= canvas.height) return;
  const int colors = map ? map->ColorCount : 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const std::int64_t x = left + static_cast<std::int64_t>(i);
    const int index = line[i];
    // The transparent index and any index beyond the colour map leave the canvas pixel unchanged.
    // With no colour map at all, colors is 0 and nothing is drawn.
    if (x < 0 || x >= canvas.width || index == transparent || index >= colors) continue;
    const GifColorType& c = map->Colors[index];
    std::uint8_t* p = tiled_pixel(canvas, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    p[0] = c.Red;
    p[1] = c.Green;
    p[2] = c.Blue;
    p[3] = 255;
  }
}

}  // namespace

GifFrameReader::GifFrameReader(std::unique_ptr<Input> input, std::unique_ptr<State> state,
                               std::uint32_t width, std::uint32_t height)
    : input_(std::move(input)),
      state_(std::move(state)),
      width_(width),
      height_(height),
      canvas_(make_tiled_image(width, height)) {}

GifFrameReader::~GifFrameReader() = default;

std::optional<std::pair<std::uint32_t, std::uint32_t>> GifFrameReader::screen_size(
    std::span<const std::uint8_t> bytes) {
  // Only DGifOpen runs, which reads the header and screen descriptor; the local State closes the
  // handle on return.
  Input input{bytes, 0};
  State state;
  state.gif = open_gif(&input);
  if (!state.gif) return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(state.gif->SWidth),
                   static_cast<std::uint32_t>(state.gif->SHeight)};
}

std::unique_ptr<GifFrameReader> GifFrameReader::open(std::span<const std::uint8_t> bytes,
                                                     std::uint64_t max_canvas_pixels) {
  auto input = std::make_unique<Input>(Input{bytes, 0});
  auto state = std::make_unique<State>();
  state->gif = open_gif(input.get());
  if (!state->gif) return nullptr;
  const auto w = static_cast<std::uint64_t>(state->gif->SWidth);
  const auto h = static_cast<std::uint64_t>(state->gif->SHeight);
  // Both sides come from giflib as ints, so w * h fits in 64 bits before the comparison.
  if (w == 0 || h == 0 || w * h > max_canvas_pixels || !within_decode_limit(w, h)) return nullptr;
  // new is used because the constructor is private and make_unique cannot reach it.
  return std::unique_ptr<GifFrameReader>(new GifFrameReader(
      std::move(input), std::move(state), static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)));
}

std::optional<GifFrameInfo> GifFrameReader::next_frame(std::uint64_t max_area) {
  GifFileType* gif = state_->gif;
  // The previous frame's disposal is deferred to here, so canvas() between calls shows the frame
  // just drawn.
  if (state_->pending_disposal == DISPOSE_TO_BACKGROUND) {
    const Rect& r = state_->pending_rect;
    clear_tiled_rect(canvas_, r.left, r.top, r.left + r.width, r.top + r.height);
  } else if (state_->pending_disposal == DISPOSE_TO_PREVIOUS && !state_->saved.empty()) {
    // Swapping brings back the tiles saved before that frame; the drawn tiles end up in saved
    // until the next save replaces them.
    canvas_.tiles.swap(state_->saved);
  }
  state_->pending_disposal = 0;

  // These values come from the graphics control block before this image. Without one, the frame
  // has no disposal, no transparency and delay 0.
  int disposal = 0;
  int transparent = NO_TRANSPARENT_COLOR;
  std::uint32_t delay = 0;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return std::nullopt;
    if (type == TERMINATE_RECORD_TYPE) return std::nullopt;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return std::nullopt;
      // block[0] is the length. The packed byte holds disposal in bits 2–4 and the transparency
      // flag in bit 0, bytes 2–3 hold a little-endian delay, and byte 4 the transparent index. A
      // packed byte of 0x09 gives disposal 2 with transparency on.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= GRAPHICS_CONTROL_BYTES) {
        disposal = (block[1] >> 2) & 7;
        delay = block[2] | (static_cast<std::uint32_t>(block[3]) << 8);
        transparent = (block[1] & 1) ? block[4] : NO_TRANSPARENT_COLOR;
      }
      // Every remaining sub-block of the extension is read and dropped, so the stream reaches the
      // next record.
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return std::nullopt;
      }
      continue;
    }
    // Any other record type is treated as the end of the sequence.
    if (type != IMAGE_DESC_RECORD_TYPE) return std::nullopt;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return std::nullopt;
    break;
  }

  const GifImageDesc& desc = gif->Image;
  const Rect rect{desc.Left, desc.Top, desc.Width, desc.Height};
  // The area is the frame's full size, not its visible part, because giflib decodes every pixel of
  // it.
  const auto area = static_cast<std::uint64_t>(rect.width) * static_cast<std::uint64_t>(rect.height);
  if (area == 0 || area > max_area) return std::nullopt;
  // A local colour map takes precedence over the global one.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  // The tiles are copied before drawing only when this frame is to be restored afterwards.
  if (disposal == DISPOSE_TO_PREVIOUS) state_->saved = canvas_.tiles;
  state_->line.resize(static_cast<std::size_t>(rect.width));
  const int passes = desc.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = desc.Interlace ? INTERLACE_START[pass] : 0;
    const int step = desc.Interlace ? INTERLACE_STEP[pass] : 1;
    for (std::int64_t row = start; row < rect.height; row += step) {
      // Lines arrive in file order; for interlaced frames, the pass tables map them to their rows.
      if (DGifGetLine(gif, state_->line.data(), desc.Width) == GIF_ERROR) return std::nullopt;
      draw_line(canvas_, rect.top + row, rect.left, state_->line, map, transparent);
    }
  }
  // The disposal is kept for the next call rather than applied now.
  state_->pending_disposal = disposal;
  state_->pending_rect = rect;
  return GifFrameInfo{delay, area};
}

}  // namespace vantrel::render
