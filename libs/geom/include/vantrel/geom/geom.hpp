// vantrel_geom: shape geometry: preset and custom outlines at a size, text-warp presets, morphing, transforms.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
//  built_geometry.hpp  BuiltGeometry, OutlinePath, AdjustHandle
//  preset.hpp          the preset table and build_preset_geometry
//  outline.hpp         build_shape_outline, parse_path_data, flatten_to_polylines,
//                      shape and group transforms, invert_affine
//  morph.hpp           prepare_morph and morph_at: outline morphing
//  text_warp.hpp       text-warp presets, their guides, warp_point
//  limits.hpp          the library's limits
#pragma once
#include "vantrel/geom/built_geometry.hpp"
#include "vantrel/geom/limits.hpp"
#include "vantrel/geom/morph.hpp"
#include "vantrel/geom/outline.hpp"
#include "vantrel/geom/preset.hpp"
#include "vantrel/geom/text_warp.hpp"
