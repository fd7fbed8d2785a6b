/*
 * Finishing steps over shapes that are already read. Ordinary shapes in every master, layout and
 * slide get their text anchor normalized. The date, footer and slide-number placeholders on the
 * slides are summed up into one header and footer record. Masters and slides are changed through
 * make_mutable, so a handle shared elsewhere is copied before it is written.
 */
#include <algorithm>

#include "read/finishing/finishing.hpp"
#include "read/finishing/mutable_handle.hpp"

namespace vantrel::pptx {
namespace {

bool has_field_run(const model::TextBody& body) {
  return std::any_of(body.paragraphs.begin(), body.paragraphs.end(), [](const model::Paragraph& paragraph) {
    return std::any_of(paragraph.runs.begin(), paragraph.runs.end(), [](const model::TextRun& run) {
      return std::holds_alternative<model::run_kind::Field>(run.kind);
    });
  });
}

void gather_from_shape(const model::Shape& shape, model::HeaderFooter& out) {
  if (!shape.placeholder) return;
  switch (shape.placeholder->placeholder_type) {
    case model::PlaceholderType::dt:
      out.has_date = true;
      // Only the first slide that has date text sets it. A date placeholder holding a field run
      // marks has_date but leaves the text empty, so a later slide can still fill it.
      if (shape.text && out.date_text.empty() && !has_field_run(*shape.text)) out.date_text = model::join_lines(*shape.text);
      break;
    case model::PlaceholderType::ftr:
      out.has_footer = true;
      // The footer text also comes from the first slide whose footer placeholder has text.
      if (shape.text && out.footer_text.empty()) out.footer_text = model::join_lines(*shape.text);
      break;
    case model::PlaceholderType::sldNum:
      out.has_slide_number = true;
      break;
    default:
      break;
  }
}

}  // namespace

void normalize_nonplaceholder_text_flag(model::Shape& shape) {
  // Placeholders, text boxes, tables and shapes without text keep their anchor exactly as read.
  if (shape.placeholder || shape.text_box || model::is_table(shape) || !shape.text) return;
  std::optional<model::TextAnchor>& anchor = shape.text->body.anchor;
  if (!anchor)
    anchor = model::TextAnchor::t;
  else if (*anchor == model::TextAnchor::ctr)
    anchor.reset();
}

void normalize_anchors(model::Presentation& presentation) {
  for (auto& master_handle : presentation.masters) {
    model::SlideMaster& master = make_mutable(master_handle);
    walk_shapes_mut(master.shapes, normalize_nonplaceholder_text_flag);
    for (model::SlideLayout& layout : master.layouts) walk_shapes_mut(layout.shapes, normalize_nonplaceholder_text_flag);
  }
  for (auto& slide : presentation.slides) walk_shapes_mut(make_mutable(slide).shapes, normalize_nonplaceholder_text_flag);
}

model::HeaderFooter gather_header_footer(const model::Presentation& presentation) {
  model::HeaderFooter out;
  for (const auto& slide : presentation.slides)
    for (const model::Shape& shape : slide->shapes) gather_from_shape(shape, out);
  return out;
}

}  // namespace vantrel::pptx
