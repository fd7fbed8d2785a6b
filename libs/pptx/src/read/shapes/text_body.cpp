// Text bodies (txBody): body properties, list style and paragraphs. Every
// property is kept as set or unset; inheritance is the model's matter.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "shape_tree_readers.hpp"
#include "shared_text_properties.hpp"
#include "read/units.hpp"
#include "vantrel/core/numbers.hpp"
#include "vantrel/geom/text_warp.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

// Autofit font scales below this are taken as this.
constexpr double kMinFontScale = 0.01;

std::optional<double> points_attr(const XmlElement& element, std::string_view name) {
  const auto v = attr_i64(element, name);
  if (!v) return std::nullopt;
  return static_cast<double>(*v) / kEmuPerPoint;
}

std::optional<model::TextAnchor> parse_anchor(std::optional<std::string_view> keyword) {
  if (keyword == "t") return model::TextAnchor::t;
  if (keyword == "ctr") return model::TextAnchor::ctr;
  if (keyword == "b") return model::TextAnchor::b;
  if (keyword == "just") return model::TextAnchor::just;
  if (keyword == "dist") return model::TextAnchor::dist;
  return std::nullopt;
}

model::NormalAutofit read_normal_autofit(const XmlElement& element) {
  model::NormalAutofit autofit;
  if (const auto scale = attr_f64(element, "fontScale"))
    autofit.font_scale = std::clamp(*scale / kPercentUnit, kMinFontScale, 1.0);
  const double reduction = attr_f64(element, "lnSpcReduction").value_or(0.0);
  autofit.line_spacing_reduction = std::clamp(reduction / kPercentUnit, 0.0, 1.0);
  return autofit;
}

// The preset and adjust values of a prstTxWarp; the adjust list reaches only
// as far as the highest index given, the gaps filled with the preset's defaults.
void read_text_warp(model::BodyProperties& body, const XmlElement& warp) {
  body.warp_preset.reset();
  body.warp_adjust.clear();
  const auto preset = attr(warp, "prst");
  if (!preset || preset->empty() || *preset == "textNoShape") return;
  body.warp_preset = std::string(*preset);
  const XmlElement* av_lst = child(warp, "avLst");
  if (av_lst == nullptr) return;
  const std::span<const double> defaults = geom::warp_default_adjusts(*preset);
  std::size_t looked_at = 0;
  for (const XmlElement& gd : children_named(*av_lst, "gd")) {
    if (looked_at++ == limits::kMaxWarpGuides) break;
    const auto guide = shapes::read_adjust_guide(gd, limits::kMaxWarpAdjustNumber);
    if (!guide) continue;
    while (body.warp_adjust.size() <= guide->index) {
      const std::size_t j = body.warp_adjust.size();
      body.warp_adjust.push_back(j < defaults.size() ? defaults[j] : 0.0);
    }
    body.warp_adjust[guide->index] =
        std::clamp(guide->value, -limits::kMaxWarpAdjustMagnitude, limits::kMaxWarpAdjustMagnitude);
  }
}

model::BodyProperties read_body_properties(const XmlElement& body_pr) {
  model::BodyProperties body;
  body.left_inset = points_attr(body_pr, "lIns");
  body.top_inset = points_attr(body_pr, "tIns");
  body.right_inset = points_attr(body_pr, "rIns");
  body.bottom_inset = points_attr(body_pr, "bIns");
  if (const auto rot = attr_f64(body_pr, "rot")) body.rotation = *rot / kAngleUnit;
  body.column_spacing = points_attr(body_pr, "spcCol");
  if (const auto columns = attr_i64(body_pr, "numCol"))
    body.column_count = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*columns, 1, limits::kMaxTextColumns));
  body.anchor = parse_anchor(attr(body_pr, "anchor"));
  body.anchor_center = attr_bool(body_pr, "anchorCtr");
  body.rtl_columns = attr_bool(body_pr, "rtlCol");
  body.upright = attr_bool(body_pr, "upright");
  body.space_first_last_para = attr_bool(body_pr, "spcFirstLastPara");
  if (const auto wrap = attr(body_pr, "wrap")) body.wrap = *wrap != "none";
  if (const auto vert = attr(body_pr, "vert")) body.vertical = model::parse_text_vertical(*vert);
  for (const XmlNode& node : body_pr.children) {
    const auto* c = std::get_if<XmlElement>(&node);
    if (c == nullptr) continue;
    const std::string_view name = local_name(c->name);
    if (name == "spAutoFit") body.autofit = model::ShapeAutofit{};
    if (name == "noAutofit") body.autofit = model::NoAutofit{};
    if (name == "normAutofit") body.autofit = read_normal_autofit(*c);
    if (name == "prstTxWarp") read_text_warp(body, *c);
  }
  return body;
}

// Paragraphs past the reading's text budget are kept empty while its
// allowance of empty paragraphs lasts, and left out after that. The list
// ends no larger than it needs to be, so that what the budget is charged
// per paragraph is what the list holds.
std::vector<model::Paragraph> collect_paragraphs(ReadContext& ctx, const PartContext& part, const XmlElement& body) {
  std::vector<model::Paragraph> paragraphs;
  for (const XmlElement& p : children_named(body, "p")) {
    if (paragraphs.size() == limits::kMaxParagraphsPerBody) break;
    if (!shapes::text_budget_has_room(ctx)) {
      if (!shapes::take_empty_paragraph(ctx)) break;
      paragraphs.emplace_back();
      continue;
    }
    paragraphs.push_back(shapes::read_paragraph(ctx, part, p));
    shapes::charge_paragraph(ctx, paragraphs.back());
  }
  paragraphs.shrink_to_fit();
  return paragraphs;
}

}  // namespace

model::TextBody read_text_body(ReadContext& ctx, const PartContext& part, const XmlElement& element) {
  model::TextBody body;
  if (const XmlElement* body_pr = child(element, "bodyPr")) body.body = read_body_properties(*body_pr);
  if (const XmlElement* list_style = child(element, "lstStyle"))
    body.list_style = read_list_style(ctx, part, *list_style);
  body.paragraphs = collect_paragraphs(ctx, part, element);
  return body;
}

}  // namespace vantrel::pptx
