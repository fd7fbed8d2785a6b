// The conversion: every check in its order, each failure one line on
// standard error with exit code 2. Nothing written is removed on failure.
#include "conversion.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "file_io.hpp"
#include "limits.hpp"
#include "picture_budget.hpp"
#include "reports.hpp"
#include "slide_jobs.hpp"
#include "vantrel/core/format.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/cfb.hpp"

namespace ordune {

namespace {

constexpr int EXIT_REPORTED_FAILURE = 2;
constexpr const char* INPUT_SIZE_MESSAGE = "PPTX must be between 1 byte and 256 MiB";

int fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return EXIT_REPORTED_FAILURE;
}

// A manifest side: the ceiling of the side times the scale.
std::uint32_t manifest_side(double points, double scale) {
  return vantrel::core::saturating_cast<std::uint32_t>(std::ceil(points * scale));
}

bool valid_side(double points) { return std::isfinite(points) && points > 0; }

// Checks 13 to 15 of one drawn slide (encoding it), then its file and
// progress line; returns 0 or the exit code of the failure it printed.
// The slide's pixels go back to the renderer once encoded.
int write_slide(SlideOutcome& outcome, std::size_t index, std::size_t total, const std::filesystem::path& output,
                const ConversionSteps& steps, Manifest& manifest) {
  const std::size_t number = index + 1;
  if (outcome.render_failed) return fail(vantrel::core::format("Slide {} failed to render", number));
  const std::vector<std::uint8_t> png = steps.encode_slide(outcome.slide, index);
  vantrel::render::hand_back_slide_pixels(std::move(outcome.slide.pixels));
  if (png.empty()) return fail(vantrel::core::format("Slide {} failed to encode", number));
  const std::string name = vantrel::core::format("slide_{:04}.png", number);
  if (const std::error_code error = steps.write_slide_file(output / name, png, index))
    return fail(vantrel::core::format("Slide {}: {}", number, error.message()));
  manifest.slides.push_back(name);
  if (const std::error_code error = write_stdout_line(progress_line(number, total))) return fail(error.message());
  return 0;
}

// Draws, encodes and writes slides `first`.. on the main thread.
int convert_slides_here(const vantrel::model::Presentation& presentation,
                        const vantrel::render::RenderOptions& options, std::size_t first,
                        const std::filesystem::path& output, const ConversionSteps& steps, Manifest& manifest,
                        PoolStats& stats) {
  const std::size_t total = presentation.slides.size();
  for (std::size_t i = first; i < total; ++i) {
    SlideOutcome outcome = draw_slide_job(presentation, i, options, steps);
    if (outcome.fonts.own_changes > 0) ++stats.slides_changing_fonts;
    if (const int code = write_slide(outcome, i, total, output, steps, manifest)) return code;
  }
  return 0;
}

// Takes the pool's outcomes in slide order, encodes and writes them. A slide whose
// worker ran out of memory stops the pool: the main thread then draws it
// and every later slide itself. Anything else that escaped a worker's job
// leaves from here as it would have left the slide loop with one thread.
int convert_slides_ahead(SlidePool& pool, const vantrel::model::Presentation& presentation,
                         const vantrel::render::RenderOptions& options, const std::filesystem::path& output,
                         const ConversionSteps& steps, Manifest& manifest, PoolStats& stats) {
  const std::size_t total = presentation.slides.size();
  for (std::size_t i = 0; i < total; ++i) {
    SlideOutcome outcome = pool.take(i);
    if (outcome.escaped) {
      try {
        std::rethrow_exception(outcome.escaped);
      } catch (const std::bad_alloc&) {
        pool.stop();
        return convert_slides_here(presentation, options, i, output, steps, manifest, stats);
      }
    }
    if (pool.needs_redraw(outcome)) {
      pool.count_redraw();
      outcome = draw_slide_job(presentation, i, options, steps);
    }
    pool.accept(i);
    if (outcome.fonts.own_changes > 0) ++stats.slides_changing_fonts;
    if (const int code = write_slide(outcome, i, total, output, steps, manifest)) return code;
  }
  return 0;
}

// Catalogues the installed fonts on a thread of its own while the package is
// read, when the process may use a second core. The catalogue is the same
// whenever it is made; a scan that fails here is made again, and fails where
// it would have, at the first font lookup of a slide.
std::jthread scan_fonts_early(const ConversionSteps& steps) {
  if (steps.drawing_workers() == 0) return {};
  try {
    return std::jthread([] {
      try {
        vantrel::fonts::init_system_font_scan(vantrel::fonts::font_db());
      } catch (...) {
      }
    });
  } catch (const std::system_error&) {
    return {};
  }
}

// Ends the process at once with the code: workers may still be drawing
// slides past the end, and nothing may be destroyed under them.
[[noreturn]] void end_run(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

// Renders, encodes and writes every slide, with a progress line after each;
// returns 0 or the exit code of the failure it printed. With drawing
// workers, slides are drawn ahead on them; a failure then ends the process
// from here.
int convert_slides(const vantrel::model::Presentation& presentation, const vantrel::render::RenderOptions& options,
                   const std::filesystem::path& output, const ConversionSteps& steps, Manifest& manifest) {
  const std::size_t workers = std::min(steps.drawing_workers(), presentation.slides.size());
  std::optional<SlidePool> pool;
  if (workers > 0) {
    try {
      pool.emplace(presentation, options, steps, workers);
    } catch (const std::bad_alloc&) {
      pool.reset();
    }
  }
  PoolStats stats;
  if (!pool) {
    if (const int code = convert_slides_here(presentation, options, 0, output, steps, manifest, stats)) return code;
    steps.slides_finished(stats);
    return 0;
  }
  int code = 0;
  try {
    code = convert_slides_ahead(*pool, presentation, options, output, steps, manifest, stats);
  } catch (...) {
    std::fprintf(stderr, "%s\n", ENGINE_FAILED_TEXT);
    end_run(EXIT_ENGINE_FAILED);
  }
  if (code != 0) end_run(code);
  const PoolStats pool_stats = pool->stats();
  stats.workers = pool_stats.workers;
  stats.turn_waits = pool_stats.turn_waits;
  stats.turn_wait_micros = pool_stats.turn_wait_micros;
  stats.redrawn = pool_stats.redrawn;
  steps.slides_finished(stats);
  pool.reset();
  return 0;
}

}  // namespace

int convert(const std::filesystem::path& input, const std::filesystem::path& output, const ConversionSteps& steps) {
  std::uint64_t input_size = 0;
  if (const std::error_code error = file_size(input, input_size)) return fail("Input: " + error.message());
  if (input_size < 1 || input_size > MAX_INPUT_BYTES) return fail(INPUT_SIZE_MESSAGE);

  std::error_code created;
  std::filesystem::create_directories(output, created);
  if (created) return fail("Output: " + created.message());
  bool has_entry = false;
  if (const std::error_code error = steps.list_output_directory(output, has_entry)) return fail(error.message());
  if (has_entry) return fail("Output directory must be empty");
  const std::jthread font_scan = scan_fonts_early(steps);

  std::vector<std::uint8_t> bytes;
  bool too_large = false;
  if (const std::error_code error = read_whole_file(input, MAX_INPUT_BYTES, bytes, too_large))
    return fail(error.message());
  if (too_large || bytes.empty()) return fail(INPUT_SIZE_MESSAGE);
  if (vantrel::pptx::is_encrypted_package(bytes)) return fail("Password-protected presentations are not supported");

  auto read = vantrel::pptx::read_presentation(bytes);
  if (!read) return fail(read.error().display());
  vantrel::pptx::LoadedPresentation loaded = std::move(read).value();
  steps.loaded(loaded);
  if (!loaded.unreadable_slides.empty())
    return fail(vantrel::core::format("Cannot import {} unreadable slides; no partial import",
                                      loaded.unreadable_slides.size()));
  refuse_pictures_over_budget(loaded.presentation, picture_pixel_budget(input_size));
  const vantrel::model::Presentation& presentation = loaded.presentation;
  const std::size_t total = presentation.slides.size();
  if (total < 1 || total > MAX_SLIDES) return fail("Presentation must contain 1 to 2000 slides");
  if (!valid_side(presentation.slide_width) || !valid_side(presentation.slide_height))
    return fail("Invalid slide dimensions");

  vantrel::render::RenderOptions options;
  options.scale = LONGER_SIDE_PIXELS / std::fmax(presentation.slide_width, presentation.slide_height);

  if (const std::error_code error = write_stdout_line(progress_line(0, total))) return fail(error.message());
  Manifest manifest;
  if (const int code = convert_slides(presentation, options, output, steps, manifest)) return code;

  manifest.width = manifest_side(presentation.slide_width, options.scale);
  manifest.height = manifest_side(presentation.slide_height, options.scale);
  const std::string manifest_text = manifest_json(manifest);
  const auto* manifest_bytes = reinterpret_cast<const std::uint8_t*>(manifest_text.data());
  if (const std::error_code error =
          write_whole_file(output / "manifest.json", std::span(manifest_bytes, manifest_text.size())))
    return fail(error.message());
  if (const std::error_code error = write_stdout_line(done_line(total))) return fail(error.message());
  return 0;
}

}  // namespace ordune
