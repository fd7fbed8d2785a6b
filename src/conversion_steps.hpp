// The steps of a conversion that touch the system or the renderer and that a
// test copy of the driver replaces to make them fail on demand. The shipped
// driver runs the plain steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "vantrel/pptx/read_presentation.hpp"
#include "vantrel/render/rendered_slide.hpp"
#include "vantrel/render/slide_job.hpp"

namespace ordune {

// How the slides of a run were drawn, for profiling: the drawing workers
// (0: the main thread alone), the font-database changes that waited for
// earlier slides and their total wait, the slides drawn again, and the
// slides that changed the font database.
struct PoolStats {
  std::size_t workers = 0;
  std::uint64_t turn_waits = 0;
  std::uint64_t turn_wait_micros = 0;
  std::uint64_t redrawn = 0;
  std::uint64_t slides_changing_fonts = 0;
};

struct ConversionSteps {
  // Sets `has_entry` when the directory holds any entry; an error when it
  // cannot be listed. Errors while fetching the first entry count as an entry.
  std::error_code (*list_output_directory)(const std::filesystem::path& directory, bool& has_entry);
  // Called once the presentation is loaded, before it is checked.
  void (*loaded)(vantrel::pptx::LoadedPresentation& loaded);
  vantrel::render::RenderedSlide (*render_slide)(const vantrel::model::Presentation& presentation,
                                                 std::size_t index, const vantrel::render::RenderOptions& options);
  std::vector<std::uint8_t> (*encode_slide)(const vantrel::render::RenderedSlide& slide, std::size_t index);
  std::error_code (*write_slide_file)(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                      std::size_t index);
  // Worker threads that draw slides ahead; 0 draws every slide on the main
  // thread.
  std::size_t (*drawing_workers)();
  // Called after the last slide of a successful run.
  void (*slides_finished)(const PoolStats& stats);
};

// The steps as they really run.
const ConversionSteps& plain_conversion_steps();
// The steps this copy of the driver runs.
const ConversionSteps& conversion_steps();

}  // namespace ordune
