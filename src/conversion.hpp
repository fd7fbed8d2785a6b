// One conversion: checks of the input and output, loading, the slide loop,
// the PNG files, the manifest and the progress lines.
#pragma once
#include <filesystem>

#include "conversion_steps.hpp"

namespace ordune {

// The message and exit code of an internal fault outside a slide's rendering.
inline constexpr const char* ENGINE_FAILED_TEXT = "Presentation engine failed";
inline constexpr int EXIT_ENGINE_FAILED = 3;

// Runs the conversion and returns the exit code: 0 on success, 2 after
// printing the failure on standard error. Internal faults leave as
// exceptions; while workers draw slides ahead, a failure instead ends the
// process with its code once its message is printed.
int convert(const std::filesystem::path& input, const std::filesystem::path& output, const ConversionSteps& steps);

}  // namespace ordune
