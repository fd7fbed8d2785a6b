// The drawing guides of the view properties part.
#include <algorithm>
#include <cmath>

#include "read/reader_steps.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx {
namespace {

// Guide positions are in eighths of a point.
constexpr double kGuideUnit = 0.125;

// The first `limit` children named `local`; a guide whose position is not
// finite is dropped but counted.
std::vector<model::Guide> collect_guides(const XmlElement& list, std::string_view local, std::size_t limit) {
  std::vector<model::Guide> guides;
  std::size_t seen = 0;
  for (const XmlElement& element : children_named(list, local)) {
    if (seen++ == limit) break;
    const auto pos = attr(element, "pos");
    const double position = (pos ? core::parse_f64(*pos).value_or(0.0) : 0.0) * kGuideUnit;
    if (!std::isfinite(position)) continue;
    guides.push_back({position, attr(element, "orient") != std::optional<std::string_view>("horz")});
  }
  return guides;
}

}  // namespace

void read_view_properties(ReadContext& ctx, const PartContext& part, model::Presentation& presentation) {
  const auto rel = std::find_if(part.relationships.begin(), part.relationships.end(),
                                [](const Relationship& r) { return r.type_name == "viewProps"; });
  if (rel == part.relationships.end()) return;
  const auto root = parse_xml_part(ctx.package, rel->target_part);
  if (!root) return;
  const XmlElement* slide_view = first_descendant(*root, "slideViewPr");
  const XmlElement* guide_list = slide_view != nullptr ? first_descendant(*slide_view, "guideLst") : nullptr;
  if (guide_list == nullptr) return;
  presentation.guides = collect_guides(*guide_list, "guide", limits::kMaxGuides);
}

}  // namespace vantrel::pptx
