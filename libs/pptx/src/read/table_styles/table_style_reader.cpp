/*
 * Reads the tblStyle elements of a table-styles part into model table styles. collect_table_styles
 * picks the tblStyle children up to a limit. read_table_style keeps each style's id, name and
 * serialized element, then reads the background and each recognised part child in document order.
 * Each part's tcTxStyle and tcStyle go through the text and cell readers, and fills, borders and
 * background fills go through the shared DrawingML fill, line and colour readers with the caller's
 * ReadContext and PartContext. collect_table_style_ids lists the ids afterwards in the same order.
 */
#include <array>

#include "vantrel/core/numbers.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/table_styles.hpp"
#include "read/table_styles/ascii_upper.hpp"

namespace vantrel::pptx {
namespace {

// Pairs a part element's local name with its kind; the names must match exactly, case included.
struct PartKindName {
  std::string_view name;
  model::TablePartKind kind;
};

constexpr std::array<PartKindName, 13> kPartKinds{{
    {"wholeTbl", model::TablePartKind::wholeTbl}, {"band1H", model::TablePartKind::band1H},
    {"band2H", model::TablePartKind::band2H},     {"band1V", model::TablePartKind::band1V},
    {"band2V", model::TablePartKind::band2V},     {"lastCol", model::TablePartKind::lastCol},
    {"firstCol", model::TablePartKind::firstCol}, {"lastRow", model::TablePartKind::lastRow},
    {"firstRow", model::TablePartKind::firstRow}, {"seCell", model::TablePartKind::seCell},
    {"swCell", model::TablePartKind::swCell},     {"neCell", model::TablePartKind::neCell},
    {"nwCell", model::TablePartKind::nwCell},
}};

// Linear scan of the thirteen entries; a name not in the table gives none, which makes
// read_table_style skip that child.
std::optional<model::TablePartKind> part_kind(std::string_view local) {
  for (const PartKindName& entry : kPartKinds)
    if (entry.name == local) return entry.kind;
  return std::nullopt;
}

// Skips text and other non-element nodes; null when the element has no element child.
const XmlElement* first_child_element(const XmlElement& element) {
  for (const XmlNode& node : element.children)
    if (const auto* e = std::get_if<XmlElement>(&node)) return e;
  return nullptr;
}

// fillRef or lnRef: the index clamped to 32 bits, the first colour child or accent1.
model::StyleRef read_style_ref(const XmlElement& element) {
  model::StyleRef ref;
  // A missing idx reads as 0 before the cast.
  ref.idx = core::saturating_int_cast<std::uint32_t>(attr_i64(element, "idx").value_or(0));
  ref.color = read_first_color(element).value_or(model::scheme_color(model::SchemeColor::accent1));
  return ref;
}

// Tri-state: none when the attribute is absent, true only for exactly "on", false for any other
// value, so a style can leave bold or italic unset rather than off.
std::optional<bool> read_on_flag(const XmlElement& element, std::string_view name) {
  const auto value = attr(element, name);
  if (!value) return std::nullopt;
  return *value == "on";
}

model::TableTextStyle read_text_style(const XmlElement& tc_tx_style) {
  model::TableTextStyle style;
  // Stays none when tcTxStyle has no colour child.
  style.color = read_first_color(tc_tx_style);
  style.bold = read_on_flag(tc_tx_style, "b");
  style.italic = read_on_flag(tc_tx_style, "i");
  return style;
}

// An explicit ln wins over an lnRef when both are present; with neither, the caller's slot is set
// to none even though the border element exists.
std::optional<model::TableBorder> read_border(ReadContext& ctx, const PartContext& part, const XmlElement& border) {
  if (const XmlElement* ln = child(border, "ln")) return model::TableBorder{read_line(ctx, part, *ln)};
  if (const XmlElement* ln_ref = child(border, "lnRef")) return model::TableBorder{read_style_ref(*ln_ref)};
  return std::nullopt;
}

model::TableCellStyle read_cell_style(ReadContext& ctx, const PartContext& part, const XmlElement& tc_style) {
  model::TableCellStyle style;
  // The fill wrapper's first element child is passed on whatever its name; an empty wrapper leaves
  // fill unset.
  if (const XmlElement* fill = child(tc_style, "fill"))
    if (const XmlElement* first = first_child_element(*fill)) style.fill = read_fill_element(ctx, part, *first);
  // fillRef is read independently, so a style can carry both an explicit fill and a reference.
  if (const XmlElement* fill_ref = child(tc_style, "fillRef")) style.fill_ref = read_style_ref(*fill_ref);
  const XmlElement* borders = child(tc_style, "tcBdr");
  // Without tcBdr every border slot stays unset.
  if (borders == nullptr) return style;
  // Pointers into the local style, used only by the loop below before style is returned.
  const std::array<std::pair<std::string_view, std::optional<model::TableBorder>*>, 6> slots{{
      {"left", &style.border_left},
      {"right", &style.border_right},
      {"top", &style.border_top},
      {"bottom", &style.border_bottom},
      {"insideH", &style.border_inside_h},
      {"insideV", &style.border_inside_v},
  }};
  // Each side is looked up by its own name; sides that are absent keep their unset value.
  for (const auto& [name, slot] : slots)
    if (const XmlElement* border = child(*borders, name)) *slot = read_border(ctx, part, *border);
  return style;
}

model::TableCellStyle read_background(ReadContext& ctx, const PartContext& part, const XmlElement& tbl_bg) {
  model::TableCellStyle style;
  for (const XmlNode& node : tbl_bg.children) {
    const auto* element = std::get_if<XmlElement>(&node);
    // Takes the first element child whose local name ends in Fill, for example solidFill, and
    // stops there; later fill children are ignored.
    if (element == nullptr || !local_name(element->name).ends_with("Fill")) continue;
    style.fill = read_fill_element(ctx, part, *element);
    break;
  }
  if (const XmlElement* fill_ref = child(tbl_bg, "fillRef")) style.fill_ref = read_style_ref(*fill_ref);
  return style;
}

}  // namespace

std::optional<model::TableStyle> read_table_style(const XmlElement& element, const PartContext& part,
                                                  ReadContext& ctx) {
  // A tblStyle without styleId is dropped entirely.
  const auto style_id = attr(element, "styleId");
  if (!style_id) return std::nullopt;
  model::TableStyle style;
  // The id is stored upper-cased in ASCII, so ids differing only in ASCII case end up equal.
  style.style_id = ascii_upper(*style_id);
  style.name = std::string(attr(element, "styleName").value_or(""));
  // The whole tblStyle element is kept as XML text, serialized with the part's root namespaces.
  style.style_xml = serialize_fragment(element, part.root_namespaces);
  // tblBg is read here; it is not in kPartKinds, so the loop below skips it.
  if (const XmlElement* tbl_bg = child(element, "tblBg")) style.background = read_background(ctx, part, *tbl_bg);
  // Parts are kept in document order; a repeated kind produces a second entry rather than
  // replacing the first.
  for (const XmlNode& node : element.children) {
    const auto* part_element = std::get_if<XmlElement>(&node);
    if (part_element == nullptr) continue;
    const auto kind = part_kind(local_name(part_element->name));
    if (!kind) continue;
    model::TableStylePart style_part;
    style_part.kind = *kind;
    if (const XmlElement* text = child(*part_element, "tcTxStyle")) style_part.text_style = read_text_style(*text);
    if (const XmlElement* cell = child(*part_element, "tcStyle"))
      style_part.cell_style = read_cell_style(ctx, part, *cell);
    style.parts.push_back(std::move(style_part));
  }
  return style;
}

std::vector<model::TableStyle> collect_table_styles(std::span<const XmlNode> children, const PartContext& part,
                                                    ReadContext& ctx) {
  std::vector<model::TableStyle> out;
  std::size_t counted = 0;
  for (const XmlNode& node : children) {
    const auto* element = std::get_if<XmlElement>(&node);
    if (element == nullptr || local_name(element->name) != "tblStyle") continue;
    // counted includes tblStyle elements that are later dropped for lacking styleId. The
    // post-increment compares the old count, so with a limit of 2 the first two are read and the
    // third stops the loop.
    if (counted++ == limits::kMaxTableStyles) break;
    if (auto style = read_table_style(*element, part, ctx)) out.push_back(std::move(*style));
  }
  return out;
}

// Ids come out in the same order as the styles, duplicates included.
std::vector<std::string> collect_table_style_ids(std::span<const model::TableStyle> styles) {
  std::vector<std::string> ids;
  ids.reserve(styles.size());
  for (const model::TableStyle& style : styles) ids.push_back(style.style_id);
  return ids;
}

}  // namespace vantrel::pptx
