/*
 * Shares run and paragraph properties within one reading and keeps its text budget. Each record is
 * hashed from its source element's attributes and descendants. share then compares it with the
 * records kept under that hash, up to kMaxSharedPropertyCandidates of them, and returns an equal
 * one or else keeps and charges a new copy. The pool hangs off the ReadContext and is created on
 * first use, so sharing spans every part read with that context. Charges take bytes off
 * ctx.text_budget and stop at zero.
 */
#include "shared_text_properties.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "shape_tree_readers.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {

// The property copies kept in one reading, by the hash of their source.
struct TextPropertyPool {
  // Multimaps, since unequal records can share a hash; equality decides in share.
  std::unordered_multimap<std::uint64_t, model::RunPropertiesHandle> runs;
  std::unordered_multimap<std::uint64_t, model::ParagraphPropertiesHandle> paragraphs;
};

namespace shapes {
namespace {

// Order-dependent, so the same names in another order hash differently.
std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::uint64_t hash_text(std::string_view text) { return std::hash<std::string_view>{}(text); }

// The element's attributes and everything below it (names, attributes and
// texts in document order, each element closed by its child count), but not
// its own name, so that an endParaRPr and an rPr alike share their copy.
void hash_contents(const XmlElement& element, std::uint64_t& hash, std::size_t depth) {
  for (const XmlAttribute& attribute : element.attributes) {
    hash = mix(hash, hash_text(attribute.name.view()));
    hash = mix(hash, hash_text(attribute.value.view()));
  }
  // At the depth limit only the attributes count: children and the closing count are skipped.
  if (depth >= limits::kMaxXmlDepth) return;
  for (const XmlNode& node : element.children) {
    if (const auto* c = std::get_if<XmlElement>(&node)) {
      hash = mix(hash, hash_text(c->name.view()));
      hash_contents(*c, hash, depth + 1);
    } else {
      hash = mix(hash, hash_text(std::get<std::string>(node)));
    }
  }
  // The closing child count makes nesting shape the hash, not only the sequence of names.
  hash = mix(hash, element.children.size());
}

std::uint64_t source_hash(const XmlElement& source) {
  std::uint64_t hash = 0;
  hash_contents(source, hash, 0);
  return hash;
}

TextPropertyPool& pool_of(ReadContext& ctx) {
  if (!ctx.text_properties) ctx.text_properties = std::make_shared<TextPropertyPool>();
  return *ctx.text_properties;
}

// Saturates at zero: with 100 left, a charge of 150 leaves 0.
void charge(ReadContext& ctx, std::uint64_t bytes) { ctx.text_budget -= std::min(ctx.text_budget, bytes); }

template <class T>
model::SharedRecord<T> share(ReadContext& ctx, std::unordered_multimap<std::uint64_t, model::SharedRecord<T>>& kept,
                             std::uint64_t hash, T properties) {
  const model::SharedRecord<T> unset;
  // Properties equal to the default handle's are neither stored nor charged.
  if (properties == *unset) return unset;
  auto [first, last] = kept.equal_range(hash);
  // Past the candidate cap a new copy is kept even when an equal one exists further along.
  for (std::size_t compared = 0; first != last && compared < limits::kMaxSharedPropertyCandidates;
       ++first, ++compared)
    if (*first->second == properties) return first->second;
  model::SharedRecord<T> copy(std::move(properties));
  // Only the record's own size plus a fixed overhead is charged, not any memory it points to.
  charge(ctx, sizeof(T) + limits::kTextRecordOverheadBytes);
  kept.emplace(hash, copy);
  return copy;
}

// The run's texts beyond the run record itself.
std::uint64_t run_text_bytes(const model::TextRun& run) {
  std::uint64_t bytes = run.text.size();
  if (const auto* field = std::get_if<model::run_kind::Field>(&run.kind)) bytes += field->field_type.size();
  if (const auto* math = std::get_if<model::run_kind::Math>(&run.kind)) bytes += math->xml.size();
  return bytes;
}

}  // namespace

model::RunPropertiesHandle share_run_properties(ReadContext& ctx, const XmlElement& source,
                                                model::RunProperties properties) {
  return share(ctx, pool_of(ctx).runs, source_hash(source), std::move(properties));
}

model::ParagraphPropertiesHandle share_paragraph_properties(ReadContext& ctx, const XmlElement& source,
                                                            model::ParagraphProperties properties) {
  return share(ctx, pool_of(ctx).paragraphs, source_hash(source), std::move(properties));
}

bool text_budget_has_room(ReadContext& ctx) {
  if (ctx.text_budget > 0) return true;
  if (!ctx.text_budget_spent) core::warn(kShapesLogTarget, "pptx: text budget spent; further paragraphs read empty");
  ctx.text_budget_spent = true;
  return false;
}

bool take_empty_paragraph(ReadContext& ctx) {
  if (ctx.empty_paragraph_budget == 0) return false;
  --ctx.empty_paragraph_budget;
  return true;
}

void charge_paragraph(ReadContext& ctx, const model::Paragraph& paragraph) {
  // Capacity rather than size, so slots reserved for runs but unused are charged too.
  std::uint64_t bytes = sizeof(model::Paragraph) + paragraph.runs.capacity() * sizeof(model::TextRun);
  for (const model::TextRun& run : paragraph.runs) bytes += run_text_bytes(run);
  charge(ctx, bytes);
}

}  // namespace shapes
}  // namespace vantrel::pptx
