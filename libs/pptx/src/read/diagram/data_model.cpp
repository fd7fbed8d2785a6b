// Diagram data models: points and parent-of connections become the list of
// nodes in display order (a depth-first walk from the document point, each
// node once), with their texts, title texts, levels and pictures.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "vantrel/core/text.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/smartart.hpp"

namespace vantrel::pptx {
namespace {

// One parOf connection seen from its source: the destination and its srcOrd sort key.
struct Child {
  std::int64_t order = 0;
  std::string model_id;
};

// `texts` holds only node and assistant points, so read_connections keeps a connection only when
// it ends at one of them; `children` is keyed by source model id.
struct DataModel {
  std::unordered_map<std::string, std::string> texts;  // node and assistant points
  std::unordered_set<std::string> assistants;
  std::unordered_map<std::string, std::string> title_texts;  // by presAssocID
  // Only the first `doc` point is kept; it is the root of the walk in list_points.
  std::optional<std::string> document;
  std::unordered_map<std::string, std::vector<Child>> children;
};

std::string point_text(const XmlElement& pt) {
  const XmlElement* t = child(pt, "t");
  return t == nullptr ? std::string() : diagram_point_text(*t);
}

// Every `pt` counts toward kMaxDiagramPoints, skipped ones included. A missing type means "node",
// and a repeated modelId replaces the earlier text.
void read_points(const XmlElement& pt_lst, DataModel& data) {
  std::size_t seen = 0;
  for (const XmlElement& pt : children_named(pt_lst, "pt")) {
    if (seen++ >= limits::kMaxDiagramPoints) break;
    const std::optional<std::string_view> model_id = attr(pt, "modelId");
    if (!model_id) continue;
    const std::string_view type = attr(pt, "type").value_or("node");
    if (type == "node" || type == "asst") {
      data.texts.insert_or_assign(std::string(*model_id), point_text(pt));
      if (type == "asst") data.assistants.insert(std::string(*model_id));
    } else if (type == "pres") {
      const XmlElement* pr_set = child(pt, "prSet");
      if (pr_set == nullptr || !attr(*pr_set, "presName").value_or("").starts_with("titleText")) continue;
      const std::optional<std::string_view> assoc = attr(*pr_set, "presAssocID");
      if (!assoc) continue;
      // Title texts come only from `pres` points whose presName starts with "titleText", and only
      // when their text is non-empty; they are keyed by the point they belong to.
      if (auto text = nonempty_string(point_text(pt))) data.title_texts.insert_or_assign(std::string(*assoc), *text);
    } else if (type == "doc" && !data.document) {
      data.document = std::string(*model_id);
    }
  }
}

// Needs read_points first, because destinations are checked against data.texts. A connection with
// no type counts as parOf, and sources are not checked.
void read_connections(const XmlElement& cxn_lst, DataModel& data) {
  std::size_t seen = 0;
  for (const XmlElement& cxn : children_named(cxn_lst, "cxn")) {
    if (seen++ >= limits::kMaxDiagramConnections) break;
    const std::optional<std::string_view> type = attr(cxn, "type");
    if (type && *type != "parOf") continue;
    const std::optional<std::string_view> src = attr(cxn, "srcId");
    const std::optional<std::string_view> dest = attr(cxn, "destId");
    if (!src || !dest || !data.texts.contains(std::string(*dest))) continue;
    data.children[std::string(*src)].push_back(Child{attr_i64(cxn, "srcOrd").value_or(0), std::string(*dest)});
  }
  // Stable sort by srcOrd: orders 2, 0, 0 become the two 0s in file order, then 2.
  for (auto& [id, list] : data.children)
    std::stable_sort(list.begin(), list.end(), [](const Child& a, const Child& b) { return a.order < b.order; });
}

// Points at strings owned by DataModel, so it is valid only while the model is alive and
// unchanged.
struct StackEntry {
  const std::string* model_id;
  std::uint32_t depth;
};

void push_children(const DataModel& data, const std::string& parent, std::uint32_t depth,
                   std::vector<StackEntry>& stack) {
  const auto found = data.children.find(parent);
  if (found == data.children.end()) return;
  // Pushed in reverse so the lowest srcOrd is popped first.
  for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) stack.push_back({&it->model_id, depth});
}

// The document point itself is not listed; its children get level 0. For doc → A (srcOrd 0), B (1)
// and A → C, the output is A at level 0, C at level 1, then B at level 0.
std::vector<DiagramPoint> list_points(const DataModel& data) {
  std::vector<DiagramPoint> points;
  if (!data.document) return points;
  std::vector<StackEntry> stack;
  std::unordered_set<std::string_view> visited;
  push_children(data, *data.document, 0, stack);
  while (!stack.empty()) {
    const StackEntry entry = stack.back();
    stack.pop_back();
    // After the cap, entries are still popped but nothing more is pushed, so the stack drains and
    // the loop ends.
    if (points.size() >= limits::kMaxDiagramNodes) continue;
    // A point reached twice, through a second parent or a cycle, is kept only at its first visit.
    if (!visited.insert(*entry.model_id).second) continue;
    DiagramPoint point;
    point.model_id = *entry.model_id;
    if (const auto text = data.texts.find(point.model_id); text != data.texts.end()) point.node.text = text->second;
    if (const auto title = data.title_texts.find(point.model_id); title != data.title_texts.end())
      point.node.title_text = title->second;
    point.node.assistant = data.assistants.contains(point.model_id);
    // Levels are clamped to kMaxDiagramLevel, and walk depth is clamped to kMaxDiagramWalkDepth.
    point.node.level = static_cast<std::uint8_t>(std::min<std::uint32_t>(entry.depth, limits::kMaxDiagramLevel));
    points.push_back(std::move(point));
    push_children(data, *entry.model_id, std::min(entry.depth + 1, limits::kMaxDiagramWalkDepth), stack);
  }
  return points;
}

}  // namespace

