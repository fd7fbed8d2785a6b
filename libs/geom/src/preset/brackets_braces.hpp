// The bracket and brace presets of the arrow step.
#pragma once
#include "preset/request.hpp"

namespace vantrel::geom {

BuiltGeometry build_bracket_pair(const PresetRequest& r);
BuiltGeometry build_left_bracket(const PresetRequest& r);
BuiltGeometry build_right_bracket(const PresetRequest& r);
BuiltGeometry build_brace_pair(const PresetRequest& r);
BuiltGeometry build_left_brace(const PresetRequest& r);
BuiltGeometry build_right_brace(const PresetRequest& r);

}  // namespace vantrel::geom
