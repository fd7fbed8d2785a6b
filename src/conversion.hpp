// One conversion: checks of the input and output, loading, the slide loop,
// the PNG files, the manifest and the progress lines.
#pragma once
#include <filesystem>

#include "conversion_steps.hpp"

namespace ordune {

// Runs the conversion and returns the exit code: 0 on success, 2 after
// printing the failure on standard error. Internal faults leave as exceptions.
int convert(const std::filesystem::path& input, const std::filesystem::path& output, const ConversionSteps& steps);

}  // namespace ordune
