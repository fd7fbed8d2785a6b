// Slide comments, legacy and modern. Each comments part is parsed and read
// once per reading and its list shared by every slide naming it; the authors
// depend only on the presentation part and are read once as well.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "read/reader_steps.hpp"
#include "read/units.hpp"
#include "vantrel/pptx/drawingml.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/package.hpp"

namespace vantrel::pptx {

// Name and initials that read_comment copies into each comment whose authorId matches; an author
// element without a name or initials attribute stores an empty string.
struct CommentAuthor {
  std::string name;
  std::string initials;
};

// Author id to author, built once per reading by read_comment_authors and held in
// ctx.comment_authors.
struct CommentAuthorMap {
  std::unordered_map<std::string, CommentAuthor> by_id;
};

namespace {

// A comments part counts as modern when its content type equals this or its root element carries
// kModernPrefix; either test alone is enough.
constexpr std::string_view kModernCommentsType = "application/vnd.ms-powerpoint.comments+xml";
constexpr std::string_view kModernPrefix = "p188";
// Legacy positions are in eighths of a point.
constexpr double kLegacyPositionUnit = 8.0;

// Only the first relationship of the type is used and later ones of the same type are ignored;
// null when none matches.
const Relationship* first_of_type(std::span<const Relationship> relationships, std::string_view type_name) {
  for (const Relationship& rel : relationships)
    if (rel.type_name == type_name) return &rel;
  return nullptr;
}

// Legacy authors first, then modern ones; a later id replaces an earlier one.
CommentAuthorMap read_comment_authors(const Package& package, const PartContext& presentation) {
  CommentAuthorMap authors;
  // A missing relationship or an unparsable part skips that kind only, so modern authors are still
  // read when the legacy list is absent.
  for (std::string_view type_name : {std::string_view("commentAuthors"), std::string_view("authors")}) {
    const Relationship* rel = first_of_type(presentation.relationships, type_name);
    if (rel == nullptr) continue;
    const auto root = parse_xml_part(package, rel->target_part);
    if (!root) continue;
    // Only direct element children of the root are read; non-element nodes and elements with no id
    // are skipped.
    for (const XmlNode& node : root->children) {
      const auto* author = std::get_if<XmlElement>(&node);
      if (author == nullptr) continue;
      const auto id = attr(*author, "id");
      if (!id) continue;
      authors.by_id.insert_or_assign(std::string(*id),
                                     CommentAuthor{std::string(attr(*author, "name").value_or("")),
                                                   std::string(attr(*author, "initials").value_or(""))});
    }
  }
  return authors;
}

// Built on the first call and cached in the context; later calls return the cached map without
// looking at `presentation` again, so every caller in one reading must pass the same presentation
// part.
const CommentAuthorMap& comment_authors(ReadContext& ctx, const PartContext& presentation) {
  if (!ctx.comment_authors)
    ctx.comment_authors = std::make_shared<const CommentAuthorMap>(read_comment_authors(ctx.package, presentation));
  return *ctx.comment_authors;
}

// Declared ahead because read_comment and collect_comment_replies call each other for nested reply
// lists.
model::Comment read_comment(const XmlElement& e, const CommentAuthorMap& authors, std::uint32_t depth, double divisor);

// At most kMaxRepliesPerComment replies; each is read one level deeper, which lets read_comment
// stop the recursion at kMaxReplyDepth.
std::vector<model::Comment> collect_comment_replies(const XmlElement& reply_list, const CommentAuthorMap& authors,
                                                    std::uint32_t depth, double divisor) {
  std::vector<model::Comment> replies;
  for (const XmlElement& reply : children_named(reply_list, "reply")) {
    if (replies.size() == limits::kMaxRepliesPerComment) break;
    replies.push_back(read_comment(reply, authors, depth + 1, divisor));
  }
  return replies;
}

// A `text` child wins over `txBody`; with neither the comment text is empty.
std::string comment_text(const XmlElement& e) {
  if (const XmlElement* text = child(e, "text")) return text_content(*text);
  const XmlElement* body = child(e, "txBody");
  return body != nullptr ? plain_paragraphs_text(*body) : std::string();
}

model::Comment read_comment(const XmlElement& e, const CommentAuthorMap& authors, std::uint32_t depth, double divisor) {
  model::Comment comment;
  // The emptiness test avoids building a lookup key when no authors were read; an unknown id
  // leaves both author fields empty.
  if (const auto author_id = attr(e, "authorId"); author_id && !authors.by_id.empty()) {
    if (const auto it = authors.by_id.find(std::string(*author_id)); it != authors.by_id.end()) {
      comment.author_name = it->second.name;
      comment.author_initials = it->second.initials;
    }
  }
  comment.text = comment_text(e);
  // Top-level comments start at depth 0, so a reply at depth kMaxReplyDepth keeps none of its own
  // replies, bounding recursion on deeply nested replyLst elements.
  if (depth < limits::kMaxReplyDepth)
    if (const XmlElement* reply_list = child(e, "replyLst"))
      comment.replies = collect_comment_replies(*reply_list, authors, depth, divisor);
  // `dt` is preferred, then `created`; the date is empty when neither is present.
  comment.date = std::string(attr(e, "dt").value_or(attr(e, "created").value_or("")));
  // Raw coordinates are divided into points: a legacy x of 80 with divisor 8 gives 10. A missing
  // attribute gives 0, while a missing `pos` leaves x and y at their defaults.
  if (const XmlElement* pos = child(e, "pos")) {
    comment.x = attr_f64(*pos, "x").value_or(0.0) / divisor;
    comment.y = attr_f64(*pos, "y").value_or(0.0) / divisor;
  }
  // True only for the exact value "resolved"; a missing status compares unequal.
  comment.resolved = attr(e, "status") == std::optional<std::string_view>("resolved");
  return comment;
}

// Only `cm` children are read, each at depth 0, capped at kMaxCommentsPerPart.
std::vector<model::Comment> collect_comments(const XmlElement& root, const CommentAuthorMap& authors, double divisor) {
  std::vector<model::Comment> comments;
  for (const XmlElement& cm : children_named(root, "cm")) {
    if (comments.size() == limits::kMaxCommentsPerPart) break;
    comments.push_back(read_comment(cm, authors, 0, divisor));
  }
  return comments;
}

// The part from the reading's cache, parsed and read on first use; none when
// it is missing, too large or malformed.
const std::optional<CommentsPartEntry>& comments_part(ReadContext& ctx, const PartContext& presentation,
                                                      const std::string& key, std::string_view part_name) {
  // A cached failure (an empty optional) is returned as well, so a bad part is never parsed twice.
  if (const auto it = ctx.comment_parts.find(key); it != ctx.comment_parts.end()) return it->second;
  std::optional<CommentsPartEntry> entry;
  if (const auto root = parse_xml_part(ctx.package, part_name)) {
    // The modern flag picks the divisor: modern positions are EMU divided by kEmuPerPoint, legacy
    // ones eighths of a point.
    const bool modern =
        part_content_type(ctx.package, part_name) == kModernCommentsType || name_prefix(*root) == kModernPrefix;
    const double divisor = modern ? kEmuPerPoint : kLegacyPositionUnit;
    entry = CommentsPartEntry{modern, collect_comments(*root, comment_authors(ctx, presentation), divisor)};
  }
  // The returned reference points into ctx.comment_parts, and read_slide_comments keeps pointers
  // to earlier entries while inserting later ones, so the cache must keep element addresses
  // stable.
  return ctx.comment_parts.emplace(key, std::move(entry)).first->second;
}

}  // namespace

// When a slide reaches both kinds, only modern lists are returned: a legacy part and a modern part
// give just the modern list, and two legacy parts give both, in relationship order.
std::vector<model::SharedRecord<std::vector<model::Comment>>> read_slide_comments(ReadContext& ctx,
                                                                                  const PartContext& presentation,
                                                                                  const PartContext& slide) {
  std::vector<const CommentsPartEntry*> parts;
  std::unordered_set<std::string> seen;
  bool any_modern = false;
  for (const Relationship& rel : slide.relationships) {
    if (rel.type_name != "comments") continue;
    std::string key = normalize_part_name(rel.target_part);
    // A part named by two relationships, after normalization, contributes one list.
    if (!seen.insert(key).second) continue;
    const auto& entry = comments_part(ctx, presentation, key, rel.target_part);
    if (!entry) continue;
    any_modern = any_modern || entry->modern;
    parts.push_back(&*entry);
  }
  std::vector<model::SharedRecord<std::vector<model::Comment>>> lists;
  for (const CommentsPartEntry* entry : parts)
    if (entry->modern || !any_modern) lists.push_back(entry->comments);
  return lists;
}

}  // namespace vantrel::pptx
