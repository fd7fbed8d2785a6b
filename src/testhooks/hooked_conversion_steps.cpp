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
// Slide numbers are 1-based. Without these variables every step runs plainly.
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "conversion_steps.hpp"
#include "vantrel/core/fault.hpp"
#include "vantrel/core/numbers.hpp"

namespace ordune {

namespace {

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

// A faulted slide is seen by the driver only through the fault counter, so
// counting the slide as the slide job's guard does reproduces it exactly.
vantrel::render::RenderedSlide render_slide(const vantrel::model::Presentation& presentation, std::size_t index,
                                            const vantrel::render::RenderOptions& options) {
  vantrel::render::RenderedSlide slide = plain_conversion_steps().render_slide(presentation, index, options);
  if (hooked_slide("ORDUNE_TEST_FAULT_SLIDE", index)) vantrel::render::PANICKED_SLIDE_COUNT.fetch_add(1);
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

}  // namespace

const ConversionSteps& conversion_steps() {
  static const ConversionSteps steps{list_output_directory, loaded, render_slide, encode_slide, write_slide_file};
  return steps;
}

}  // namespace ordune
