// The slide job: renders one slide of a presentation into pixels and contains
// an internal fault raised while that slide is drawn.
//
// Each thread keeps one SlideRenderState, created on first use and lent to
// one slide at a time. A faulted slide is counted in PANICKED_SLIDE_COUNT,
// the thread's state is replaced by a fresh one and the slide comes back as
// an opaque white image of the size a normal render would have had.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "vantrel/core/path.hpp"
#include "vantrel/core/work_budget.hpp"
#include "vantrel/geom/morph.hpp"
#include "vantrel/model/color.hpp"
#include "vantrel/model/drawing.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/render/limits.hpp"
#include "vantrel/render/raster_context.hpp"
#include "vantrel/render/rendered_slide.hpp"
#include "vantrel/text/body_layout.hpp"
#include "vantrel/text/fields.hpp"
#include "vantrel/text/limits.hpp"

namespace vantrel::render {

// A picture shape shown at a moment of its animation.
struct PictureTime {
  std::uint32_t shape_id = 0;
  double seconds = 0;
};

struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Gives each shape of a slide an animation state; declared with the
// shape-tree walk, which is its only user.
struct ShapeStateSource;

// What a caller gives the renderer for a whole run. The converter sets only
// `scale`; the other fields serve callers that animate or edit slides.
struct RenderOptions {
  // Shown verbatim by every date-time field in place of a formatted date.
  std::optional<std::string> date_text;
  // The text body of the shape with this id is not drawn.
  std::optional<std::uint32_t> text_hidden_shape_id;
  // With `edit_view`, the shape being edited.
  std::optional<std::uint32_t> edited_shape_id;
  // Shapes skipped with their subtrees.
  std::vector<std::uint32_t> hidden_shape_ids;
  std::vector<PictureTime> picture_times;
  // Pixels per point.
  double scale = 1.0;
  std::shared_ptr<const ShapeStateSource> shape_state_source;
  // Pixel position of the slide's top-left corner on the canvas.
  core::Point origin;
  // Canvas size in pixels in place of the computed one.
  std::optional<PixelSize> fixed_size;
  // Used in place of the clock by the date-time fields.
  std::optional<text::LocalDateTime> fixed_date_time;
  // Worker threads of the rasterizer.
  std::uint16_t thread_count = 0;
  // Draw as an editor would: empty-placeholder prompts and the edited shape.
  bool edit_view = false;
  // Draw shapes marked hidden.
  bool draw_hidden = false;
  // Painted over the whole canvas before anything else.
  std::optional<Rgba8> background_color;
  // Skip the white page and the slide background (the background is still
  // recorded for shapes that use it).
  bool no_background = false;
};

// The slide's effective background as the underlay painted it.
struct RecordedBackground {
  model::Fill fill;
  // The colour of the background's style reference.
  std::optional<model::PackedColor> placeholder_color;
  core::Affine transform;
};

// The fill that group members with a group fill take, for one group.
struct GroupFillContext {
  model::Fill fill;
  core::Affine transform;
  core::Rect box;
};

// A request to draw a shape as a stage of a morph from another geometry.
struct MorphEntry {
  model::Geometry source_geometry;
  double source_width = 0;
  double source_height = 0;
  double target_width = 0;
  double target_height = 0;
  double progress = 0;
  std::uint32_t target_shape_id = 0;
};

// What a morph plan was made from. Geometries compare exactly, number by
// number, so a NaN adjust value or size never matches.
struct MorphKey {
  model::Geometry source_geometry;
  model::Geometry target_geometry;
  double source_width = 0;
  double source_height = 0;
  double target_width = 0;
  double target_height = 0;
  friend bool operator==(const MorphKey&, const MorphKey&) = default;
};

// A morph plan kept for later shapes and slides with an equal key.
struct MorphCacheEntry {
  MorphKey key;
  geom::MorphPlan plan;
};

// Indexes of `SlideRenderState::shape_counts`.
inline constexpr std::uint8_t NORMAL_PASS_COUNTER = 0;
inline constexpr std::uint8_t GROUP_SHADOW_PASS_COUNTER = 1;

// The per-thread mutable state of the slide renderer.
struct SlideRenderState {
  // Device-pixel area the drawn content covered; cleared before each slide.
  std::optional<core::Rect> content_bounds;
  // What the thread's canvases reuse from slide to slide (the canvas
  // surface); every canvas starts as clean as a fresh one.
  std::shared_ptr<RasterResources> raster_resources = make_raster_resources();
  // Set by the underlay, read for shapes that use the slide background.
  std::optional<RecordedBackground> slide_background;
  // Set for the members of one group, read for members with a group fill.
  std::optional<GroupFillContext> group_fill;
  // Shapes to draw morphed; nothing in the converter fills it.
  std::vector<MorphEntry> morph_list;
  // Morph plans made so far, in the order made; kept across slides and
  // dropped only with the whole state.
  std::vector<MorphCacheEntry> morph_cache;
  // The slide's root transform around every top-level shape.
  core::Affine current_transform;
  // Shapes walked in the normal pass and in group-shadow passes.
  std::array<std::uint64_t, 2> shape_counts{};
  // Which of `shape_counts` is in use.
  std::uint8_t active_count = NORMAL_PASS_COUNTER;
  // Raster work the slide may still spend (path-gradient cells times
  // segments); refilled by the underlay at the start of every slide.
  core::WorkBudget work_budget{SLIDE_WORK_BUDGET};
  // Whether the work budget's one warning on this slide was logged.
  bool work_budget_warned = false;
  // Device pixels the slide's blurred layers may still cover, and whether
  // its one warning about running out was logged; refilled with the above.
  core::WorkBudget blur_budget{SLIDE_BLUR_AREA_BUDGET};
  bool blur_budget_warned = false;
  // Characters the slide's text layout may still lay out; refilled with the
  // above.
  text::TextBudget text_budget{core::WorkBudget{text::SLIDE_TEXT_BUDGET}};
  // Picture pixels the slide may still decode, and whether its one warning
  // about running out was logged; refilled with the above.
  core::WorkBudget picture_pixel_budget{SLIDE_PICTURE_PIXEL_BUDGET};
  bool picture_budget_warned = false;
  // The pictures (by cache key) the slide has paid for; cleared with the above.
  std::unordered_set<std::uint64_t> pictures_paid;
  // Table cells the slide may still lay out, and whether its one warning
  // about running out was logged; refilled with the above.
  core::WorkBudget table_cell_budget{SLIDE_TABLE_CELL_BUDGET};
  bool table_cell_budget_warned = false;
  // Points warped text may still spend (offset paths, bent outlines);
  // refilled by the underlay, with the flag of its one warning.
  core::WorkBudget warp_budget{WARPED_TEXT_POINT_BUDGET};
  bool warp_budget_warned = false;
  // Marks the slide's charts may still draw; refilled by the underlay, with
  // the flag of its one warning.
  core::WorkBudget chart_mark_budget{CHART_MARK_BUDGET};
  bool chart_mark_budget_warned = false;
  // Paint records the slide's colour glyphs may still visit; refilled by
  // the underlay, with the flag of its one warning.
  core::WorkBudget color_glyph_budget{COLOR_GLYPH_PAINT_BUDGET};
  bool color_glyph_budget_warned = false;
  // Whether the one warning about the slide canvas's drawing budget (held
  // by the canvas) was logged on this slide; cleared by the underlay.
  bool drawing_budget_warned = false;
  // Drawing units the last slide's canvas was charged.
  std::uint64_t drawing_charged = 0;
};

// Slides whose rendering faulted in this process; only ever increased.
extern std::atomic<std::uint64_t> PANICKED_SLIDE_COUNT;

// Counts a faulted slide of the calling thread: in PANICKED_SLIDE_COUNT and
// in the thread's own count, by which a caller drawing slides on several
// threads tells which slide faulted.
void count_faulted_slide();
// Slides that faulted on the calling thread.
std::uint64_t thread_faulted_slide_count();

// Renders slide `index` (0-based). Never fails towards the caller: an index
// past the last slide gives an empty image (width and height 0), and a
// faulted slide an opaque white one, counted in PANICKED_SLIDE_COUNT.
// Running out of memory is not contained here.
RenderedSlide render_slide_guarded(const model::Presentation& presentation, std::size_t index,
                                   const RenderOptions& options);

// The calling thread's state, created with the defaults on first use. The
// first state of the process also sets the allocator's thresholds once, so
// that the large blocks of a slide (canvas, layers, pixels, PNG buffers)
// are kept and reused rather than returned to the system and faulted in
// again for every slide.
SlideRenderState& init_slide_render_state();
// Replaces the calling thread's state with a fresh default one.
void reset_slide_render_state();

}  // namespace vantrel::render
