// The conversion steps as they really run.
#include "conversion_steps.hpp"
#include "file_io.hpp"
#include "slide_jobs.hpp"
#include "vantrel/render/png.hpp"

namespace ordune {

namespace {

// Leaves the loaded presentation unchanged before it is checked.
void keep_loaded(vantrel::pptx::LoadedPresentation&) {}

std::vector<std::uint8_t> encode_png(const vantrel::render::RenderedSlide& slide, std::size_t) {
  // Counted once, when the first slide is encoded, and reused for every later slide.
  static const std::size_t threads = encoding_threads();
  return vantrel::render::encode_slide_png(slide, threads);
}

// The slide index is unused here.
std::error_code write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::size_t) {
  return write_whole_file(path, bytes);
}

void no_stats(const PoolStats&) {}

}  // namespace

// The initialiser follows the field order of ConversionSteps: listing, load hook, render, encode,
// write, worker count, then finish hook.
const ConversionSteps& plain_conversion_steps() {
  static const ConversionSteps steps{first_directory_entry, keep_loaded, vantrel::render::render_slide_guarded,
                                     encode_png, write_file, drawing_workers, no_stats};
  return steps;
}

}  // namespace ordune
