// Part loading and the contexts every part reader receives.
//
//  load_part_tree      a part's root element with markup compatibility resolved
//  PartContext         what a reader knows of the part it reads: name,
//                      relationships with their index by id (find_relationship),
//                      namespace declarations for fragments
//  ReadContext         the state of one reading: package, media registry,
//                      id counter and the readers' shared caches
//  ParsedParts         masters and layouts parsed once, and the seed of the
//                      id counter from their shape ids and the slides'
//                      (slides are parsed when read, one at a time)
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vantrel/core/work_budget.hpp"
#include "vantrel/model/chart.hpp"
#include "vantrel/model/comment.hpp"
#include "vantrel/model/custom_data.hpp"
#include "vantrel/model/smartart.hpp"
#include "vantrel/pptx/limits.hpp"
#include "vantrel/pptx/media_registry.hpp"
#include "vantrel/pptx/package.hpp"
#include "vantrel/pptx/relationships.hpp"
#include "vantrel/pptx/xml.hpp"

namespace vantrel::pptx {

struct PartContext {
  std::string part_name;                        // as the caller passed it
  std::vector<Relationship> relationships;      // in the order of the relationships part
  RelationshipIndex relationship_index;         // over relationships, see index_relationships
  std::vector<XmlAttribute> root_namespaces;    // "xmlns" and "xmlns:*" of the root, in order
  std::vector<XmlAttribute> nested_namespaces;  // prefixed declarations below the root, see build_part_context
};

// A diagram data or drawing part parsed once for the reading; a part that
// did not load has no tree.
struct DiagramPartEntry {
  std::shared_ptr<const XmlElement> tree;  // the drawing's with its alternates resolved
  std::shared_ptr<const PartContext> part;  // drawing parts only
  std::uint64_t bytes = 0;                  // the part's size
  std::uint64_t last_use = 0;
};

// The two lists the chart reader keeps with a chart part; defined by that reader.
struct ChartSidecarLists;

// What the chart readers may still keep over one reading: point-list entries
// and series of all chart parts together, and whether a refusal was warned about.
struct ChartReadingBudgets {
  std::uint64_t points = limits::kChartPointReadingBudget;
  std::uint64_t series = limits::kChartSeriesReadingBudget;
  bool spent = false;
};

// Comment authors by id; defined by the comments reader.
struct CommentAuthorMap;

// Paragraph and run properties kept once each; defined by the paragraph reader.
struct TextPropertyPool;

// A comments part read once for the reading: its format and its comments,
// shared by every slide that names it.
struct CommentsPartEntry {
  bool modern = false;
  model::SharedRecord<std::vector<model::Comment>> comments;
};

struct ReadContext {
  const Package& package;
  std::uint32_t last_id = 0;  // the last id handed out
  MediaRegistry media;
  std::vector<std::string> table_style_ids;                          // styleId of each table style read
  std::unordered_map<std::string, std::uint32_t> slide_ids_by_part;  // slide part key to slide id
  std::unordered_map<std::string, std::string> custom_show_names;    // custom show id to name
  // The chart reader's sidecar lists by chart part key, and the bytes copied into them.
  std::unordered_map<std::string, std::shared_ptr<const ChartSidecarLists>> chart_sidecar_cache;
  std::uint64_t retained_sidecar_bytes = 0;
  // Charts by reader ("chart:" or "chartex:") and chart part key, null for a
  // part that gave none; the chart parts read; the chart readers' budgets.
  std::unordered_map<std::string, std::shared_ptr<const model::Chart>> chart_cache;
  std::uint64_t chart_part_reads = 0;
  ChartReadingBudgets chart_budgets;
  // The custom-data reader's tags by tags part key, the tag bytes copied, and
  // whether its budget is spent.
  std::unordered_map<std::string, std::shared_ptr<const std::vector<model::CustomerDataTag>>> tag_parts;
  std::uint64_t tag_bytes = 0;
  bool tag_budget_spent = false;
  // Comments parts by part key (none for a part that did not parse), and the
  // comment authors of the presentation, read on first use.
  std::unordered_map<std::string, std::optional<CommentsPartEntry>> comment_parts;
  std::shared_ptr<const CommentAuthorMap> comment_authors;
  // Table cells the reading may still make, and whether the budget has refused.
  std::uint64_t table_cell_budget = limits::kTableCellBudget;
  bool table_cell_budget_spent = false;
  // Guide formulas custom geometries may still evaluate, and whether the budget has refused.
  core::WorkBudget guide_budget{limits::kGuideEvaluationBudget};
  bool guide_budget_spent = false;
  // Legacy VML drawing parts by part key: VML shape id to the part name of its image.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> vml_image_cache;
  std::uint64_t vml_parses = 0;  // VML parts parsed for the cache
  // Diagram expansion: shapes it may still make, element allowance for
  // parsing its parts, and the warnings given once each.
  std::uint64_t diagram_shape_budget = limits::kDiagramShapeBudget;
  std::uint64_t diagram_parse_budget = limits::kDiagramParseBudget;
  bool diagram_shape_budget_spent = false;
  bool diagram_parse_budget_spent = false;
  // Drawing parts whose expansion is under way, by part key.
  std::vector<std::string> diagram_drawings_expanding;
  // Parsed diagram parts by role ("data:" or "drawing:") and part key, their part bytes in all, the use clock
  // and the number of parses.
  std::unordered_map<std::string, DiagramPartEntry> diagram_parts;
  std::uint64_t diagram_cache_bytes = 0;
  std::uint64_t diagram_clock = 0;
  std::uint64_t diagram_part_parses = 0;
  // Texts of diagram layout, quick-style and colours parts by part key; none
  // for a part that is missing, too large or not UTF-8.
  std::unordered_map<std::string, std::optional<model::SharedRecord<std::string>>> diagram_part_texts;
  // Text: the one copy of each paragraph and run properties record read, the
  // bytes of paragraphs and runs the reading may still keep, whether that
  // budget has refused, and the empty paragraphs it may keep past it.
  std::shared_ptr<TextPropertyPool> text_properties;
  std::uint64_t text_budget = limits::kTextReadingBudget;
  bool text_budget_spent = false;
  std::uint64_t empty_paragraph_budget = limits::kEmptyParagraphsPastTextBudget;
  // The run languages kept so far, and whether a further one has been refused.
  std::unordered_set<std::string> run_languages;
  bool run_languages_full = false;
};

// The part's first relationship with exactly that id, through its index.
const Relationship* find_relationship(const PartContext& part, std::string_view id);

// The next id of the one id space; at 0xFFFFFFFF the counter stays there.
std::uint32_t take_next_id(ReadContext& ctx);

// parse_xml_part, then markup compatibility resolved with the part's
// relationships; none when the part is absent, too large or malformed.
std::optional<XmlElement> load_part_tree(const Package& package, std::string_view part_name);

// The part's relationships with their index and its namespace declarations. Nested declarations
// are the prefixed ones below the root (at most kMaxNestedNamespaces, down to
// kMaxNamespaceWalkDepth), without prefixes the root declares or that are
// bound to two different values below it.
PartContext build_part_context(const Package& package, std::string_view part_name, const XmlElement& root);

std::vector<XmlAttribute> root_namespace_declarations(const XmlElement& root);

// Parsed parts by part key (masters and layouts; a slide only while it is
// scanned for its shape ids), and the largest shape id met in any of them.
struct ParsedParts {
  std::unordered_map<std::string, XmlElement> roots;
  std::uint32_t max_shape_id = 0;  // largest cNvPr id below kMaxSeedShapeId seen so far
};

// Loads a part into the cache unless its key is there; a part that does not
// load is not recorded. Its shape ids take part in the seed.
void load_into_parsed_parts(ParsedParts& parsed, const Package& package, std::string_view part_name);

// The id counter's starting value: the largest shape id seen, or 1.
std::uint32_t id_counter_seed(const ParsedParts& parsed);

}  // namespace vantrel::pptx
