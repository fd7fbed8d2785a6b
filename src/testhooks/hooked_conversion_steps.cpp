// The conversion steps of the test copy of the driver (ordune_hooked), which
// is never installed. Environment variables make single steps fail the way
// the system or the renderer would, for failures a test cannot provoke:
//   ORDUNE_TEST_FAIL_LISTING=1       listing the output directory fails (EACCES)
//   ORDUNE_TEST_FAULT_LOAD=1         an internal fault after loading
//   ORDUNE_TEST_SLIDE_WIDTH=<f64>    the loaded slide width, in points
//   ORDUNE_TEST_FAULT_SLIDE=<n>      slide n is reported as faulted by the slide job
//   ORDUNE_TEST_EMPTY_SLIDE=<n>      slide n renders to an image of width 0
//   ORDUNE_TEST_FAIL_ENCODE_SLIDE=<n>  slide n encodes to nothing
//   ORDUNE_TEST_FAIL_WRITE_SLIDE=<n>   writing slide n's file fails (EIO)
//   ORDUNE_TEST_WORKERS=<n>          n worker threads draw slides ahead (0: the main thread alone)
//   ORDUNE_TEST_WORKER_OOM_SLIDE=<n> drawing slide n runs out of memory on a worker
//   ORDUNE_TEST_MAIN_OOM_SLIDE=<n>   drawing slide n runs out of memory on the main thread
//   ORDUNE_TEST_POOL_STATS=1         after a successful run, how its slides were
//                                    drawn and the font-database steps, on standard error
// Slide numbers are 1-based. Without these variables every step runs plainly.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>
#include <thread>

#include "conversion_steps.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/fonts/font_db.hpp"

namespace ordune {

namespace {

// Static initialisation runs on the main thread.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

std::optional<std::string_view> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

bool hooked_slide(const char* name, std::size_t index) {
  const auto text = variable(name);
  if (!text) return false;
  const auto number = vantrel::core::parse_u64(*text);
  return number && *number == index + 1;
}

std::error_code list_output_directory(const std::filesystem::path& directory, bool& has_entry) {
  if (variable("ORDUNE_TEST_FAIL_LISTING")) return {EACCES, std::generic_category()};
  return plain_conversion_steps().list_output_directory(directory, has_entry);
}

void loaded(vantrel::pptx::LoadedPresentation& presentation) {
  if (variable("ORDUNE_TEST_FAULT_LOAD")) vantrel::core::internal_fault("fault after loading, on request");
  if (const auto width = variable("ORDUNE_TEST_SLIDE_WIDTH")) {
    if (const auto points = vantrel::core::parse_f64(*width)) presentation.presentation.slide_width = *points;
  }
}

// A faulted slide is seen by the driver only through the fault counts, so
// counting the slide as the slide job's guard does reproduces it exactly.
vantrel::render::RenderedSlide render_slide(const vantrel::model::Presentation& presentation, std::size_t index,
                                            const vantrel::render::RenderOptions& options) {
  const bool on_main = std::this_thread::get_id() == MAIN_THREAD;
  if (hooked_slide(on_main ? "ORDUNE_TEST_MAIN_OOM_SLIDE" : "ORDUNE_TEST_WORKER_OOM_SLIDE", index))
    throw std::bad_alloc();
  vantrel::render::RenderedSlide slide = plain_conversion_steps().render_slide(presentation, index, options);
  if (hooked_slide("ORDUNE_TEST_FAULT_SLIDE", index)) vantrel::render::count_faulted_slide();
  if (hooked_slide("ORDUNE_TEST_EMPTY_SLIDE", index)) slide.width = 0;
  return slide;
}

std::vector<std::uint8_t> encode_slide(const vantrel::render::RenderedSlide& slide, std::size_t index) {
  if (hooked_slide("ORDUNE_TEST_FAIL_ENCODE_SLIDE", index)) return {};
  return plain_conversion_steps().encode_slide(slide, index);
}

std::error_code write_slide_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                 std::size_t index) {
  if (hooked_slide("ORDUNE_TEST_FAIL_WRITE_SLIDE", index)) return {EIO, std::generic_category()};
  return plain_conversion_steps().write_slide_file(path, bytes, index);
}

std::size_t drawing_workers() {
  if (const auto text = variable("ORDUNE_TEST_WORKERS")) {
    if (const auto count = vantrel::core::parse_u64(*text)) return static_cast<std::size_t>(*count);
  }
  return plain_conversion_steps().drawing_workers();
}

void slides_finished(const PoolStats& stats) {
  if (!variable("ORDUNE_TEST_POOL_STATS")) return;
  const vantrel::fonts::FontDbChangeCounts fonts = vantrel::fonts::font_db_change_counts();
  std::fprintf(stderr,
               "workers %zu, turn waits %llu (%llu us), redrawn %llu, slides changing fonts %llu; font steps: "
               "faces appended %llu, variation instances %llu, misses remembered %llu, no change %llu\n",
               stats.workers, static_cast<unsigned long long>(stats.turn_waits),
               static_cast<unsigned long long>(stats.turn_wait_micros),
               static_cast<unsigned long long>(stats.redrawn),
               static_cast<unsigned long long>(stats.slides_changing_fonts),
               static_cast<unsigned long long>(fonts.faces_appended),
               static_cast<unsigned long long>(fonts.variation_instances),
               static_cast<unsigned long long>(fonts.misses_remembered),
               static_cast<unsigned long long>(fonts.no_change));
}

}  // namespace

const ConversionSteps& conversion_steps() {
  static const ConversionSteps steps{list_output_directory, loaded,          render_slide,   encode_slide,
                                     write_slide_file,      drawing_workers, slides_finished};
  return steps;
}

}  // namespace ordune
