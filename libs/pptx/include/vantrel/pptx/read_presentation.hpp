// The presentation reader's entry: the bytes of a .pptx file become the whole
// document model, or the error that says why the file is not a presentation.
//
//  read_presentation    input bytes to a LoadedPresentation, or ConvertError
//  LoadedPresentation   the presentation and the slide parts that did not load
//
// Reading fails only when the package cannot be opened or its presentation
// part is missing, unreadable or not a presentation. Everything else that is
// missing or malformed is skipped or replaced by a built-in default; the
// caller decides whether unreadable slides make the result unusable.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vantrel/core/result.hpp"
#include "vantrel/model/presentation.hpp"
#include "vantrel/pptx/error.hpp"

namespace vantrel::pptx {

struct LoadedPresentation {
  model::Presentation presentation;
  // Slide parts listed by the presentation that did not load, in slide-list
  // order, named as resolved from their relationships (case kept).
  std::vector<std::string> unreadable_slides;
};

core::Result<LoadedPresentation, ConvertError> read_presentation(std::span<const std::uint8_t> input);

}  // namespace vantrel::pptx