// Turns an empty string into no value and leaves any other value unchanged.
std::optional<std::string> nonempty_string(std::optional<std::string> text) {
  if (text && text->empty()) return std::nullopt;
  return text;
}

// Joins every `t` descendant with no separator; a whitespace-only result counts as no paragraph,
// while other text is returned untrimmed.
std::optional<std::string> next_paragraph_text(const XmlElement& p) {
  std::vector<const XmlElement*> runs;
  collect_descendants(p, "t", 0, runs);
  std::string text;
  for (const XmlElement* run : runs) text += text_content(*run);
  if (core::trim_unicode_white_space(text).empty()) return std::nullopt;
  return text;
}

std::vector<std::string> collect_paragraph_texts(const XmlElement& t) {
  std::vector<std::string> texts;
  for (const XmlElement& p : children_named(t, "p"))
    if (auto text = next_paragraph_text(p)) texts.push_back(std::move(*text));
  return texts;
}

// Paragraph texts "A", "  ", "B" give "A B": blank paragraphs are dropped, and the rest are joined
// by single spaces.
std::string diagram_point_text(const XmlElement& t) {
  std::string joined;
  for (const std::string& text : collect_paragraph_texts(t)) {
    if (!joined.empty()) joined += ' ';
    joined += text;
  }
  return joined;
}

// Empty without a ptLst or a doc point. Without a cxnLst the document has no children, so the list
// is empty as well.
std::vector<DiagramPoint> read_diagram_data_model(const XmlElement& data_root) {
  const XmlElement* pt_lst = child(data_root, "ptLst");
  if (pt_lst == nullptr) return {};
  DataModel data;
  read_points(*pt_lst, data);
  if (!data.document) return {};
  if (const XmlElement* cxn_lst = child(data_root, "cxnLst")) read_connections(*cxn_lst, data);
  return list_points(data);
}

std::vector<model::DiagramNode> diagram_nodes_from_points(std::vector<DiagramPoint> points) {
  std::vector<model::DiagramNode> nodes;
  nodes.reserve(points.size());
  for (DiagramPoint& point : points) nodes.push_back(std::move(point.node));
  return nodes;
}

// A second pass over ptLst: a `pres` point whose presAssocID names a listed node and which has
// spPr/blipFill/blip with r:embed yields a picture. Its index refers to the node's position in
// read_diagram_data_model's result, and the first picture for a node wins.
std::vector<DiagramPicturePoint> read_diagram_picture_points(const XmlElement& data_root) {
  std::vector<DiagramPicturePoint> pictures;
  const std::vector<DiagramPoint> points = read_diagram_data_model(data_root);
  // Keys view the model ids inside `points`, which lives until the function returns.
  std::unordered_map<std::string_view, std::size_t> positions;
  for (std::size_t i = 0; i < points.size(); ++i) positions.emplace(points[i].model_id, i);
  const XmlElement* pt_lst = child(data_root, "ptLst");
  if (pt_lst == nullptr) return pictures;
  std::unordered_set<std::size_t> taken;
  std::size_t seen = 0;
  for (const XmlElement& pt : children_named(*pt_lst, "pt")) {
    // Every `pt` counts toward the cap, not only picture points.
    if (seen++ >= limits::kMaxDiagramPicturePoints) break;
    if (attr(pt, "type") != std::optional<std::string_view>("pres")) continue;
    const XmlElement* pr_set = child(pt, "prSet");
    const std::optional<std::string_view> assoc = pr_set ? attr(*pr_set, "presAssocID") : std::nullopt;
    if (!assoc) continue;
    const auto position = positions.find(*assoc);
    if (position == positions.end()) continue;
    const XmlElement* blip = child_path(pt, {"spPr", "blipFill", "blip"});
    const std::optional<std::string_view> embed = blip ? attr(*blip, "r:embed") : std::nullopt;
    if (!embed || !taken.insert(position->second).second) continue;
    pictures.push_back(DiagramPicturePoint{position->second, std::string(*embed)});
  }
  return pictures;
}

}  // namespace vantrel::pptx
