/*
 * Reads one slide part into a model::Slide. After loading the part and building its part context,
 * it resolves the layout id, reads the slide flags and colour-map override, then the common slide
 * data, transition, timing, extension XML, notes text and comments. One ShapeReadState is passed
 * to shape reading and then to timing and media reading, so timing is read after the shapes it
 * refers to exist. Notes text goes through the step's NotesCache, keyed by normalized part name,
 * so slides sharing a notes part receive the same shared record.
 */
#include "read/extension_lists.hpp"
#include "read/reader_steps.hpp"
#include "read/slides/slides.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/shape_reader.hpp"

namespace vantrel::pptx {
namespace {

// The first relationship of that type name, whatever its target.
const Relationship* first_of_type(const PartContext& part, std::string_view type_name) {
  for (const Relationship& rel : part.relationships)
    if (rel.type_name == type_name) return &rel;
  return nullptr;
}

std::uint32_t layout_id_of(const PartContext& part, const SlideStepContext& step) {
  const Relationship* rel = first_of_type(part, "slideLayout");
  // The step's default layout id is used when there is no slideLayout relationship or when its
  // normalized target is not in the map.
  if (rel == nullptr) return step.default_layout_id;
  const auto it = step.layout_ids_by_part.find(normalize_part_name(rel->target_part));
  return it == step.layout_ids_by_part.end() ? step.default_layout_id : it->second;
}

void read_common_data(ReadContext& ctx, const PartContext& part, ShapeReadState& state, const XmlElement& c_sld,
                      model::Slide& slide) {
  slide.name = std::string(attr(c_sld, "name").value_or(""));
  slide.custom_data = read_customer_data(ctx, part, c_sld);
  slide.background = read_background(ctx, part, c_sld);
  if (const XmlElement* sp_tree = child(c_sld, "spTree")) slide.shapes = read_shape_tree(ctx, part, state, *sp_tree, 0);
  if (const XmlElement* controls = child(c_sld, "controls")) {
    // Control pictures are appended after the shape tree's shapes, so they come last in the
    // slide's shape order.
    auto pictures = read_control_pictures(ctx, part, state, *controls);
    slide.shapes.insert(slide.shapes.end(), std::make_move_iterator(pictures.begin()),
                        std::make_move_iterator(pictures.end()));
  }
}

// The first sp directly in the tree that is a body placeholder (no type, or
// "body") with a txBody.
const XmlElement* first_body_placeholder_text(const XmlElement& sp_tree) {
  for (const XmlElement& sp : children_named(sp_tree, "sp")) {
    const XmlElement* ph = child_path(sp, {"nvSpPr", "nvPr", "ph"});
    if (ph == nullptr) continue;
    const auto type = attr(*ph, "type");
    // A placeholder qualifies when its type is absent or "body"; one without a txBody is passed
    // over and the search goes on.
    if (type && *type != "body") continue;
    if (const XmlElement* tx_body = child(sp, "txBody")) return tx_body;
  }
  return nullptr;
}

}  // namespace

std::optional<model::SharedRecord<model::TextBody>> read_notes_text(ReadContext& ctx, std::string_view notes_part,
                                                                   NotesCache& cache) {
  std::string key = normalize_part_name(notes_part);
  // A cache hit returns the stored shared record without loading the part again. A part that fails
  // to load returns none before anything is cached, so it is tried again for each slide that links
  // it.
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  const auto root = load_part_tree(ctx.package, notes_part);
  if (!root) return std::nullopt;
  const PartContext part = build_part_context(ctx.package, notes_part, *root);
  model::TextBody text;
  const XmlElement* sp_tree = child_path(*root, {"cSld", "spTree"});
  const XmlElement* tx_body = sp_tree != nullptr ? first_body_placeholder_text(*sp_tree) : nullptr;
  if (tx_body != nullptr) {
    text = read_text_body(ctx, part, *tx_body);
    // The list style is dropped, and a body whose paragraphs are all empty is reset to a default
    // body.
    text.list_style = {};
    if (model::paragraphs_are_empty(text)) text = {};
  }
  // An empty body is also cached when no body placeholder is found, so later slides skip the
  // search.
  model::SharedRecord<model::TextBody> shared(std::move(text));
  cache.emplace(std::move(key), shared);
  return shared;
}

std::optional<model::Slide> read_slide(ReadContext& ctx, const SlideEntry& entry, SlideStepContext& step) {
  const std::optional<XmlElement> tree = load_part_tree(ctx.package, entry.part_name);
  if (!tree) return std::nullopt;
  const XmlElement& root = *tree;
  const PartContext part = build_part_context(ctx.package, entry.part_name, root);

  model::Slide slide;
  slide.id = entry.slide_id;
  slide.layout_id = layout_id_of(part, step);
  // show defaults to true, so a slide is hidden only when show is given as false.
  slide.hidden = !attr_bool(root, "show").value_or(true);
  slide.show_master_shapes = attr_bool(root, "showMasterSp").value_or(true);
  if (const XmlElement* override_map = child_path(root, {"clrMapOvr", "overrideClrMapping"}))
    slide.color_map_override = collect_attribute_pairs(override_map->attributes);

  ShapeReadState state;
  if (const XmlElement* c_sld = child(root, "cSld")) read_common_data(ctx, part, state, *c_sld, slide);
  if (const XmlElement* transition = child(root, "transition"))
    slide.transition = read_transition(ctx, part, *transition);
  if (const XmlElement* timing = child(root, "timing")) {
    // Timing is read only after read_common_data has filled slide.shapes, because read_timing and
    // read_media_nodes take those shapes and the shared state.
    slide.timing = read_timing(state, *timing, slide.shapes);
    read_media_nodes(*timing, state, slide.shapes);
  }
  slide.extension_xml = read_part_extension_xml(root, part);
  if (const Relationship* notes = first_of_type(part, "notesSlide"))
    if (auto text = read_notes_text(ctx, notes->target_part, step.notes_cache)) slide.notes = std::move(*text);
  slide.comments = read_slide_comments(ctx, step.presentation_part, part);
  return slide;
}

}  // namespace vantrel::pptx
