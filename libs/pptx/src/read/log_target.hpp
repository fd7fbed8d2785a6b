// The log target of the presentation reader's warnings.
#pragma once
#include <string_view>

namespace vantrel::pptx {

inline constexpr std::string_view kReadLogTarget = "vantrel_pptx::read";

}  // namespace vantrel::pptx
