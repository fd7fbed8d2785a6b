// Paragraph and run properties held once per reading, and the reading's
// budget of text kept.
//
// Identical properties read anywhere in one reading share one copy, so that
// a body of many paragraphs or runs alike costs little more than their
// count. A record is looked up by a hash of the element it was read from and
// shared only with a record equal to it: the same element in parts whose
// relationships give it different targets keeps apart.
//
// The budget is in bytes of paragraphs, runs, their texts and the property
// copies that could not be shared; once it is spent further paragraphs are
// read empty, with one warning for the reading, as many as its allowance of
// empty paragraphs pays for, and the rest are left out.
#pragma once
#include <cstdint>

#include "vantrel/model/text.hpp"
#include "vantrel/pptx/read_context.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx::shapes {

// The reading's copy of properties read from `source`: the default handle
// when every field is unset, else an equal copy kept earlier in the reading,
// else a new copy, charged to the text budget.
model::RunPropertiesHandle share_run_properties(ReadContext& ctx, const XmlElement& source,
                                                model::RunProperties properties);
model::ParagraphPropertiesHandle share_paragraph_properties(ReadContext& ctx, const XmlElement& source,
                                                            model::ParagraphProperties properties);

// Whether the text budget still has room; the first refusal warns.
bool text_budget_has_room(ReadContext& ctx);
// Takes one empty paragraph from the allowance kept past the text budget;
// false once that is spent too.
bool take_empty_paragraph(ReadContext& ctx);
// Charges a paragraph read: the record, its runs and their texts.
void charge_paragraph(ReadContext& ctx, const model::Paragraph& paragraph);

}  // namespace vantrel::pptx::shapes
