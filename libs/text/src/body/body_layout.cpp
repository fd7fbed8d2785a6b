// One layout pass of a text body: the frame, the paragraphs built and
// stacked with their spacing, the lines put into columns, anchored and
// turned into glyph runs.
#include "vantrel/text/body_layout.hpp"

#include <cmath>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "body/line_placement.hpp"
#include "paragraph/paragraph_analysis.hpp"
#include "body/text_frame.hpp"
#include "vantrel/core/log.hpp"
#include "vantrel/core/utf.hpp"
#include "vantrel/model/inheritance.hpp"
#include "vantrel/text/glyph_runs.hpp"
#include "vantrel/text/limits.hpp"
#include "vantrel/text/line_breaking.hpp"
#include "vantrel/text/line_building.hpp"
#include "vantrel/text/paragraph_layout.hpp"

namespace vantrel::text {
namespace {

constexpr double LINE_HEIGHT_FACTOR = 1.2;  // a line box is 1.2 times the size

// Space before or after a paragraph: a percentage of its first line's box or
// points, never negative.
double paragraph_space(const std::optional<model::TextSpacing>& spacing, double first_size) {
  if (!spacing) return 0.0;
  const double value = std::visit(
      [&](const auto& s) -> double {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, model::SpacingPercent>) {
          return s.fraction * first_size * LINE_HEIGHT_FACTOR;
        } else {
          return s.points;
        }
      },
      *spacing);
  return std::fmax(value, 0.0);
}

// The characters a paragraph's runs hold as stored (what building it
// costs), or none when they are more than `limit`: a huge run is counted no
// further than the budget left.
std::optional<std::uint64_t> stored_characters(const model::Paragraph& paragraph, std::uint64_t limit) {
  std::uint64_t count = 0;
  for (const model::TextRun& run : paragraph.runs) {
    if (std::holds_alternative<model::run_kind::Break>(run.kind)) {
      if (count == limit) return std::nullopt;
      ++count;
      continue;
    }
    if (core::utf8_prefix(run.text, limit - count).size() < run.text.size()) return std::nullopt;
    count += core::utf8_length(run.text);
  }
  return count;
}

// The effective properties of the paragraphs of one pass, resolved once per
// paragraph properties record and level: a body of many paragraphs alike
// resolves them once, and their layouts share the copy.
using ResolvedParagraphProperties =
    std::map<std::pair<const model::ParagraphProperties*, std::uint8_t>, model::ParagraphPropertiesHandle>;

const model::ParagraphPropertiesHandle& resolved_properties(ResolvedParagraphProperties& resolved,
                                                            const model::StyleContext& context,
                                                            const model::Shape& shape,
                                                            const model::Paragraph& paragraph) {
  const auto key = std::make_pair(&paragraph.properties.get(), paragraph.level);
  auto it = resolved.find(key);
  if (it == resolved.end())
    it = resolved.emplace(key, model::effective_paragraph_properties(context, shape, paragraph)).first;
  return it->second;
}

// The layout of a paragraph whose text the budget could not pay: its
// properties and end mark without its runs.
ParagraphLayout empty_paragraph_layout(fonts::FontDb& db, const model::StyleContext& context,
                                       const model::Shape& shape, const model::TextBody& body,
                                       const model::Paragraph& paragraph,
                                       const model::ParagraphPropertiesHandle& properties, double font_scale,
                                       const TextLayoutRequest& request, std::optional<std::uint32_t> number,
                                       VerticalMode vertical_mode) {
  model::TextBody single;
  single.body = body.body;
  single.list_style = body.list_style;
  model::Paragraph& empty = single.paragraphs.emplace_back();
  empty.properties = paragraph.properties;
  empty.end_properties = paragraph.end_properties;
  empty.level = paragraph.level;
  return build_paragraph_layout_kept(db, context, shape, single, 0, properties, font_scale, request, number,
                                     vertical_mode, nullptr);
}

}  // namespace

LaidOutText layout_text_body_pass(fonts::FontDb& db, const model::StyleContext& context, const model::Shape& shape,
                                  const model::TextBody& body, const model::BodyProperties& body_properties,
                                  const TextLayoutRequest& request, double font_scale, double spacing_reduction,
                                  TextBudget& text_budget) {
  return layout_text_body_pass_kept(db, context, shape, body, body_properties, request, font_scale,
                                    spacing_reduction, text_budget, nullptr);
}

