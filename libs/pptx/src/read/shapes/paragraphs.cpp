// Paragraphs (p) and their runs: text runs split at line breaks, breaks,
// fields and math zones (one piece per math run), at most
// kMaxRunsPerParagraph of them. The pieces of a run split at its line breaks
// share one copy of its properties, and properties alike share one copy over
// the reading.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "shape_tree_readers.hpp"
#include "shared_text_properties.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx::shapes {
namespace {

bool is_line_break_char(char c) { return c == '\n' || c == '\v'; }

bool has_room(const model::Paragraph& paragraph) { return paragraph.runs.size() < limits::kMaxRunsPerParagraph; }

// The reading's copy of the properties an rPr gives; unset without one.
model::RunPropertiesHandle properties_of_r_pr(ReadContext& ctx, const PartContext& part, const XmlElement* r_pr) {
  if (r_pr == nullptr) return {};
  return share_run_properties(ctx, *r_pr, read_run_properties(ctx, part, *r_pr));
}

model::RunPropertiesHandle run_properties_of(ReadContext& ctx, const PartContext& part, const XmlElement& run) {
  return properties_of_r_pr(ctx, part, child(run, "rPr"));
}

std::string text_of_first_t(const XmlElement& run) {
  const XmlElement* t = child(run, "t");
  return t != nullptr ? text_content(*t) : std::string();
}

// Appends the run's text segment by segment, a break before every segment
// but the first, until the paragraph is full.
void append_text_run(model::Paragraph& paragraph, const model::RunPropertiesHandle& properties,
                     std::string_view text) {
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < text.size() && !is_line_break_char(text[end])) ++end;
    if (start > 0) {
      if (!has_room(paragraph)) return;
      paragraph.runs.push_back({properties, model::run_kind::Break{}, {}});
    }
    if (end > start) {
      if (!has_room(paragraph)) return;
      paragraph.runs.push_back({properties, model::run_kind::Run{}, std::string(text.substr(start, end - start))});
    }
    if (end == text.size()) return;
    start = end + 1;
  }
}

// The character properties of a math run: its rPr outside the run's own
// namespace (a:rPr). The rPr in the run's namespace (m:rPr) holds math-only
// settings such as plain-text style, which run properties do not carry.
const XmlElement* math_run_character_properties(const XmlElement& run) {
  const std::string_view run_prefix = name_prefix(run);
  for (const XmlElement& r_pr : children_named(run, "rPr"))
    if (name_prefix(r_pr) != run_prefix) return &r_pr;
  return nullptr;
}

// Appends one Math piece per math run (r) below the element, with the text of
// its t descendants and its character properties, and one with unset
// properties per t outside a run, in document order until the paragraph is
// full. Pieces without text are left out.
void append_math_pieces(ReadContext& ctx, const PartContext& part, model::Paragraph& paragraph,
                        const XmlElement& element, std::size_t depth) {
  if (depth > limits::kMaxXmlDepth) return;
  for (const XmlNode& node : element.children) {
    const auto* e = std::get_if<XmlElement>(&node);
    if (e == nullptr) continue;
    const std::string_view name = local_name(e->name);
    if (name != "r" && name != "t") {
      append_math_pieces(ctx, part, paragraph, *e, depth + 1);
      continue;
    }
    std::string text;
    const XmlElement* r_pr = nullptr;
    if (name == "r") {
      std::vector<const XmlElement*> texts;
      collect_descendants(*e, "t", depth + 1, texts);
      for (const XmlElement* t : texts) text += text_content(*t);
      r_pr = math_run_character_properties(*e);
    } else {
      text = text_content(*e);
    }
    if (text.empty()) continue;
    if (!has_room(paragraph)) return;
    model::RunPropertiesHandle properties = properties_of_r_pr(ctx, part, r_pr);
    paragraph.runs.push_back({std::move(properties), model::run_kind::Math{}, std::move(text)});
  }
}

// A math zone: its text as Math pieces, the first of which carries the XML
// of the zone's element children. A zone without text still gives that one
// piece, empty and with unset properties.
void append_math_zone(ReadContext& ctx, const PartContext& part, model::Paragraph& paragraph,
                      const XmlElement& zone) {
  if (!has_room(paragraph)) return;
  const std::size_t zone_start = paragraph.runs.size();
  append_math_pieces(ctx, part, paragraph, zone, 0);
  if (paragraph.runs.size() == zone_start) paragraph.runs.push_back({{}, model::run_kind::Math{}, {}});
  std::string xml;
  for (const XmlNode& node : zone.children)
    if (const auto* c = std::get_if<XmlElement>(&node)) xml += serialize_with_part_namespaces(part, *c);
  paragraph.runs[zone_start].kind = model::run_kind::Math{std::move(xml)};
}

void read_paragraph_child(ReadContext& ctx, const PartContext& part, model::Paragraph& paragraph,
                          const XmlElement& element) {
  const std::string_view name = local_name(element.name);
  if (name == "pPr") {
    ParagraphPropertiesRead read = read_paragraph_properties(ctx, part, element);
    read.properties.default_run =
        read.default_run ? std::move(*read.default_run) : paragraph.properties->default_run;
    paragraph.properties = share_paragraph_properties(ctx, element, std::move(read.properties));
    paragraph.level = read.level.value_or(0);
  } else if (name == "endParaRPr") {
    paragraph.end_properties = share_run_properties(ctx, element, read_run_properties(ctx, part, element));
  } else if (name == "br") {
    if (has_room(paragraph)) paragraph.runs.push_back({run_properties_of(ctx, part, element), model::run_kind::Break{}, {}});
  } else if (name == "fld") {
    if (!has_room(paragraph)) return;
    model::run_kind::Field field{std::string(attr(element, "type").value_or(""))};
    paragraph.runs.push_back({run_properties_of(ctx, part, element), std::move(field), text_of_first_t(element)});
  } else if (name == "r") {
    append_text_run(paragraph, run_properties_of(ctx, part, element), text_of_first_t(element));
  } else if (name == "m") {
    append_math_zone(ctx, part, paragraph, element);
  }
}

}  // namespace

std::string serialize_with_part_namespaces(const PartContext& part, const XmlElement& element) {
  std::vector<XmlAttribute> declarations = part.root_namespaces;
  declarations.insert(declarations.end(), part.nested_namespaces.begin(), part.nested_namespaces.end());
  return serialize_fragment(element, declarations);
}

model::Paragraph read_paragraph(ReadContext& ctx, const PartContext& part, const XmlElement& p) {
  model::Paragraph paragraph;
  for (const XmlNode& node : p.children)
    if (const auto* c = std::get_if<XmlElement>(&node)) read_paragraph_child(ctx, part, paragraph, *c);
  return paragraph;
}

}  // namespace vantrel::pptx::shapes
