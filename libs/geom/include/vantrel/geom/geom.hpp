// vantrel_geom: shape geometry: preset and custom outlines at a size, text-warp presets, morphing, transforms.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
#pragma once
