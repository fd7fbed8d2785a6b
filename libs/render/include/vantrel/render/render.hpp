// vantrel_render: the slide renderer: raster context, fills, strokes, effects, pictures, text, charts, PNG encoding.
//
// This header lists what the library offers; each family of declarations
// lives in its own header beside it.
#pragma once
