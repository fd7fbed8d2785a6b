// Shape properties (spPr), transforms (xfrm) and shape styles (style). They
// only read: placeholder and theme inheritance is resolved by the model later.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shape_tree_readers.hpp"
#include "read/units.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/geom/preset.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::shapes {
namespace {

// The coordinate space of a custom geometry on a shape without transform.
constexpr double kDefaultCustomSpace = 21600.0;

// A length attribute in points: the EMU value divided by kEmuPerPoint, or 0 when the element is
// null or the attribute is missing or not an integer, so an absent off reads as the origin.
double emu_attr(const XmlElement* element, std::string_view name) {
  if (element == nullptr) return 0.0;
  const auto v = attr_i64(*element, name);
  return v ? static_cast<double>(*v) / kEmuPerPoint : 0.0;
}

// Sizes are clamped at 0, so a negative cx or cy reads as 0.
double extent_attr(const XmlElement* element, std::string_view name) {
  return std::fmax(emu_attr(element, name), 0.0);
}

// The preset's defaults with each qualifying gd value in place; empty when
// no gd qualifies, so that the geometry builder uses the defaults itself.
std::vector<double> read_preset_adjusts(const XmlElement& prst_geom, std::string_view name) {
  // Without an avLst the result is empty at once, even for a preset that has defaults.
  const XmlElement* av_lst = child(prst_geom, "avLst");
  if (av_lst == nullptr) return {};
  std::vector<double> adjusts;
  // An unknown preset name leaves the list empty, so only the gd values go in, with any gap before
  // them filled with 0.
  if (const auto* preset = geom::find_preset(name))
    adjusts.assign(preset->default_adjusts.begin(), preset->default_adjusts.end());
  bool stored = false;
  std::size_t looked_at = 0;
  for (const XmlElement& gd : children_named(*av_lst, "gd")) {
    // The limit counts every gd looked at, rejected ones included, so a run of unusable guides
    // still stops the loop.
    if (looked_at++ == limits::kMaxPresetAdjustGuides) break;
    const auto guide = read_adjust_guide(gd, limits::kMaxPresetAdjustNumber);
    if (!guide) continue;
    // A guide past the end grows the list: with two defaults, adj5 gives index 4, the list becomes
    // five long and indices 2 and 3 hold 0.
    if (guide->index >= adjusts.size()) adjusts.resize(guide->index + 1, 0.0);
    adjusts[guide->index] = guide->value;
    stored = true;
  }
  if (!stored) adjusts.clear();
  return adjusts;
}

// The shape's size in the file's units, which a custom geometry's paths
// without a size of their own are drawn in.
std::pair<double, double> custom_geometry_space(const model::Shape& shape) {
  // With no transform the paths are drawn in a square of kDefaultCustomSpace on each side.
  if (!shape.transform) return {kDefaultCustomSpace, kDefaultCustomSpace};
  // Multiplying by kEmuPerPoint undoes emu_attr's division and gives back the file's units; this
  // reads shape.transform, so xfrm must be read before custGeom.
  return {std::round(shape.transform->cx * kEmuPerPoint), std::round(shape.transform->cy * kEmuPerPoint)};
}

void read_3d_settings(const PartContext& part, model::Shape& shape, const XmlElement& sp_pr) {
  // No scene3d or sp3d child means the shape's effects stay as they are and no effect list is
  // created.
  std::string xml = keep_first_matching_child_xml(sp_pr.children, part);
  if (xml.empty()) return;
  // Starts from the effects already on the shape, so an effectLst read just before is kept and
  // only the 3-D fields change.
  model::EffectList effects = shape.effects ? *shape.effects : model::EffectList{};
  const XmlElement* bevel = child_path(sp_pr, {"sp3d", "bevelT"});
  if (bevel != nullptr) {
    const auto prst = attr(*bevel, "prst");
    // A bevelT without prst gets the preset "circle".
    effects.bevel_preset = std::string(prst.value_or("circle"));
  } else {
    // Cleared so that a bevel from an earlier effect list does not outlive an sp3d without bevelT.
    effects.bevel_preset.reset();
  }
  effects.scene3d_xml = std::move(xml);
  shape.effects = std::move(effects);
}

bool is_scene3d_or_sp3d(const XmlElement& element) {
  const std::string_view name = local_name(element.name);
  return name == "scene3d" || name == "sp3d";
}

model::StyleRef read_style_ref(const XmlElement* element) {
  model::StyleRef ref;
  if (element == nullptr) return ref;
  // The index is cast with saturation to 32 bits and then capped at kMaxStyleRefIndex, so any
  // oversized idx becomes that cap.
  if (const auto idx = attr_i64(*element, "idx"))
    ref.idx = std::min(core::saturating_int_cast<std::uint32_t>(*idx), limits::kMaxStyleRefIndex);
  if (auto color = read_first_color(*element)) ref.color = std::move(*color);
  return ref;
}

}  // namespace

