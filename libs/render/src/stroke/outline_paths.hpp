// The sub-path of a shape outline that carries the line ends.
#pragma once
#include <vector>

#include "vantrel/geom/built_geometry.hpp"

namespace vantrel::render {

// The first sub-path whose stroke flag is set, or null.
const geom::OutlinePath* first_stroked_sub_path(const std::vector<geom::OutlinePath>& paths);

}  // namespace vantrel::render
