/*
 * Turns a PPTX byte buffer into a loaded presentation in a fixed order. The package's
 * officeDocument relationship names the presentation part, whose root must be a presentation
 * element, and its master and slide lists drive the rest. Masters and layouts stay parsed for the
 * whole read, while slides are first scanned only for their shape ids, so the id counter is seeded
 * before any new id is handed out. Slides are then given ids and read one at a time, followed by
 * the presentation-wide steps, the geometry and anchor passes, the media and the last used id.
 */
#include "vantrel/pptx/read_presentation.hpp"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "read/finishing/finishing.hpp"
#include "read/log_target.hpp"
#include "read/masters/masters.hpp"
#include "read/presentation/presentation_part.hpp"
#include "read/reader_steps.hpp"
#include "read/slides/slides.hpp"
#include "vantrel/core/format.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/shape_reader.hpp"

namespace vantrel::pptx {
namespace {

// Used when no package relationship has type officeDocument.
constexpr std::string_view kDefaultPresentationPart = "ppt/presentation.xml";

std::string presentation_part_name(std::span<const Relationship> package_relationships) {
  // The first officeDocument relationship wins.
  for (const Relationship& rel : package_relationships)
    if (rel.type_name == "officeDocument") return rel.target_part;
  return std::string(kDefaultPresentationPart);
}

// The text after the first ":" of a qualified name, or the whole name.
std::string_view after_first_colon(std::string_view name) {
  const auto colon = name.find(':');
  // Only the prefix is dropped, so both p:presentation and an unprefixed presentation match.
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Masters, then every layout their relationships name (each once), kept
// parsed for the whole reading.
ParsedParts parse_masters_and_layouts(const Package& package, std::span<const std::string> master_names) {
  ParsedParts parsed;
  for (const std::string& name : master_names) load_into_parsed_parts(parsed, package, name);
  std::unordered_set<std::string> layouts_seen;
  for (const std::string& master : master_names)
    for (const Relationship& rel : read_part_relationships(package, master))
      if (rel.type_name == "slideLayout" && layouts_seen.insert(normalize_part_name(rel.target_part)).second)
        load_into_parsed_parts(parsed, package, rel.target_part);
  return parsed;
}

// Parses each slide (each part once) for its shape ids, which the id seed
// takes in, and drops its tree: the slide step parses a slide again when it
// reads it, so that no more than one slide's tree is held at a time, however
// many large slides a deck has. The keys of the slides that loaded.
std::unordered_set<std::string> scan_slides(ParsedParts& parsed, const Package& package,
                                            std::span<const SlideIdRef> slides) {
  std::unordered_set<std::string> loaded;
  for (const SlideIdRef& slide : slides) {
    std::string key = normalize_part_name(slide.part_name);
    // A part already scanned is not parsed again.
    if (loaded.contains(key)) continue;
    ParsedParts scanned;
    load_into_parsed_parts(scanned, package, slide.part_name);
    // A slide that yields no root stays out of the loaded set, so build_slide_list later reports
    // it as unreadable.
    if (scanned.roots.empty()) continue;
    // Only the largest shape id is carried over; scanned goes out of scope at the end of the
    // iteration, freeing the tree.
    parsed.max_shape_id = std::max(parsed.max_shape_id, scanned.max_shape_id);
    loaded.insert(std::move(key));
  }
  return loaded;
}

std::vector<SlideEntry> build_slide_list(ReadContext& ctx, const std::unordered_set<std::string>& loaded,
                                         std::span<const SlideIdRef> slides,
                                         std::vector<std::string>& unreadable_slides) {
  std::vector<SlideEntry> entries;
  for (const SlideIdRef& slide : slides) {
    std::string key = normalize_part_name(slide.part_name);
    // Whether a slide is listed is decided here from the scan alone; a slide that scanned fine
    // still gets an id even if read_slide later fails.
    if (!loaded.contains(key)) {
      core::warn(kReadLogTarget, "pptx: slide {} is missing or unreadable; skipped", slide.part_name);
      unreadable_slides.push_back(slide.part_name);
      continue;
    }
    // Each listed slide draws the next id from the counter seeded from the scanned shape ids.
    const std::uint32_t id = take_next_id(ctx);
    ctx.slide_ids_by_part.insert_or_assign(std::move(key), id);
    entries.push_back({slide.part_name, slide.id, id});
  }
  return entries;
}

void read_slides(ReadContext& ctx, std::span<const SlideEntry> entries, SlideStepContext& step,
                 model::Presentation& presentation, SlideIdsBySldId& slide_ids_by_sld_id) {
  for (const SlideEntry& entry : entries) {
    auto slide = read_slide(ctx, entry, step);
    if (!slide) continue;
    // Only slides that read successfully enter the sldId map, so sections and other lookups by
    // sldId skip a slide that failed.
    slide_ids_by_sld_id.insert_or_assign(entry.sld_id, entry.slide_id);
    presentation.slides.push_back(std::make_shared<model::Slide>(std::move(*slide)));
  }
}

}  // namespace

core::Result<LoadedPresentation, ConvertError> read_presentation(std::span<const std::uint8_t> input) {
  auto opened = read_package(input);
  if (!opened) return core::make_err(opened.error());
  const Package& package = opened.value();

  // The empty part name reads the package-level relationships.
  const std::vector<Relationship> package_relationships = read_part_relationships(package, "");
  const std::string part_name = presentation_part_name(package_relationships);
  const auto root = load_part_tree(package, part_name);
  if (!root) return core::make_err(ConvertError::not_pptx(core::format("missing or unreadable {}", part_name)));
  // Only the local name is compared, so a root of any prefix is accepted if it is a presentation
  // element.
  if (after_first_colon(root->name) != "presentation")
    return core::make_err(ConvertError::not_pptx(core::format("{} is not a presentation part", part_name)));
  const PartContext part = build_part_context(package, part_name, *root);

  // Both lists are read from the root before any other part is parsed.
  const std::vector<std::string> master_names = read_master_list(*root, part);
  const std::vector<SlideIdRef> slide_refs = read_slide_list(*root, part);

  ParsedParts parsed = parse_masters_and_layouts(package, master_names);
  // The scan must finish before the context exists, because the seed on the next line needs the
  // shape ids of every slide.
  const std::unordered_set<std::string> loaded_slides = scan_slides(parsed, package, slide_refs);
  ReadContext ctx{package};
  ctx.last_id = id_counter_seed(parsed);

  LoadedPresentation loaded;
  const std::vector<SlideEntry> slide_list =
      build_slide_list(ctx, loaded_slides, slide_refs, loaded.unreadable_slides);
  read_custom_show_names(ctx, *root);

  model::Presentation presentation = start_presentation(ctx, part, *root);
  // Table styles are read before masters and slides, so ctx.table_style_ids is already filled when
  // they are read.
  read_table_styles_part(ctx, part, presentation);

  LayoutIdsByPart layout_ids_by_part;
  read_masters(ctx, parsed, master_names, presentation, layout_ids_by_part);
  add_default_master_if_none(ctx, presentation);

  NotesCache notes_cache;
  // default_layout_id is taken after add_default_master_if_none has run.
  SlideStepContext step{layout_ids_by_part, default_layout_id(presentation), part, notes_cache};
  SlideIdsBySldId slide_ids_by_sld_id;
  read_slides(ctx, slide_list, step, presentation, slide_ids_by_sld_id);

  // Sections need the sldId map, so they come after the slide step.
  read_sections(ctx, part, *root, slide_ids_by_sld_id, presentation);
  presentation.custom_data = read_customer_data(ctx, part, *root);
  read_custom_shows(ctx, part, *root, presentation);
  read_view_properties(ctx, part, presentation);
  read_show_properties(ctx, part, presentation);
  read_notes_and_handout_masters(ctx, part, *root, presentation);
  read_document_properties(ctx, package_relationships, presentation);
  read_carried_parts(ctx, part, presentation);

  // These passes run over the finished presentation, after every part has been read.
  fill_in_geometry(presentation);
  normalize_anchors(presentation);
  presentation.header_footer = gather_header_footer(presentation);
  presentation.embedded_fonts = read_embedded_fonts(ctx, part, *root);

  // Media is moved out of the context last, after every step that could register more.
  presentation.media = std::move(ctx.media.items);
  // The context's counter becomes the last used id before update_last_used_id is applied.
  presentation.last_used_id = ctx.last_id;
  model::update_last_used_id(presentation);
  loaded.presentation = std::move(presentation);
  return loaded;
}

}  // namespace vantrel::pptx
