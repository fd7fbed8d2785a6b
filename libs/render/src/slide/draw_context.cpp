// The per-slide draw context: footer, date and slide number for text fields.
#include <ctime>
#include <limits>

#include "vantrel/render/slide_pipeline.hpp"

namespace vantrel::render {

namespace {

// The local clock, read once per slide.
text::LocalDateTime local_now() {
  // The calendar time is read once per call, and localtime_r fills a local tm of our own instead
  // of sharing one static buffer across threads.
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  // When the conversion fails, the fields get a default-constructed LocalDateTime rather than a
  // partly filled one.
  if (localtime_r(&now, &parts) == nullptr) return text::LocalDateTime{};
  // tm counts years from 1900 and months from 0, so tm_mon 0 becomes month 1.
  return text::LocalDateTime{parts.tm_year + 1900,
                       static_cast<std::uint8_t>(parts.tm_mon + 1),
                       static_cast<std::uint8_t>(parts.tm_mday),
                       static_cast<std::uint8_t>(parts.tm_hour),
                       static_cast<std::uint8_t>(parts.tm_min),
                       static_cast<std::uint8_t>(parts.tm_sec)};
}

// The slide number shown at `index` counts on from the presentation's first number and saturates
// at the uint32 maximum instead of wrapping: first 4294967290 with index 10 gives the maximum,
// since 10 > 5.
std::uint32_t slide_number_of(std::uint32_t first_slide_number, std::size_t index) {
  constexpr std::uint32_t NO_NUMBER = std::numeric_limits<std::uint32_t>::max();
  if (index > NO_NUMBER - first_slide_number) return NO_NUMBER;
  return first_slide_number + static_cast<std::uint32_t>(index);
}

}  // namespace

// The context keeps pointers to `presentation` and `options`, so both must outlive it.
SlideDrawContext make_slide_draw_context(const model::Presentation& presentation, std::size_t index,
                                         const RenderOptions& options) {
  SlideDrawContext context;
  context.fields.footer_text = presentation.header_footer.footer_text;
  context.fields.date_text = options.date_text;
  // A fixed date from the options replaces the clock, which is then not read at all.
  context.fields.date_time = options.fixed_date_time ? *options.fixed_date_time : local_now();
  context.fields.slide_number = slide_number_of(presentation.first_slide_number, index);
  context.presentation = &presentation;
  context.options = &options;
  return context;
}

}  // namespace vantrel::render
