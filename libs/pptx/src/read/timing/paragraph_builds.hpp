// The timing reader's effect records before the paragraph-build merge, and
// the merge that folds the per-paragraph copies of one build into one effect.
//
//  EffectCandidate          one effect node as read, with its build keys
//  BuildTarget              how a paragraph takes part in a text build
//  paragraph_build_targets  the build step of every paragraph of a text body
//  merge_paragraph_builds   runs of per-paragraph nodes to single effects
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "vantrel/model/animation.hpp"
#include "vantrel/model/shape.hpp"
#include "vantrel/model/text.hpp"

namespace vantrel::pptx {

struct EffectCandidate {
  model::AnimationEffect effect;
  std::string group_id;    // grpId as written, "0" when absent
  std::uint32_t spid = 0;  // the target's id as written in the file
  bool in_build = false;   // a paragraph target with a matching paragraph build
};

namespace build_target {
struct StepStart {
  std::uint32_t index = 0;
  friend bool operator==(const StepStart&, const StepStart&) = default;
};
struct InStep {
  std::uint32_t index = 0;
  friend bool operator==(const InStep&, const InStep&) = default;
};
struct BeforeFirstStep {
  friend bool operator==(const BeforeFirstStep&, const BeforeFirstStep&) = default;
};
}  // namespace build_target

using BuildTarget = std::variant<build_target::StepStart, build_target::InStep, build_target::BeforeFirstStep>;

// One entry per paragraph: paragraphs with text at the shallowest level start
// a step (up to the step limit), the others join the step before them.
std::vector<BuildTarget> paragraph_build_targets(const model::TextBody& body);

// The candidates' effects in order, each run of per-paragraph copies that
// matches its shape's build steps replaced by one effect built by paragraph.
std::vector<model::AnimationEffect> merge_paragraph_builds(std::vector<EffectCandidate> candidates,
                                                           const std::vector<model::Shape>& shapes);

}  // namespace vantrel::pptx
