// Table styles: the tblStyle elements of the table-styles part read into the
// model's TableStyle records, and the catalogue of the 37 built-in styles
// with the lookup that turns a table's tableStyleId into a catalogue id.
//
//  collect_table_styles       the first 256 tblStyle children of the part's root
//  builtin_table_styles       the catalogue, in its fixed order
//  table_style_synthetic_guid the braced identifier that stands for a catalogue id
//  builtin_table_style_by_guid   a style identifier to its catalogue id, else unchanged
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/model/table_style.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

struct BuiltinTableStyle {
  std::string id;            // "none", "grid", "light1-tx1" ... "dark1-accent6"
  std::string display_name;  // "No Style, No Grid" ... "Dark Style 1 - Accent 6"
};

// tblStyle children beyond the limit are not looked at; those without a
// styleId are dropped but count.
std::vector<model::TableStyle> collect_table_styles(std::span<const XmlNode> children, const PartContext& part,
                                                    ReadContext& ctx);
// None only when the element has no styleId.
std::optional<model::TableStyle> read_table_style(const XmlElement& element, const PartContext& part,
                                                  ReadContext& ctx);
std::vector<std::string> collect_table_style_ids(std::span<const model::TableStyle> styles);

// Built anew on each call.
std::vector<BuiltinTableStyle> builtin_table_styles();
// "{XXXXXXXX-XXXX-4XXX-8XXX-XXXXXXXXXXXX}", upper-case hexadecimal, from two
// FNV-1a hashes of the id.
std::string table_style_synthetic_guid(std::string_view catalogue_id);
// Whether the text, ASCII upper-cased, is the synthetic identifier of a catalogue entry.
bool builtin_table_style_by_synthetic_guid(std::string_view text);
// A well-known or synthetic identifier (any case) to its catalogue id; any
// other text unchanged, and "none" for the empty text.
std::string builtin_table_style_by_guid(std::string_view text);

}  // namespace vantrel::pptx
