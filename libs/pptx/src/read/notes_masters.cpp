// The notes master and the handout master: read like slide masters, each
// with its own theme fallback, name and text style, and ids taken after every
// id of the earlier steps, the notes master first.
#include <memory>

#include "read/masters/masters.hpp"
#include "read/reader_steps.hpp"
#include "vantrel/model/theme.hpp"
#include "vantrel/pptx/drawingml.hpp"

namespace vantrel::pptx {
namespace {

const Relationship* first_of_type(const PartContext& part, std::string_view type_name) {
  for (const Relationship& rel : part.relationships)
    if (rel.type_name == type_name) return &rel;
  return nullptr;
}

struct LoadedMaster {
  XmlElement root;
  PartContext part;
  model::SlideMaster master;
};

// The part of the first relationship of that type, with a new master of that
// name holding the next id; none when there is no such relationship or its
// part does not load.
std::optional<LoadedMaster> start_master(ReadContext& ctx, const PartContext& presentation, std::string_view type_name,
                                         std::string name) {
  const Relationship* rel = first_of_type(presentation, type_name);
  if (rel == nullptr) return std::nullopt;
  auto root = load_part_tree(ctx.package, rel->target_part);
  if (!root) return std::nullopt;
  LoadedMaster loaded{std::move(*root), {}, {}};
  loaded.part = build_part_context(ctx.package, rel->target_part, loaded.root);
  loaded.master.id = take_next_id(ctx);
  loaded.master.name = std::move(name);
  loaded.master.theme = model::default_theme();
  return loaded;
}

}  // namespace

void read_notes_and_handout_masters(ReadContext& ctx, const PartContext& part, const XmlElement& /*root*/,
                                    model::Presentation& presentation) {
  if (auto notes = start_master(ctx, part, "notesMaster", "Notes Master")) {
    read_master_theme(ctx, notes->part.relationships, notes->master);
    read_common_slide_data(ctx, notes->part, notes->root, notes->master);
    if (const XmlElement* style = child(notes->root, "notesStyle"))
      notes->master.body_style = read_list_style(ctx, notes->part, *style);
    presentation.notes_master = std::make_shared<const model::SlideMaster>(std::move(notes->master));
  }
  if (auto handout = start_master(ctx, part, "handoutMaster", "Handout Master")) {
    if (!read_master_theme(ctx, handout->part.relationships, handout->master) && !presentation.masters.empty())
      handout->master.theme = presentation.masters.front()->theme;
    if (const XmlElement* c_sld = child(handout->root, "cSld"))
      if (const auto name = attr(*c_sld, "name"); name && !name->empty()) handout->master.name = std::string(*name);
    read_common_slide_data(ctx, handout->part, handout->root, handout->master);
    presentation.handout_master = std::make_shared<const model::SlideMaster>(std::move(handout->master));
  }
}

}  // namespace vantrel::pptx