LaidOutText layout_text_body_pass_kept(fonts::FontDb& db, const model::StyleContext& context,
                                       const model::Shape& shape, const model::TextBody& body,
                                       const model::BodyProperties& body_properties, const TextLayoutRequest& request,
                                       double font_scale, double spacing_reduction, TextBudget& text_budget,
                                       BodyAnalysis* analysis) {
  const TextFrame frame = text_frame(body_properties, request.box);

  std::vector<ParagraphLayout> layouts;
  ResolvedParagraphProperties resolved;
  NumberingCounters counters;
  bool budget_spent = false;
  for (std::size_t k = 0; k < body.paragraphs.size(); ++k) {
    const model::Paragraph& paragraph = body.paragraphs[k];
    core::WorkBudget& characters = text_budget.characters;
    if (!budget_spent) {
      const std::optional<std::uint64_t> count =
          characters.remaining < PARAGRAPH_TEXT_COST
              ? std::nullopt
              : stored_characters(paragraph, characters.remaining - PARAGRAPH_TEXT_COST);
      budget_spent = !count || !characters.try_charge(*count + PARAGRAPH_TEXT_COST);
    }
    if (budget_spent && !text_budget.warned) {
      text_budget.warned = true;
      core::warn("vantrel_text::layout", "text: text of shape {} cut short: the slide's text budget is spent",
                 shape.id);
    }
    // Past the budget a paragraph is laid out empty while the budget still
    // pays for that; from the first it cannot pay on, paragraphs are left out.
    if (budget_spent && !characters.try_charge(PARAGRAPH_TEXT_COST)) break;
    const model::ParagraphPropertiesHandle& properties = resolved_properties(resolved, context, shape, paragraph);
    const std::optional<std::uint32_t> number = next_paragraph_number(counters, paragraph, properties->bullet);
    if (budget_spent) {
      layouts.push_back(empty_paragraph_layout(db, context, shape, body, paragraph, properties, font_scale, request,
                                               number, frame.vertical_mode));
    } else {
      // The analysis keeps a slot for each paragraph laid out in full, not
      // for those the budget leaves out.
      if (analysis != nullptr && analysis->size() <= k) analysis->resize(k + 1);
      layouts.push_back(build_paragraph_layout_kept(db, context, shape, body, k, properties, font_scale, request,
                                                    number, frame.vertical_mode,
                                                    analysis != nullptr ? &(*analysis)[k] : nullptr));
    }
  }

  LaidOutText laid;
  const bool space_first_last = body_properties.space_first_last_para.value_or(false);
  const LineFrame line_frame{frame.column_width, frame.wrap, spacing_reduction};
  std::vector<LineRecord> records;
  double y = 0.0;
  double pending_after = 0.0;
  double descent_slack = 0.0;
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    const ParagraphLayout& layout = layouts[k];
    const double before =
        k > 0 || space_first_last ? paragraph_space(layout.properties->space_before, layout.first_size) : 0.0;
    y += before + pending_after;
    const PreparedParagraph prepared = prepare_paragraph_lines(layout, line_frame);
    const std::vector<LineRange> ranges = break_paragraph_into_lines(layout, prepared.context);
    const std::uint64_t first_line = records.size();
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      BuiltLine built = build_line(layout, prepared.values, ranges[i], i, ranges.size(), y, line_frame, k);
      descent_slack = built.descent_slack;
      laid.widest_line = std::fmax(laid.widest_line, built.record.natural_width);
      records.push_back(std::move(built.record));
    }
    laid.paragraph_lines.emplace_back(first_line, records.size() - first_line);
    pending_after = paragraph_space(layout.properties->space_after, layout.first_size);
  }
  laid.height = std::fmax(y - descent_slack, 0.0) + (space_first_last ? pending_after : 0.0);

  distribute_columns(records, frame);
  const LinePlacement placement = place_lines(records, frame, laid.height, body_properties.anchor,
                                              body_properties.anchor_center.value_or(false));
  laid.lines.reserve(records.size());
  for (LineRecord& record : records) {
    move_line(record, frame, placement);
    const std::uint64_t paragraph = record.line.paragraph;
    if (paragraph >= layouts.size()) continue;
    const ParagraphLayout& layout = layouts[paragraph];
    const bool empty_paragraph = paragraph < body.paragraphs.size() &&
                                 !paragraph_has_text(body.paragraphs[paragraph]) && !request.color_override;
    const double x_offset = frame.column_offset(record.line.column) + placement.origin_x;
    build_line_runs(record, layout, x_offset,
                    empty_paragraph ? BulletDestination::EmptyParagraphRuns : BulletDestination::Runs, laid);
    laid.lines.push_back(std::move(record.line));
  }

  laid.decorations = merge_decorations(laid.decorations);
  laid.grapheme_boundaries = collect_char_flags(layouts);
  laid.content_box = frame.content;
  laid.font_scale = font_scale;
  laid.spacing_reduction = spacing_reduction;
  laid.angle = frame.angle;
  laid.overflow = placement.overflow;
  return laid;
}

}  // namespace vantrel::text
