// Hyperlink actions: the "ppaction://" command of a click or hover link and
// the relationship it names, kept as data. Nothing is opened or run: slide
// jumps resolve to slide ids, show jumps to show names, and every other
// target stays text.
#include <optional>
#include <string>
#include <string_view>

#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/relationships.hpp"

namespace vantrel::pptx {
namespace {

namespace link = model::hyperlink;
using model::HyperlinkKind;

// The six action prefixes, tried with starts_with in read_kind. kShowJump ends in "jump=" so that
// only the keyword remains after it, and kCustomShow ends in "?" so that only the query remains.
constexpr std::string_view kShowJump = "ppaction://hlinkshowjump?jump=";
constexpr std::string_view kSlideJump = "ppaction://hlinksldjump";
constexpr std::string_view kCustomShow = "ppaction://customshow?";
constexpr std::string_view kProgram = "ppaction://program";
constexpr std::string_view kMedia = "ppaction://media";
constexpr std::string_view kFile = "ppaction://hlinkfile";

// The match is exact and case-sensitive, so "NextSlide" or "nextslide&x" gives none, and read_kind
// then drops the whole hyperlink.
std::optional<HyperlinkKind> show_jump(std::string_view keyword) {
  if (keyword == "endshow") return link::EndShow{};
  if (keyword == "nextslide") return link::NextSlide{};
  if (keyword == "lastslide") return link::LastSlide{};
  if (keyword == "firstslide") return link::FirstSlide{};
  if (keyword == "previousslide") return link::PreviousSlide{};
  if (keyword == "lastslideviewed") return link::LastSlideViewed{};
  return std::nullopt;
}

// External targets and internal targets that are not among the reading's slide parts give none.
std::optional<std::uint32_t> slide_id_of(const ReadContext& ctx, const Relationship& relationship) {
  if (relationship.external) return std::nullopt;
  const auto found = ctx.slide_ids_by_part.find(normalize_part_name(relationship.target_part));
  if (found == ctx.slide_ids_by_part.end()) return std::nullopt;
  return found->second;
}

// The value after `prefix` of the first "&"-separated parameter that begins with it.
std::optional<std::string_view> query_parameter(std::string_view query, std::string_view prefix) {
  // Walks the query one parameter at a time. For "id=5&return=true" with prefix "return=", the
  // first pass sees "id=5" and drops "id=5&", and the second pass returns "true". An empty query
  // or a last parameter without the prefix gives none.
  while (true) {
    const auto end = query.find('&');
    const std::string_view parameter = query.substr(0, end);
    if (parameter.starts_with(prefix)) return parameter.substr(prefix.size());
    if (end == std::string_view::npos) return std::nullopt;
    query.remove_prefix(end + 1);
  }
}

HyperlinkKind custom_show_jump(const ReadContext& ctx, std::string_view query) {
  // A missing id becomes "0" and is looked up like any other id.
  const std::string id(query_parameter(query, "id=").value_or("0"));
  const auto return_flag = query_parameter(query, "return=");
  // Only an explicit "0" or "false" turns return off. An absent return parameter, or any other
  // value, returns to the show.
  const bool returns = !(return_flag == "0" || return_flag == "false");
  const auto show = ctx.custom_show_names.find(id);
  // An id that names no known custom show is kept as the show name itself.
  return link::CustomShow{show != ctx.custom_show_names.end() ? show->second : id, returns};
}

std::optional<HyperlinkKind> read_kind(const ReadContext& ctx, std::string_view action,
                                       const Relationship* relationship) {
  // The first matching prefix decides the kind. When its handling fails, the result is none, and
  // the later prefixes are not tried.
  if (action.starts_with(kShowJump)) return show_jump(action.substr(kShowJump.size()));
  if (action.starts_with(kSlideJump)) {
    // A slide jump needs a relationship that resolves to a slide of this presentation; otherwise
    // the link is dropped.
    if (relationship == nullptr) return std::nullopt;
    const auto slide = slide_id_of(ctx, *relationship);
    if (!slide) return std::nullopt;
    return link::Slide{*slide};
  }
  if (action.starts_with(kCustomShow)) return custom_show_jump(ctx, action.substr(kCustomShow.size()));
  // A program link keeps the relationship's target as text, or an empty string when there is no
  // relationship.
  if (action.starts_with(kProgram)) return link::Program{relationship ? relationship->target_part : std::string()};
  if (action.starts_with(kMedia)) return link::Media{};
  // An empty action is a plain hyperlink and needs both a written and a resolved target. A target
  // that is a slide becomes a slide jump; anything else stays its target text.
  if (action.empty() || action.starts_with(kFile)) {
    if (relationship == nullptr || relationship->target.empty() || relationship->target_part.empty())
      return std::nullopt;
    if (const auto slide = slide_id_of(ctx, *relationship)) return link::Slide{*slide};
    return link::Target{relationship->target_part};
  }
  // Any other ppaction command, or unrecognised text, drops the hyperlink.
  return std::nullopt;
}

}  // namespace

std::optional<model::HyperlinkAction> read_hyperlink_action(ReadContext& ctx, const PartContext& part,
                                                            const XmlElement& element) {
  const Relationship* relationship = nullptr;
  // A missing r:id, or one the part does not know, leaves relationship null; read_kind decides
  // whether the link survives without it.
  if (const auto id = attr(element, "r:id")) relationship = find_relationship(part, *id);
  // An absent action reads as empty, which is the plain hyperlink case.
  auto kind = read_kind(ctx, attr(element, "action").value_or(""), relationship);
  if (!kind) return std::nullopt;

  model::HyperlinkAction action;
  action.tooltip = std::string(attr(element, "tooltip").value_or(""));
  action.action = std::move(*kind);
  // The sound resolves like a blip: r:embed first, then r:link.
  if (const XmlElement* sound = child(element, "snd")) action.sound = read_blip_reference(ctx, part, *sound);
  action.highlight_click = attr_bool(element, "highlightClick").value_or(false);
  action.end_sound = attr_bool(element, "endSnd").value_or(false);
  return action;
}

}  // namespace vantrel::pptx
