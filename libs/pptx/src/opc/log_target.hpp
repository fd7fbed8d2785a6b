// The log target of the package layer's warnings.
#pragma once
#include <string_view>

namespace vantrel::pptx::opc {

inline constexpr std::string_view kLogTarget = "vantrel_pptx::opc";

}  // namespace vantrel::pptx::opc
