// The paragraph-build merge. Each text shape's build steps are worked out
// once, as the list of paragraphs that need an effect node; a run can only
// match when it has exactly one candidate per such paragraph, so the merge
// stays linear in candidates plus paragraphs.
#include "read/timing/paragraph_builds.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "read/timing/shape_index.hpp"
#include "vantrel/core/text.hpp"
#include "vantrel/pptx/limits.hpp"

namespace vantrel::pptx {
namespace {

// A paragraph has text when at least one of its runs is non-empty after Unicode white space is
// trimmed; a paragraph with no runs has none.
bool has_text(const model::Paragraph& paragraph) {
  return std::any_of(paragraph.runs.begin(), paragraph.runs.end(), [](const model::TextRun& run) {
    return !core::trim_unicode_white_space(run.text).empty();
  });
}

// A paragraph that must be matched by one candidate, in paragraph order.
struct NeededNode {
  // Index into the text body's paragraphs; the matching candidate must carry this same index.
  std::uint32_t paragraph = 0;
  bool step_start = false;  // else a paragraph built with its step
};

// Paragraphs before the first step need no node, and an in-step paragraph needs one only if it has
// text. Example: blank, "A" at level 0, "b" at level 1, blank at level 1, "C" at level 0 gives {1
// start}, {2 with}, {4 start}. targets has one entry per paragraph, so j also indexes
// body.paragraphs.
std::vector<NeededNode> needed_nodes(const model::TextBody& body) {
  std::vector<NeededNode> needed;
  const std::vector<BuildTarget> targets = paragraph_build_targets(body);
  for (std::size_t j = 0; j < targets.size(); ++j) {
    const auto paragraph = static_cast<std::uint32_t>(j);
    if (std::holds_alternative<build_target::StepStart>(targets[j])) {
      needed.push_back({paragraph, true});
    } else if (std::holds_alternative<build_target::InStep>(targets[j]) && has_text(body.paragraphs[j])) {
      needed.push_back({paragraph, false});
    }
  }
  return needed;
}

// Every field of the effect but its start type and paragraph.
bool same_effect(const model::AnimationEffect& a, const model::AnimationEffect& b) {
  // Copying b and overwriting the two ignored fields with a's values lets operator== compare
  // everything else.
  model::AnimationEffect aligned = b;
  aligned.node_type = a.node_type;
  aligned.paragraph = a.paragraph;
  return aligned == a;
}

// A candidate that is not in a build never joins its neighbours, so it always forms a run of its
// own.
bool joins_run(const EffectCandidate& before, const EffectCandidate& c) {
  return before.in_build && c.in_build && before.spid == c.spid && before.group_id == c.group_id &&
         before.effect.trigger_shape_id == c.effect.trigger_shape_id;
}

// The match is positional: the k-th candidate must target the k-th needed paragraph. An empty
// needed list never matches, because every run holds at least one candidate.
bool run_matches(std::span<const EffectCandidate> run, const std::vector<NeededNode>& needed) {
  if (run.size() != needed.size()) return false;
  const model::AnimationEffect& first = run.front().effect;
  // Steps after the first must start on click when the first node does, and otherwise after the
  // previous step.
  const model::EffectNodeType later_steps = first.node_type == model::EffectNodeType::ClickEffect
                                                ? model::EffectNodeType::ClickEffect
                                                : model::EffectNodeType::AfterEffect;
  for (std::size_t k = 0; k < run.size(); ++k) {
    const model::AnimationEffect& c = run[k].effect;
    if (c.paragraph != needed[k].paragraph) return false;
    // The first node's own type is not checked when it starts a step; with needed {start, with,
    // start} and a click first, the types must be (any, WithEffect, ClickEffect).
    if (k > 0 || !needed[k].step_start) {
      const model::EffectNodeType required = needed[k].step_start ? later_steps : model::EffectNodeType::WithEffect;
      if (c.node_type != required) return false;
    }
    if (k > 0 && !same_effect(first, c)) return false;
  }
  return true;
}

}  // namespace

// Runs two passes: the first finds the shallowest level among paragraphs with text, the second
// labels each paragraph. If no paragraph has text, every entry is BeforeFirstStep.
std::vector<BuildTarget> paragraph_build_targets(const model::TextBody& body) {
  std::optional<std::uint8_t> min_level;
  std::vector<bool> with_text(body.paragraphs.size());
  for (std::size_t j = 0; j < body.paragraphs.size(); ++j) {
    with_text[j] = has_text(body.paragraphs[j]);
    // value_or seeds the minimum with the first paragraph that has text.
    if (with_text[j]) min_level = std::min(min_level.value_or(body.paragraphs[j].level), body.paragraphs[j].level);
  }
  std::vector<BuildTarget> targets;
  targets.reserve(body.paragraphs.size());
  std::uint32_t steps = 0;
  std::optional<std::uint32_t> current;
  for (std::size_t j = 0; j < body.paragraphs.size(); ++j) {
    const auto index = static_cast<std::uint32_t>(j);
    // Once kMaxBuildSteps steps exist, later shallow paragraphs fall into the last step as InStep.
    if (with_text[j] && body.paragraphs[j].level <= min_level.value_or(0) && steps < limits::kMaxBuildSteps) {
      ++steps;
      current = index;
      targets.emplace_back(build_target::StepStart{index});
    } else if (current) {
      targets.emplace_back(build_target::InStep{*current});
    } else {
      targets.emplace_back(build_target::BeforeFirstStep{});
    }
  }
  return targets;
}

// Each maximal run of joinable candidates is looked up against its target shape's text body. Runs
// on shapes that are missing or have no text pass through unchanged, and so do runs that do not
// match.
std::vector<model::AnimationEffect> merge_paragraph_builds(std::vector<EffectCandidate> candidates,
                                                           const std::vector<model::Shape>& shapes) {
  std::vector<model::AnimationEffect> out;
  out.reserve(candidates.size());
  std::optional<ShapeIndex<const model::Shape>> index;
  std::unordered_map<std::uint32_t, std::vector<NeededNode>> needed_by_shape;
  // Each run is judged before any of its effects are moved out, and later runs only read
  // candidates that have not yet been moved.
  const std::span<const EffectCandidate> all(candidates);
  std::size_t start = 0;
  while (start < candidates.size()) {
    std::size_t end = start + 1;
    while (end < candidates.size() && joins_run(candidates[end - 1], candidates[end])) ++end;
    const std::span<const EffectCandidate> run = all.subspan(start, end - start);
    const EffectCandidate& first = run.front();
    const std::vector<NeededNode>* needed = nullptr;
    if (first.in_build) {
      // The shape index is built only when the first in-build run appears.
      if (!index) index = index_shapes_by_id(shapes);
      const auto found = index->find(first.effect.target_shape_id);
      if (found != index->end() && found->second->text) {
        // Needed nodes are cached per target shape id, so several runs on one shape compute them
        // once.
        auto [it, inserted] = needed_by_shape.try_emplace(first.effect.target_shape_id);
        if (inserted) it->second = needed_nodes(*found->second->text);
        needed = &it->second;
      }
    }
    if (needed && run_matches(run, *needed)) {
      // The merged effect keeps the first node's fields, node type included.
      model::AnimationEffect merged = std::move(candidates[start].effect);
      merged.paragraph.reset();
      merged.by_paragraph = true;
      out.push_back(std::move(merged));
    } else {
      for (std::size_t i = start; i < end; ++i) out.push_back(std::move(candidates[i].effect));
    }
    start = end;
  }
  return out;
}

}  // namespace vantrel::pptx
