// Custom data of the presentation, slides and shapes: the tags parts that a
// custDataLst names, each parsed once per reading and shared, with the tags
// copied into the model under one byte budget for the whole reading.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>

#include "read/log_target.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/shape_reader.hpp"

namespace vantrel::pptx {
namespace {

using TagList = std::vector<model::CustomerDataTag>;

// None without a name; a missing val gives an empty value.
std::optional<model::CustomerDataTag> read_tag(const XmlElement& tag) {
  const auto name = attr(tag, "name");
  if (!name) return std::nullopt;
  return model::CustomerDataTag{std::string(*name), std::string(attr(tag, "val").value_or(""))};
}

// The first `limit` children named `local`, those without a name counted but left out.
TagList collect_tags(const XmlElement& root, std::string_view local, std::size_t limit) {
  TagList tags;
  std::size_t seen = 0;
  for (const XmlElement& tag : children_named(root, local)) {
    if (seen++ == limit) break;
    if (auto read = read_tag(tag)) tags.push_back(std::move(*read));
  }
  return tags;
}

// The tags of one part from the reading's cache; a part that does not parse
// is cached as the empty list.
std::shared_ptr<const TagList> tags_of_part(ReadContext& ctx, const std::string& key, std::string_view part_name) {
  if (const auto it = ctx.tag_parts.find(key); it != ctx.tag_parts.end()) return it->second;
  const auto root = parse_xml_part(ctx.package, part_name);
  auto tags = std::make_shared<const TagList>(root ? collect_tags(*root, "tag", limits::kMaxTagsPerPart) : TagList{});
  ctx.tag_parts.emplace(key, tags);
  return tags;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  return a > kMax - b ? kMax : a + b;
}

// Copies the tags into the result while the budget lasts; false once it is spent.
bool copy_within_budget(ReadContext& ctx, const TagList& tags, TagList& result) {
  for (const model::CustomerDataTag& tag : tags) {
    const std::uint64_t size = tag.name.size() + tag.value.size() + limits::kTagOverheadBytes;
    const std::uint64_t total = saturating_add(ctx.tag_bytes, size);
    if (total > limits::kTagBudgetBytes) {
      if (!ctx.tag_budget_spent)
        core::warn(kReadLogTarget, "pptx: add-in tags over {} bytes; the rest are dropped", limits::kTagBudgetBytes);
      ctx.tag_budget_spent = true;
      return false;
    }
    ctx.tag_bytes = total;
    result.push_back(tag);
  }
  return true;
}

}  // namespace

std::vector<model::CustomerDataTag> read_customer_data(ReadContext& ctx, const PartContext& part,
                                                       const XmlElement& element) {
  TagList result;
  if (ctx.tag_budget_spent) return result;
  const XmlElement* list = child(element, "custDataLst");
  if (list == nullptr) return result;
  std::unordered_set<std::string> seen;
  std::size_t entries = 0;
  for (const XmlElement& tags : children_named(*list, "tags")) {
    if (entries++ == limits::kMaxTagsEntries || ctx.tag_budget_spent) break;
    const auto id = attr(tags, "r:id");
    if (!id) continue;
    const Relationship* rel = find_relationship(part, *id);
    if (rel == nullptr) continue;
    std::string key = normalize_part_name(rel->target_part);
    if (!seen.insert(key).second) continue;
    const auto part_tags = tags_of_part(ctx, key, rel->target_part);
    if (!copy_within_budget(ctx, *part_tags, result)) break;
  }
  return result;
}

}  // namespace vantrel::pptx
