// Playback settings of the timing tree's video and audio nodes, copied onto
// the media shapes they target.
#include <cmath>

#include "read/reader_steps.hpp"
#include "read/timing/shape_index.hpp"
#include "read/timing/timing_values.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

// vol is divided by this and clamped to 0..1. For example, 80000 gives 0.8 and 150000 gives 1.
constexpr double kVolumeScale = 100'000.0;

void apply_media_node(const XmlElement& m, const XmlElement& node, model::MediaObject& media) {
  if (const auto volume = read_trimmed_f64(node, "vol"))
    media.volume = std::fmin(std::fmax(*volume / kVolumeScale, 0.0), 1.0);
  // mute is applied after vol, so a muted node ends at volume 0 whatever its vol says.
  if (attr_bool(node, "mute").value_or(false)) media.volume = 0.0;
  // Only an explicit showWhenStopped of false sets hide_when_stopped. These flags are set but
  // never cleared here, so a setting from an earlier node stays.
  if (attr_bool(node, "showWhenStopped") == false) media.hide_when_stopped = true;
  if (const XmlElement* time_node = child(node, "cTn"))
    if (attr(*time_node, "repeatCount") == "indefinite") media.looping = true;
  if (attr_bool(m, "fullScrn").value_or(false)) media.full_screen = true;
}

}  // namespace

void read_media_nodes(const XmlElement& timing, ShapeReadState& state, std::vector<model::Shape>& shapes) {
  std::vector<const XmlElement*> nodes;
  collect_descendants(timing, "video", 0, nodes);
  collect_descendants(timing, "audio", 0, nodes);
  // Video nodes come before audio nodes, and the joined list is cut to kMaxMediaNodes.
  if (nodes.size() > limits::kMaxMediaNodes) nodes.resize(limits::kMaxMediaNodes);
  std::optional<ShapeIndex<model::Shape>> index;
  for (const XmlElement* m : nodes) {
    const XmlElement* node = child(*m, "cMediaNode");
    if (!node) continue;
    const XmlElement* target = child_path(*node, {"tgtEl", "spTgt"});
    if (!target) continue;
    const auto spid = read_spid(*target, "spid");
    if (!spid) continue;
    // The timing's spid is mapped through state.id_map to the id the shape was kept under. A spid
    // with no mapping is ignored.
    const auto kept = state.id_map.find(*spid);
    if (kept == state.id_map.end()) continue;
    // The shape index is built only once a node resolves to a kept id, so a timing with no such
    // target never builds it.
    if (!index) index = index_shapes_by_id_mut(shapes);
    const auto found = index->find(kept->second);
    if (found == index->end()) continue;
    auto* media = std::get_if<model::shape_kind::Media>(&found->second->kind);
    if (!media) continue;
    apply_media_node(*m, *node, media->media);
  }
}

}  // namespace vantrel::pptx