// A missing off or ext reads as 0; rot is divided by kAngleUnit and defaults to 0, and a missing
// flip is false.
TransformRead read_transform(const XmlElement& xfrm) {
  TransformRead read;
  const XmlElement* off = child(xfrm, "off");
  const XmlElement* ext = child(xfrm, "ext");
  read.transform.x = emu_attr(off, "x");
  read.transform.y = emu_attr(off, "y");
  read.transform.cx = extent_attr(ext, "cx");
  read.transform.cy = extent_attr(ext, "cy");
  read.transform.rotation = attr_f64(xfrm, "rot").value_or(0.0) / kAngleUnit;
  read.transform.flip_h = attr_bool(xfrm, "flipH").value_or(false);
  read.transform.flip_v = attr_bool(xfrm, "flipV").value_or(false);
  const XmlElement* ch_off = child(xfrm, "chOff");
  const XmlElement* ch_ext = child(xfrm, "chExt");
  // One of chOff and chExt alone is ignored.
  if (ch_off != nullptr && ch_ext != nullptr) {
    read.child_frame = model::Transform2D{emu_attr(ch_off, "x"), emu_attr(ch_off, "y"),
                                          extent_attr(ch_ext, "cx"), extent_attr(ch_ext, "cy")};
  }
  return read;
}

void read_shape_properties(ReadContext& ctx, const PartContext& part, model::Shape& shape, const XmlElement& sp_pr) {
  if (const XmlElement* xfrm = child(sp_pr, "xfrm")) shape.transform = read_transform(*xfrm).transform;
  // prstGeom wins when both geometries are present; custGeom is only looked at without one.
  if (const XmlElement* prst_geom = child(sp_pr, "prstGeom")) {
    const std::string name(attr(*prst_geom, "prst").value_or("rect"));
    std::vector<double> adjusts = read_preset_adjusts(*prst_geom, name);
    shape.geometry = model::PresetGeometry{name, std::move(adjusts)};
  } else if (const XmlElement* cust_geom = child(sp_pr, "custGeom")) {
    // The path space comes from the transform just read from xfrm.
    const auto [width, height] = custom_geometry_space(shape);
    auto paths = read_custom_geometry_paths(*cust_geom, width, height, ctx.guide_budget);
    // A spent budget leaves the geometry as it was; the flag on ctx keeps the warning to one per
    // context.
    if (!paths) {
      // Past the budget the geometry is one the shape cannot use: it keeps its box.
      if (!ctx.guide_budget_spent) core::warn(kShapesLogTarget, "pptx: custom geometry guide budget spent");
      ctx.guide_budget_spent = true;
    } else if (!paths->empty()) {
      shape.geometry = model::CustomGeometry{std::move(*paths)};
    }
  }
  // The fill is assigned whatever read_fill returns, replacing any fill the shape held.
  shape.fill = read_fill(ctx, part, sp_pr);
  if (const XmlElement* ln = child(sp_pr, "ln")) shape.line = read_line(ctx, part, *ln);
  if (const XmlElement* effects = child(sp_pr, "effectLst")) shape.effects = read_effect_list(*effects);
  // Last, so the 3-D settings merge into the effect list from effectLst instead of being
  // overwritten by it.
  read_3d_settings(part, shape, sp_pr);
}

model::ShapeStyle read_shape_style(const XmlElement& style) {
  model::ShapeStyle read;
  read.line_ref = read_style_ref(child(style, "lnRef"));
  read.fill_ref = read_style_ref(child(style, "fillRef"));
  read.effect_ref = read_style_ref(child(style, "effectRef"));
  // Unlike the other three references, the font reference keeps idx as text and its colour as an
  // optional.
  if (const XmlElement* font_ref = child(style, "fontRef")) {
    if (const auto idx = attr(*font_ref, "idx")) read.font_ref.idx = std::string(*idx);
    read.font_ref.color = read_first_color(*font_ref);
  }
  return read;
}

std::optional<model::ShapeStyle> read_optional_style(const XmlElement& element) {
  const XmlElement* style = child(element, "style");
  if (style == nullptr) return std::nullopt;
  return read_shape_style(*style);
}

void mark_placeholder_without_geometry(model::Shape& shape, const XmlElement* sp_pr) {
  if (!shape.placeholder) return;
  // Either geometry element counts, even one that gave no usable geometry, so such a placeholder
  // keeps whatever read_shape_properties left.
  if (sp_pr != nullptr && (child(*sp_pr, "prstGeom") != nullptr || child(*sp_pr, "custGeom") != nullptr)) return;
  shape.geometry = model::CustomGeometry{};
}

}  // namespace vantrel::pptx::shapes

namespace vantrel::pptx {

// Concatenates every scene3d and sp3d child in document order, each serialized with the part's
// root namespaces; other nodes are skipped, and the result is empty when none match.
std::string keep_first_matching_child_xml(std::span<const XmlNode> children, const PartContext& part) {
  std::string xml;
  for (const XmlNode& node : children) {
    const auto* element = std::get_if<XmlElement>(&node);
    if (element != nullptr && shapes::is_scene3d_or_sp3d(*element))
      xml += serialize_fragment(*element, part.root_namespaces);
  }
  return xml;
}

}  // namespace vantrel::pptx
